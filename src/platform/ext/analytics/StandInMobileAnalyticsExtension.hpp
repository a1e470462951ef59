// Mobile web analytics on the desktop: every hit goes into the durable outbox and from there to the stand-in
// collector ("local" in process, or its https address). Owned by the runtime's extension set; borrows the
// runtime, which must outlive it. What it hands out holds it weakly: a tracker kept past it drops its hits.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ext/analytics/HitOutbox.hpp"
#include "platform/ext/analytics/IMobileAnalyticsExtension.hpp"
#include "platform/ext/analytics/MobileAnalyticsStandInService.hpp"
#include "platform/ext/standin/StandInClient.hpp"

namespace platform::ext::analytics {

class StandInMobileAnalyticsExtension final : public IMobileAnalyticsExtension {
public:
    /// `standIn`: "local" (the collector in process, its state in the store) or the collector's https address.
    /// `outboxPath`: the outbox file; empty keeps the hits in memory only.
    StandInMobileAnalyticsExtension(runtime::Runtime& runtime, std::string standIn, std::string outboxPath);
    /// The given collector in process, its state not stored (tests).
    StandInMobileAnalyticsExtension(runtime::Runtime& runtime, std::shared_ptr<MobileAnalyticsStandInService> service,
                                    std::string outboxPath);
    ~StandInMobileAnalyticsExtension() override;

    [[nodiscard]] bool isSupported() const override { return true; }
    void createService(const std::string& trackingId) override;
    [[nodiscard]] std::shared_ptr<IMobileAnalyticsTracker> tracker(const std::string& trackingId) override;
    [[nodiscard]] HitHandOver handOver() override;

    /// The outbox (tests read what waits).
    [[nodiscard]] const HitOutbox& outbox() const;

private:
    struct State;
    class Tracker;
    std::shared_ptr<State> state_;
};

}  // namespace platform::ext::analytics
