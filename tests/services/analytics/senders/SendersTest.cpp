// The three provider senders over the in-process fakes: what each tracks of a message and a batch, the skip
// thresholds, the mobile purchase, screen-view and event rules, the offer wall's purchase and event calls, and
// the web tracker's hits and page-view listeners.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ext/Extensions.hpp"
#include "platform/trace/Trace.hpp"
#include "services/analytics/ga/GoogleAnalyticEventSender.hpp"
#include "services/analytics/gamobile/AirGAMobileSender.hpp"
#include "services/analytics/sdk/EventCorruptedException.hpp"
#include "services/analytics/tapjoy/AirTapjoySender.hpp"
#include "support/ManualRuntime.hpp"
#include "support/RecordingHitSink.hpp"
#include "support/RecordingMobileAnalytics.hpp"
#include "support/RecordingOfferWall.hpp"

namespace {

using namespace services::analytics;
using nlohmann::ordered_json;
using sdk::EventCorruptedException;
using sdk::EventMessage;
using sdk::EventMessageBatch;
using sdk::IEventSender;

// The tests that loop over providers build one sender per value. A new value needs a branch in
// keyOf, make and tracked, an entry in kProviders, and a look at event, which treats whatever is
// not OfferWall as having the Web and Mobile shape.
enum class Provider { Web, Mobile, OfferWall };

// The payload member that holds a provider's event text. A sender acts on its own key only, so a
// message for one provider means nothing to the other two. The loops also use the key as their
// trace label.
const char* keyOf(Provider provider) {
    switch (provider) {
        case Provider::Web:
            return "gaEvent";
        case Provider::Mobile:
            return "gamEvent";
        case Provider::OfferWall:
            return "tjEvent";
    }
    return "";
}

/// A message whose payload holds `entries` (JSON values; provider events as JSON text).
EventMessage message(const std::string& id, ordered_json entries = ordered_json::object()) {
    // Id and name are both filled because a sender throws on a message that lacks either. Tests of
    // that refusal start from this valid message and reset one member.
    EventMessage m;
    m.eventId = id;
    m.eventName = "Custom";
    m.payload = std::move(entries);
    return m;
}

/// The provider event text of `provider` for `action`, with `extra` members.
std::string event(Provider provider, const std::string& action, ordered_json extra = ordered_json::object()) {
    // The offer wall calls the action "name" and has param1, param2 and values where the others
    // have label, value and params. Optional members are present as null, so a test that leaves
    // them out exercises the sender's defaults for null.
    ordered_json e =
        provider == Provider::OfferWall
            ? ordered_json{{"name", action},
                           {"category", "cat"},
                           {"param1", nullptr},
                           {"param2", nullptr},
                           {"values", nullptr}}
            : ordered_json{
                  {"category", "cat"}, {"action", action}, {"label", nullptr}, {"value", nullptr}, {"params", nullptr}};
    // A member of `extra` replaces the default of the same name, and an unknown one is appended.
    // For Web, "tap" with {"value", 7} gives category "cat", action "tap", label null, value 7,
    // params null; {"importance", 999} is added at the end.
    for (const auto& [k, v] : extra.items()) e[k] = v;
    // Returned as text, not as an object: the senders expect a JSON string under their key and
    // parse it themselves.
    return e.dump();
}

// Puts the three recorders behind the runtime's extension points, so that a sender built by a test
// reports into objects the test can read. The factories hand out shared pointers to the fixture's
// own recorders, so senders built one after another in a test add to the same lists until the test
// clears them.
class SendersTest : public ::testing::Test {
protected:
    SendersTest() {
        auto& extensions = rt.runtime->extensions();
        extensions.setMobileAnalytics([this](platform::runtime::Runtime&) { return mobile; });
        extensions.setOfferWall([this](platform::runtime::Runtime&) { return offerWall; });
        extensions.setWebTrackerHits([this](platform::runtime::Runtime&) { return hits; });
    }

    // The ids given here come back in the expected hits: "UA-TEST-1" and "game.test" for the web,
    // "MO-TEST-1" for mobile, "tj-key" for the offer wall. The object is shared with the senders,
    // so a test can change a setting after building one. Googletest builds a new fixture for each
    // test, so such a change does not leak.
    std::shared_ptr<AnalyticConfiguration> conf = std::make_shared<AnalyticConfiguration>(
        true, GAInfo("game.test", "UA-TEST-1"), true, TapjoyInfo("tj-key", {{"sandbox", true}}), false,
        TAInfo(SessionInfo{"1.0", "app-1", "host-1"}, ""), true, GAMInfo("MO-TEST-1"));

    // Building a sender already leaves marks: the mobile one records its service and the offer
    // wall one a "connect" call. Tests that count raw offer wall calls must allow for that or
    // clear the list after this call.
    std::unique_ptr<IEventSender> make(Provider provider) {
        switch (provider) {
            case Provider::Web:
                return std::make_unique<ga::GoogleAnalyticEventSender>(*rt.runtime, conf);
            case Provider::Mobile:
                return std::make_unique<gamobile::AirGAMobileSender>(*rt.runtime, conf);
            case Provider::OfferWall:
                return std::make_unique<tapjoy::AirTapjoySender>(*rt.runtime, conf);
        }
        return nullptr;
    }

    /// The actions (or offer-wall names) the provider tracked, in order.
    [[nodiscard]] std::vector<std::string> tracked(Provider provider) const {
        std::vector<std::string> out;
        switch (provider) {
            case Provider::Web:
                for (const auto& hit : hits->hits) out.push_back(hit["ea"]);
                break;
            case Provider::Mobile:
                // Hits are positional arrays. A screen view is {"screenView", id, name}, so its
                // name is at 2; an event is {"event", id, category, action, ...}, so its action is
                // at 3. A purchase would give two entries here, the item's name and an empty
                // string from the transaction.
                for (const auto& hit : mobile->hits) out.push_back(hit[0] == "screenView" ? hit[2] : hit[3]);
                break;
            case Provider::OfferWall:
                // The "connect" and "trackPurchase" calls land in the same list and are passed
                // over. A purchase also makes a "trackEvent" call, so it still counts once.
                for (const auto& call : offerWall->calls)
                    if (call[0] == "trackEvent") out.push_back(call[1]);
                break;
        }
        return out;
    }

    testing_support::ManualRuntime rt;
    std::shared_ptr<testing_support::RecordingMobileAnalytics> mobile =
        std::make_shared<testing_support::RecordingMobileAnalytics>();
    std::shared_ptr<testing_support::RecordingOfferWall> offerWall =
        std::make_shared<testing_support::RecordingOfferWall>();
    std::shared_ptr<testing_support::RecordingHitSink> hits = std::make_shared<testing_support::RecordingHitSink>();
};

// The loops run over this list, not over the enum, so a provider missing here is silently untested
// by them.
const std::vector<Provider> kProviders = {Provider::Web, Provider::Mobile, Provider::OfferWall};

TEST_F(SendersTest, ABatchIsWalkedLastToFirstTrackingOnlyTheOwnKeyAndAnswersOnce) {
    for (const auto provider : kProviders) {
        SCOPED_TRACE(keyOf(provider));
        const auto sender = make(provider);
        offerWall->calls.clear();
        // Only the middle message has the sender's key. The one before it has an empty payload and
        // the one after it a foreign key, so neither end of the batch may stop the walk.
        EventMessageBatch middleOnly{{message("A"), message("B", {{keyOf(provider), event(provider, "b")}}),
                                      message("C", {{"otherEvent", "{}"}})},
                                     std::nullopt};
        std::vector<std::string> words;
        sender->sendBatch(middleOnly, [&words](const std::string& w) { words.push_back(w); });
        EXPECT_EQ(tracked(provider), std::vector<std::string>{"b"});
        // One answer for the whole batch, not one per message, and messages that were passed over
        // do not change the word.
        EXPECT_EQ(words, std::vector<std::string>{"complete"});

        EventMessageBatch three{{message("1", {{keyOf(provider), event(provider, "first")}}),
                                 message("2", {{keyOf(provider), event(provider, "second")}}),
                                 message("3", {{keyOf(provider), event(provider, "third")}})},
                                std::nullopt};
        // The callback may be left out.
        sender->sendBatch(three);
        // "b" is still there from the first batch because nothing was cleared in between. The
        // second batch follows it from its last message to its first.
        EXPECT_EQ(tracked(provider), (std::vector<std::string>{"b", "third", "second", "first"}));
    }
}

TEST_F(SendersTest, AnImportanceBelowTheThresholdIsTrackedAndAMissingOneCountsAsZero) {
    struct Row {
        const char* what;
        ordered_json importance;  // null: no member at all
        bool tracked;
    };
    // The configuration is built without a threshold, so these rows pin the default at 1000 for
    // all three providers. The comparison is strict: 999 is tracked, 1000 itself is already
    // skipped.
    const std::vector<Row> rows = {
        {"999", 999, true}, {"1000", 1000, false}, {"1001", 1001, false}, {"missing", nullptr, true}};
    for (const auto provider : kProviders) {
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(keyOf(provider)) + " " + row.what);
            hits->hits.clear();
            mobile->hits.clear();
            offerWall->calls.clear();
            const auto sender = make(provider);
            ordered_json extra = ordered_json::object();
            // A null row leaves the member out altogether instead of sending it as null.
            if (!row.importance.is_null()) extra["importance"] = row.importance;
            std::vector<std::string> words;
            sender->send(message("ID", {{keyOf(provider), event(provider, "x", extra)}}),
                         [&words](const std::string& w) { words.push_back(w); });
            EXPECT_EQ(tracked(provider).size(), row.tracked ? 1u : 0u);
            // A skipped message is answered like a tracked one, so the caller cannot tell them
            // apart by the word.
            EXPECT_EQ(words, std::vector<std::string>{"complete"});
        }
    }
    // A lower threshold set on the configuration is read at the call.
    const auto sender = make(Provider::Mobile);
    mobile->hits.clear();
    // Changed after the sender was built, on the object they share. An importance of 10 is far
    // below the default 1000 but not below 10, so the event is tracked if the sender kept the old
    // value.
    conf->gamMinEventImportanceToSkip = 10;
    sender->send(message("ID", {{"gamEvent", event(Provider::Mobile, "x", {{"importance", 10}})}}));
    EXPECT_TRUE(mobile->hits.empty());
}

TEST_F(SendersTest, EmptyInputIsRefusedAndPingsAreNotAnswered) {
    for (const auto provider : kProviders) {
        SCOPED_TRACE(keyOf(provider));
        const auto sender = make(provider);
        // Both messages carry a good event text, so the missing id or name is the only thing that
        // can cause the refusal.
        EventMessage noId = message("ID", {{keyOf(provider), event(provider, "x")}});
        noId.eventId.reset();
        EventMessage noName = message("ID", {{keyOf(provider), event(provider, "x")}});
        noName.eventName.reset();
        bool called = false;
        // One flag serves all four calls below: a call that throws must not have answered first,
        // and a ping neither throws nor answers.
        auto callback = [&called](const std::string&) { called = true; };
        EXPECT_THROW(sender->send(noId, callback), EventCorruptedException);
        EXPECT_THROW(sender->send(noName, callback), EventCorruptedException);
        EXPECT_THROW(sender->sendBatch(EventMessageBatch{}, callback), EventCorruptedException);
        sender->sendPing(callback);
        EXPECT_FALSE(called);
        EXPECT_TRUE(tracked(provider).empty());
    }
}

TEST_F(SendersTest, MessagesWithoutTheKeyOrWithTextThatDoesNotParseAreSkipped) {
    for (const auto provider : kProviders) {
        SCOPED_TRACE(keyOf(provider));
        const auto sender = make(provider);
        EventMessage noPayload = message("A");
        // A payload of null, unlike the empty object the helper gives by default. The sender must
        // not look for its key in it.
        noPayload.payload = nullptr;
        std::vector<std::string> words;
        auto into = [&words](const std::string& w) { words.push_back(w); };
        sender->send(noPayload, into);
        sender->send(message("B", {{keyOf(provider), nullptr}}), into);

        // Opened after the two sends above, so that the count below covers the batch alone.
        platform::trace::TraceCapture capture;
        sender->sendBatch(
            EventMessageBatch{{message("C", {{keyOf(provider), event(provider, "ok")}}),
                               message("D", {{keyOf(provider), "{not json"}}), message("E", {{keyOf(provider), 42}})},
                              std::nullopt},
            into);
        EXPECT_EQ(tracked(provider), std::vector<std::string>{"ok"});
        // Two single sends and one batch make three answers. Bad text does not turn the word into
        // an error.
        EXPECT_EQ(words, (std::vector<std::string>{"complete", "complete", "complete"}));
        int logged = 0;
        for (const auto& line : capture.lines())
            logged += line.find("is no event text, skipped") != std::string::npos ? 1 : 0;
        // Messages D and E are logged, one for malformed text and one for a number where text is
        // expected. Message C is walked last and is still tracked, so a bad message does not end
        // the batch.
        EXPECT_EQ(logged, 2);
    }
}

TEST_F(SendersTest, TheMobileSenderTakesThePurchaseRuleFirstThenScreenViewThenEvent) {
    const auto sender = make(Provider::Mobile);
    // The service is obtained with the configured id while the sender is built, before anything is
    // sent.
    EXPECT_EQ(mobile->services, std::vector<std::string>{"MO-TEST-1"});
    // The same text is sent in every row, complete enough for a purchase, so only the flags beside
    // it can change the outcome.
    const std::string purchase =
        event(Provider::Mobile, "gems_pack", {{"params", {{"price", 0.5}, {"currencyCode", "EUR"}, {"quantity", 3}}}});
    struct Row {
        const char* what;
        ordered_json flags;
        const char* first;
    };
    // A flag counts when it is present and not null, whatever its value: false selects the rule
    // just as true does. When both are set, the purchase wins.
    const std::vector<Row> rows = {
        {"both flags", {{"isPurchase", true}, {"isPageView", true}}, "item"},
        {"isPurchase false", {{"isPurchase", false}}, "item"},
        {"page view", {{"isPageView", true}}, "screenView"},
        {"page view false", {{"isPageView", false}}, "screenView"},
        {"null flags", {{"isPurchase", nullptr}, {"isPageView", nullptr}}, "event"},
        {"no flags", ordered_json::object(), "event"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        mobile->hits.clear();
        ordered_json payload = row.flags;
        payload["gamEvent"] = purchase;
        sender->send(message("ID", payload));
        ASSERT_FALSE(mobile->hits.empty());
        EXPECT_EQ(mobile->hits[0][0], row.first);
        // A purchase gives an item and a transaction; the other two rules give one hit.
        EXPECT_EQ(mobile->hits.size(), std::string(row.first) == "item" ? 2u : 1u);
    }
}

TEST_F(SendersTest, AMobilePurchaseRecordsItemAndTotalUnderOneTransactionId) {
    const auto sender = make(Provider::Mobile);
    rt.clock->advance(1234);
    // The transaction id is built from the wall clock in milliseconds. Computing it ahead of the
    // send works because the manual clock stands still until a test advances it.
    const std::string id = "id_" + std::to_string(rt.clock->wallClockMs());
    sender->send(message(
        "ID", {{"isPurchase", true},
               {"gamEvent", event(Provider::Mobile, "gems_pack",
                                  {{"params", {{"price", "0.5"}, {"currencyCode", "EUR"}, {"quantity", 3}}}})}}));
    ASSERT_EQ(mobile->hits.size(), 2u);
    // The price arrives as the text "0.5" and is recorded as a number, while the quantity was a
    // number from the start.
    EXPECT_EQ(mobile->hits[0],
              (ordered_json{"item", "MO-TEST-1", id, "gems_pack", "gems_pack", 0.5, nullptr, 3, "EUR"}));
    EXPECT_EQ(mobile->hits[1][0], "transaction");
    EXPECT_EQ(mobile->hits[1][2], id);
    EXPECT_EQ(mobile->hits[1][3], "");
    // The total is price times quantity, 0.5 * 3 = 1.5.
    EXPECT_EQ(mobile->numbers[1][0], 1.5);
    // NaN is unequal to itself, so these two have to be checked with isnan and not with EXPECT_EQ.
    EXPECT_TRUE(std::isnan(mobile->numbers[1][1]));
    EXPECT_TRUE(std::isnan(mobile->numbers[1][2]));
    EXPECT_EQ(mobile->hits[1][7], "EUR");

    // Without params: price and quantity 0, no currency, the action still names the item.
    mobile->hits.clear();
    // The numbers are read by the same position as the hits, so both lists are emptied together;
    // otherwise numbers[1] would still be the first purchase's total.
    mobile->numbers.clear();
    sender->send(message("ID", {{"isPurchase", true}, {"gamEvent", event(Provider::Mobile, "bare")}}));
    ASSERT_EQ(mobile->hits.size(), 2u);
    EXPECT_EQ(mobile->hits[0], (ordered_json{"item", "MO-TEST-1", id, "bare", "bare", 0, nullptr, 0, nullptr}));
    EXPECT_EQ(mobile->numbers[1][0], 0);
    EXPECT_TRUE(mobile->hits[1][7].is_null());
}

TEST_F(SendersTest, MobileScreenViewsAndEventsCarryTheirFields) {
    const auto sender = make(Provider::Mobile);
    sender->send(message("P", {{"isPageView", true}, {"gamEvent", event(Provider::Mobile, "GamePanel")}}));
    sender->send(message("E", {{"gamEvent", event(Provider::Mobile, "startedLevel",
                                                  {{"label", "Stage_0"}, {"value", 3}, {"params", {{"k", "v"}}}})}}));
    sender->send(message("N", {{"gamEvent", event(Provider::Mobile, "plain")}}));
    ASSERT_EQ(mobile->hits.size(), 3u);
    // For a screen view the event's action serves as the screen name, and the category is not
    // passed on.
    EXPECT_EQ(mobile->hits[0], (ordered_json{"screenView", "MO-TEST-1", "GamePanel"}));
    EXPECT_EQ(mobile->hits[1], (ordered_json{"event", "MO-TEST-1", "cat", "startedLevel", "Stage_0", 3, {{"k", "v"}}}));
    // Unset label, value and params are passed on as null. The web sender differs: it sends an
    // empty label and a value of 0.
    EXPECT_EQ(mobile->hits[2], (ordered_json{"event", "MO-TEST-1", "cat", "plain", nullptr, nullptr, nullptr}));
}

TEST_F(SendersTest, EachMobileCallHandsItsHitsOverInOneSpanEndedBeforeTheAnswer) {
    const auto sender = make(Provider::Mobile);
    // No count of spans can be -1, so a callback that never runs fails the first check.
    int endedAtAnswer = -1;
    sender->sendBatch(EventMessageBatch{{message("1", {{"gamEvent", event(Provider::Mobile, "a")}}),
                                         message("2", {{"gamEvent", event(Provider::Mobile, "b")}})},
                                        std::nullopt},
                      [&](const std::string&) { endedAtAnswer = mobile->spansEnded; });
    // Two messages share one span, and the count is read inside the callback, which shows that the
    // span was closed before the answer went out.
    EXPECT_EQ(endedAtAnswer, 1);
    sender->send(message("3", {{"gamEvent", event(Provider::Mobile, "c")}}),
                 [&](const std::string&) { endedAtAnswer = mobile->spansEnded; });
    // The count runs on across calls: one span for the batch, one for this send.
    EXPECT_EQ(endedAtAnswer, 2);
    EXPECT_EQ(mobile->hits.size(), 3u);
    EXPECT_EQ(mobile->hitsOutsideSpans, 0);
}

TEST_F(SendersTest, AnUnsupportedMobileExtensionIsNamedOnceInTheLog) {
    // Set before the sender is built, with the capture already open, so the line is counted
    // whether it is written while building or on the first send.
    mobile->supported = false;
    platform::trace::TraceCapture capture;
    const auto sender = make(Provider::Mobile);
    sender->send(message("1", {{"gamEvent", event(Provider::Mobile, "a")}}));
    sender->send(message("2", {{"gamEvent", event(Provider::Mobile, "b")}}));
    int lines = 0;
    // The comparison adds 1 for a matching line and 0 for others. Two events were sent, so a line
    // per dropped event would give 2.
    for (const auto& line : capture.lines()) lines += line.find("its events are dropped") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(SendersTest, TheOfferWallSignsOnAndTracksPurchasesAndEvents) {
    platform::trace::TraceCapture capture;
    const auto sender = make(Provider::OfferWall);
    // Signing on happens while the sender is built, before any message, and takes the key and the
    // flags from the configuration.
    ASSERT_EQ(offerWall->calls.size(), 1u);
    EXPECT_EQ(offerWall->calls[0], (ordered_json{"connect", "tj-key", {{"sandbox", true}}}));
    // The key goes to the extension but must not appear in the log.
    for (const auto& line : capture.lines()) EXPECT_EQ(line.find("tj-key"), std::string::npos) << line;

    struct Row {
        const char* what;
        ordered_json param1;
        std::string priceText;
    };
    // The price is read as a number and then written back as text: "2.5" and 3 keep their short
    // form, and "abc" becomes NaN. A price that is no number does not stop the purchase from being
    // tracked.
    const std::vector<Row> rows = {
        {"number text", "2.5", "price=2.5"}, {"not a number", "abc", "price=NaN"}, {"a number", 3, "price=3"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        offerWall->calls.clear();
        offerWall->purchasePrices.clear();
        sender->send(
            message("ID", {{"isPurchase", false},
                           {"tjEvent", event(Provider::OfferWall, "gems",
                                             {{"param1", row.param1}, {"param2", "USD"}, {"values", {{"n", 1}}}})}}));
        // A purchase makes two calls, the purchase first and then an event. That event has the
        // category "purchase" instead of the message's "cat", and carries price and currency as
        // labelled text in place of param1 and param2.
        ASSERT_EQ(offerWall->calls.size(), 2u);
        EXPECT_EQ(offerWall->calls[0][0], "trackPurchase");
        EXPECT_EQ(offerWall->calls[0][1], "gems");
        EXPECT_EQ(offerWall->calls[0][2], "USD");
        EXPECT_EQ(offerWall->calls[0][4], "mainCampaign");
        EXPECT_EQ(offerWall->calls[1],
                  (ordered_json{"trackEvent", "gems", "purchase", row.priceText, "currency=USD", {{"n", 1}}}));
        if (row.priceText == "price=NaN") {
            EXPECT_TRUE(std::isnan(offerWall->purchasePrices.at(0)));
        }
    }

    offerWall->calls.clear();
    sender->send(message("ID", {{"tjEvent", event(Provider::OfferWall, "levelUp",
                                                  {{"param1", "p1"}, {"param2", "p2"}, {"values", {{"n", 2}}}})}}));
    ASSERT_EQ(offerWall->calls.size(), 1u);
    // Without the purchase flag, the category and both parameters pass through unchanged, and
    // there is no second call.
    EXPECT_EQ(offerWall->calls[0], (ordered_json{"trackEvent", "levelUp", "cat", "p1", "p2", {{"n", 2}}}));
}

TEST_F(SendersTest, TheWebSenderTracksEventsAsHitsOfItsAccount) {
    const auto sender = make(Provider::Web);
    sender->send(message("1", {{"gaEvent", event(Provider::Web, "tap", {{"label", "L"}, {"value", 7}})}}));
    sender->send(message("2", {{"gaEvent", event(Provider::Web, "bare")}}));
    ASSERT_EQ(hits->hits.size(), 2u);
    const auto& first = hits->hits[0];
    // Hits are keyed by Measurement Protocol names: t is the hit type, tid the tracking id, dh the
    // host, and ec, el and ev the event's category, label and value. Values are text, so 7 arrives
    // as "7".
    EXPECT_EQ(first["t"], "event");
    EXPECT_EQ(first["tid"], "UA-TEST-1");
    EXPECT_EQ(first["dh"], "game.test");
    EXPECT_EQ(first["ec"], "cat");
    EXPECT_EQ(first["el"], "L");
    EXPECT_EQ(first["ev"], "7");
    EXPECT_EQ(hits->hits[1]["ev"], "0");  // an event without a value is tracked at 0
    EXPECT_EQ(hits->hits[1]["el"], "");
}

TEST_F(SendersTest, APageViewListensForItsOutcomeOnlyUntilItArrives) {
    // Built by its own type because make returns the common interface, which does not give access
    // to the tracker.
    ga::GoogleAnalyticEventSender sender(*rt.runtime, conf);
    auto& tracker = sender.tracker();
    EXPECT_TRUE(tracker.isReady());
    EXPECT_EQ(tracker.mode(), "inProcess");
    std::vector<std::string> outcomes;
    // The test listens for two of the outcomes and leaves SECURITY_ERROR alone, so a listener
    // found on that type further down can only be the tracker's own.
    for (const auto type : {ga::VelGIFRequest::COMPLETE, ga::VelGIFRequest::IO_ERROR})
        tracker.request()->addEventListener(type,
                                            [&outcomes](platform::events::Event& e) { outcomes.push_back(e.type()); });

    // While answers are held, the page view stays open and its listeners can be observed.
    hits->holdAnswers = true;
    tracker.trackPageview("/start");
    ASSERT_EQ(hits->hits.size(), 1u);
    EXPECT_EQ(hits->hits[0]["t"], "pageview");
    EXPECT_EQ(hits->hits[0]["dp"], "/start");
    EXPECT_TRUE(tracker.request()->hasEventListener(ga::VelGIFRequest::SECURITY_ERROR));
    hits->held[0](platform::ext::webtracker::IHitSink::Outcome::IoError);
    // One outcome removes the tracker's listeners for the other types as well. The test's own
    // listeners stay, as the later "complete" entries show.
    EXPECT_FALSE(tracker.request()->hasEventListener(ga::VelGIFRequest::SECURITY_ERROR));
    EXPECT_EQ(outcomes, std::vector<std::string>{"ioError"});

    // Options are kept, not sent; e-commerce goes out as hits.
    tracker.setSampleRate(50);
    tracker.setCustomVar(1, "tier", "gold", 1);
    EXPECT_EQ(tracker.config()->sampleRate, 50);
    EXPECT_EQ(tracker.getVisitorCustomVar(1), std::optional<std::string>("gold"));
    hits->holdAnswers = false;
    tracker.addTrans("T1", "shop", 3, 0, 0, "", "", "");
    tracker.addItem("T1", "sku", "gems", "iap", 1.5, 2);
    tracker.trackTrans();
    // The page view from before, then one transaction and one item.
    ASSERT_EQ(hits->hits.size(), 3u);
    EXPECT_EQ(hits->hits[1]["t"], "transaction");
    // The variable set in slot 1 above travels with a later hit as "name=value" under cv1.
    EXPECT_EQ(hits->hits[1]["cv1"], "tier=gold");
    EXPECT_EQ(hits->hits[2]["t"], "item");
    EXPECT_EQ(hits->hits[2]["iq"], "2");
    // The first entry is the page view's failure; each of the two e-commerce hits adds a
    // "complete".
    EXPECT_EQ(outcomes, (std::vector<std::string>{"ioError", "complete", "complete"}));
}

TEST_F(SendersTest, AHitAnsweredAfterTheTrackerIsGoneIsDropped) {
    hits->holdAnswers = true;
    {
        // The inner block destroys the sender and its tracker while the recorder, which belongs to
        // the fixture, still holds the answer callback. No expectation follows the late answer:
        // the test passes when that call returns without harm.
        ga::GoogleAnalyticEventSender sender(*rt.runtime, conf);
        sender.tracker().trackPageview();
    }
    ASSERT_EQ(hits->held.size(), 1u);
    hits->held[0](platform::ext::webtracker::IHitSink::Outcome::Complete);  // must not touch the freed tracker
}

TEST_F(SendersTest, ASenderWithoutItsRecordIsRefused) {
    // The booleans are the same as in the fixture's configuration and only the records are absent,
    // so each constructor throws because of its missing record.
    auto bare = std::make_shared<AnalyticConfiguration>(true, std::nullopt, true, std::nullopt, false, std::nullopt,
                                                        true, std::nullopt);
    EXPECT_THROW(ga::GoogleAnalyticEventSender(*rt.runtime, bare), std::invalid_argument);
    EXPECT_THROW(gamobile::AirGAMobileSender(*rt.runtime, bare), std::invalid_argument);
    EXPECT_THROW(tapjoy::AirTapjoySender(*rt.runtime, bare), std::invalid_argument);
}

TEST(ProviderEventReader, ReadsNumbersAsECMAScriptDoes) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Blanks around a number are ignored and empty text is 0. Several rows are there because
    // strtod would accept them: "nan", "inf" and "-0x10" must give NaN, since ECMAScript knows
    // only the spelling "Infinity" and allows no sign before hex. Trailing characters, as in
    // "2px", spoil the whole text. Null gives 0, which fits the price of 0 in a purchase without
    // params.
    const std::vector<std::pair<ordered_json, double>> rows = {
        {"3", 3},          {" 2.5 ", 2.5},      {"", 0},
        {"1e3", 1000},     {"0x10", 16},        {"-0x10", nan},
        {"abc", nan},      {"nan", nan},        {"inf", nan},
        {"Infinity", inf}, {"-Infinity", -inf}, {"1e", nan},
        {"2px", nan},      {"-", nan},          {nullptr, 0},
        {true, 1},         {0.5, 0.5},          {ordered_json::object(), nan}};
    for (const auto& [value, expected] : rows) {
        const double got = ProviderEventReader::toNumber(value);
        // An expected NaN needs its own branch, as EXPECT_EQ would fail even on a correct result.
        if (std::isnan(expected)) {
            EXPECT_TRUE(std::isnan(got)) << value.dump();
        } else {
            EXPECT_EQ(got, expected) << value.dump();
        }
    }
}

}  // namespace
