// The game-services stand-in extension in process and over a scripted transport: every result on a later turn,
// every failure as its op's failed event, the sign-in question, the views and their overlays.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ScriptedRuntime.hpp"
#include "platform/events/InputEvents.hpp"
#include "platform/ext/Extensions.hpp"
#include "platform/ext/standin/GameServicesStandInService.hpp"
#include "platform/ext/standin/StandInClient.hpp"
#include "platform/ext/standin/StandInGameServicesExtension.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/time/Clock.hpp"
#include "platform/trace/Trace.hpp"

namespace {

using Json = nlohmann::ordered_json;
using platform::events::Event;
using platform::ext::GameServicesExtensionEvent;
using platform::ext::IGameServicesExtension;
using platform::ext::standin::GameServicesStandInService;
using platform::ext::standin::StandInClient;
using platform::ext::standin::StandInGameServicesExtension;
using platform::ext::standin::StandInOverlay;
using platform::runtime::Runtime;
using platform::time::ManualClock;
using platform::trace::TraceCapture;

using ext_test::kAddress;
using Ext = IGameServicesExtension;

/// Every result the extension sent, in order.
struct Results {
    // Entry i here and entry i in data come from the same event, which is why clear() empties
    // both.
    std::vector<std::string> types;
    std::vector<GameServicesExtensionEvent::Data> data;
    // Must be called for each new extension, since listeners belong to the extension they were
    // added to. The listeners write to this object, so it must not move while the extension can
    // still send.
    void listen(IGameServicesExtension& ext) {
        for (const auto type : IGameServicesExtension::kResultTypes)
            ext.addEventListener(type, [this](Event& e) {
                types.push_back(e.type());
                data.push_back(static_cast<GameServicesExtensionEvent&>(e).data());
            });
    }
    void clear() {
        types.clear();
        data.clear();
    }
};

// Holds one extension at a time, with the service and the results the test looks at. Members are
// destroyed before base classes, so the extension is gone before the runtime it was built on.
struct GameServicesStandIn : ::testing::Test, ext_test::ScriptedRuntime {
    TraceCapture traces;
    std::shared_ptr<GameServicesStandInService> service;
    std::unique_ptr<StandInGameServicesExtension> ext;
    Results results;

    // The stage gets a size up front because overlays are laid out on it: the tests click at
    // button bounds and count the rows that fit.
    GameServicesStandIn() {
        runtime->stage().setSize(480, 762);
        service = std::make_shared<GameServicesStandInService>(
            runtime->clock(), GameServicesStandInService::Config{.boards = {{"egg", "Egg"}, {"all", "Combined"}}});
    }

    // Uses whatever service holds at the time of the call, so a test can put in its own first. An
    // earlier extension is destroyed only after the new one has been built; tests that need it
    // gone sooner reset ext themselves. Old results are kept.
    void inProcess(StandInGameServicesExtension::Options options = {}) {
        ext = std::make_unique<StandInGameServicesExtension>(*runtime, service, std::move(options));
        results.listen(*ext);
    }
    // The extension reaches its service through the transport here, so the test has to script an
    // answer for "signIn" before it signs in; the fixture's own service object is not involved.
    void overHttps() {
        ext =
            std::make_unique<StandInGameServicesExtension>(*runtime, kAddress, StandInGameServicesExtension::Options{});
        results.listen(*ext);
    }
    // Pumps one frame, not several, so a test can tell what has happened on the very frame that
    // reaches a given time.
    void advance(double ms) {
        clock->advance(ms);
        runtime->pumpFrame();
    }
    // Takes the bare op name: "signIn" becomes "/gameServices/signIn" under kAddress. This
    // declaration hides the inherited respond, so the inner call has to name the base class.
    void respond(const std::string& op, int status, const Json& body) {
        ScriptedRuntime::respond("/gameServices/" + op, status, body.dump());
    }
    // The last overlay in the list is the one opened last; null when none is open. The pointer is
    // good only until that overlay closes, so the tests ask for it afresh.
    [[nodiscard]] StandInOverlay* top() const {
        const auto open = ext->overlays();
        return open.empty() ? nullptr : open.back();
    }
    /// Signs in through the question's Accept button.
    void signIn() {
        // An ASSERT in this helper leaves only the helper: if the sign-in fails, the calling test
        // goes on with the failure recorded.
        ext->signIn();
        ASSERT_NE(top(), nullptr);
        top()->press(StandInOverlay::ACCEPT);
        frames();
        ASSERT_TRUE(ext->isSignedIn());
        // Drops the sign-in's own success event, so the caller counts results from zero.
        results.clear();
    }
    // Sends a real touch through the stage, so it also checks that the button can be hit where it
    // is drawn, which press() does not.
    void click(const StandInOverlay& overlay, std::string_view answer) {
        const auto area = overlay.buttonBounds(answer);
        ASSERT_TRUE(area.has_value());
        // The middle of the button: with x 100 and width 80, the touch lands at 140.
        const double x = area->x + area->width / 2;
        const double y = area->y + area->height / 2;
        runtime->stage().sendTouch(platform::events::TouchEvent::TOUCH_BEGIN, 0, x, y);
        // Begin and end share the touch id and the point, which makes them one tap. The overlay
        // may close during this call, so its bounds are read beforehand and it is not used
        // afterwards.
        runtime->stage().sendTouch(platform::events::TouchEvent::TOUCH_END, 0, x, y);
    }
};

TEST_F(GameServicesStandIn, EachOpSucceedsOnALaterTurn) {
    inProcess();
    signIn();
    EXPECT_EQ(ext->currentPlayerId(), "player-1");
    EXPECT_EQ(ext->currentPlayerName(), "Player");
    // One op, the event type it must lead to, and a check of that event's data.
    struct Case {
        const char* name;
        std::function<void()> call;
        std::string_view type;
        std::function<void(const GameServicesExtensionEvent::Data&)> check;
    };
    // The order matters, since the cases share one service. The scores case expects the 1200 of
    // the first submission to have survived the lower 300, and the achievements case expects what
    // the three cases before it left behind.
    const std::vector<Case> cases = {
        {"submit", [&] { ext->submitScore("egg", 1200); }, Ext::SCORE_SUBMITTED,
         [](const auto& d) {
             // A submission's event repeats the submitted score, not the best one: the lower
             // submission reports 300 although 1200 stands.
             EXPECT_EQ(d.leaderboardId, "egg");
             EXPECT_EQ(d.score, 1200);
         }},
        {"lower submit", [&] { ext->submitScore("egg", 300); }, Ext::SCORE_SUBMITTED,
         [](const auto& d) { EXPECT_EQ(d.score, 300); }},
        {"scores", [&] { ext->loadScores("egg", Ext::kSpanAllTime); }, Ext::SCORES_LOADED,
         [](const auto& d) {
             ASSERT_EQ(d.scores.size(), 1u);
             EXPECT_EQ(d.scores[0].score, 1200) << "the best is kept";
             EXPECT_EQ(d.scores[0].displayScore, "1,200");
         }},
        {"metadata", [&] { ext->loadLeaderboardMetadata(); }, Ext::LEADERBOARD_METADATA_LOADED,
         [](const auto& d) {
             // The two boards are those configured in the fixture's constructor, in the same
             // order.
             ASSERT_EQ(d.leaderboards.size(), 2u);
             EXPECT_EQ(d.leaderboards[0].name, "Egg");
             EXPECT_EQ(d.leaderboards[0].scoreOrder, 1);
         }},
        {"increment", [&] { ext->incrementAchievement("playEgg", 1); }, Ext::INCREMENT_SUCCEEDED,
         [](const auto& d) { EXPECT_EQ(d.achievementId, "playEgg"); }},
        {"unlock", [&] { ext->unlockAchievement("giant"); }, Ext::ACHIEVEMENT_UNLOCKED,
         [](const auto& d) { EXPECT_EQ(d.achievementId, "giant"); }},
        {"reveal", [&] { ext->revealAchievement("secret"); }, Ext::ACHIEVEMENT_REVEALED,
         [](const auto& d) { EXPECT_EQ(d.achievementId, "secret"); }},
        {"achievements", [&] { ext->loadAchievements(); }, Ext::ACHIEVEMENTS_LOADED,
         [](const auto& d) {
             // playEgg, giant and secret, in the order the earlier cases first named them: entry 0
             // has the single step just added, entry 1 is the unlocked one.
             ASSERT_EQ(d.achievements.size(), 3u);
             EXPECT_EQ(d.achievements[0].currentSteps, 1);
             EXPECT_EQ(d.achievements[1].state, 0);
         }},
    };
    for (const auto& c : cases) {
        // Emptied before the call, so the size of 1 below counts this case's events alone.
        results.clear();
        c.call();
        EXPECT_TRUE(results.types.empty()) << c.name << ": answered inside the call";
        frames();
        ASSERT_EQ(results.types.size(), 1u) << c.name;
        EXPECT_EQ(results.types[0], c.type) << c.name;
        c.check(results.data[0]);
    }
    // The service agrees with the event: the later 300 did not replace the best score.
    EXPECT_EQ(service->best("egg")->score, 1200);
}

TEST_F(GameServicesStandIn, EachFailureIsItsOpsFailedEventWithAReason) {
    overHttps();
    // Scripted before signIn(), whose frames already send the request.
    respond("signIn", 200, Json{{"token", "t0k3n-abcdef"}, {"playerId", "p"}, {"playerName", "P"}});
    signIn();
    struct Op {
        const char* op;
        std::function<void()> call;
        std::string_view failed;
        bool carriesId;  // the failed event names the achievement
    };
    // The op text is also the last part of the request path, so it must match what the extension
    // asks for; otherwise the scripted fault would never be met.
    const std::vector<Op> ops = {
        {"submitScore", [&] { ext->submitScore("egg", 5); }, Ext::SCORE_SUBMISSION_FAILED, false},
        {"loadScores", [&] { ext->loadScores("egg", 0); }, Ext::SCORES_LOAD_FAILED, false},
        {"loadLeaderboards", [&] { ext->loadLeaderboardMetadata(); }, Ext::LEADERBOARD_METADATA_LOAD_FAILED, false},
        {"unlockAchievement", [&] { ext->unlockAchievement("a"); }, Ext::UNLOCK_FAILED, false},
        {"incrementAchievement", [&] { ext->incrementAchievement("a", 2); }, Ext::INCREMENT_FAILED, true},
        {"revealAchievement", [&] { ext->revealAchievement("a"); }, Ext::REVEAL_FAILED, false},
        {"loadAchievements", [&] { ext->loadAchievements(); }, Ext::ACHIEVEMENTS_LOAD_FAILED, false},
    };
    struct Fault {
        const char* name;
        int status;  // 0: nothing scripted, the transport fails
        Json body;
    };
    // The last fault is a 200 reply whose fields have the wrong types. It must also fail the four
    // ops that load no list, so a good status alone does not count as success.
    const std::vector<Fault> faults = {
        {"no network", 0, Json()},
        {"503", 503, Json{{"error", "busy"}}},
        {"400", 400, Json{{"error", "no leaderboard"}}},
        {"a reply of the wrong shape", 200, Json{{"scores", 3}, {"achievements", {1}}, {"leaderboards", "x"}}},
    };
    // Seven ops with four faults each make 28 rounds on one extension, which has to stay usable
    // after every failure.
    for (const auto& op : ops) {
        for (const auto& fault : faults) {
            SCOPED_TRACE(std::string(op.op) + ", " + fault.name);
            http->clearResponses();
            // Clearing removed this answer as well. With it back, a renewed sign-in would still
            // succeed, so the failure under test stays that of the op.
            respond("signIn", 200, Json{{"token", "t0k3n-abcdef"}, {"playerId", "p"}, {"playerName", "P"}});
            if (fault.status != 0) respond(op.op, fault.status, fault.body);
            results.clear();
            op.call();
            EXPECT_TRUE(results.types.empty());
            frames();
            ASSERT_EQ(results.types.size(), 1u);
            EXPECT_EQ(results.types[0], op.failed);
            EXPECT_FALSE(results.data[0].reason.empty());
            // Unlock and reveal are called with "a" too, yet their failed events leave the id
            // empty; only the increment's carries it.
            EXPECT_EQ(results.data[0].achievementId, op.carriesId ? "a" : "");
        }
    }
    // A failed submission still names its board and score.
    http->clearResponses();
    respond("submitScore", 503, Json{{"error", "busy"}});
    results.clear();
    ext->submitScore("egg", 77);
    frames();
    ASSERT_EQ(results.data.size(), 1u);
    EXPECT_EQ(results.data[0].leaderboardId, "egg");
    EXPECT_EQ(results.data[0].score, 77);
    // The status is part of the reason text, so a listener can tell this failure from others.
    EXPECT_NE(results.data[0].reason.find("503"), std::string::npos);
}

TEST_F(GameServicesStandIn, ARefusedTokenSignsInAgainOnceThenFailsAndIsNeverLogged) {
    overHttps();
    respond("signIn", 200, Json{{"token", "t0k3n-abcdef"}, {"playerId", "p"}, {"playerName", "P"}});
    respond("submitScore", 401, Json{{"error", "missing, expired or unknown token"}});
    signIn();
    // Removes the first sign-in from the record, so the paths below start with the submission.
    http->clearRequests();
    ext->submitScore("egg", 5);
    // More frames than usual, because three requests follow one another here, each waiting for the
    // answer to the one before.
    frames(8);
    std::vector<std::string> paths;
    for (const auto& r : http->requests()) paths.push_back(r.url.substr(std::string(kAddress).size()));
    // One submission, one renewed sign-in, one repeat, and then the failure. The second 401 must
    // not start another round.
    EXPECT_EQ(paths, (std::vector<std::string>{"/gameServices/submitScore", "/gameServices/signIn",
                                               "/gameServices/submitScore"}));
    ASSERT_EQ(results.types, std::vector<std::string>{std::string(Ext::SCORE_SUBMISSION_FAILED)});
    EXPECT_NE(results.data[0].reason.find("401"), std::string::npos);
    // Searches for the first five characters of the token only, so a shortened token in the trace
    // would be found as well.
    for (const auto& line : traces.lines()) EXPECT_EQ(line.find("t0k3n"), std::string::npos) << line;
}

TEST_F(GameServicesStandIn, AnExpiredTokenGivesOneFreshSignIn) {
    // The service on its own clock: an hour passes there without the frames mixing an hour of sound.
    ManualClock serviceClock;
    // Replaces the fixture's service before inProcess(), which hands the current one to the
    // extension.
    service = std::make_shared<GameServicesStandInService>(
        serviceClock, GameServicesStandInService::Config{.boards = {{"egg", "Egg"}}});
    inProcess();
    signIn();
    // 3,601,000 ms is one second past the hour. Only the service's clock moves; the runtime's
    // stays where it was.
    serviceClock.advance(3601.0 * 1000);  // past the token's hour
    ext->submitScore("egg", 40);
    frames(6);
    // The listener hears of one success; the refusal and the new sign-in in between stay hidden
    // from it.
    EXPECT_EQ(results.types, std::vector<std::string>{std::string(Ext::SCORE_SUBMITTED)});
    std::vector<std::pair<std::string, int>> heard;
    for (const auto& r : service->requests()) heard.emplace_back(r.op, r.status);
    // Unlike a token that keeps being refused, the fresh one is accepted, so the repeated
    // submission ends with 200. The first pair is the sign-in made by signIn().
    EXPECT_EQ(heard, (std::vector<std::pair<std::string, int>>{
                         {"signIn", 200}, {"submitScore", 401}, {"signIn", 200}, {"submitScore", 200}}));
    // The service reads serviceClock, a local that ends with this test body, while ext and service
    // are fixture members that would live longer. Both hold a share of the service, so both have
    // to let go here.
    ext.reset();
    service.reset();
}

TEST_F(GameServicesStandIn, LocalModeKeepsItsStateInTheStoreWithoutATokenOrTheRequests) {
    ext = std::make_unique<StandInGameServicesExtension>(
        *runtime, "local", StandInGameServicesExtension::Options{.boards = {{"egg", "Egg"}}});
    // The helpers that attach the listeners are not used here, because the extension is built with
    // "local" and takes its boards from the options instead of from a service object.
    results.listen(*ext);
    signIn();
    ext->submitScore("egg", 40);
    frames();
    const auto store = runtime->sharedObjects().getLocal(StandInClient::STORE_NAME);
    const auto* kept = std::get_if<std::string>(store->get(GameServicesStandInService::NAME));
    // Null if nothing was stored or the value is not a string; either would make the parse below
    // meaningless.
    ASSERT_NE(kept, nullptr);
    const Json state = Json::parse(*kept);
    // The first extension is still alive at this point, so the score was written while it ran and
    // not when it was destroyed.
    EXPECT_EQ(state["scores"]["egg"]["score"], 40);
    EXPECT_EQ(kept->find("token"), std::string::npos);
    EXPECT_EQ(kept->find("requests"), std::string::npos);

    // The next start has the player and the score back.
    ext = std::make_unique<StandInGameServicesExtension>(
        *runtime, "local", StandInGameServicesExtension::Options{.boards = {{"egg", "Egg"}}});
    results.listen(*ext);
    // The token was not stored, so the new extension starts signed out and asks its question
    // again. Only the player and the scores carry over.
    signIn();
    ext->loadScores("egg", Ext::kSpanAllTime);
    frames();
    ASSERT_EQ(results.data.size(), 1u);
    ASSERT_EQ(results.data[0].scores.size(), 1u);
    EXPECT_EQ(results.data[0].scores[0].score, 40);
}

TEST_F(GameServicesStandIn, SignedOutEveryOpFailsOnALaterTurn) {
    inProcess();
    EXPECT_FALSE(ext->isSignedIn());
    EXPECT_EQ(ext->currentPlayerId(), "");
    // All seven ops are called before a frame runs, so the list below also checks that the
    // failures arrive in call order.
    ext->submitScore("egg", 1);
    ext->loadScores("egg", 2);
    ext->loadLeaderboardMetadata();
    ext->unlockAchievement("a");
    ext->incrementAchievement("a", 1);
    ext->revealAchievement("a");
    ext->loadAchievements();
    // Being signed out could be known at once, but the failures still wait for a later turn like
    // other results.
    EXPECT_TRUE(results.types.empty());
    frames();
    EXPECT_EQ(results.types,
              (std::vector<std::string>{std::string(Ext::SCORE_SUBMISSION_FAILED), std::string(Ext::SCORES_LOAD_FAILED),
                                        std::string(Ext::LEADERBOARD_METADATA_LOAD_FAILED),
                                        std::string(Ext::UNLOCK_FAILED), std::string(Ext::INCREMENT_FAILED),
                                        std::string(Ext::REVEAL_FAILED), std::string(Ext::ACHIEVEMENTS_LOAD_FAILED)}));
    for (const auto& d : results.data) EXPECT_EQ(d.reason, "not signed in");
    EXPECT_TRUE(service->requests().empty()) << "nothing reached the service";

    signIn();
    // Signing out takes effect inside the call: the state and the name are checked without pumping
    // a frame.
    ext->signOut();
    EXPECT_FALSE(ext->isSignedIn());
    EXPECT_EQ(ext->currentPlayerName(), "");
    ext->submitScore("egg", 1);
    frames();
    // Takes the last entry, so it looks at this submission whatever else may have been recorded
    // since the sign-in.
    EXPECT_EQ(results.data.back().reason, "not signed in");
}

TEST_F(GameServicesStandIn, TheSignInQuestion) {
    struct Case {
        const char* name;
        // The fixture is passed in so that the answer finds the overlay open at that moment, not
        // one from an earlier case.
        std::function<void(GameServicesStandIn&)> answer;
        bool signedIn;
    };
    // The first two cases press the overlay's button directly; the last two go through the stage
    // as touch and key input. The back key must count as a refusal.
    const std::vector<Case> cases = {
        {"accept", [](auto& t) { t.top()->press(StandInOverlay::ACCEPT); }, true},
        {"cancel", [](auto& t) { t.top()->press(StandInOverlay::CANCEL); }, false},
        {"the Accept button clicked", [](auto& t) { t.click(*t.top(), StandInOverlay::ACCEPT); }, true},
        {"the back key",
         [](auto& t) {
             t.runtime->stage().sendKey(platform::events::KeyboardEvent::KEY_DOWN, platform::events::Keyboard::BACK);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        inProcess();
        ext->signIn();
        ext->signIn();  // a second call joins the first and gets its own answer
        ASSERT_EQ(ext->overlays().size(), 1u);
        EXPECT_EQ(top()->content().buttons.size(), 2u);
        // Frames alone must not settle the question: it stays open until the player answers.
        frames();
        EXPECT_TRUE(results.types.empty()) << "nothing before the answer";
        c.answer(*this);
        frames();
        EXPECT_TRUE(ext->overlays().empty());
        EXPECT_EQ(ext->isSignedIn(), c.signedIn);
        const std::string expected(c.signedIn ? Ext::SIGN_IN_SUCCEEDED : Ext::SIGN_IN_FAILED);
        // Two calls were made, so the one answer leads to two equal events.
        EXPECT_EQ(results.types, (std::vector<std::string>{expected, expected}));
        if (!c.signedIn) {
            EXPECT_EQ(results.data[0].reason, "the player cancelled the sign-in");
        }
        // The next case needs an extension that is signed out and has no overlay. Destroying this
        // one now also keeps the old and the new from existing side by side.
        ext.reset();
        results.clear();
    }
}

TEST_F(GameServicesStandIn, HeadlessRunsAnswerAsTheSettingSaysAfterOneSecond) {
    // Set before the extension is built and asks its question. The runtime belongs to this test
    // alone, so the value need not be put back.
    runtime->capabilities.playerType = "Headless";
    for (const char* answer : {"accept", "cancel"}) {
        SCOPED_TRACE(answer);
        // The boards stay empty because the service already has its own; the setting decides how
        // the question is answered without a player.
        inProcess({.boards = {}, .standInAnswer = answer});
        ext->signIn();
        // Checks the limit to the millisecond: at 999 ms the question is still open, and the next
        // one completes the second.
        advance(999);
        EXPECT_EQ(ext->overlays().size(), 1u);
        advance(1);
        // The frame in advance() gives the answer; these further frames let the sign-in's result
        // arrive.
        frames();
        EXPECT_TRUE(ext->overlays().empty());
        EXPECT_EQ(ext->isSignedIn(), std::string(answer) == "accept");
        ASSERT_EQ(results.types.size(), 1u);
        ext.reset();
        results.clear();
    }
}

TEST_F(GameServicesStandIn, TheViewsShowTheirRowsAndSendTheDismissedEvent) {
    inProcess();
    signIn();
    // Prepares what the rows below show: 1,200 points on one board, three steps for one
    // achievement, and another unlocked. The second board is left without scores on purpose.
    ext->submitScore("egg", 1200);
    ext->incrementAchievement("playEgg", 3);
    ext->unlockAchievement("giant");
    frames();
    // Removes the events of that preparation, so each view is checked for its own events alone.
    results.clear();

    struct Case {
        const char* name;
        std::function<void()> show;
        std::string title;
        std::vector<std::string> rows;
        std::string_view dismissed;
    };
    // An unknown board and an empty one still open a view, with a message in place of rows, and
    // still end with the dismissed event. Without a board id the view lists the configured boards
    // by name.
    const std::vector<Case> cases = {
        {"one board",
         [&] { ext->showLeaderboard(std::string("egg")); },
         "Egg",
         {"1.  Player  1,200"},
         Ext::LEADERBOARD_VIEW_DISMISSED},
        {"a board without scores",
         [&] { ext->showLeaderboard(std::string("all")); },
         "Combined",
         {"No scores yet."},
         Ext::LEADERBOARD_VIEW_DISMISSED},
        {"every board",
         [&] { ext->showLeaderboard(std::nullopt); },
         "Leaderboards",
         {"Egg", "Combined"},
         Ext::LEADERBOARD_VIEW_DISMISSED},
        {"an unknown board",
         [&] { ext->showLeaderboard(std::string("nope")); },
         "Leaderboard",
         {"The leaderboard could not be loaded."},
         Ext::LEADERBOARD_VIEW_DISMISSED},
        {"achievements",
         [&] { ext->showAchievements(); },
         "Achievements",
         {"playEgg: 3 of 100", "giant: unlocked"},
         Ext::ACHIEVEMENTS_VIEW_DISMISSED},
    };
    // Each view closes by its Close button, then by the back key.
    for (const bool byBackKey : {false, true}) {
        // Five views closed in two ways make ten rounds. The extension stays the same, so a view
        // left open by one round would fail the count in the next.
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (byBackKey ? ", back key" : ", Close"));
            c.show();
            // The rows come from the service on a later turn; the view's content is read only
            // after these frames.
            frames();
            ASSERT_EQ(ext->overlays().size(), 1u);
            EXPECT_EQ(top()->content().title, c.title);
            EXPECT_EQ(top()->shownRows(), c.rows);
            EXPECT_TRUE(results.types.empty());
            if (byBackKey) {
                runtime->stage().sendKey(platform::events::KeyboardEvent::KEY_DOWN, platform::events::Keyboard::BACK);
            } else {
                click(*top(), StandInOverlay::CLOSE);
            }
            // No frame runs between closing the view and these checks: the overlay leaves the list
            // and the stage, and sends its dismissed event, within the key press or the click
            // itself.
            EXPECT_TRUE(ext->overlays().empty());
            EXPECT_EQ(runtime->stage().numChildren(), 0u);
            EXPECT_EQ(results.types, std::vector<std::string>{std::string(c.dismissed)});
            results.clear();
        }
    }
}

TEST_F(GameServicesStandIn, AnOverlayTakesTheInputAndHeadlessRunsCloseItAfterOneSecond) {
    inProcess();
    // Stands for the game: counts keys and touches that get past the overlay to the stage's own
    // listeners.
    int heard = 0;
    auto keys = runtime->stage().subscribe(platform::events::KeyboardEvent::KEY_DOWN, [&](Event&) { ++heard; });
    auto touches = runtime->stage().subscribe(platform::events::TouchEvent::TOUCH_BEGIN, [&](Event&) { ++heard; });
    ext->showAchievements();  // signed out: a view that says so
    ASSERT_EQ(ext->overlays().size(), 1u);
    EXPECT_EQ(top()->shownRows(), std::vector<std::string>{"You are not signed in to Game Services."});
    runtime->stage().sendTouch(platform::events::TouchEvent::TOUCH_BEGIN, 0, 5, 5);  // on the scrim
    runtime->stage().sendTouch(platform::events::TouchEvent::TOUCH_END, 0, 5, 5);
    // An ordinary key, not the back key, so it must neither reach the game nor close the overlay.
    runtime->stage().sendKey(platform::events::KeyboardEvent::KEY_DOWN, 65);
    EXPECT_EQ(heard, 0) << "the game under the overlay heard its input";
    EXPECT_EQ(ext->overlays().size(), 1u);
    // Five times the headless delay, and the overlay still stays.
    advance(5000);
    EXPECT_EQ(ext->overlays().size(), 1u) << "a window's overlay waits for the player";

    // A long list ends in "..." where it no longer fits.
    runtime->capabilities.playerType = "Headless";
    ext.reset();
    EXPECT_EQ(runtime->stage().numChildren(), 0u) << "the extension's overlays go with it";
    inProcess();
    signIn();
    // Forty achievements are unlocked with one pump after the loop, to make a list too long for
    // the stage.
    for (int i = 0; i < 40; ++i) ext->unlockAchievement("a" + std::to_string(i));
    frames();
    results.clear();
    ext->showAchievements();
    frames();
    ASSERT_EQ(ext->overlays().size(), 1u);
    const auto rows = top()->shownRows();
    // At least four rows ensure that real entries are shown in front of the "..." and not just the
    // marker itself.
    ASSERT_GT(rows.size(), 3u);
    EXPECT_LT(rows.size(), 40u);
    EXPECT_EQ(rows.back(), "...");
    // The same limit as for the sign-in question: open at 999 ms, closed at 1000. No Close press
    // is needed for the dismissed event.
    advance(999);
    EXPECT_EQ(ext->overlays().size(), 1u);
    advance(1);
    EXPECT_TRUE(ext->overlays().empty());
    EXPECT_EQ(results.types, std::vector<std::string>{std::string(Ext::ACHIEVEMENTS_VIEW_DISMISSED)});
    runtime->stage().sendKey(platform::events::KeyboardEvent::KEY_DOWN, 65);
    // heard was 0 until now, so 1 means that exactly this key press got through.
    EXPECT_EQ(heard, 1) << "the input is the game's again";
}

}  // namespace

namespace {

// The runtime lets its stage go before the extension set it owns: an overlay still open then leaves quietly.
TEST(GameServicesStandInTeardown, AnOverlayStillOpenWhenTheRuntimeEndsLeavesQuietly) {
    // Built inside the test and not through the fixture, because the test has to end the runtime
    // itself while an overlay is open.
    ext_test::ScriptedRuntime scripted;
    auto& runtime = scripted.runtime;
    runtime->stage().setSize(480, 762);
    auto service = std::make_shared<GameServicesStandInService>(
        runtime->clock(), GameServicesStandInService::Config{.boards = {{"egg", "Egg"}}});
    // The runtime gets a factory and owns the extension made by it, whereas the fixture holds its
    // extension itself. That ownership is what puts the extension's end inside the runtime's.
    runtime->extensions().setGameServices(
        [service](Runtime& r) -> std::shared_ptr<platform::ext::IGameServicesExtension> {
            return std::make_shared<StandInGameServicesExtension>(r, service, StandInGameServicesExtension::Options{});
        });
    // A reference to an object the runtime owns, so it must not be used after the reset below.
    auto& ext = runtime->extensions().gameServices();
    ext.signIn();
    scripted.frames();
    ASSERT_EQ(runtime->stage().numChildren(), 1) << "the sign-in question is up";
    // runtime is a reference to the member of scripted, so this empties that pointer too and
    // nothing is left to destroy at the end of the test. There is no check afterwards: the test
    // passes if the teardown comes through with the question still open.
    runtime.reset();
}

}  // namespace
