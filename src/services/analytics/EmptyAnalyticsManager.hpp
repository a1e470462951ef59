// The analytics service of a build that reports nothing: every call is dropped, after each page view and custom
// event is written to the debug log as one line ("Analytics: pageView <name>", "Analytics: customEvent <name>").
#pragma once

#include <string>

#include "core/common/Logger.hpp"
#include "services/analytics/IAnalyticManager.hpp"

namespace services::analytics {

class EmptyAnalyticsManager : public IAnalyticManager {
public:
    void beginGamePlay(std::string_view /*gamePlayId*/, std::string_view /*level*/, bool /*isReplay*/,
                       const std::optional<std::string>& /*gameMode*/,
                       const std::optional<std::string>& /*gameSubMode*/, const Payload& /*payload*/) override {}
    void endGamePlay(std::string_view /*gamePlayId*/, std::string_view /*level*/, double /*score*/,
                     EndState /*endState*/, const Payload& /*payload*/) override {}
    void pageView(std::string_view pageName, const std::optional<std::string>& /*gaPageView*/, int /*stepNumber*/,
                  const Payload& /*payload*/) override {
        core::common::Logger::log("Analytics: pageView " + std::string(pageName));
    }
    void customEvent(std::string_view eventName, bool /*important*/, const Payload& /*payload*/) override {
        core::common::Logger::log("Analytics: customEvent " + std::string(eventName));
    }
    void beginSession() override {}
    void pauseGamePlay(std::string_view /*gamePlayId*/, std::string_view /*level*/, double /*score*/) override {}
    void resumeGamePlay(std::string_view /*gamePlayId*/, std::string_view /*level*/) override {}
    void adClick(std::string_view /*adProvider*/, std::string_view /*adDimensions*/, std::string_view /*ad*/) override {
    }
    void adImpression(std::string_view /*adProvider*/, std::string_view /*adDimensions*/,
                      std::string_view /*ad*/) override {}
};

}  // namespace services::analytics
