// The scripted communicator on a runtime with the manual clock: logins, notices, pages and their handlers, and
// nothing answered once it is gone. Also the device's least communicator, whose login fails a turn later.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CommonContextParams.hpp"
#include "core/eventbus/EventBusProxy.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/time/Clock.hpp"
#include "puzzle/connected/MobileNetworkCommunicator.hpp"
#include "puzzle/connected/ScriptedNetworkCommunicator.hpp"
#include "support/DataWorld.hpp"

namespace puzzle::connected {
namespace {

using services::social::INetworkCommunicator;
using services::social::LeaderboardData;
using Board = std::shared_ptr<LeaderboardData>;

/// A runtime on the manual clock, a context with its stage and a bus, and the notices heard on the bus.
struct World {
    World() {
        auto owned = std::make_unique<platform::time::ManualClock>(0.0, 0);
        // Taken before ownership moves into the services below. The pointer stays good for as long
        // as the runtime keeps its services.
        clock = owned.get();
        platform::runtime::Runtime::Services services;
        services.clock = std::move(owned);
        runtime = std::make_unique<platform::runtime::Runtime>(std::move(services));
        // The context gets a plain pointer to the runtime's stage, so the runtime must outlive
        // what uses that stage.
        auto params = std::make_shared<core::modules::Parameters>();
        (*params)[std::string(core::CommonContextParams::PARAM_STAGE)] = &runtime->stage();
        context->initialize(params);
        bus = std::make_shared<core::eventbus::EventBusProxy>(*context, nullptr);
        // Put into the context because the communicators are given nothing but the context and
        // have to find the bus through it.
        context->put<core::eventbus::IVelEventBus>(bus);
        // Each notice is stored by its type name in the order heard. The listeners capture this,
        // so a World must not be copied or moved once built.
        for (const auto type : {INetworkCommunicator::LEADERBOARD_COMMUNICATOR_IS_READY,
                                INetworkCommunicator::LEADERBOARD_COMMUNICATOR_FAILED})
            bus->addDisplayEventListener(type, [this, type](platform::display::Event&) { notices.emplace_back(type); });
    }
    /// Frames of 10 ms.
    void run(double ms) {
        // Time moves before each frame, so a timer due exactly at the end of the span is already
        // due in the last frame. run(450) makes 45 frames.
        for (double t = 0; t < ms; t += 10) {
            clock->advance(10);
            runtime->pumpFrame();
        }
    }
    // One frame with the clock standing still: it runs work put off to a later turn, while a timer
    // with time left keeps waiting.
    void turn() { runtime->pumpFrame(); }

    platform::time::ManualClock* clock = nullptr;
    // Declared before the context and the bus, so it is destroyed after them and the stage they
    // were given is still there.
    std::unique_ptr<platform::runtime::Runtime> runtime;
    std::shared_ptr<puzzledata_test::MapContext> context = std::make_shared<puzzledata_test::MapContext>();
    std::shared_ptr<core::eventbus::EventBusProxy> bus;
    std::vector<std::string> notices;
};

SocialFixture::Row row(std::string uid, double score, bool mine = false, bool playing = true) {
    // The name and picture are derived from the uid, so a test can predict them: uid "1" gives
    // "Name 1" and a picture address ending in "1.png".
    return SocialFixture::Row{uid, "Name " + uid, "https://127.0.0.1/" + uid + ".png", score, mine, playing};
}

SocialFixture loggedIn(int answerAfterMs = 0) {
    SocialFixture f;
    f.login = SocialFixture::Login::LoggedIn;
    f.answerAfterMs = answerAfterMs;
    // A page is found by key, time frame and whether it covers friends. In the first one, row "9"
    // does not play the app and stands between players on purpose: it gets no rank and is the one
    // friend who can be invited.
    f.pages = {
        {"egg", "all", true, {row("1", 900), row("9", 0, false, false), row("2", 500, true), row("3", 100)}},
        {"egg", "week", true, {row("3", 80)}},
        {"egg", "all", false, {row("2", 500, true)}},
    };
    return f;
}

/// A handler that keeps every board it hears (null included).
struct Heard {
    std::vector<Board> boards;
    // The handler captures this, so a Heard must stay in place and outlive any answer still
    // waiting for it. Null boards are stored too, which lets tests tell a failed answer from none.
    INetworkCommunicator::BoardHandler handler =
        INetworkCommunicator::makeHandler([this](Board board) { boards.push_back(std::move(board)); });
};

TEST(ScriptedCommunicator, LoggedInIsReadyOnALaterTurnAfterInitialize) {
    World world;
    ScriptedNetworkCommunicator c(world.context, loggedIn());
    // Being logged in holds from construction on, whereas being ready takes initialize() and a
    // later turn.
    EXPECT_TRUE(c.isFBLogged());
    EXPECT_TRUE(c.isFBPossibleToUse());
    c.initialize();
    EXPECT_FALSE(c.isFbLeaderBoardCommunicatorReady());
    EXPECT_TRUE(world.notices.empty());
    world.turn();
    EXPECT_TRUE(c.isFbLeaderBoardCommunicatorReady());
    EXPECT_EQ(world.notices, std::vector<std::string>{"leaderboard_communicator_is_ready"});
    // A second ready notice would appear within the ten frames that follow.
    c.loginToFB();  // already logged in: nothing more
    world.run(100);
    EXPECT_EQ(world.notices.size(), 1u);
}

TEST(ScriptedCommunicator, LoginsEndAfterTheirTimeOnTheManualClock) {
    struct Case {
        SocialFixture::Login login;
        const char* notice;
        bool logged;
    };
    for (const Case& c : {Case{SocialFixture::Login::Succeeds, "leaderboard_communicator_is_ready", true},
                          Case{SocialFixture::Login::Fails, "leaderboard_communicator_failed", false}}) {
        World world;
        SocialFixture f;
        f.login = c.login;
        f.loginAfterMs = 500;
        ScriptedNetworkCommunicator communicator(world.context, f);
        communicator.initialize();
        EXPECT_FALSE(communicator.isFBLogged());
        // The 500 ms count from this call. After 450 ms nothing has been heard; the next 100 ms
        // bring the clock to 550 and past the end.
        communicator.loginToFB();
        communicator.loginToFB();  // one login at a time
        EXPECT_TRUE(communicator.isFBLoginInProgress());
        world.run(450);
        EXPECT_TRUE(world.notices.empty()) << c.notice;
        world.run(100);
        // Exactly one notice, although login was asked for twice.
        EXPECT_EQ(world.notices, std::vector<std::string>{c.notice});
        EXPECT_FALSE(communicator.isFBLoginInProgress());
        EXPECT_EQ(communicator.isFBLogged(), c.logged);
        EXPECT_EQ(communicator.isFbLeaderBoardCommunicatorReady(), c.logged);
    }
}

TEST(ScriptedCommunicator, UnavailableFailsOnALaterTurn) {
    World world;
    // A default fixture stands for a network that cannot be used. Its login still ends in a
    // notice, and on a later turn, so callers see the same order of events as with a real login.
    ScriptedNetworkCommunicator c(world.context, SocialFixture{});
    EXPECT_FALSE(c.isFBPossibleToUse());
    c.loginToFB();
    EXPECT_TRUE(world.notices.empty());
    world.turn();
    EXPECT_EQ(world.notices, std::vector<std::string>{"leaderboard_communicator_failed"});
    EXPECT_FALSE(c.isFBLoginInProgress());
}

TEST(ScriptedCommunicator, FinishLoginEndsTheLoginOnceEvenWithItsTimerPending) {
    World world;
    SocialFixture f;
    f.login = SocialFixture::Login::Fails;
    f.loginAfterMs = 300;
    ScriptedNetworkCommunicator c(world.context, f);
    c.loginToFB();
    // Overrides the scripted outcome: the fixture says the login fails, yet this ends it as a
    // success. The 300 ms timer still runs out during the 500 ms below and must add no second
    // notice.
    c.finishLogin(true);
    world.run(500);
    EXPECT_EQ(world.notices, std::vector<std::string>{"leaderboard_communicator_is_ready"});
    EXPECT_TRUE(c.isFBLogged());
}

TEST(ScriptedCommunicator, PagesByKeyFrameAndKindWithTheirRows) {
    World world;
    ScriptedNetworkCommunicator c(world.context, loggedIn());
    c.initialize();
    world.turn();
    Heard all, week, own, none;
    // After the handler come usecached, the time frame and the page size; the last argument
    // chooses between the friends' page and the player's own row.
    c.loadLeaderboardDataById("egg", all.handler, false, "all", 30, 0, true);
    c.loadLeaderboardDataById("egg", week.handler, false, "week");
    c.loadLeaderboardDataById("egg", own.handler, false, "all", 1, 0, false);
    // No page exists for this key, and the remaining arguments keep their defaults.
    c.loadLeaderboardDataById("pillar", none.handler);
    EXPECT_TRUE(all.boards.empty());  // never inside the call
    EXPECT_EQ(c.pending(), 4u);
    world.turn();
    EXPECT_EQ(c.pending(), 0u);
    ASSERT_EQ(all.boards.size(), 1u);
    ASSERT_TRUE(all.boards[0]);
    const auto& items = all.boards[0]->items;
    EXPECT_EQ(all.boards[0]->gameDivision, "egg");
    ASSERT_EQ(items.size(), 4u);
    struct Expect {
        const char* uid;
        int index;
        bool playing;
        bool mine;
        double score;
    };
    // The index counts players only: "1" gets 0, "9" does not play and gets -1, and "2" gets 1
    // although it is the third row. Using the row's position as its rank would be wrong after the
    // first such friend.
    const Expect expected[] = {
        {"1", 0, true, false, 900}, {"9", -1, false, false, 0}, {"2", 1, true, true, 500}, {"3", 2, true, false, 100}};
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i]->uid(), expected[i].uid);
        EXPECT_EQ(items[i]->index(), expected[i].index) << i;
        EXPECT_EQ(items[i]->isPlayApp(), expected[i].playing) << i;
        EXPECT_EQ(items[i]->isMine(), expected[i].mine) << i;
        EXPECT_DOUBLE_EQ(items[i]->score(), expected[i].score);
        EXPECT_EQ(items[i]->fullName(), std::string("Name ") + expected[i].uid);
        EXPECT_EQ(items[i]->picture(), std::string("https://127.0.0.1/") + expected[i].uid + ".png");
    }
    ASSERT_EQ(week.boards.size(), 1u);
    ASSERT_EQ(week.boards[0]->items.size(), 1u);
    EXPECT_EQ(week.boards[0]->items[0]->uid(), "3");
    ASSERT_EQ(own.boards.size(), 1u);
    ASSERT_EQ(own.boards[0]->items.size(), 1u);
    EXPECT_TRUE(own.boards[0]->items[0]->isMine());
    ASSERT_EQ(none.boards.size(), 1u);
    ASSERT_TRUE(none.boards[0]);  // an empty page, not null
    EXPECT_TRUE(none.boards[0]->items.empty());
    EXPECT_EQ(none.boards[0]->gameDivision, "pillar");

    // Requests are kept in the order they were made, including the one that found no page.
    ASSERT_EQ(c.requests().size(), 4u);
    EXPECT_EQ(c.requests()[1].timeFrame, "week");
    EXPECT_EQ(c.requests()[2].pageSize, 1);
    EXPECT_FALSE(c.requests()[2].useFriends);
}

TEST(ScriptedCommunicator, AnswersWaitForTheirTimeAndEachHandlerHearsOnce) {
    World world;
    ScriptedNetworkCommunicator c(world.context, loggedIn(200));
    c.initialize();
    world.turn();
    Heard a, b;
    c.loadLeaderboardDataById("egg", a.handler);
    world.run(100);
    // Asked 100 ms after the first, so its own answer would be due at 300 ms. It comes at 200 ms
    // with the first one, because an answer goes to all handlers waiting for that board.
    c.loadLeaderboardDataById("egg", b.handler);
    world.run(120);  // the first answer is due: it answers both waiting for that board
    EXPECT_EQ(a.boards.size(), 1u);
    EXPECT_EQ(b.boards.size(), 1u);
    world.run(300);  // the second timer finds no one left
    EXPECT_EQ(a.boards.size(), 1u);
    EXPECT_EQ(b.boards.size(), 1u);
}

TEST(ScriptedCommunicator, NotReadyAnswersNullAtOnce) {
    World world;
    SocialFixture f = loggedIn();
    f.login = SocialFixture::Login::Succeeds;
    ScriptedNetworkCommunicator c(world.context, f);
    Heard heard;
    // Never initialized or logged in, so the handler is called inside the call itself, with null.
    // A caller must be prepared for that, as answers otherwise come on a later turn.
    c.loadLeaderboardDataById("egg", heard.handler);
    ASSERT_EQ(heard.boards.size(), 1u);
    EXPECT_EQ(heard.boards[0], nullptr);
    EXPECT_EQ(c.pending(), 0u);
}

TEST(ScriptedCommunicator, ARemovedHandlerIsNeverCalledAndOthersStill) {
    World world;
    ScriptedNetworkCommunicator c(world.context, loggedIn());
    c.initialize();
    world.turn();
    Heard dropped, kept;
    c.loadLeaderboardDataById("egg", dropped.handler);
    // The same handler now waits for two boards, and one removal drops both: three requests were
    // waiting and one is left.
    c.loadLeaderboardDataById("egg", dropped.handler, false, "week");
    c.loadLeaderboardDataById("egg", kept.handler);
    c.removeLoadingLeaderboardCallback(dropped.handler);
    // This handler belongs to a temporary and was never passed to a load, so the removal matches
    // nothing and the count below stays at one.
    c.removeLoadingLeaderboardCallback(Heard{}.handler);  // waits for nothing: nothing happens
    EXPECT_EQ(c.pending(), 1u);
    world.run(50);
    EXPECT_TRUE(dropped.boards.empty());
    EXPECT_EQ(kept.boards.size(), 1u);
}

TEST(ScriptedCommunicator, AHandlerDroppingAnotherOfTheSameBoardStopsItsAnswer) {
    World world;
    ScriptedNetworkCommunicator c(world.context, loggedIn());
    c.initialize();
    world.turn();
    Heard second;
    int firstCalls = 0;
    auto first = INetworkCommunicator::makeHandler([&](Board) {
        ++firstCalls;
        // Runs while the answers for this board are being given out. The second handler was
        // already due in the same round, so the communicator has to check that a handler is still
        // waiting before it calls it.
        c.removeLoadingLeaderboardCallback(second.handler);
    });
    c.loadLeaderboardDataById("egg", first);
    c.loadLeaderboardDataById("egg", second.handler);
    world.turn();
    EXPECT_EQ(firstCalls, 1);
    EXPECT_TRUE(second.boards.empty());
}

TEST(ScriptedCommunicator, UsecachedAnswersAtOnceOnlyFromAPageAlreadyAnswered) {
    World world;
    ScriptedNetworkCommunicator c(world.context, loggedIn());
    c.initialize();
    world.turn();
    Heard first, cached, otherFrame;
    c.loadLeaderboardDataById("egg", first.handler, true);
    EXPECT_TRUE(first.boards.empty());  // nothing held yet: a later turn
    world.turn();
    ASSERT_EQ(first.boards.size(), 1u);
    c.loadLeaderboardDataById("egg", cached.handler, true);
    // Answered before any further turn, and the next line shows that it is the same object, not a
    // copy. A handler that changed its board would change it for later readers as well.
    ASSERT_EQ(cached.boards.size(), 1u);
    EXPECT_EQ(cached.boards[0], first.boards[0]);
    c.loadLeaderboardDataById("egg", otherFrame.handler, true, "week");
    EXPECT_TRUE(otherFrame.boards.empty());
    // A request is recorded even when it was answered at once from what was held.
    EXPECT_TRUE(c.requests()[1].usecached);

    // Replacing the pages must also drop the boards already answered, or the next usecached
    // request would still get the old rows instead of uid "7".
    c.setPages({{"egg", "all", true, {row("7", 1)}}});  // forgets what it answered
    Heard fresh;
    c.loadLeaderboardDataById("egg", fresh.handler, true);
    EXPECT_TRUE(fresh.boards.empty());
    world.turn();
    ASSERT_EQ(fresh.boards.size(), 1u);
    EXPECT_EQ(fresh.boards[0]->items.at(0)->uid(), "7");
}

TEST(ScriptedCommunicator, TestControlsAnswerOrFailWhatWaits) {
    World world;
    ScriptedNetworkCommunicator c(world.context, loggedIn(60000));
    c.initialize();
    world.turn();
    Heard a, b;
    c.loadLeaderboardDataById("egg", a.handler);
    // Answers at once, without waiting for the 60 s timer.
    c.answerPending();
    ASSERT_EQ(a.boards.size(), 1u);
    EXPECT_TRUE(a.boards[0]);
    c.loadLeaderboardDataById("egg", b.handler, false, "week");
    // Ends what waits with a null board, so the handler still hears something.
    c.failPending();
    ASSERT_EQ(b.boards.size(), 1u);
    EXPECT_EQ(b.boards[0], nullptr);
    // Lets both timers run out: neither handler may hear a second time.
    world.run(61000);
    EXPECT_EQ(a.boards.size(), 1u);
    EXPECT_EQ(b.boards.size(), 1u);
}

TEST(ScriptedCommunicator, NothingIsAnsweredOrNoticedAfterDestroy) {
    World world;
    Heard heard;
    bool invited = false;
    {
        SocialFixture f = loggedIn(100);
        auto c = std::make_shared<ScriptedNetworkCommunicator>(world.context, f);
        c->initialize();
        world.turn();
        // Removes the ready notice, so whatever is found at the end came after destroy.
        world.notices.clear();
        c->loadLeaderboardDataById("egg", heard.handler);
        c->sendFBInvite({}, {}, {}, [&](auto) { invited = true; });
        c->destroy();
        EXPECT_EQ(c->pending(), 0u);
        // After destroy even the immediate null of a communicator that is not ready is withheld:
        // Heard would have stored it, and the list is expected to be empty.
        c->loadLeaderboardDataById("egg", heard.handler);
        c->loginToFB();
        // Three times the 100 ms delay, so the answer and the invite would have come by now if
        // they were still pending.
        world.run(300);
        // And when it is simply let go with work pending.
        auto gone = std::make_shared<ScriptedNetworkCommunicator>(world.context, f);
        gone->initialize();
        world.turn();
        world.notices.clear();
        gone->loadLeaderboardDataById("egg", heard.handler);
        // Leaving the block releases this communicator with a load still waiting and no destroy()
        // called by the test. Its timer comes due in the run below and must reach nobody.
        gone->loginToFB();
    }
    world.run(300);
    EXPECT_TRUE(heard.boards.empty());
    EXPECT_FALSE(invited);
    EXPECT_TRUE(world.notices.empty());
}

TEST(ScriptedCommunicator, ADestroyInsideAnAnswerStopsTheRest) {
    World world;
    auto c = std::make_shared<ScriptedNetworkCommunicator>(world.context, loggedIn());
    c->initialize();
    world.turn();
    Heard after;
    // The test's pointer keeps the object alive while it is destroyed from inside its own answer.
    // The second handler waits for the same board and must no longer be called in that round.
    c->loadLeaderboardDataById("egg", INetworkCommunicator::makeHandler([&](Board) { c->destroy(); }));
    c->loadLeaderboardDataById("egg", after.handler);
    world.turn();
    EXPECT_TRUE(after.boards.empty());
}

TEST(ScriptedCommunicator, SavesAndInvitesAreRecordedAndAnswered) {
    World world;
    ScriptedNetworkCommunicator c(world.context, loggedIn());
    c.saveLeaderboard("egg", 1200);
    std::vector<std::optional<std::vector<std::string>>> answers;
    auto record = [&](std::optional<std::vector<std::string>> to) { answers.push_back(std::move(to)); };
    // An empty list means every friend who can be invited. In this fixture that is "9", the one
    // row not playing; the second call's list is answered just as given.
    c.sendFBInvite({}, std::string("Join"), std::string("Play"), record);
    c.sendFBInvite({"a", "b"}, {}, {}, record);
    // Invite answers also come on a later turn, never inside the call.
    EXPECT_TRUE(answers.empty());
    world.turn();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0], std::vector<std::string>{"9"});  // every invitable friend
    EXPECT_EQ(answers[1], (std::vector<std::string>{"a", "b"}));
    ASSERT_EQ(c.invites().size(), 2u);
    EXPECT_EQ(c.invites()[0].title, "Join");
    EXPECT_EQ(c.invites()[1].to, (std::vector<std::string>{"a", "b"}));
    ASSERT_EQ(c.saves().size(), 1u);
    EXPECT_EQ(c.saves()[0].first, "egg");

    ScriptedNetworkCommunicator out(world.context, SocialFixture{});
    // The outer optional tells whether the callback ran, the inner one whether it was given a
    // list. Without a login it must run and be given none.
    std::optional<std::optional<std::vector<std::string>>> notLogged;
    out.sendFBInvite({}, {}, {}, [&](auto to) { notLogged = std::move(to); });
    world.turn();
    ASSERT_TRUE(notLogged.has_value());
    EXPECT_FALSE(notLogged->has_value());
}

TEST(ScriptedCommunicator, WithoutARuntimeTheTestControlsDriveIt) {
    // This context has neither stage nor bus, so there are no frames to end a wait, and
    // answerPending() has to run the work that was put off.
    auto context = std::make_shared<puzzledata_test::MapContext>();
    ScriptedNetworkCommunicator c(context, loggedIn(100));
    c.initialize();
    EXPECT_FALSE(c.isFbLeaderBoardCommunicatorReady());
    c.answerPending();  // runs the ready notice
    ASSERT_TRUE(c.isFbLeaderBoardCommunicatorReady());
    Heard heard;
    c.loadLeaderboardDataById("egg", heard.handler);
    // The 100 ms delay cannot pass here; the load waits until the next answerPending().
    EXPECT_EQ(c.pending(), 1u);
    c.answerPending();
    EXPECT_EQ(heard.boards.size(), 1u);
}

TEST(LeastCommunicator, ALoginFailsOnALaterTurnAndNotAfterItIsGone) {
    World world;
    auto c = std::make_unique<MobileNetworkCommunicator>(world.context);
    c->loginToFB();
    EXPECT_TRUE(world.notices.empty());
    world.turn();
    EXPECT_EQ(world.notices, std::vector<std::string>{"leaderboard_communicator_failed"});
    // A further turn shows that one login gives one failure notice and does not repeat it.
    world.turn();
    EXPECT_EQ(world.notices.size(), 1u);

    c->loginToFB();
    // Destroyed while the second login's failure is still to come. The turn after it must neither
    // reach the freed object nor add a notice.
    c.reset();
    world.turn();
    EXPECT_EQ(world.notices.size(), 1u);
}

}  // namespace
}  // namespace puzzle::connected
