// The analytics manager until the analytics providers are built: it keeps its configuration and sends nothing.
#pragma once

#include <memory>
#include <string>

#include "core/analytic/AnalyticConfiguration.hpp"
#include "core/analytic/IAnalyticManager.hpp"

namespace core::analytic {

/// Shares the configuration with whoever made it.
class AnalyticManager final : public IAnalyticManager {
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

    void beginGamePlay(std::string_view /*gamePlayId*/, std::string_view /*level*/, bool /*isReplay*/,
                       const std::optional<std::string>& /*gameMode*/,
                       const std::optional<std::string>& /*gameSubMode*/, const Payload& /*payload*/) override {}
    void endGamePlay(std::string_view /*gamePlayId*/, std::string_view /*level*/, double /*score*/,
                     EndState /*endState*/, const Payload& /*payload*/) override {}
    void pageView(std::string_view /*pageName*/, const std::optional<std::string>& /*gaPageView*/, int /*stepNumber*/,
                  const Payload& /*payload*/) override {}
    void customEvent(std::string_view /*eventName*/, bool /*important*/, const Payload& /*payload*/) override {}

private:
    bool fake_;
    std::shared_ptr<const AnalyticConfiguration> configuration_;
    std::string userId_;
};

}  // namespace core::analytic
