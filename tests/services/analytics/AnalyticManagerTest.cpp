// The real analytics manager over a started SDK: the manager's copy of the payload with the common parameters,
// the converters in their order and the reports that skip them, what reaches the tracking manager, the traces,
// the log of refused events and the errors that reach the caller.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "AnalyticsWorld.hpp"
#include "platform/trace/Trace.hpp"
#include "services/analytics/ICustomEventConverter.hpp"
#include "services/analytics/sdk/AnalyticsException.hpp"
#include "services/analytics/sdk/AsyncStatus.hpp"

namespace {

using namespace analytics_test;
using Payload = IAnalyticManager::Payload;

/// Remembers, per provider, the payload keys it saw; asks for the plain mapping.
class SeeingConverter final : public ICustomEventConverter {
public:
    std::optional<CustomEventConversion> convertCustomEvent(std::string_view, std::string_view,
                                                            const nlohmann::ordered_json& payload,
                                                            std::string_view providerId) override {
        // items() walks an ordered_json in insertion order, so the keys are remembered in the
        // order the common parameters and the earlier converters wrote them.
        std::vector<std::string> keys;
        for (const auto& [key, value] : payload.items()) {
            (void)value;
            keys.push_back(key);
        }
        // The provider id arrives as a string_view, so it is copied into a std::string here and
        // the record stays valid after the call returns.
        seen.emplace_back(providerId, keys);
        return std::nullopt;
    }
    // One entry for each call, in call order. A single instance shared by several converters
    // therefore shows the sequence in which they ran.
    std::vector<std::pair<std::string, std::vector<std::string>>> seen;
};

// Lists the keys in the payload's own iteration order, which the converter order test turns into
// positions.
std::vector<std::string> keysOf(const Payload& payload) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : payload.items()) {
        (void)value;
        keys.push_back(key);
    }
    return keys;
}

bool hasLine(const std::vector<std::string>& lines, const std::string& text) {
    return std::find(lines.begin(), lines.end(), text) != lines.end();
}

// rfind with start position 0 can match only at the very beginning, so this is a prefix test that
// never scans the rest of a line. It serves lines whose tail holds a provider record that the
// tests do not pin down.
bool hasLineStarting(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(text, 0) == 0; });
}

using AnalyticManagerTest = AnalyticsWorld;

// All three reports are made before the single advance(), yet each carries different common
// parameters. That shows the merge happens inside the call; a merge on delivery would give all
// three the state after commonParams(nullptr).
TEST_F(AnalyticManagerTest, CommonParametersGoOverTheCallersKeysInTheManagersCopyOnly) {
    auto manager = start(configuration());
    // The test keeps its own reference to the list because it appends to it after handing it over.
    // The key "channel" appears twice on purpose, and the caller sends it as well.
    auto params = std::make_shared<std::vector<KeyValuePair>>(
        std::vector<KeyValuePair>{{"channel", "first"}, {"origin", "common"}, {"channel", "second"}});
    manager->commonParams(params);
    const Payload caller{{"channel", "caller"}, {"own", 1}};
    manager->customEvent("withCommon", true, caller);
    EXPECT_EQ(caller, (Payload{{"channel", "caller"}, {"own", 1}})) << "the caller's map is left alone";
    // The list is kept, not copied: a pair added later counts for later reports.
    params->emplace_back("late", "yes");
    manager->customEvent("afterAdding");
    // A null list switches the common parameters off again for the reports that follow.
    manager->commonParams(nullptr);
    manager->customEvent("afterClearing");
    advance();

    const auto* first = named("withCommon");
    ASSERT_NE(first, nullptr);
    // The value of "channel" goes from "caller" to "first" to "second": the pairs are applied in
    // list order over the caller's key, each replacing the one before.
    EXPECT_EQ(first->payload["channel"], "second") << "of two pairs with one key the later wins";
    EXPECT_EQ(first->payload["origin"], "common");
    EXPECT_EQ(first->payload["own"], 1);
    // The pair "late" was appended after this report was made, so finding it here would mean that
    // the payload still shared the list.
    EXPECT_FALSE(first->payload.contains("late"));
    ASSERT_NE(named("afterAdding"), nullptr);
    EXPECT_EQ(named("afterAdding")->payload["late"], "yes");
    ASSERT_NE(named("afterClearing"), nullptr);
    EXPECT_FALSE(named("afterClearing")->payload.contains("channel"));
}

TEST_F(AnalyticManagerTest, ConvertersRunWebThenOfferWallThenMobileEachOnThePreviousResult) {
    auto manager = start(configuration({.web = true, .offerWall = true, .mobile = true}));
    ASSERT_EQ(manager->converters().size(), 3u);
    auto seeing = std::make_shared<SeeingConverter>();
    // One converter object serves all three providers, which lets its list show their relative
    // order.
    manager->setCustomEventConverter(seeing);
    manager->commonParams(std::make_shared<std::vector<KeyValuePair>>(std::vector<KeyValuePair>{{"c", "1"}}));
    manager->customEvent("ordered");
    advance();

    using Seen = std::vector<std::pair<std::string, std::vector<std::string>>>;
    // Each provider sees the event key that the previous one added: the first sees only the common
    // "c", the second also "gaEvent", the third also "tjEvent". The common parameters are thus in
    // place before any converter runs.
    EXPECT_EQ(seeing->seen, (Seen{{"GoogleAnalytic", {"c"}},
                                  {"Tapjoy", {"c", "gaEvent"}},
                                  {"GoogleAnalyticMobile", {"c", "gaEvent", "tjEvent"}}}));
    const auto* message = named("ordered");
    ASSERT_NE(message, nullptr);
    const auto keys = keysOf(message->payload);
    // A missing key gives the position keys.size(), not an error. The last comparison below proves
    // that "gamEvent" is present, and the strict chain before it then proves the same for
    // "tjEvent" and "gaEvent".
    const auto at = [&](const std::string& key) { return std::find(keys.begin(), keys.end(), key) - keys.begin(); };
    EXPECT_LT(at("gaEvent"), at("tjEvent"));
    EXPECT_LT(at("tjEvent"), at("gamEvent"));
    EXPECT_LT(at("gamEvent"), static_cast<long>(keys.size()));
}

TEST_F(AnalyticManagerTest, EachSwitchedOnProviderGivesOneConverterAndTheOwnServiceNone) {
    struct Row {
        Providers on;
        std::size_t converters;
    };
    // The configuration carries the TAInfo record in every row, and the first row still expects
    // zero converters, so that record adds none of its own.
    for (const Row& row : {Row{{false, false, false}, 0}, Row{{true, false, false}, 1}, Row{{false, true, true}, 2},
                           Row{{true, true, true}, 3}}) {
        auto manager = start(configuration(row.on));
        EXPECT_EQ(manager->converters().size(), row.converters);
        // The SDK starts once per process, so without this reset the start() of the next row would
        // throw.
        sdk::EventsBase::resetForTests();
    }
}

TEST_F(AnalyticManagerTest, PingActivityAndIncreaseCounterSkipTheConverters) {
    auto manager = start(configuration());
    manager->commonParams(std::make_shared<std::vector<KeyValuePair>>(std::vector<KeyValuePair>{{"c", "1"}}));
    // The counter is raised between the begin and the pause of the same game play, so its value
    // can be looked for in the pause report.
    manager->beginGamePlay("GP-1", "Stage_0", false);
    EXPECT_NE(manager->increaseCounter("moves", 2), nullptr) << "the counter's action is the tracking manager's";
    EXPECT_EQ(manager->activity(5), nullptr);
    manager->ping();
    manager->pauseGamePlay("GP-1", "Stage_0", 3);
    advance();

    // Neither increaseCounter nor activity shows up as a report. The exact list would also reveal
    // an unexpected extra message.
    std::vector<std::string> names;
    for (const auto& m : reports()) names.push_back(*m.eventName);
    EXPECT_EQ(names, (std::vector<std::string>{"BeginGamePlay", "Ping", "PauseGamePlay"}));
    const auto* ping = named("Ping");
    ASSERT_NE(ping, nullptr);
    // Ping skips the converters but not the common parameters: "c" is there while "gamEvent" is
    // not.
    EXPECT_EQ(ping->payload["c"], "1");
    EXPECT_FALSE(ping->payload.contains("gamEvent"));
    const auto* pause = named("PauseGamePlay");
    ASSERT_NE(pause, nullptr);
    // The 2 passed to increaseCounter surfaces here, in the next game play report, which does go
    // through the converters.
    EXPECT_EQ(pause->payload["moves"], 2);
    EXPECT_TRUE(pause->payload.contains("gamEvent"));
}

TEST_F(AnalyticManagerTest, PageViewPassesNameStepAndPayloadButNotTheWebPageName) {
    auto manager = start(configuration());
    manager->pageView("pageCredits", std::string("gaCredits"));
    // Without a step the first page reports 0, as checked below; this one passes 7 and an extra
    // payload key to show that both travel with the page name.
    manager->pageView("Stepped", std::nullopt, 7, Payload{{"adType", "OptInAd"}});
    advance();

    const auto pages = reports();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].payload["PageName"], "pageCredits");
    EXPECT_EQ(pages[0].payload["Step"], 0);
    EXPECT_EQ(pages[0].payload["isPageView"], true);
    // The web page name must not be the value of any key outside the provider's record, whatever
    // that key is called, so the whole payload is walked.
    for (const auto& [key, value] : pages[0].payload.items()) {
        if (key != "gamEvent") {
            EXPECT_NE(value, "gaCredits") << key;
        }
    }
    EXPECT_EQ(pages[1].payload["PageName"], "Stepped");
    EXPECT_EQ(pages[1].payload["Step"], 7);
    EXPECT_EQ(pages[1].payload["adType"], "OptInAd");
}

TEST_F(AnalyticManagerTest, ACustomEventThatIsNotImportantStaysInMemory) {
    auto manager = start(configuration());
    sender->hold = true;  // nothing leaves the store while the first delivery waits
    // Lets the messages the SDK produces by itself reach the store first, so that the baseline
    // below already includes them.
    advance();
    // The store may hold files of the SDK's own at this point, so the checks compare with this
    // count and not with zero.
    const std::size_t before = storedEvents();
    manager->customEvent("inMemory", false);
    advance();
    EXPECT_EQ(storedEvents(), before);
    manager->customEvent("onDisk", true);
    advance();
    // An important event adds exactly one file, and the held sender keeps it from being answered
    // and removed before the count.
    EXPECT_EQ(storedEvents(), before + 1);
}

TEST_F(AnalyticManagerTest, ImportanceReachesOnlyTheProviderRecordAndEveryEventIsQueued) {
    auto manager = start(configuration());
    // The values lie on both sides of 1000 and directly beside it. None of them may keep an event
    // from being sent.
    for (const std::int32_t importance : {0, 999, 1000, 3000})
        manager->customEvent("importance" + std::to_string(importance), true, nullptr, importance);
    advance();
    for (const std::int32_t importance : {0, 999, 1000, 3000}) {
        SCOPED_TRACE(importance);
        const auto* message = named("importance" + std::to_string(importance));
        ASSERT_NE(message, nullptr);
        // The provider record travels as JSON text inside a string value, so it has to be parsed a
        // second time before its importance can be read.
        const auto record = nlohmann::json::parse(message->payload["gamEvent"].get<std::string>());
        EXPECT_EQ(record["importance"], importance);
    }
}

TEST_F(AnalyticManagerTest, WithTheMobileProviderAloneEveryReportCarriesItsEventAndPagesTheirFlag) {
    auto manager = start(configuration());
    manager->beginSession();
    manager->beginGamePlay("GP-1", "Stage_0", false, std::string("Stage"));
    manager->pageView("GamePanel");
    manager->customEvent("startedLevel_Stage_0", true, Payload{{"label", ""}});
    manager->pauseGamePlay("GP-1", "Stage_0", 3);
    manager->resumeGamePlay("GP-1", "Stage_0", std::string("Stage"));
    manager->adImpression("provider", "fullscreen", "InterstitialAd");
    manager->adClick("provider", "fullscreen", "InterstitialAd");
    manager->endGamePlay("GP-1", "Stage_0", 4, EndState::Succeeded, Payload{{"NumMovesMade", 12}});
    manager->endSession();
    advance();

    const auto sent = reports();
    // Ten calls above, ten messages here. The ASSERT stops the test on a mismatch, since the loop
    // would otherwise judge an incomplete list.
    ASSERT_EQ(sent.size(), 10u);
    for (const auto& m : sent) {
        SCOPED_TRACE(*m.eventName);
        EXPECT_TRUE(m.payload.contains("gamEvent"));
        EXPECT_FALSE(m.payload.contains("gaEvent") || m.payload.contains("tjEvent"));
        // Comparing the two booleans checks both directions at once: a page must carry the flag
        // and any other report must not.
        EXPECT_EQ(m.payload.contains("isPageView"), m.eventName == "PageView");
    }
    const auto* end = named("EndGamePlay");
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->payload["EndState"], "Succeeded");
    EXPECT_EQ(end->payload["NumMovesMade"], 12);
    // endGamePlay is given no mode. "Stage" comes from the earlier begin and resume calls, so the
    // tracking manager remembers it for the game play.
    EXPECT_EQ(end->payload["GameMode"], "Stage");
}

TEST_F(AnalyticManagerTest, EndStatesReachTheTrackingManagerByName) {
    auto manager = start(configuration());
    const std::pair<EndState, const char*> rows[] = {{EndState::Undefined, "Undefined"},
                                                     {EndState::Quit, "Quit"},
                                                     {EndState::Succeeded, "Succeeded"},
                                                     {EndState::Failed, "Failed"},
                                                     {EndState::Replay, "Replay"}};
    for (const auto& [state, name] : rows) {
        // The same game play and stage ids are begun and ended five times, so an ended game play
        // must not block a new one with the same ids.
        manager->beginGamePlay("GP", "Stage_0", false);
        manager->endGamePlay("GP", "Stage_0", 1, state);
    }
    advance(600);
    std::vector<std::string> states;
    for (const auto& m : reports())
        if (m.eventName == "EndGamePlay") states.push_back(m.payload["EndState"]);
    EXPECT_EQ(states, (std::vector<std::string>{"Undefined", "Quit", "Succeeded", "Failed", "Replay"}));
}

TEST_F(AnalyticManagerTest, TracesTheSessionAndCustomPayloadsAndKeepsTheLogLines) {
    auto manager = start(configuration());
    platform::trace::TraceCapture trace;
    manager->beginSession();
    manager->customEvent("sound_on");
    manager->pageView("OptionsPopup");
    // There is no advance() before the lines are read: they are written during the calls
    // themselves, not on delivery.
    const auto lines = trace.lines();
    // No common parameters and no caller payload are set, so "gamEvent" is the first key of the
    // traced payload and the prefix can include it.
    EXPECT_TRUE(hasLineStarting(lines, "4: Log :  --- AnalyticManager. BeginSession. payload={\"gamEvent\":"));
    EXPECT_TRUE(hasLineStarting(lines, "4: Log :  --- AnalyticManager. customEvent. payload={\"gamEvent\":"));
    EXPECT_TRUE(hasLine(lines, "4: Log :  Analytics: customEvent sound_on"));
    EXPECT_TRUE(hasLine(lines, "4: Log :  Analytics: pageView OptionsPopup"));
}

TEST_F(AnalyticManagerTest, AnEventThatValidationRefusesIsLoggedWithItsNameAndTheKey) {
    auto manager = start(configuration());
    struct Row {
        const char* what;
        std::string eventName;
        Payload payload;
        std::string line;
    };
    const std::string longKey(51, 'k');
    const std::string longName(51, 'E');
    // Each row breaks one limit by its length alone: 51 characters for a key or a name, 256 for a
    // value. The name row has no payload, so its line mentions no key.
    const Row rows[] = {
        {"key too long", "keyed", Payload{{longKey, "v"}},
         "4: Log :  Analytics: event keyed refused, key " + longKey + ": Key must be less than 50 characters."},
        {"value too long", "valued", Payload{{"label", std::string(256, 'v')}},
         "4: Log :  Analytics: event valued refused, key label: Value for label must be less than 255 characters."},
        {"name too long", longName, nullptr,
         "4: Log :  Analytics: event " + longName + " refused: Event names must be less than 50 characters."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // A fresh capture for each row keeps the line of an earlier row from satisfying the check
        // of a later one.
        platform::trace::TraceCapture trace;
        const auto action = manager->customEvent(row.eventName, true, row.payload);
        // A refused event still returns an action and nothing is thrown at the caller. The refusal
        // is read from the action's status once the workers have run.
        ASSERT_NE(action, nullptr);
        advance();
        EXPECT_EQ(action->status(), sdk::AsyncStatus::Exception());
        EXPECT_TRUE(hasLine(trace.lines(), row.line));
    }
    // An accepted event writes no such line.
    platform::trace::TraceCapture trace;
    // 255 characters are accepted while the 256 above are refused, which pins the limit from both
    // sides.
    const auto fine = manager->customEvent("fine", true, Payload{{"label", std::string(255, 'v')}});
    advance();
    EXPECT_EQ(fine->status(), sdk::AsyncStatus::Completed());
    // The ordinary line "Analytics: customEvent fine" does not match this prefix, because
    // "customEvent" and not "event" follows the colon.
    EXPECT_FALSE(hasLineStarting(trace.lines(), "4: Log :  Analytics: event "));
}

TEST_F(AnalyticManagerTest, ErrorsOfTheConvertersAndOfTheSdkReachTheCaller) {
    // This manager is constructed but never initialised, so the report reaches an SDK that has not
    // started.
    AnalyticManager idle(*runtime);
    try {
        idle.customEvent("early");
        ADD_FAILURE() << "a report before the SDK starts must fail";
    } catch (const sdk::AnalyticsException& e) {
        EXPECT_STREQ(e.what(), "Analytics is not initialized. Call Events.initialize at first.");
    }

    auto manager = start(configuration());
    // The converter runs before the tracking manager is called, so its exception leaves no
    // half-made report; the check after advance() confirms that nothing was sent.
    EXPECT_THROW(manager->userGender(nullptr), std::invalid_argument) << "a missing record is the converter's error";
    advance();
    EXPECT_EQ(named("UserGender"), nullptr);

    // A second start fails; the converter list has been rebuilt from the new configuration by then.
    try {
        manager->initialize(configuration({.web = true, .offerWall = true, .mobile = false}));
        ADD_FAILURE() << "the SDK starts once per process";
    } catch (const sdk::AnalyticsException& e) {
        EXPECT_STREQ(e.what(), "Analytics is already initialized.");
    }
    // The first configuration gives one converter and the second gives two, so the size tells
    // which of them the list was built from.
    EXPECT_EQ(manager->converters().size(), 2u);
}

TEST_F(AnalyticManagerTest, TheGamesOwnServiceAddressIsCopiedAndTheSdkUserIdRead) {
    auto manager = start(configuration());
    EXPECT_EQ(manager->telvoServerUrl(), "https://analytics.test/");
    // 36 is the length of a UUID in text form: 32 hexadecimal digits and 4 hyphens.
    EXPECT_EQ(manager->userId().size(), 36u);
    EXPECT_EQ(manager->userId(), sdk::Events::environment()->userId());
}

TEST_F(AnalyticManagerTest, TheSdkStopsWithTheManagerThatStartedItOnly) {
    auto first = start(configuration());
    // The test holds the only reference, so this runs the manager's destructor, which has to stop
    // the SDK.
    first.reset();
    EXPECT_FALSE(sdk::EventsBase::initialized()) << "nothing of the SDK may outlive the runtime the manager borrows";

    auto second = start(configuration());
    { AnalyticManager idle(*runtime); }
    EXPECT_TRUE(sdk::EventsBase::initialized()) << "a manager that started nothing stops nothing";
    // Ends the SDK that the second manager started while that manager is still alive. The third
    // can then start a new one, and the destructor of the second runs against an SDK it does not
    // own.
    sdk::EventsBase::resetForTests();
    auto third = start(configuration());
    second.reset();
    EXPECT_TRUE(sdk::EventsBase::initialized()) << "an earlier manager leaves a later SDK alone";
    // An exception from this report would fail the test, so it checks that the third manager still
    // works after the second is gone.
    third->pageView("GamePanel");
}

}  // namespace
