// The analytics service of a build that reports nothing: every call is dropped.
#pragma once

#include "services/analytics/IAnalyticManager.hpp"

namespace services::analytics {

class EmptyAnalyticsManager : public IAnalyticManager {
public:
    void beginGamePlay(std::string_view /*gamePlayId*/, std::string_view /*level*/, bool /*isReplay*/,
                       const std::optional<std::string>& /*gameMode*/,
                       const std::optional<std::string>& /*gameSubMode*/, const Payload& /*payload*/) override {}
    void endGamePlay(std::string_view /*gamePlayId*/, std::string_view /*level*/, double /*score*/,
                     EndState /*endState*/, const Payload& /*payload*/) override {}
    void pageView(std::string_view /*pageName*/, const std::optional<std::string>& /*gaPageView*/, int /*stepNumber*/,
                  const Payload& /*payload*/) override {}
    void customEvent(std::string_view /*eventName*/, bool /*important*/, const Payload& /*payload*/) override {}
    void beginSession() override {}
    void pauseGamePlay(std::string_view /*gamePlayId*/, std::string_view /*level*/, double /*score*/) override {}
    void resumeGamePlay(std::string_view /*gamePlayId*/, std::string_view /*level*/) override {}
    void adClick(std::string_view /*adProvider*/, std::string_view /*adDimensions*/, std::string_view /*ad*/) override {
    }
    void adImpression(std::string_view /*adProvider*/, std::string_view /*adDimensions*/,
                      std::string_view /*ad*/) override {}
};

}  // namespace services::analytics
