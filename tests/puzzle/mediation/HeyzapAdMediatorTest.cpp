// The working ad mediator over a recording provider: placements, preloads, checks, showing, the relay to the
// bus, and the null mediator beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/trace/Trace.hpp"
#include "puzzle/constants/AdTypes.hpp"
#include "puzzle/data/DataManager.hpp"
#include "puzzle/data/PlayerData.hpp"
#include "puzzle/mediation/HeyzapAdMediator.hpp"
#include "services/ads/AdMediatorEvent.hpp"
#include "services/ads/EmptyAdMediator.hpp"
#include "services/ads/HeyzapAdEvent.hpp"
#include "services/ads/IHeyzapProvider.hpp"
#include "services/analytics/EmptyAnalyticsManager.hpp"
#include "support/DataWorld.hpp"
#include "support/Fixture.hpp"

namespace {

using puzzle::mediation::HeyzapAdMediator;
using services::ads::AdMediatorEvent;
using services::ads::HeyzapAdEvent;

// One call made on the provider, with its arguments. The defaulted equality lets a test compare a
// whole call list with an expected vector, which checks the order, the ad types and the tags in
// one go.
struct Call {
    std::string op;
    int adType;
    std::optional<std::string> tag;
    bool operator==(const Call&) const = default;
};

/// Answers availability per ad type; records every call.
class RecordingProvider : public services::ads::IHeyzapProvider {
public:
    // The double starts nothing: a fetch doesn't change `available`, so an ad turns up when the
    // test sets the map and not as a result of the fetch.
    void fetch(int adType, const std::optional<std::string>& tag) override { calls.push_back({"fetch", adType, tag}); }
    // The question is recorded before it is answered, so a test can tell "asked and told no" from
    // "not asked". Looking up an ad type that no test has set inserts false, which makes "no ad"
    // the default.
    bool isAvailable(int adType, const std::optional<std::string>& tag) override {
        calls.push_back({"isAvailable", adType, tag});
        return available[adType];
    }
    // The id is stored in the tag slot, and 0 fills the ad type that this call doesn't have.
    void setUserIdentifier(const std::string& id) override { calls.push_back({"setUserIdentifier", 0, id}); }
    void show(int adType, const std::optional<std::string>& tag) override { calls.push_back({"show", adType, tag}); }
    void destroy() override { calls.push_back({"destroy", 0, std::nullopt}); }

    // Matches on the operation name alone. Tests that care about ad type, tag or order compare
    // `calls` itself.
    [[nodiscard]] int count(std::string_view op) const {
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const Call& c) { return c.op == op; }));
    }
    std::map<int, bool> available;
    std::vector<Call> calls;
};

// Keeps the name, step and payload of each page view. The other analytics calls keep the behaviour
// of the empty manager.
class RecordingAnalytics : public services::analytics::EmptyAnalyticsManager {
public:
    Action pageView(std::string_view pageName, const Text& /*gaPageView*/, std::int32_t stepNumber,
                    const Payload& payload, std::int32_t /*importanceValue*/) override {
        pages.push_back({std::string(pageName), stepNumber, payload});
        // The caller still gets the base class's Action, so recording doesn't change what pageView
        // hands back.
        return EmptyAnalyticsManager::pageView(pageName);
    }
    struct Page {
        std::string name;
        std::int32_t step;
        Payload payload;
    };
    std::vector<Page> pages;
};

// The parts of a relayed event that the tests check, copied out because the event itself belongs
// to the dispatch and may be gone once the listener returns.
struct BusRecord {
    std::string type;
    std::optional<std::string> message;
    bool bubbles;
    bool cancelable;
};

// Puts a recording provider and recording analytics into a data world and listens on its bus for
// the six mediator events. A test usually calls make(), drives the mediator or dispatches provider
// events, then reads `provider->calls`, `analytics->pages` and `relayed`.
class AdMediator : public ::testing::Test {
protected:
    // The doubles go into the context before the world starts. No mediator is built here, so a
    // test can still change the context before it calls make().
    AdMediator() {
        world.context->put<services::ads::IHeyzapProvider>(provider);
        world.context->put<services::analytics::IAnalyticManager>(analytics);
        world.start();
        for (const auto type : {AdMediatorEvent::EVENT_AD_CLICKED, AdMediatorEvent::EVENT_AD_FAILED,
                                AdMediatorEvent::EVENT_READY, AdMediatorEvent::EVENT_REWARD_CONFIRM,
                                AdMediatorEvent::EVENT_AD_STARTED, AdMediatorEvent::EVENT_AD_STOPPED})
            world.bus->addEventListener(type, [this](platform::events::Event& e) {
                const auto* ad = e.as<AdMediatorEvent>();
                // In a lambda, a failed ASSERT leaves the lambda and not the test. It still keeps
                // the next line from reading through a null pointer.
                ASSERT_NE(ad, nullptr);
                relayed.push_back({e.type(), ad->message(), e.bubbles(), e.cancelable()});
            });
    }
    // Several tests have already destroyed their mediator by now, so HeyzapAdMediator::destroy()
    // has to bear a second call.
    ~AdMediator() override {
        if (mediator) mediator->destroy();
    }
    // Builds a mediator from the context as it stands and drops any provider calls made during
    // construction, so tests count from zero. `available` and `analytics->pages` are not reset.
    // The new mediator exists before the assignment deletes the previous one, which is why looping
    // tests destroy theirs at the end of each pass. The returned reference is good until the next
    // make().
    HeyzapAdMediator& make() {
        mediator = std::make_unique<HeyzapAdMediator>(world.context);
        provider->calls.clear();
        return *mediator;
    }
    puzzle::data::PlayerData& player() { return *world.locator().dataManager()->playerData(); }
    // Changes the opt-in entry in a copy of the stamps and writes the whole set back through the
    // setter, so the entries of other ad types stay as they were.
    void optInWatchedJustNow() {
        auto stamps = player().timestampsLastWatchedAd();
        stamps[puzzle::constants::AdTypes::OPT_IN] = 1e18;
        player().setTimestampsLastWatchedAd(stamps);
    }

    // Declaration order matters: members go in reverse, so the mediator is deleted before the
    // analytics, the provider and the world it was built on.
    puzzledata_test::DataWorld world{puzzledata_test::kFixtureLevels};
    std::shared_ptr<RecordingProvider> provider = std::make_shared<RecordingProvider>();
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    std::unique_ptr<HeyzapAdMediator> mediator;
    std::vector<BusRecord> relayed;
};

TEST_F(AdMediator, RelaysSixOfTheTwelveProviderEventsWithTheirTag) {
    auto& ads = make();
    // An empty second column marks a provider event that must not reach the bus.
    const std::vector<std::pair<std::string_view, std::string_view>> table = {
        {HeyzapAdEvent::EVENT_DID_CLICK, AdMediatorEvent::EVENT_AD_CLICKED},
        {HeyzapAdEvent::EVENT_DID_FAIL, AdMediatorEvent::EVENT_AD_FAILED},
        {HeyzapAdEvent::EVENT_DID_HIDE, AdMediatorEvent::EVENT_AD_STOPPED},
        {HeyzapAdEvent::EVENT_DID_SHOW, AdMediatorEvent::EVENT_AD_STARTED},
        {HeyzapAdEvent::EVENT_FETCH_FAILED, ""},
        {HeyzapAdEvent::EVENT_IS_AVAILABLE, ""},
        {HeyzapAdEvent::EVENT_IS_COMPLETED, AdMediatorEvent::EVENT_REWARD_CONFIRM},
        {HeyzapAdEvent::EVENT_IS_INCOMPLETED, ""},
        {HeyzapAdEvent::EVENT_ON_AUDIO_FINISHED, ""},
        {HeyzapAdEvent::EVENT_ON_AUDIO_STARTED, ""},
        {HeyzapAdEvent::EVENT_ON_ERROR, ""},
        {HeyzapAdEvent::EVENT_ON_LOADED, AdMediatorEvent::EVENT_READY},
    };
    // A provider event type added without a row here fails the test, so someone has to decide
    // whether it is relayed.
    ASSERT_EQ(table.size(), HeyzapAdEvent::ALL_TYPES.size());
    for (const auto& [in, out] : table) {
        // Each type is sent for both ad types, with a different tag each time ("tag-1", "tag-2").
        // This shows that the choice of bus event doesn't depend on the ad type and that the tag
        // is not left over from the event before.
        for (const int channel : {1, 2}) {
            relayed.clear();
            HeyzapAdEvent event(std::string(in), channel, std::string("tag-") + std::to_string(channel));
            provider->dispatchEvent(event);
            if (out.empty()) {
                EXPECT_TRUE(relayed.empty()) << in;
                continue;
            }
            ASSERT_EQ(relayed.size(), 1u) << in << " on channel " << channel;
            EXPECT_EQ(relayed[0].type, out);
            EXPECT_EQ(relayed[0].message, "tag-" + std::to_string(channel));
            EXPECT_FALSE(relayed[0].bubbles);
            EXPECT_FALSE(relayed[0].cancelable);
        }
    }
    relayed.clear();
    // Goes straight to the handler with an event built without a tag. The message must be absent,
    // which is not the same as an empty string.
    ads.handleEvent(HeyzapAdEvent(std::string(HeyzapAdEvent::EVENT_DID_HIDE), 1));
    ASSERT_EQ(relayed.size(), 1u);
    EXPECT_EQ(relayed[0].message, std::nullopt) << "a missing tag gives no message";
}

TEST_F(AdMediator, TracesEveryProviderEventOnTheRuntimeTrace) {
    make();
    // The capture starts after make(), so anything traced during construction stays out of the
    // count. The event used is one that is not relayed, which shows that tracing doesn't depend on
    // the relay.
    platform::trace::TraceCapture trace;
    HeyzapAdEvent event(std::string(HeyzapAdEvent::EVENT_FETCH_FAILED), 2, std::string("OptInAd"));
    provider->dispatchEvent(event);
    ASSERT_EQ(trace.lines().size(), 1u);
    EXPECT_EQ(trace.lines()[0], "--- Heyzap Event. Type=event.heyzap.fetchFailed, adType=2, tag=OptInAd");
}

TEST_F(AdMediator, TheAdFreePlayerIsNeverOfferedAnInterstitial) {
    auto& ads = make();
    // An interstitial is at hand, so the refusal must come from the mediator itself. Three checks
    // in a row show that repeating the question doesn't change the answer.
    provider->available[1] = true;
    platform::trace::TraceCapture trace;
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(ads.checkInterstitialAdAvailability());
    EXPECT_TRUE(provider->calls.empty()) << "the provider is not asked";
    EXPECT_TRUE(analytics->pages.empty()) << "no AdPlacementFilled";
    EXPECT_EQ(std::count(trace.lines().begin(), trace.lines().end(), "--- Heyzap checkInterstitialAdAvailability"), 3);
}

// The mediator doesn't remember a fetch under way: two preloads with no ad available ask twice and
// fetch twice. With an ad at hand it asks once and fetches nothing.
TEST_F(AdMediator, PreloadFetchesOncePerCallWhileNoAdIsAvailable) {
    struct Row {
        const char* name;
        bool available;
        int calls;
        int fetches;
    };
    for (const Row row :
         {Row{"an ad at hand", true, 1, 0}, Row{"none, once", false, 1, 1}, Row{"none, called twice", false, 2, 2}}) {
        SCOPED_TRACE(row.name);
        auto& ads = make();
        // Set on each pass because make() leaves the map alone, and the first row's true would
        // otherwise carry over.
        provider->available[1] = row.available;
        platform::trace::TraceCapture trace;
        for (int i = 0; i < row.calls; ++i) ads.preloadInterstitialAd();
        EXPECT_EQ(provider->count("fetch"), row.fetches);
        EXPECT_EQ(provider->count("isAvailable"), row.calls);
        // The expected value borrows the call's own operation, so this line checks just the ad
        // type and tag. The counts above cover the operations.
        for (const auto& call : provider->calls) EXPECT_EQ(call, (Call{call.op, 1, std::string("InterstitialAd")}));
        // The trace line goes with the fetch and not with the call: the first row preloads once
        // and traces nothing.
        EXPECT_EQ(std::count(trace.lines().begin(), trace.lines().end(), "--- Heyzap preloadInterstitialAd"),
                  row.fetches);
        mediator->destroy();
    }
}

// All three share ad type 2 and differ in their tag. The list also fixes the order, with the
// availability question before each fetch.
TEST_F(AdMediator, OtherPreloadsAskForTheirIncentivizedPlacement) {
    auto& ads = make();
    ads.preloadOptInAd();
    ads.preloadRescueLivesAd();
    ads.preloadRescueMovesAd();
    const std::vector<Call> expected = {{"isAvailable", 2, "OptInAd"},       {"fetch", 2, "OptInAd"},
                                        {"isAvailable", 2, "RescueLivesAd"}, {"fetch", 2, "RescueLivesAd"},
                                        {"isAvailable", 2, "RescueMovesAd"}, {"fetch", 2, "RescueMovesAd"}};
    EXPECT_EQ(provider->calls, expected);
}

TEST_F(AdMediator, OptInCheckFollowsThePlayerRecordThenTheProvider) {
    auto& ads = make();
    optInWatchedJustNow();
    EXPECT_FALSE(ads.checkOptInAdAvailability());
    EXPECT_TRUE(provider->calls.empty()) << "the player record said no";

    // With no stamps left the player record no longer objects, so the provider is asked. A check
    // that finds no ad also starts a fetch, so asking has a side effect.
    player().setTimestampsLastWatchedAd({});
    EXPECT_FALSE(ads.checkOptInAdAvailability());
    EXPECT_EQ(provider->calls, (std::vector<Call>{{"isAvailable", 2, "OptInAd"}, {"fetch", 2, "OptInAd"}}));

    // Cleared so that the last comparison sees this check alone: one question and, with an ad at
    // hand, no fetch.
    provider->calls.clear();
    provider->available[2] = true;
    EXPECT_TRUE(ads.checkOptInAdAvailability());
    EXPECT_EQ(provider->calls, (std::vector<Call>{{"isAvailable", 2, "OptInAd"}}));
}

TEST_F(AdMediator, RescueChecksAskTheProviderWithoutThePlayerRecord) {
    auto& ads = make();
    EXPECT_FALSE(ads.checkRescueLivesAdAvailability());
    // Both rescue placements use ad type 2, so this one flag changes the answer between the two
    // checks. The first says no and fetches; the second says yes and doesn't.
    provider->available[2] = true;
    EXPECT_TRUE(ads.checkRescueMovesAdAvailability());
    EXPECT_EQ(provider->calls, (std::vector<Call>{{"isAvailable", 2, "RescueLivesAd"},
                                                  {"fetch", 2, "RescueLivesAd"},
                                                  {"isAvailable", 2, "RescueMovesAd"}}));
}

// The match on "InterstitialAd" is exact and case-sensitive. Any other row, even "interstitialad"
// or the empty string, goes out as ad type 2 with its placement passed on unchanged as the tag.
TEST_F(AdMediator, ShowAdMapsThePlacementToItsChannel) {
    struct Row {
        std::string placement;
        int adType;
    };
    for (const Row& row :
         {Row{"InterstitialAd", 1}, Row{"OptInAd", 2}, Row{"RescueLivesAd", 2}, Row{"interstitialad", 2}, Row{"", 2}}) {
        SCOPED_TRACE(row.placement);
        auto& ads = make();
        // make() clears the provider's calls but not the pages, so the previous row's page view
        // would break the count of one.
        analytics->pages.clear();
        // Replaces the whole map, leaving the expected ad type as the one available. A mediator
        // asking for the other type would be told no, and showAd would return false.
        provider->available = {{row.adType, true}};
        EXPECT_TRUE(ads.showAd(row.placement));
        EXPECT_EQ(provider->calls,
                  (std::vector<Call>{{"isAvailable", row.adType, row.placement}, {"show", row.adType, row.placement}}));
        ASSERT_EQ(analytics->pages.size(), 1u);
        EXPECT_EQ(analytics->pages[0].name, "AdPlacementFilled");
        EXPECT_EQ(analytics->pages[0].step, -1);
        EXPECT_EQ(analytics->pages[0].payload, (nlohmann::ordered_json{{"AdType", row.placement}}));
        EXPECT_FALSE(ads.currentAdType().has_value()) << "showAd leaves the current type to its caller";
        mediator->destroy();
    }
}

// Unlike the availability checks, showAd doesn't fetch when it finds no ad. A caller that wants
// one later has to preload or check.
TEST_F(AdMediator, ShowAdWithNoAdShowsNothingAndReportsNothing) {
    auto& ads = make();
    EXPECT_FALSE(ads.showAd("OptInAd"));
    EXPECT_EQ(provider->calls, (std::vector<Call>{{"isAvailable", 2, "OptInAd"}})) << "no fetch, no show";
    EXPECT_TRUE(analytics->pages.empty());
}

TEST_F(AdMediator, DestroyStopsTheRelayAndLeavesTheProvider) {
    auto& ads = make();
    // The mediator listens to all the provider's types, including those it traces without
    // relaying, so destroy() has to remove every one of them.
    for (const auto type : HeyzapAdEvent::ALL_TYPES) EXPECT_EQ(provider->listenerCount(type), 1u) << type;
    ads.destroy();
    for (const auto type : HeyzapAdEvent::ALL_TYPES) EXPECT_EQ(provider->listenerCount(type), 0u) << type;
    HeyzapAdEvent event(std::string(HeyzapAdEvent::EVENT_DID_CLICK), 1, std::string("InterstitialAd"));
    provider->dispatchEvent(event);
    EXPECT_TRUE(relayed.empty());
    EXPECT_EQ(provider->count("destroy"), 0) << "the module owns the provider";
    EXPECT_EQ(ads.currentAdProvider("OptInAd"), "Heyzap mediation") << "the map stays";
}

// One missing service switches the whole mediator off, whichever it is: without analytics or the
// bus, the provider is not even asked.
TEST_F(AdMediator, AContextMissingAServiceAnswersFalseAndRelaysNothing) {
    for (const std::string_view missing :
         {services::ads::IHeyzapProvider::kQualifiedName, services::analytics::IAnalyticManager::kQualifiedName,
          core::eventbus::IVelEventBus::kQualifiedName}) {
        SCOPED_TRACE(missing);
        const auto kept = world.context->realizations;
        world.context->realizations.erase(std::string(missing));
        auto& ads = make();
        // Putting the service back straight after construction shows that the mediator goes by
        // what it found while being built and doesn't pick the service up later. It also gives the
        // next pass a full context.
        world.context->realizations = kept;
        // Both ad types are available, so a false answer below can't come from the provider.
        provider->available = {{1, true}, {2, true}};
        ads.preloadInterstitialAd();
        ads.preloadOptInAd();
        EXPECT_FALSE(ads.checkOptInAdAvailability());
        EXPECT_FALSE(ads.checkRescueLivesAdAvailability());
        EXPECT_FALSE(ads.checkRescueMovesAdAvailability());
        EXPECT_FALSE(ads.showAd("OptInAd"));
        // Called directly because a mediator that lacks a service may not be listening to the
        // provider at all.
        ads.handleEvent(HeyzapAdEvent(std::string(HeyzapAdEvent::EVENT_DID_CLICK), 2, std::string("OptInAd")));
        EXPECT_TRUE(provider->calls.empty());
        EXPECT_TRUE(analytics->pages.empty());
        EXPECT_TRUE(relayed.empty());
        mediator->destroy();
    }
}

// Callers can swap one mediator for the other without changing placement names. The provider map
// is where they differ: four entries in the working one, none in the null one.
TEST_F(AdMediator, BothRealizationsNameTheSamePlacements) {
    auto& ads = make();
    services::ads::EmptyAdMediator empty;
    EXPECT_EQ(empty.interstitialAd(), "InterstitialAd");
    EXPECT_EQ(empty.optInAd(), "OptInAd");
    EXPECT_EQ(empty.rescueLivesAd(), "RescueLivesAd");
    EXPECT_EQ(empty.rescueMovesAd(), "RescueMovesAd");
    EXPECT_EQ(ads.interstitialAd(), empty.interstitialAd());
    EXPECT_EQ(ads.optInAd(), empty.optInAd());
    EXPECT_EQ(ads.rescueLivesAd(), empty.rescueLivesAd());
    EXPECT_EQ(ads.rescueMovesAd(), empty.rescueMovesAd());
    EXPECT_EQ(ads.currentAdProviders(),
              (std::map<std::string, std::string, std::less<>>{{"InterstitialAd", "Heyzap mediation"},
                                                               {"OptInAd", "Heyzap mediation"},
                                                               {"RescueLivesAd", "Heyzap mediation"},
                                                               {"RescueMovesAd", "Heyzap mediation"}}));
    EXPECT_TRUE(empty.currentAdProviders().empty());
    EXPECT_FALSE(ads.playOptInAdImmediately());
    EXPECT_FALSE(empty.playOptInAdImmediately());
    // Reading names, the map and the opt-in flag must not reach the provider.
    EXPECT_TRUE(provider->calls.empty());
}

TEST_F(AdMediator, TheNullMediatorDoesNothingAndSaysNo) {
    services::ads::EmptyAdMediator empty;
    empty.preloadInterstitialAd();
    empty.preloadOptInAd();
    empty.preloadRescueLivesAd();
    empty.preloadRescueMovesAd();
    EXPECT_FALSE(empty.checkInterstitialAdAvailability());
    EXPECT_FALSE(empty.checkOptInAdAvailability());
    EXPECT_FALSE(empty.checkRescueLivesAdAvailability());
    EXPECT_FALSE(empty.checkRescueMovesAdAvailability());
    EXPECT_FALSE(empty.showAd("InterstitialAd"));
    EXPECT_TRUE(relayed.empty());
    EXPECT_FALSE(empty.currentAdType().has_value());
    // The current ad type is the one thing the null mediator does hold: unset at first, then
    // whatever the caller stored.
    empty.setCurrentAdType("OptInAd");
    EXPECT_EQ(empty.currentAdType(), "OptInAd");
}

}  // namespace
