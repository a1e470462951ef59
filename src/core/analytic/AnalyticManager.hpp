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

    void beginGamePlay(const std::string& /*gamePlayId*/, const std::string& /*level*/, bool /*isReplay*/,
                       const std::string& /*gameMode*/, const std::string& /*gameSubMode*/,
                       const nlohmann::ordered_json& /*payload*/) override {}
    void endGamePlay(const std::string& /*gamePlayId*/, const std::string& /*level*/, std::int32_t /*score*/,
                     EndState /*endState*/, const nlohmann::ordered_json& /*payload*/) override {}
    void pageView(const std::string& /*pageName*/, const std::string& /*gaPageView*/, std::int32_t /*stepNumber*/,
                  const nlohmann::ordered_json& /*payload*/) override {}
    void customEvent(const std::string& /*eventName*/, bool /*important*/,
                     const nlohmann::ordered_json& /*payload*/) override {}

private:
    bool fake_;
    std::shared_ptr<const AnalyticConfiguration> configuration_;
    std::string userId_;
};

}  // namespace core::analytic
