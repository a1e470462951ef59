// Every analytics manager that serves writes one debug line per page view and per custom event, in one wording.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/trace/Trace.hpp"
#include "services/analytics/AnalyticManager.hpp"
#include "services/analytics/EmptyAnalyticsManager.hpp"

namespace {

using services::analytics::AnalyticManager;
using services::analytics::EmptyAnalyticsManager;
using services::analytics::IAnalyticManager;

// Pairs a label with a plain function pointer, which the lambdas below can fill because they
// capture nothing. The label goes into SCOPED_TRACE, so a failed comparison tells which manager
// wrote the wrong lines.
struct Maker {
    const char* name;
    std::shared_ptr<IAnalyticManager> (*make)();
};

const Maker kManagers[] = {
    {"empty", [] { return std::shared_ptr<IAnalyticManager>(std::make_shared<EmptyAnalyticsManager>()); }},
    {"the module's", [] { return std::shared_ptr<IAnalyticManager>(std::make_shared<AnalyticManager>(false)); }},
    {"the module's fake", [] { return std::shared_ptr<IAnalyticManager>(std::make_shared<AnalyticManager>(true)); }},
};

TEST(AnalyticsLogLine, OneLinePerPageViewAndCustomEventWithTheNameAsGiven) {
    for (const auto& maker : kManagers) {
        SCOPED_TRACE(maker.name);
        const auto manager = maker.make();
        // Created after the manager, so anything traced during construction stays out of the
        // comparison with the four calls below.
        platform::trace::TraceCapture trace;
        manager->pageView("pageGameServicesAuthorizationSuccess", std::nullopt, -1, {});
        manager->customEvent("endDailyChallenge_win", true, {});
        // Blanks and a comma have to come through unescaped, and neither the 3 here nor the -1
        // above may show up in the line.
        manager->pageView("a name, with blanks", std::nullopt, 3, {});
        manager->customEvent("", false, {});
        // The empty event name still gives a line, which then ends in the blank after
        // "customEvent".
        EXPECT_EQ(trace.lines(),
                  (std::vector<std::string>{"4: Log :  Analytics: pageView pageGameServicesAuthorizationSuccess",
                                            "4: Log :  Analytics: customEvent endDailyChallenge_win",
                                            "4: Log :  Analytics: pageView a name, with blanks",
                                            "4: Log :  Analytics: customEvent "}));
    }
}

}  // namespace
