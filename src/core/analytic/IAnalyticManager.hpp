// The analytics operations every part of the game may call; served by the analytics module.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "core/analytic/EndState.hpp"

namespace core::analytic {

/// Shared by the module with whoever asks the context for it. A payload is a JSON object or null.
class IAnalyticManager {
public:
    static constexpr std::string_view kQualifiedName = "core.analytic::IAnalyticManager";
    virtual ~IAnalyticManager() = default;

    virtual void beginGamePlay(const std::string& gamePlayId, const std::string& level, bool isReplay,
                               const std::string& gameMode = {}, const std::string& gameSubMode = {},
                               const nlohmann::ordered_json& payload = nullptr) = 0;
    virtual void endGamePlay(const std::string& gamePlayId, const std::string& level, std::int32_t score,
                             EndState endState, const nlohmann::ordered_json& payload = nullptr) = 0;
    virtual void pageView(const std::string& pageName, const std::string& gaPageView = {}, std::int32_t stepNumber = -1,
                          const nlohmann::ordered_json& payload = nullptr) = 0;
    /// Important events are kept until they are sent.
    virtual void customEvent(const std::string& eventName, bool important = true,
                             const nlohmann::ordered_json& payload = nullptr) = 0;
};

}  // namespace core::analytic
