// The managers that record nothing: every report of the empty one returns none, every report of the fake one the
// same Completed action, which never tells a listener; neither starts the SDK or writes a file.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AnalyticsWorld.hpp"
#include "platform/events/Event.hpp"
#include "services/analytics/EmptyAnalyticsManager.hpp"
#include "services/analytics/FakeAnalyticManager.hpp"
#include "services/analytics/sdk/AsyncStatus.hpp"

namespace {

using namespace analytics_test;
using Report = std::function<IAnalyticManager::Action(IAnalyticManager&)>;

/// The 23 reporting operations, in the interface's order.
const std::vector<Report>& everyReport() {
    // Built on the first call and shared afterwards. The functions capture nothing and receive the
    // manager as an argument, so the same list drives both kinds of manager. Optional arguments
    // are left out or given as none, which keeps the calls independent of any real data.
    static const std::vector<Report> reports = {
        [](IAnalyticManager& m) { return m.userIdentity("id", "provider"); },
        [](IAnalyticManager& m) { return m.beginSession(); },
        [](IAnalyticManager& m) { return m.endSession(); },
        [](IAnalyticManager& m) { return m.beginGamePlay("GP", "Stage_0", false); },
        [](IAnalyticManager& m) { return m.pauseGamePlay("GP", "Stage_0", 1); },
        [](IAnalyticManager& m) { return m.resumeGamePlay("GP", "Stage_0"); },
        [](IAnalyticManager& m) { return m.endGamePlay("GP", "Stage_0", 1, EndState::Quit); },
        [](IAnalyticManager& m) { return m.pageView("GamePanel"); },
        [](IAnalyticManager& m) { return m.purchase(std::nullopt, std::nullopt, std::nullopt); },
        [](IAnalyticManager& m) { return m.purchaseVirtual(std::nullopt, std::nullopt, std::nullopt); },
        [](IAnalyticManager& m) { return m.adImpression("p", "d", "a"); },
        [](IAnalyticManager& m) { return m.adClick("p", "d", "a"); },
        [](IAnalyticManager& m) { return m.customEvent("sound_on"); },
        [](IAnalyticManager& m) { return m.inventoryUpdate(std::nullopt); },
        [](IAnalyticManager& m) { return m.userGender(nullptr); },
        [](IAnalyticManager& m) { return m.userDateOfBirth(0); },
        [](IAnalyticManager& m) { return m.userLocation("here"); },
        [](IAnalyticManager& m) { return m.userLocationByGPS(1, 2, 3); },
        [](IAnalyticManager& m) { return m.ping(); },
        [](IAnalyticManager& m) { return m.error("message", nullptr); },
        [](IAnalyticManager& m) { return m.awardEarned("award"); },
        [](IAnalyticManager& m) { return m.activity(); },
        [](IAnalyticManager& m) { return m.increaseCounter("moves"); },
    };
    return reports;
}

using NullManagers = AnalyticsWorld;

// One manager goes through two passes: the first before any setup, the second after it has
// received a configuration, a null converter and an empty list of common parameters. None of these
// may make it start returning actions.
TEST_F(NullManagers, EveryReportOfTheEmptyManagerReturnsNoneBeforeAndAfterInitialize) {
    EmptyAnalyticsManager manager;
    // Pins the size of the list, since an entry lost from it would otherwise go untested without
    // any failure.
    ASSERT_EQ(everyReport().size(), 23u);
    for (const bool initialised : {false, true}) {
        if (initialised) {
            manager.initialize(configuration());
            manager.setCustomEventConverter(nullptr);
            manager.commonParams(std::make_shared<std::vector<KeyValuePair>>());
        }
        for (std::size_t i = 0; i < everyReport().size(); ++i)
            EXPECT_EQ(everyReport()[i](manager), nullptr) << "report " << i << (initialised ? " after" : " before");
    }
    // Read without an instance, so it is state shared by the process: it would show that
    // initialising the manager above had started the SDK.
    EXPECT_FALSE(sdk::EventsBase::initialized());
}

// Equality here compares the action handles, so it proves that one shared object is returned and
// not merely equal ones.
TEST_F(NullManagers, TheFakeManagerSharesOneCompletedActionThatTellsNoOne) {
    FakeAnalyticManager manager;
    // Passing no configuration shows that the fake manager needs none.
    manager.initialize(nullptr);
    const auto first = everyReport()[0](manager);
    ASSERT_NE(first, nullptr);
    // Starts at 0 again, so the operation that supplied the first action is also called twice and
    // has to return the same one.
    for (std::size_t i = 0; i < everyReport().size(); ++i)
        EXPECT_EQ(everyReport()[i](manager), first) << "report " << i;
    EXPECT_EQ(first->status(), sdk::AsyncStatus::Completed());
    EXPECT_EQ(first->exception(), nullptr);

    // The listener holds a reference to this counter. Everything that could plausibly notify it
    // follows: execute, cancel, and both ways of dispatching the very event it listens for. The
    // count is read after them all.
    int told = 0;
    const auto id = first->addEventListener(sdk::IAsyncAction::COMPLETE, [&told](platform::events::Event&) { ++told; });
    first->execute();
    first->cancel();
    platform::events::Event event{std::string(sdk::IAsyncAction::COMPLETE)};
    // A false result goes with the silent listener: the dispatch itself reports that nothing was
    // done.
    EXPECT_FALSE(first->dispatchEvent(event));
    EXPECT_FALSE(first->dispatchEventType(sdk::IAsyncAction::COMPLETE));
    first->removeEventListener(id);
    // Destroying the action must not spoil it, because all later reports hand out the same object;
    // the checks below use it again.
    first->destroy();
    EXPECT_EQ(told, 0);
    EXPECT_EQ(first->status(), sdk::AsyncStatus::Completed()) << "nothing changes its status";
    EXPECT_EQ(manager.customEvent("again"), first) << "still the same action after destroy";

    EXPECT_FALSE(sdk::EventsBase::initialized());
    EXPECT_FALSE(fs::exists(root / "AnalyticsEvents"));
    // Counts the entries directly under the root. It is stricter than the line above, which looks
    // for one folder, because a file of any name would raise the count above 0.
    EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 0);
}

}  // namespace
