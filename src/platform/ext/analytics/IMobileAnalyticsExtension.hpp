// The device's mobile web-analytics service: one analytics service per tracking id, its tracker, and hand-over
// spans that keep a batch of hits in one step. What it hands out lives as long as the extension.
#pragma once

#include <memory>
#include <string>

#include "platform/ext/analytics/HitHandOver.hpp"
#include "platform/ext/analytics/IMobileAnalyticsTracker.hpp"

namespace platform::ext::analytics {

class IMobileAnalyticsExtension {
public:
    virtual ~IMobileAnalyticsExtension() = default;

    /// False for the Unsupported form: its trackers drop every hit.
    [[nodiscard]] virtual bool isSupported() const = 0;
    /// Makes the analytics service of `trackingId`; a second call for the same id does nothing.
    virtual void createService(const std::string& trackingId) = 0;
    /// The tracker of `trackingId`'s service (made on first use when createService was not called).
    [[nodiscard]] virtual std::shared_ptr<IMobileAnalyticsTracker> tracker(const std::string& trackingId) = 0;
    /// Hits tracked until the span ends are kept together when it ends, the last tracked first: a sender walks
    /// its batch from the last message to the first, so the batch keeps its report order. Without a span each
    /// hit is kept when it is tracked. Spans may nest; the outermost one keeps.
    [[nodiscard]] virtual HitHandOver handOver() = 0;
};

}  // namespace platform::ext::analytics
