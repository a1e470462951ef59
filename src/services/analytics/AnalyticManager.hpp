// The analytics manager until the analytics providers are built: it keeps its configuration, sends nothing, and,
// like the empty manager, writes each page view and custom event to the debug log.
#pragma once

#include <memory>
#include <string>

#include "services/analytics/AnalyticConfiguration.hpp"
#include "services/analytics/EmptyAnalyticsManager.hpp"

namespace services::analytics {

/// Shares the configuration with whoever made it; every report is dropped, as by the empty manager.
class AnalyticManager final : public EmptyAnalyticsManager {
public:
    /// `fake` stands for the stand-in that the module's fake parameter asks for.
    explicit AnalyticManager(bool fake) : fake_(fake) {}

    void initialize(std::shared_ptr<const AnalyticConfiguration> configuration) {
        configuration_ = std::move(configuration);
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
