// Mobile web analytics where no collector is configured: not supported, every tracker drops its hits.
#pragma once

#include <memory>

#include "platform/ext/analytics/IMobileAnalyticsExtension.hpp"

namespace platform::ext::analytics {

// Accepts the same calls as a supported extension and stores nothing, so callers can track without
// asking isSupported first.
class UnsupportedMobileAnalyticsExtension final : public IMobileAnalyticsExtension {
public:
    [[nodiscard]] bool isSupported() const override { return false; }
    void createService(const std::string&) override {}
    // One tracker serves every tracking id and is never null. It holds nothing of the extension,
    // so a caller may keep it longer than the extension lives.
    [[nodiscard]] std::shared_ptr<IMobileAnalyticsTracker> tracker(const std::string&) override { return tracker_; }
    // The hand-over gets no callback, as there are no pending hits to keep when the span ends.
    [[nodiscard]] HitHandOver handOver() override { return {}; }

private:
    // The empty bodies ignore their arguments, so no value is checked or refused here.
    class DroppingTracker final : public IMobileAnalyticsTracker {
    public:
        void event(const std::string&, const std::string&, const std::optional<std::string>&, std::optional<double>,
                   const nlohmann::ordered_json&) override {}
        void screenView(const std::string&) override {}
        void item(const std::string&, const std::string&, const std::string&, double, const std::optional<std::string>&,
                  std::int64_t, const std::optional<std::string>&) override {}
        void transaction(const std::string&, const std::string&, double, double, double,
                         const std::optional<std::string>&) override {}
    };
    std::shared_ptr<IMobileAnalyticsTracker> tracker_ = std::make_shared<DroppingTracker>();
};

}  // namespace platform::ext::analytics
