// The social-network stand-in over https against the loopback kit: the login service decides how a login ends,
// the profile and the requests go through the fake graph with the token that login issued, and the dialogs are
// overlays answered by a touch or, headless, by the setting. Every answer comes on a later loop turn.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/events/Event.hpp"
#include "platform/events/InputEvents.hpp"
#include "platform/ext/standin/SocialNetworkStandInService.hpp"
#include "platform/ext/standin/StandInSocialNetworkExtension.hpp"
#include "platform/time/Clock.hpp"
#include "platform/trace/Trace.hpp"
#include "support/kit/ClientFaults.hpp"
#include "support/kit/GraphFake.hpp"
#include "support/kit/KitServer.hpp"
#include "support/kit/StandInRoute.hpp"

namespace {

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;
using platform::events::Event;
using platform::ext::ISocialNetworkExtension;
using platform::ext::SocialNetworkExtensionEvent;
using platform::ext::standin::SocialNetworkStandInService;
using platform::ext::standin::StandInOverlay;
using platform::ext::standin::StandInSocialNetworkExtension;
using Ext = ISocialNetworkExtension;

// An event whose type is not in this list goes unheard, and the tests that compare the exact
// sequence would not see it. A new event type of the extension has to be added here.
constexpr std::string_view kTypes[] = {Ext::DIALOG_CANCELLED, Ext::DIALOG_FAILED,    Ext::DIALOG_FINISHED,
                                       Ext::LOGGED_IN,        Ext::LOGGED_OUT,       Ext::LOGIN_CANCELLED,
                                       Ext::LOGIN_FAILED,     Ext::RAW_RESPONSE,     Ext::REQUEST_FAILED};

/// Every notification the extension sent, in order.
struct Heard {
    // Runs in step with data: entry i of both belongs to the same event, which is why clear()
    // empties the two together.
    std::vector<std::string> types;
    std::vector<SocialNetworkExtensionEvent::Data> data;
    // The listeners hold a pointer to this object, so it has to outlive the extension. In the
    // fixture heard is declared before ext and is therefore destroyed after it.
    void listen(ISocialNetworkExtension& ext) {
        for (const auto type : kTypes)
            ext.addEventListener(type, [this](Event& e) {
                types.push_back(e.type());
                // The cast relies on the listed types being sent as SocialNetworkExtensionEvent.
                // The data is stored by value, so the tests can read it after the event has gone.
                data.push_back(static_cast<SocialNetworkExtensionEvent&>(e).data());
            });
    }
    void clear() {
        types.clear();
        data.clear();
    }
};

// Joins one login service, one fake graph and one server, and puts a fresh extension on them
// through make(). Service, graph and server live for the whole test, so tests that call make()
// repeatedly compare counts with a value taken before. The order of the members matters, since
// later ones are built from earlier ones.
struct SocialStandIn : ::testing::Test {
    platform::time::SystemClock clock;
    std::shared_ptr<SocialNetworkStandInService> service = std::make_shared<SocialNetworkStandInService>(clock);
    kit::StandInRoute route{service};
    kit::KitServer server;
    // The graph keeps no tokens of its own but asks the login service about each one. Expiring the
    // tokens at the service therefore makes the graph refuse them too.
    kit::GraphFake graph{kit::GraphFake::sample(), [this](std::string_view token) {
                             return route.withService(
                                 [&](platform::ext::standin::StandInService&) { return service->acceptsAccessToken(token); });
                         }};
    kit::LoopbackRuntime loop{server, 3000};
    platform::trace::TraceCapture traces;
    Heard heard;
    std::unique_ptr<StandInSocialNetworkExtension> ext;

    // The extension comes last, because make() needs the server's address and the runtime.
    void SetUp() override {
        ASSERT_TRUE(server.ok());
        route.mountOn(server);
        graph.mountOn(server);
        loop.runtime.stage().setSize(480, 762);
        make();
    }
    // Drops the old extension before clearing the record, so nothing it sent is counted for the
    // new one. An empty graph address or service address stands for the kit's own; a test passes
    // another address to reach a dead port.
    void make(StandInSocialNetworkExtension::Options options = {}, std::string address = {}) {
        ext.reset();
        heard.clear();
        if (options.graphUrl.empty()) options.graphUrl = server.url("/graph");
        ext = std::make_unique<StandInSocialNetworkExtension>(
            loop.runtime, address.empty() ? server.origin() : address, std::move(options));
        heard.listen(*ext);
    }
    /// Frames until `n` notifications came (3 s at most), then a few more, in which a second answer would come.
    bool waitHeard(std::size_t n) {
        // The result is fixed before the extra frames run, so it tells whether the events came in
        // time. Callers then compare the whole list of types, which is what exposes a second
        // answer.
        const bool came = server.waitFor([&] { return heard.types.size() >= n; }, std::chrono::steady_clock::now() + 3s,
                                         [&] { loop.frame(); });
        for (int i = 0; i < 5; ++i) loop.frame();
        return came;
    }
    // Gives the overlay opened last, or null when none is open. It is looked up anew on each call,
    // because an answer closes the overlay.
    [[nodiscard]] StandInOverlay* top() const {
        const auto open = ext->overlays();
        return open.empty() ? nullptr : open.back();
    }
    // Goes through the stage like a real touch, where press() answers the overlay directly. Begin
    // and end share touch id 0 and the middle of the button: one at x 100 with a width of 80 is
    // hit at 140.
    void click(std::string_view answer) {
        ASSERT_NE(top(), nullptr);
        const auto area = top()->buttonBounds(answer);
        ASSERT_TRUE(area.has_value());
        const double x = area->x + area->width / 2;
        const double y = area->y + area->height / 2;
        loop.runtime.stage().sendTouch(platform::events::TouchEvent::TOUCH_BEGIN, 0, x, y);
        loop.runtime.stage().sendTouch(platform::events::TouchEvent::TOUCH_END, 0, x, y);
    }
    // Needs a service whose login outcome is success. It clears the record at the end, so the
    // caller counts from zero. A failed ASSERT in here leaves this helper but not the calling
    // test.
    void logIn() {
        ext->authenticate("public_profile,user_friends");
        ASSERT_NE(top(), nullptr);
        top()->press(StandInOverlay::ACCEPT);
        ASSERT_TRUE(waitHeard(1));
        ASSERT_EQ(heard.types, std::vector<std::string>{std::string(Ext::LOGGED_IN)});
        heard.clear();
    }
    // Counts by path prefix, because sign-ins reach the same server and must not be taken for
    // graph requests.
    [[nodiscard]] std::size_t graphHits() const {
        std::size_t n = 0;
        for (const auto& r : server.requests()) n += r.path.starts_with(kit::GraphFake::kKey) ? 1 : 0;
        return n;
    }
    void expectNoTokenLogged(const std::string& token) const {
        // An empty token would be found at position 0 of each line, so the search would fail for
        // the wrong reason.
        ASSERT_FALSE(token.empty());
        for (const auto& line : traces.lines()) EXPECT_EQ(line.find(token), std::string::npos) << line;
    }
};

TEST_F(SocialStandIn, TheLoginEndsAsTheServiceOrThePlayerSaysOnALaterTurn) {
    const struct {
        const char* name;
        std::string_view press;
        std::string outcome;
        std::string_view type;
        // How many logins the service must have counted. It is 0 where the player cancels, because
        // the service is then not asked, although it would have said success.
        int logins;
    } cases[] = {
        {"success", StandInOverlay::ACCEPT, "success", Ext::LOGGED_IN, 1},
        {"the service cancels", StandInOverlay::ACCEPT, "cancel", Ext::LOGIN_CANCELLED, 1},
        {"the service fails", StandInOverlay::ACCEPT, "failure", Ext::LOGIN_FAILED, 1},
        {"the player cancels", StandInOverlay::CANCEL, "success", Ext::LOGIN_CANCELLED, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with an extension that is not logged in. The service is shared by the
        // cases, so its login count is compared as a difference.
        make();
        const int before = service->loginCount();
        // The texts and the flag are set for each case, but they are checked only where the login
        // fails.
        service->setLoginOutcome({.outcome = c.outcome,
                                  .errorMessage = "server said no",
                                  .userErrorMessage = "Try again later",
                                  .shouldNotify = true});
        ext->authenticate("public_profile,user_friends");
        ASSERT_NE(top(), nullptr);
        EXPECT_EQ(top()->content().buttons.back().label, "Log in");
        top()->press(c.press);
        EXPECT_TRUE(heard.types.empty()) << "answered inside the call";
        ASSERT_TRUE(waitHeard(1));
        ASSERT_EQ(heard.types, std::vector<std::string>{std::string(c.type)});
        EXPECT_EQ(service->loginCount() - before, c.logins);
        EXPECT_TRUE(ext->overlays().empty());
        // Login state, token and expiry must agree: a token and an expiry above 0 exist exactly
        // when the extension is logged in.
        const bool in = c.type == Ext::LOGGED_IN;
        EXPECT_EQ(ext->isAuthenticated(), in);
        EXPECT_EQ(ext->accessToken().empty(), !in);
        EXPECT_EQ(ext->accessTokenExpiry() > 0, in);
        if (c.type == Ext::LOGIN_FAILED) {
            EXPECT_EQ(heard.data[0].errorMessage, "server said no");
            EXPECT_EQ(heard.data[0].userErrorMessage, "Try again later");
            EXPECT_TRUE(heard.data[0].shouldNotify);
        }
        if (in) {
            const auto expiry = ext->accessTokenExpiry();
            const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
            // The expiry is in seconds since the epoch, and must lie more than an hour ahead: with
            // now at 1,000,000 it has to be above 1,003,600.
            EXPECT_GT(expiry, now + 3600);
            expectNoTokenLogged(ext->accessToken());
        }
    }
    // A service that cannot be reached fails the login with a reason.
    make({}, "https://127.0.0.1:" + std::to_string(kit::KitServer::closedPort()));
    ext->authenticate("public_profile");
    top()->press(StandInOverlay::ACCEPT);
    ASSERT_TRUE(waitHeard(1));
    ASSERT_EQ(heard.types, std::vector<std::string>{std::string(Ext::LOGIN_FAILED)});
    EXPECT_FALSE(heard.data[0].errorMessage.empty());
    EXPECT_FALSE(ext->isAuthenticated());
}

TEST_F(SocialStandIn, TheProfileComesFromTheGraphWithTheIssuedToken) {
    // Without a login the request fails with a reason of the extension's own, still on a later
    // turn, and the graph is not contacted.
    ext->requestMe();
    EXPECT_TRUE(heard.types.empty());
    ASSERT_TRUE(waitHeard(1));
    ASSERT_EQ(heard.types, std::vector<std::string>{std::string(Ext::REQUEST_FAILED)});
    EXPECT_EQ(heard.data[0].errorMessage, "not logged in");
    EXPECT_EQ(graphHits(), 0u) << "no token, no request";
    heard.clear();

    logIn();
    // Copied while logged in, because the last check looks for this text in the trace after the
    // extension has been logged out.
    const std::string token = ext->accessToken();
    ext->requestMe();
    EXPECT_TRUE(heard.types.empty()) << "answered inside the call";
    ASSERT_TRUE(waitHeard(1));
    ASSERT_EQ(heard.types, std::vector<std::string>{std::string(Ext::RAW_RESPONSE)});
    EXPECT_EQ(heard.data[0].kind, "me");
    EXPECT_EQ(heard.data[0].data["id"], "10001");
    EXPECT_EQ(heard.data[0].data["name"], "Pat Player");
    EXPECT_TRUE(heard.data[0].data["picture"]["data"]["url"].is_string());
    const auto requests = server.requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().path, "/graph/me");
    // The token travels in the query, which is why the next check makes sure that the server's log
    // line leaves it out.
    EXPECT_NE(requests.back().query.find("access_token=" + token), std::string::npos);
    EXPECT_EQ(requests.back().logLine().find(token), std::string::npos) << "the request log hides the token";
    heard.clear();

    // The graph no longer takes the token: the request fails with its 190 and the stand-in is logged out.
    route.withService([&](platform::ext::standin::StandInService&) { service->expireAccessTokens(); });
    ext->requestMe();
    // Two events are awaited, and their order counts: first the failure of the request, then the
    // logout it causes. The graph's message is read from entry 0 for that reason.
    ASSERT_TRUE(waitHeard(2));
    ASSERT_EQ(heard.types,
              (std::vector<std::string>{std::string(Ext::REQUEST_FAILED), std::string(Ext::LOGGED_OUT)}));
    EXPECT_EQ(heard.data[0].errorMessage, kit::GraphFake::kExpiredMessage);
    EXPECT_FALSE(ext->isAuthenticated());
    expectNoTokenLogged(token);
}

TEST_F(SocialStandIn, EachGraphFaultFailsTheProfileOnce) {
    // One login serves the whole loop, since none of these faults may end it.
    logIn();
    const std::string token = ext->accessToken();
    for (const kit::ClientFault& c : kit::clientFaults(1000ms)) {
        if (c.endsByTimeOut) continue;  // the https suite runs the stall with a short time-out
        SCOPED_TRACE(c.name);
        // Removes what may be left of the fault before, so that each round meets just its own.
        server.clearPlan("/graph/me");
        server.plan("/graph/me", c.fault);
        ext->requestMe();
        EXPECT_TRUE(waitHeard(1));
        ASSERT_EQ(heard.types, std::vector<std::string>{std::string(Ext::REQUEST_FAILED)});
        EXPECT_FALSE(heard.data[0].errorMessage.empty());
        EXPECT_TRUE(ext->isAuthenticated()) << "a fault is not an expired token";
        heard.clear();
    }
    // Takes away the whole server where the loop spoiled single answers; the request must still
    // end in one failure.
    server.takeDown();
    ext->requestMe();
    EXPECT_TRUE(waitHeard(1));
    EXPECT_EQ(heard.types, std::vector<std::string>{std::string(Ext::REQUEST_FAILED)});
    server.bringUp();
    expectNoTokenLogged(token);
}

TEST_F(SocialStandIn, ARequestDialogIsAnsweredByATouchOrHeadlessByTheSetting) {
    const struct {
        const char* name;
        bool headless;
        std::string answer;  // the touched button, or the setting
        std::string_view type;
    } cases[] = {
        {"Send touched", false, "accept", Ext::DIALOG_FINISHED},
        {"Cancel touched", false, "cancel", Ext::DIALOG_CANCELLED},
        {"headless accept", true, "accept", Ext::DIALOG_FINISHED},
        {"headless cancel", true, "cancel", Ext::DIALOG_CANCELLED},
    };
    // The loop overwrites the player type, so the original is kept to set it back for the cases
    // that are not headless. It is set before make(), so the new extension starts with it.
    const std::string windowed = loop.runtime.capabilities.playerType;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        loop.runtime.capabilities.playerType = c.headless ? std::string("Headless") : windowed;
        make({.graphUrl = {}, .standInAnswer = c.answer});
        if (c.headless) {
            ext->authenticate("public_profile");
            // 70 frames of 16 ms are 1120 ms of game time, just past that second.
            for (int i = 0; i < 70; ++i) loop.frame();  // the headless answer comes after 1 s
            // The login has to succeed even where the setting is cancel, because the dialog below
            // does not open without one.
            ASSERT_TRUE(waitHeard(1));
            heard.clear();
        } else {
            logIn();
        }
        // The graph keeps the requests of earlier cases, so the count is compared with this one:
        // the second accepting case starts at 1 and must end at 2.
        const std::size_t sentBefore = graph.sentRequests().size();
        ext->showGameRequestDialog("Come and play", "Soliva", "u=ABCDEF0123456789;type=invite;", std::nullopt,
                                   std::string("10002,10003"), std::nullopt);
        ASSERT_NE(top(), nullptr);
        EXPECT_EQ(top()->content().buttons.back().label, "Send");
        if (c.headless) {
            // The headless dialog waits its second as the login did, so no button is touched here.
            for (int i = 0; i < 70; ++i) loop.frame();
        } else {
            click(c.answer);
            EXPECT_TRUE(heard.types.empty()) << "answered inside the touch";
        }
        ASSERT_TRUE(waitHeard(1));
        ASSERT_EQ(heard.types, std::vector<std::string>{std::string(c.type)});
        EXPECT_EQ(heard.data[0].kind, "apprequests");
        const auto sent = graph.sentRequests();
        if (c.type == Ext::DIALOG_FINISHED) {
            ASSERT_EQ(sent.size(), sentBefore + 1);
            // The comma-separated text of recipients arrives at the graph as an array, here with
            // two ids.
            EXPECT_EQ(sent.back()["to"], Json::array({"10002", "10003"}));
            EXPECT_EQ(sent.back()["data"], "u=ABCDEF0123456789;type=invite;");
            EXPECT_EQ(sent.back()["message"], "Come and play");
            // The id in the event is the one the graph gave the request, so the game can match its
            // own record to the graph's.
            EXPECT_EQ(heard.data[0].data["request"], sent.back()["id"]);
            EXPECT_EQ(heard.data[0].data["to"], sent.back()["to"]);
        } else {
            EXPECT_EQ(sent.size(), sentBefore) << "a cancelled dialog sends nothing";
        }
    }
}

TEST_F(SocialStandIn, ADialogFailsWithoutALoginOrWhenTheGraphRefuses) {
    ext->showRequestDialog("m", "t", "u=1;", std::nullopt, std::string("10002"), std::nullopt);
    EXPECT_TRUE(ext->overlays().empty()) << "no dialog without a login";
    ASSERT_TRUE(waitHeard(1));
    EXPECT_EQ(heard.types, std::vector<std::string>{std::string(Ext::DIALOG_FAILED)});
    heard.clear();

    logIn();
    // The planned fault answers in place of the fake graph, so the request is not recorded and
    // sentRequests() stays empty although the dialog was accepted.
    server.plan("/graph/me/apprequests", kit::Fault::withStatus(500));
    ext->showRequestDialog("m", "t", "u=1;", std::nullopt, std::string("10002"), std::nullopt);
    top()->press(StandInOverlay::ACCEPT);
    ASSERT_TRUE(waitHeard(1));
    ASSERT_EQ(heard.types, std::vector<std::string>{std::string(Ext::DIALOG_FAILED)});
    EXPECT_FALSE(heard.data[0].errorMessage.empty());
    EXPECT_TRUE(graph.sentRequests().empty());
}

TEST_F(SocialStandIn, AGraphRequestTakesOnlyAGraphPathAndEncodesItsParameters) {
    logIn();
    // Each of these could lead to an address other than the plain path it seems to be: a question
    // mark starts a query, a hash a fragment, dot segments climb, and %65 is an escaped e that
    // would turn m%65 into me. Empty segments, blanks, a line break and a full address are refused
    // as well.
    const char* refused[] = {"", "/me", "me/", "../me", "me/../x", "me/./x", "me?fields=id", "me#x", "me x",
                             "me//x", "https://evil.example.com/me", "me\n", "m%65"};
    for (const char* path : refused) {
        SCOPED_TRACE(path);
        const std::size_t before = graphHits();
        ext->graphRequest(path, "GET", Json::object(), "");
        // Even a refusal that needs no network is reported on a later turn, so callers see one
        // order of events in both cases.
        EXPECT_TRUE(heard.types.empty());
        ASSERT_TRUE(waitHeard(1));
        EXPECT_EQ(heard.types, std::vector<std::string>{std::string(Ext::REQUEST_FAILED)});
        EXPECT_EQ(graphHits(), before) << "nothing sent";
        heard.clear();
    }
    // The path is good here, so it is the method that gets the request refused.
    ext->graphRequest("me", "PATCH", Json::object(), "");
    ASSERT_TRUE(waitHeard(1));
    EXPECT_EQ(heard.types, std::vector<std::string>{std::string(Ext::REQUEST_FAILED)});
    heard.clear();

    // A colon and a hyphen are allowed in a path. The butterfly value is an address with its own
    // question mark and ampersand, which must be encoded or storyid would arrive as a separate
    // parameter.
    ext->graphRequest("me/soliva-game:collect", "POST",
                      Json{{"butterfly", "https://page.example.com/b?objecttype=butterfly&storyid=7"},
                           {"note", "a&b=c#d/e?f g Grüße"}},
                      "publish_actions");
    ASSERT_TRUE(waitHeard(1));
    ASSERT_EQ(heard.types, std::vector<std::string>{std::string(Ext::RAW_RESPONSE)});
    // For a free graph request the kind is the path itself, which lets a listener tell the answers
    // apart.
    EXPECT_EQ(heard.data[0].kind, "me/soliva-game:collect");
    const auto posted = server.requests().back();
    EXPECT_EQ(posted.method, "POST");
    // Text is encoded byte by byte: the ampersand gives %26, a blank gives %20 and not a plus, and
    // the u with umlaut, two bytes in UTF-8, gives %C3%BC.
    EXPECT_NE(posted.body.find("note=a%26b%3Dc%23d%2Fe%3Ff%20g%20Gr%C3%BC%C3%9Fe"), std::string::npos) << posted.body;
    EXPECT_EQ(posted.query.find("note"), std::string::npos) << "a POST sends its parameters in the body";

    // Letters, digits and the four marks - . _ ~ stay as they are, and the other characters here
    // are escaped. The plus becomes %2B, since form decoding would read a bare one as a blank. The
    // accented e takes two escapes and the emoji four, one for each UTF-8 byte.
    const struct {
        const char* text;
        const char* encoded;
    } encodings[] = {{"AZaz09-._~", "AZaz09-._~"}, {"a b", "a%20b"}, {"&=#/?+%", "%26%3D%23%2F%3F%2B%25"},
                     {"é", "%C3%A9"},              {"😀", "%F0%9F%98%80"}};
    for (const auto& e : encodings) EXPECT_EQ(StandInSocialNetworkExtension::percentEncoded(e.text), e.encoded);
}

TEST_F(SocialStandIn, NothingRunsAfterTheExtensionHasGone) {
    logIn();
    // Leaves three things open when the extension goes: a profile request under way, a dialog on
    // screen and a login overlay. None of them may reach the listeners afterwards.
    ext->requestMe();
    ext->showRequestDialog("m", "t", "u=1;", std::nullopt, std::string("10002"), std::nullopt);
    ext->authenticate("public_profile");
    ext.reset();
    // The condition is never true, so frames run for the full 200 ms, which gives a late reply
    // time to arrive and be delivered.
    server.waitFor([] { return false; }, std::chrono::steady_clock::now() + 200ms, [&] { loop.frame(); });
    EXPECT_TRUE(heard.types.empty());

    // A login whose overlay is still open when the extension goes leaves quietly too.
    make();
    ext->authenticate("public_profile");
    ASSERT_NE(top(), nullptr);
    ext.reset();
    // Runs 1120 ms of game time, past the one second after which a headless answer would come, so
    // a timer left behind would show itself.
    for (int i = 0; i < 70; ++i) loop.frame();
    EXPECT_TRUE(heard.types.empty());
}

}  // namespace
