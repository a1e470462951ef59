// Every analytics manager that serves writes one debug line per page view and per custom event, in one wording.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/trace/Trace.hpp"
#include "services/analytics/EmptyAnalyticsManager.hpp"
#include "services/analytics/FakeAnalyticManager.hpp"

namespace {

using services::analytics::EmptyAnalyticsManager;
using services::analytics::FakeAnalyticManager;
using services::analytics::IAnalyticManager;

// Runs one script of calls against two analytics managers and compares the captured trace with
// four expected lines. Each table row pairs a label with a captureless lambda that builds a fresh
// manager behind the common interface, so another implementation joins the test by gaining a row.
struct Maker {
    const char* name;
    std::shared_ptr<IAnalyticManager> (*make)();
};

const Maker kManagers[] = {
    {"empty", [] { return std::shared_ptr<IAnalyticManager>(std::make_shared<EmptyAnalyticsManager>()); }},
    {"fake", [] { return std::shared_ptr<IAnalyticManager>(std::make_shared<FakeAnalyticManager>()); }},
};

TEST(AnalyticsLogLine, OneLinePerPageViewAndCustomEventWithTheNameAsGiven) {
    for (const auto& maker : kManagers) {
        SCOPED_TRACE(maker.name);
        const auto manager = maker.make();
        platform::trace::TraceCapture trace;
        manager->pageView("pageGameServicesAuthorizationSuccess", std::nullopt, -1, {});
        manager->customEvent("endDailyChallenge_win", true, {});
        manager->pageView("a name, with blanks", std::nullopt, 3, {});
        // An empty name still gives a line, which then ends in the blank after "customEvent".
        manager->customEvent("", false, {});
        // Neither this call nor the ad click may write a line: the comparison below is exact, so a
        // fifth entry would fail it.
        manager->beginSession();
        manager->adClick("provider", "320x50", "banner");
        EXPECT_EQ(trace.lines(),
                  (std::vector<std::string>{"4: Log :  Analytics: pageView pageGameServicesAuthorizationSuccess",
                                            "4: Log :  Analytics: customEvent endDailyChallenge_win",
                                            "4: Log :  Analytics: pageView a name, with blanks",
                                            "4: Log :  Analytics: customEvent "}));
    }
}

}  // namespace
