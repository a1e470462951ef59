// The analytics manager until the analytics providers are built: it keeps its configuration, sends nothing, and
// writes each page view and custom event to the debug log ("Analytics: pageView <name>",
// "Analytics: customEvent <name>").
#pragma once

#include <memory>
#include <string>

#include "core/common/Logger.hpp"
#include "services/analytics/AnalyticConfiguration.hpp"
#include "services/analytics/EmptyAnalyticsManager.hpp"

namespace services::analytics {

/// Shares the configuration with whoever made it; every report is dropped, as by the empty manager, after the
/// page views and custom events are logged.
class AnalyticManager final : public EmptyAnalyticsManager {
public:
    /// `fake` stands for the stand-in that the module's fake parameter asks for.
    explicit AnalyticManager(bool fake) : fake_(fake) {}

    void initialize(std::shared_ptr<const AnalyticConfiguration> configuration) {
        configuration_ = std::move(configuration);
    }
    void pageView(std::string_view pageName, const std::optional<std::string>& /*gaPageView*/, int /*stepNumber*/,
                  const Payload& /*payload*/) override {
        core::common::Logger::log("Analytics: pageView " + std::string(pageName));
    }
    void customEvent(std::string_view eventName, bool /*important*/, const Payload& /*payload*/) override {
        core::common::Logger::log("Analytics: customEvent " + std::string(eventName));
    }
    [[nodiscard]] bool isFake() const { return fake_; }
    [[nodiscard]] const std::shared_ptr<const AnalyticConfiguration>& configuration() const { return configuration_; }
    /// The id the maker's provider keeps for this installation; empty until that provider exists.
    [[nodiscard]] const std::string& userId() const { return userId_; }

private:
    bool fake_;
    std::shared_ptr<const AnalyticConfiguration> configuration_;
    std::string userId_;
};

}  // namespace services::analytics
