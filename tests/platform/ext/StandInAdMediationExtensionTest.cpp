// The ad-mediation stand-in: fill per type and placement, the placeholder ad's notifications in order on both
// channels, its countdown against the back key and early touches, and an unreachable service.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ScriptedRuntime.hpp"
#include "platform/events/InputEvents.hpp"
#include "platform/ext/Extensions.hpp"
#include "platform/ext/ads/UnsupportedAdMediationExtension.hpp"
#include "platform/ext/standin/AdMediationStandInService.hpp"
#include "platform/ext/standin/StandInAdMediationExtension.hpp"
#include "platform/native/NativeStage.hpp"
#include "platform/runtime/Runtime.hpp"

namespace {

using Json = nlohmann::ordered_json;
using platform::events::Event;
using platform::ext::ads::AdMediationEvent;
using platform::ext::ads::IAdChannel;
using platform::ext::ads::IAdMediationExtension;
using platform::ext::standin::AdMediationStandInService;
using platform::ext::standin::StandInAdMediationExtension;
using platform::ext::standin::StandInAdOverlay;
using Service = AdMediationStandInService;

/// "type tag" of every notification a channel sent, in order.
struct Heard {
    std::vector<std::string> lines;
    void listen(IAdChannel& channel, const std::string& name) {
        // Subscribes to every type in kNotifications, so an unexpected notification shows up in
        // the comparison as well as a missing one. The listeners hold this object's address: it
        // must stay in place while they can fire. Assigning heard = {} empties the lines without
        // moving it.
        for (const auto type : IAdChannel::kNotifications)
            channel.addEventListener(type, [this, name](Event& e) {
                const auto& tag = static_cast<AdMediationEvent&>(e).tag();
                lines.push_back(name + " " + e.type() + " " + tag.value_or("<none>"));
            });
    }
};

// Fixture around one extension and the service it talks to. The test keeps its own share of the
// service, to script fills before a fetch and to read the recorded starts, fetches and shows
// afterwards. Being a member, ext is destroyed before the runtime in the base class that it was
// built on.
struct AdStandIn : ::testing::Test, ext_test::ScriptedRuntime {
    std::shared_ptr<Service> service;
    std::unique_ptr<StandInAdMediationExtension> ext;
    Heard heard;

    AdStandIn() {
        runtime->stage().setSize(480, 762);
        service = std::make_shared<Service>(runtime->clock());
    }
    // Listens before start(), so that nothing sent from the start on is missed. Calling it again
    // replaces the extension, and the old one goes only after the new one is built. Tests that
    // loop over cases therefore set a fresh service first.
    void inProcess(int flags = IAdMediationExtension::kFlagNone) {
        ext = std::make_unique<StandInAdMediationExtension>(*runtime, service);
        listen();
        ext->start("0123456789abcdef0123456789abcdef", flags);
    }
    void listen() {
        heard.listen(ext->interstitial(), "i");
        heard.listen(ext->incentivized(), "r");
    }
    // Moves the clock in steps of at most 100 ms with a frame after each: advance(250) steps by
    // 100, 100 and 50. One big jump would give a delay started by another delay no time of its
    // own.
    void advance(double ms) {
        // In steps, so that chained delays each get their turn.
        for (double t = 0; t < ms; t += 100) {
            clock->advance(std::min(100.0, ms - t));
            runtime->pumpFrame();
        }
        // Three more frames with the clock standing still, for notifications put off to a later
        // turn.
        frames();
    }
    // Begin and end at the same point with no frame between them. Callers pump frames themselves
    // before they look at what was sent.
    void tap(double x, double y) {
        runtime->stage().sendTouch(platform::events::TouchEvent::TOUCH_BEGIN, 0, x, y);
        runtime->stage().sendTouch(platform::events::TouchEvent::TOUCH_END, 0, x, y);
    }
    void back() {
        runtime->stage().sendKey(platform::events::KeyboardEvent::KEY_DOWN, platform::events::Keyboard::BACK);
    }
    // Needs an open placeholder, since the pointer is used unchecked.
    void tapCard() {
        const auto card = ext->placeholder()->cardBounds();
        tap(card.x + card.width / 2, card.y + card.height / 2);
    }
    // The button has no bounds until the countdown has ended, so callers advance past it first. A
    // failed assertion here leaves only this helper; the calling test carries on.
    void tapClose() {
        const auto close = ext->placeholder()->closeBounds();
        ASSERT_TRUE(close);
        tap(close->x + close->width / 2, close->y + close->height / 2);
    }
};

TEST_F(AdStandIn, FetchFillsAfterHalfASecondUnlessScripted) {
    struct Case {
        std::string name;
        // With nullopt nothing is scripted and the service's default fill applies.
        std::optional<Service::Fill> fill;  // for the interstitial "game" placement
        std::vector<std::string> expected;
        bool available;
    };
    const std::vector<Case> cases = {
        {"default", std::nullopt, {"i onLoaded game", "i isAvailable game"}, true},
        {"no fill", Service::Fill{std::string(Service::NO_FILL), 0, ""}, {"i fetchFailed game"}, false},
        {"error",
         Service::Fill{std::string(Service::ERROR), 0, "boom"},
         {"i onError game", "i fetchFailed game"},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new service for each case, because the checks below compare its whole record of starts
        // and fetches.
        service = std::make_shared<Service>(runtime->clock());
        heard = {};
        if (c.fill) service->setFill(std::string(Service::INTERSTITIAL), "game", *c.fill);
        inProcess();
        ext->interstitial().fetch("game");
        frames();
        // The scripted failures have a delay of 0, so the frames above are enough to deliver them.
        // Only the default fill needs the clock moved: it is looked for at 400 ms, too early, and
        // again at 700 ms.
        if (c.available) {
            advance(400);
            EXPECT_TRUE(heard.lines.empty()) << "filled before its delay";
            EXPECT_FALSE(ext->interstitial().isAvailable("game"));
            advance(300);
        }
        EXPECT_EQ(heard.lines, c.expected);
        EXPECT_EQ(ext->interstitial().isAvailable("game"), c.available);
        EXPECT_FALSE(ext->interstitial().isAvailable("other")) << "fill is per placement";
        EXPECT_FALSE(ext->incentivized().isAvailable("game")) << "fill is per type";
        EXPECT_EQ(service->fetches(), (std::vector<Service::Request>{{"interstitial", "game"}}));
        // One start, recorded by its flags value of 0.
        EXPECT_EQ(service->starts(), std::vector<int>{0});
    }
}

TEST_F(AdStandIn, FillIsScriptedPerTypeAndPlacement) {
    // No placement means the whole type. The entry for "bonus" goes before this one for that
    // placement alone, so "other" gets no fill, while the interstitial type keeps its default.
    service->setFill(std::string(Service::INCENTIVIZED), std::nullopt, {std::string(Service::NO_FILL), 0, ""});
    service->setFill(std::string(Service::INCENTIVIZED), "bonus", {std::string(Service::FILL), 100, ""});
    inProcess();
    ext->incentivized().fetch("bonus");
    ext->incentivized().fetch("other");
    ext->interstitial().fetch("other");
    // Long enough for both the scripted 100 ms and the default half second.
    advance(800);
    EXPECT_TRUE(ext->incentivized().isAvailable("bonus"));
    EXPECT_FALSE(ext->incentivized().isAvailable("other"));
    EXPECT_TRUE(ext->interstitial().isAvailable("other"));
}

TEST_F(AdStandIn, ThePlaceholderSendsItsNotificationsInOrderOnBothChannels) {
    struct Case {
        std::string name;
        bool incentivized;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"interstitial", false, {"i didShow p", "i didClick p", "i didHide p"}},
        {"incentivized", true, {"r didShow p", "r didClick p", "r isCompleted p", "r didHide p"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        service = std::make_shared<Service>(runtime->clock());
        heard = {};
        inProcess(IAdMediationExtension::kFlagDisableAutoFetch);
        // The cast gives both arms of the conditional the type IAdChannel&, so channel refers to
        // the extension's own object.
        IAdChannel& channel = c.incentivized ? static_cast<IAdChannel&>(ext->incentivized()) : ext->interstitial();
        channel.fetch("p");
        advance(800);
        // Drops the lines of the fetch, leaving the list to begin with didShow.
        heard.lines.clear();
        channel.show("p");
        ASSERT_NE(ext->placeholder(), nullptr);
        EXPECT_TRUE(heard.lines.empty()) << "nothing is sent inside the call";
        frames();
        tapCard();
        // The click leaves the ad open. The countdown takes three seconds, and the 100 ms beyond
        // it make sure the close button is there to tap.
        advance(3100);
        tapClose();
        frames();
        EXPECT_EQ(heard.lines, c.expected);
        EXPECT_EQ(ext->placeholder(), nullptr);
        EXPECT_FALSE(channel.isAvailable("p")) << "a shown ad is used up";
        EXPECT_EQ(service->shows().size(), 1U);
        EXPECT_EQ(service->fetches().size(), 1U) << "auto-fetch is off";
    }
}

TEST_F(AdStandIn, AutoFetchFollowsTheStartFlag) {
    for (const int flags : {IAdMediationExtension::kFlagNone, IAdMediationExtension::kFlagDisableAutoFetch}) {
        SCOPED_TRACE(flags);
        service = std::make_shared<Service>(runtime->clock());
        inProcess(flags);
        // Passes the opposite flag, 1 after a start with 0. Had it counted, starts() would hold
        // two entries and the auto-fetch would follow the wrong flag.
        ext->start("ignored", 1 - flags);  // only the first start counts
        ext->interstitial().fetch("p");
        advance(800);
        ext->interstitial().show("p");
        advance(3100);
        tapClose();
        // Time for an automatic fetch after the close to be filled. With flags 0 that makes two
        // fetches and an ad ready again; with auto-fetch off, the one fetch made by hand and
        // nothing ready.
        advance(800);
        EXPECT_EQ(service->starts(), std::vector<int>{flags});
        EXPECT_EQ(service->fetches().size(), flags == 0 ? 2U : 1U);
        EXPECT_EQ(ext->interstitial().isAvailable("p"), flags == 0);
    }
}

TEST_F(AdStandIn, TheCloseButtonAndTheBackKeyWaitForTheCountdown) {
    inProcess(IAdMediationExtension::kFlagDisableAutoFetch);
    ext->incentivized().fetch("p");
    advance(800);
    heard.lines.clear();
    ext->incentivized().show("p");
    frames();
    auto* ad = ext->placeholder();
    EXPECT_EQ(ad->countdownText(), "Close in 3");
    EXPECT_FALSE(ad->closeBounds());
    // Where the button will be, a touch before it shows is a touch on the card.
    const auto card = ad->cardBounds();
    // This touch is the source of the single didClick in the list at the end.
    tap(card.x + card.width - 28, card.y + 28);
    back();
    // Closing from code is held back by the countdown just like the back key.
    ad->close();
    advance(1000);
    EXPECT_EQ(ad->countdownText(), "Close in 2");
    back();
    // Three seconds in all since the ad was shown. Outside a headless run the end of the countdown
    // only allows closing and does not close the ad.
    advance(2000);
    ASSERT_EQ(ext->placeholder(), ad) << "still open before the back key, once the countdown ended";
    EXPECT_TRUE(ad->closeBounds());
    EXPECT_EQ(ad->closeBounds()->width, 48);
    back();
    frames();
    EXPECT_EQ(ext->placeholder(), nullptr);
    EXPECT_EQ(heard.lines, (std::vector<std::string>{"r didShow p", "r didClick p", "r isCompleted p", "r didHide p"}));
}

TEST_F(AdStandIn, HeadlessRunsCloseThePlaceholderAtTheEndOfItsCountdown) {
    // Set before the extension is built and the ad shown.
    runtime->capabilities.playerType = "Headless";
    inProcess(IAdMediationExtension::kFlagDisableAutoFetch);
    ext->incentivized().fetch("p");
    advance(800);
    heard.lines.clear();
    ext->incentivized().show("p");
    // Nothing is tapped here. The ad is still up at 2900 ms and gone by 3100 ms, either side of
    // the three seconds.
    advance(2900);
    EXPECT_NE(ext->placeholder(), nullptr);
    advance(200);
    EXPECT_EQ(ext->placeholder(), nullptr);
    EXPECT_EQ(heard.lines, (std::vector<std::string>{"r didShow p", "r isCompleted p", "r didHide p"}));
}

TEST_F(AdStandIn, ShowingWithNothingReadyFailsOnALaterTurn) {
    inProcess();
    // No fetch came first. The failure reaches the listener only with the next frames, and the
    // service is never told of a show.
    ext->interstitial().show("p");
    EXPECT_EQ(ext->placeholder(), nullptr);
    EXPECT_TRUE(heard.lines.empty());
    frames();
    EXPECT_EQ(heard.lines, std::vector<std::string>{"i didFail p"});
    EXPECT_TRUE(service->shows().empty());
}

TEST_F(AdStandIn, AnUnreachableServiceReadsAsUnavailableWithFetchFailed) {
    // Built on an address instead of a service object, with no reply scripted for it. The second
    // fetch has no placement, and its failure must carry the missing tag through as it is.
    ext = std::make_unique<StandInAdMediationExtension>(*runtime, ext_test::kAddress);
    listen();
    ext->start("0123456789abcdef0123456789abcdef", 0);
    ext->interstitial().fetch("InterstitialAd");
    ext->incentivized().fetch(std::nullopt);
    advance(1000);
    EXPECT_EQ(heard.lines, (std::vector<std::string>{"i fetchFailed InterstitialAd", "r fetchFailed <none>"}));
    EXPECT_FALSE(ext->interstitial().isAvailable("InterstitialAd"));
    EXPECT_FALSE(ext->incentivized().isAvailable(std::nullopt));
}

TEST_F(AdStandIn, AGarbledFetchReplyIsAFailedFetch) {
    ext = std::make_unique<StandInAdMediationExtension>(*runtime, ext_test::kAddress);
    listen();
    respond("/adMediation/signIn", 200, Json{{"token", "t0k3n-abcdef"}}.dump());
    // Sign-in succeeds and the outcome says fill, but the delay is text where a number belongs.
    // That alone must turn the reply into a failed fetch.
    respond("/adMediation/fetch", 200, Json{{"outcome", "fill"}, {"delayMs", "soon"}, {"error", ""}}.dump());
    ext->interstitial().fetch("p");
    advance(1000);
    EXPECT_EQ(heard.lines, std::vector<std::string>{"i fetchFailed p"});
    EXPECT_FALSE(ext->interstitial().isAvailable("p"));
}

TEST_F(AdStandIn, NothingRunsAfterTheExtensionHasGone) {
    inProcess();
    ext->interstitial().fetch("p");
    advance(800);
    ext->interstitial().show("p");
    // Leaves two things under way when the extension goes: the countdown of the open placeholder
    // and the fill delay of "q".
    ext->incentivized().fetch("q");
    frames();
    EXPECT_EQ(runtime->stage().numChildren() > 0, true);
    ext.reset();
    EXPECT_EQ(runtime->stage().numChildren(), 0) << "the placeholder left the stage";
    // Runs past both the half second and the three seconds. There is nothing to compare: a
    // callback still reaching for the destroyed extension would fail here.
    advance(4000);
}

TEST_F(AdStandIn, AListenerMayLetTheExtensionGo) {
    inProcess();
    ext->interstitial().fetch("p");
    // Added after the recording listener, which therefore notes onLoaded first. The extension is
    // then destroyed in the middle of its own notification, and the isAvailable that normally
    // follows must not be sent.
    ext->interstitial().addEventListener(IAdChannel::ON_LOADED, [this](Event&) { ext.reset(); });
    advance(800);
    EXPECT_EQ(ext, nullptr);
    EXPECT_EQ(heard.lines, std::vector<std::string>{"i onLoaded p"});
}

// Uses the runtime's own set of extensions without the fixture. Calls on the unsupported extension
// must still be harmless, and a fetch leaves both types unavailable.
TEST(AdMediationSet, WithoutAMakerTheExtensionIsUnsupportedAndNeverAvailable) {
    ext_test::ScriptedRuntime t;
    auto& ads = t.runtime->extensions().adMediation();
    EXPECT_FALSE(ads.isSupported());
    ads.start("key", 0);
    ads.interstitial().fetch("p");
    EXPECT_FALSE(ads.interstitial().isAvailable("p"));
    EXPECT_FALSE(ads.incentivized().isAvailable("p"));
}

TEST(AdMediationStandInService, RefusesBadRequests) {
    platform::time::ManualClock clock(0);
    Service service(clock);
    // Signing in needs no token. The later requests carry a valid one, so their refusal is down to
    // the body or the operation.
    const auto token = service.handle(Service::SIGN_IN, "", Json::object()).body["token"].get<std::string>();
    // In turn: flags as text, an unknown ad type, no ad type, a tag that is a number, and a tag of
    // 300 characters.
    const std::vector<std::pair<std::string, Json>> bad = {
        {"start", Json{{"flags", "0"}}},
        {"fetch", Json{{"adType", "banner"}, {"tag", "p"}}},
        {"fetch", Json{{"tag", "p"}}},
        {"show", Json{{"adType", "interstitial"}, {"tag", 7}}},
        {"fetch", Json{{"adType", "interstitial"}, {"tag", std::string(300, 'x')}}},
    };
    for (const auto& [op, body] : bad) {
        SCOPED_TRACE(body.dump());
        EXPECT_EQ(service.handle(op, token, body).status, 400);
    }
    EXPECT_EQ(service.handle("reward", token, Json::object()).status, 404);
    // A refused request leaves no trace in the records the other tests count.
    EXPECT_TRUE(service.starts().empty());
    EXPECT_TRUE(service.fetches().empty());
    EXPECT_TRUE(service.shows().empty());
}

}  // namespace
