// The analytics service the game reports to: the play of levels, page views and custom events.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "services/analytics/EndState.hpp"

namespace services::analytics {

/// Payloads are copied; a null payload sends none.
class IAnalyticManager {
public:
    static constexpr std::string_view kQualifiedName = "core.analytic::IAnalyticManager";
    using Payload = nlohmann::ordered_json;
    virtual ~IAnalyticManager() = default;

    virtual void beginGamePlay(std::string_view gamePlayId, std::string_view level, bool isReplay,
                               const std::optional<std::string>& gameMode = std::nullopt,
                               const std::optional<std::string>& gameSubMode = std::nullopt,
                               const Payload& payload = nullptr) = 0;
    virtual void endGamePlay(std::string_view gamePlayId, std::string_view level, double score, EndState endState,
                             const Payload& payload = nullptr) = 0;
    virtual void pageView(std::string_view pageName, const std::optional<std::string>& gaPageView = std::nullopt,
                          int stepNumber = -1, const Payload& payload = nullptr) = 0;
    /// Important events are kept until they are sent.
    virtual void customEvent(std::string_view eventName, bool important = true, const Payload& payload = nullptr) = 0;
    /// The application has started to be used.
    virtual void beginSession() = 0;
    /// The level in progress was paused (score: here the number of digits of the current score) or resumed.
    virtual void pauseGamePlay(std::string_view gamePlayId, std::string_view level, double score) = 0;
    virtual void resumeGamePlay(std::string_view gamePlayId, std::string_view level) = 0;
    virtual void adClick(std::string_view adProvider, std::string_view adDimensions, std::string_view ad) = 0;
    virtual void adImpression(std::string_view adProvider, std::string_view adDimensions, std::string_view ad) = 0;
};

}  // namespace services::analytics
