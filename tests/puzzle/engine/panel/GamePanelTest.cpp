// The game panel: build order, display tree, intro choice, the 30 ms tick and the pause, touches and the input
// gate, the board hooks, the tutorial's lift requests and destroy.
#include <gtest/gtest.h>

#include "puzzle/events/GameMessagingEvent.hpp"
#include "support/PanelWorld.hpp"
#include "puzzle/locator/CommonManagers.hpp"

namespace gamepanel_test {
namespace {

// Packs the (id, phase, x, y) tuples into one event whose touches all share the same target. The
// coordinates are global ones, while the board is told positions relative to the elements layer,
// so a test has to subtract that layer's offset before it compares the two.
platform::display::TouchEvent touchEvent(
    const std::shared_ptr<platform::display::DisplayObject>& target,
    const std::vector<std::tuple<int, platform::display::TouchPhase, double, double>>& ts) {
    std::vector<platform::display::Touch> touches;
    for (const auto& [id, phase, x, y] : ts) {
        platform::display::Touch t;
        t.id = id;
        t.phase = phase;
        t.globalX = x;
        t.globalY = y;
        t.setTarget(target);
        touches.push_back(t);
    }
    return {std::move(touches), 0};
}

// The world is set up first and the class-wide instance is then swapped for an empty one, so a
// lookup through the instance would find no session or data here. Opening and destroying must both
// keep to the locator the panel was given.
TEST(GamePanelBuild, TakesEverythingFromTheLocatorItIsGivenNotFromTheInstance) {
    PanelWorld world;
    puzzle::locator::CommonManagers::resetInstance();
    puzzle::locator::CommonManagers stranger;  // the class-wide instance now, and empty
    world.open("Stage", 0);
    EXPECT_EQ(world.panel->gameState(), GamePanel::STATE_PLAYING);
    EXPECT_EQ(world.panel->dataManager(), world.data.locator().dataManager());
    EXPECT_EQ(world.analytics->names("begin"), (std::vector<std::string>{"Stage0"}));
    // The id sent with the begin call is the one kept on the session, which ties later reports to
    // the same play.
    EXPECT_EQ(world.analytics->calls.at(0).payload["id"], world.gameplayID());
    EXPECT_EQ(stranger.gameSession(), nullptr);
    world.panel->destroy();
    EXPECT_EQ(world.gameplayID(), "") << "the quit was reported on the locator's session";
}

TEST(GamePanelBuild, BuildsInOrderAndStartsTheLevel) {
    PanelWorld world;
    world.open("Stage", 0);
    // The whole log is compared, so an extra or missing call fails as well as a swapped one. The
    // board, HUD, overlay and script are all initialized before analytics begins, and the start
    // calls follow after that. The bus notice goes out last, when its listeners can count on a
    // started level.
    EXPECT_EQ(world.log, (Log{"backdrop.addDecor", "backdrop.addGradient 0", "backdrop.intro", "gameUI.initialize",
                              "fueUI.initialize", "script.initialize", "board.initialize", "analytics.begin",
                              "analytics.page GamePanel", "analytics.custom startedLevel_Stage_0", "board.start short",
                              "fueUI.start", "gameUI.start short", "script.onGamePanelOpened", "bus onStartLevel"}));
    EXPECT_EQ(world.panel->gameState(), GamePanel::STATE_PLAYING);
    EXPECT_EQ(world.panel->numExtraMovesPacksTaken(), 0);
    // The analytics calls are read by position: 0 is the begin, 1 the page and 2 the custom
    // startedLevel event whose label is checked below.
    const auto begin = world.analytics->calls.at(0);
    EXPECT_EQ(begin.name, world.dm().currentLevelData()->name());
    EXPECT_EQ(begin.payload["mode"], "Stage");
    EXPECT_FALSE(world.gameplayID().empty());
    EXPECT_EQ(world.analytics->calls.at(2).payload, (nlohmann::ordered_json{{"label", ""}}));

    const auto& start = world.busData.back();
    ASSERT_EQ(start.first, "onStartLevel");
    // The pointer form of any_cast gives null when the record is of another type, hence the
    // assertion before the fields are read. The pointer refers to the record inside busData and
    // not to a copy.
    const auto* params = std::any_cast<puzzle::events::LevelAndBoardParams>(&start.second);
    ASSERT_NE(params, nullptr);
    EXPECT_EQ(params->levelNum, 0);
    EXPECT_EQ(params->levelType, "Stage");
    EXPECT_FALSE(params->didWinLevel);
    // No move has been made yet, so the moves remaining equal the full allowance.
    EXPECT_EQ(params->movesRemaining, world.dm().numMovesAllowed());
}

// Child order is drawing order, with later children on top. The backdrop therefore lies under all
// the elements, and inside the elements layer the overlay covers the board and the HUD, while the
// two "over" layers are drawn above the overlay. Inserting a child in the wrong place would shift
// these indices.
TEST(GamePanelBuild, DisplayTreeFollowsTheLayerOrder) {
    PanelWorld world;
    auto& panel = world.open();
    auto& content = *panel.layers().at(1);
    ASSERT_EQ(content.numChildren(), 2);
    EXPECT_EQ(content.getChildAt(0).get(), world.backdrop->view_.get());
    auto& elements = *panel.elementsLayer();
    EXPECT_EQ(content.getChildAt(1).get(), &elements);
    ASSERT_EQ(elements.numChildren(), 7);
    EXPECT_EQ(elements.getChildAt(1).get(), world.board->view_.get());
    EXPECT_EQ(elements.getChildAt(2).get(), world.gameUI.get());
    EXPECT_EQ(elements.getChildAt(3).get(), world.fueUI.get());
    EXPECT_EQ(elements.getChildAt(4).get(), panel.uiOverFUEUILayer().get());
    EXPECT_EQ(elements.getChildAt(5).get(), panel.tilesOverFUEUILayer().get());
    EXPECT_EQ(panel.tilesOverFUEUILayer()->x, 27);
    // The same y of 203 is where the board returns after a granted pack, so this layer lines up
    // with the board at rest.
    EXPECT_EQ(panel.tilesOverFUEUILayer()->y, 203);
    EXPECT_EQ(panel.layers().at(0)->numChildren(), 0);
}

// With this flag set the board's notice arrives straight after board.initialize, in the middle of
// the build. The overlay and the script come before the board in the build order, so they can
// already take it. The level must still end up in the playing state.
TEST(GamePanelBuild, MergeSequenceEndedWhileBuildingReachesTheBuiltPiecesOnly) {
    PanelWorld world;
    world.board->endSequenceWhileBuilding = true;
    world.useUpMoves();  // the state is not set yet, so no out-of-moves test runs
    world.open();
    EXPECT_EQ(world.panel->gameState(), GamePanel::STATE_PLAYING);
    const auto& log = world.log;
    const auto at = std::find(log.begin(), log.end(), "board.initialize");
    // The entries after this position are read next, so a missing board.initialize has to stop the
    // test here.
    ASSERT_NE(at, log.end());
    EXPECT_EQ(*(at + 1), "fueUI.onMergingSequenceFinish");
    EXPECT_EQ(*(at + 2), "script.onMergingSequenceFinish false");
}

// One row of the intro table. The name becomes the suffix of the generated test, so it must be
// unique and hold only characters that GoogleTest accepts there.
struct IntroCase {
    const char* name;
    const char* type;
    std::int32_t index;
    bool replay;
    bool wonStage0Before;
    bool longIntro;
};

class IntroChoice : public ::testing::TestWithParam<IntroCase> {};

TEST_P(IntroChoice, PicksLongOrShort) {
    const auto& c = GetParam();
    PanelWorld world;
    // The earlier win and the replay flag are both set before opening, because the panel picks the
    // intro while it opens and a later change would come too late.
    if (c.wonStage0Before) world.dm().levelsData()->getLevelData("Stage", 0)->onGameEnded(core::common::BigInt(1));
    world.dm().setIsReplay(c.replay);
    world.open(c.type, c.index);
    const std::string expected = std::string("board.start ") + (c.longIntro ? "long" : "short");
    EXPECT_NE(std::find(world.log.begin(), world.log.end(), expected), world.log.end());
}

// The short intro belongs to the tutorial, to a replay and to the first stage until it has been
// won. The Replay row differs from FirstStageWonBefore in the replay flag alone, which shows that
// the flag by itself turns a long intro into a short one.
INSTANTIATE_TEST_SUITE_P(GamePanel, IntroChoice,
                         ::testing::Values(IntroCase{"FirstStageNeverWon", "Stage", 0, false, false, false},
                                           IntroCase{"FirstStageWonBefore", "Stage", 0, false, true, true},
                                           IntroCase{"Replay", "Stage", 0, true, true, false},
                                           IntroCase{"OtherStage", "Stage", 2, false, false, true},
                                           IntroCase{"Tutorial", "Tutorial", 1, false, false, false},
                                           IntroCase{"Daily", "DailyChallenge", 1, false, false, true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(GamePanelTick, AdvancesTheBoardEvery30MsAndSkipsPausedTime) {
    PanelWorld world;
    world.open();
    // In 100 ms the steps fall at 30, 60 and 90 ms, which makes three updates with 10 ms left
    // over. The board receives the step in seconds, so 30 ms arrives as 0.03.
    world.run(100);
    ASSERT_EQ(world.board->updates.size(), 3u);
    for (const double dt : world.board->updates) EXPECT_NEAR(dt, 0.03, 1e-9);

    world.dm().setIsGamePaused(true);
    // Emptied once the pause is on, so that whatever is found afterwards was sent during the
    // pause.
    world.board->updates.clear();
    world.run(500);
    EXPECT_TRUE(world.board->updates.empty());
    world.dm().setIsGamePaused(false);
    // These 40 ms are enough for one 30 ms step. If the paused 500 ms were added to it, the first
    // update would be about 0.5 s and the tiles would jump.
    world.run(40);
    ASSERT_FALSE(world.board->updates.empty());
    EXPECT_LT(world.board->updates.front(), 0.05);  // the pause is not caught up
}

// One row of the gate table: four conditions that can shut the gate, and whether touches are then
// expected to reach the board.
struct GateCase {
    const char* name;
    bool outOfMoves;
    bool fueAllows;
    bool scriptAllows;
    bool paused;
    bool open;
};

class InputGate : public ::testing::TestWithParam<GateCase> {};

TEST_P(InputGate, LetsTouchesReachTheBoardOnlyWhenOpen) {
    const auto& c = GetParam();
    PanelWorld world;
    auto& panel = world.open();
    // The conditions are set after opening, so the panel builds and starts normally and the gate
    // has to read them at the time of the touch.
    world.fueUI->gameplayAllowed = c.fueAllows;
    world.script->boardInputAllowed = c.scriptAllows;
    world.dm().setIsGamePaused(c.paused);
    if (c.outOfMoves) {
        // Using up the moves is not enough to reach the out-of-moves state. The offer must be
        // unlocked and the score high enough, or the level would go straight to game over. The
        // board's own score is set as well, because the panel asks the board for it when the
        // sequence finishes.
        world.unlockExtraMoves();
        world.dm().setScore(core::common::BigInt(100000000));
        world.board->tilesScore = core::common::BigInt(100000000);
        world.useUpMoves();
        panel.onMergingSequenceFinish(true);
        ASSERT_EQ(panel.gameState(), GamePanel::STATE_OUT_OF_MOVES);
    }
    EXPECT_EQ(panel.canBoardReceiveInput(), c.open);
    // Taken after the setup, so the calls made by the offer stay out of the comparison below.
    const auto mark = world.log.size();
    panel.onInputDown(10, 20);
    panel.onInputMove(30, 20);
    panel.onInputUp(30, 20);
    // With the gate open, a press goes to the overlay, the HUD and the board, a move to the board
    // alone, and a release to the overlay and the board.
    if (c.open) {
        EXPECT_EQ(world.board->inputs, (std::vector<std::string>{"down 10 20", "move 30 20", "up 30 20"}));
        EXPECT_EQ(world.logFrom(mark), (Log{"fueUI.down", "gameUI.down", "fueUI.up"}));
    } else {
        // The release only takes back a drag the board may still hold.
        EXPECT_EQ(world.board->inputs, (std::vector<std::string>{"cancel"}));
        // A tap still reaches the overlay and the HUD; a release goes nowhere else.
        EXPECT_EQ(world.logFrom(mark), (Log{"fueUI.down", "gameUI.down"}));
    }
}

// Each closed row changes exactly one condition of the Playing row, so a failing row names the
// condition the gate has missed.
INSTANTIATE_TEST_SUITE_P(GamePanel, InputGate,
                         ::testing::Values(GateCase{"Playing", false, true, true, false, true},
                                           GateCase{"OverlayHoldsTheBoard", false, false, true, false, false},
                                           GateCase{"ScriptWaitsForATap", false, true, false, false, false},
                                           GateCase{"Paused", false, true, true, true, false},
                                           GateCase{"OutOfMoves", true, true, true, false, false}),
                         [](const auto& p) { return std::string(p.param.name); });

// The gate is open for the press and the move and shuts before the release. The board is then told
// to cancel and not "up 30 20", so a drag begun before the pause is neither finished nor left
// hanging.
TEST(GamePanelTouches, ADragWhoseReleaseComesWhilePausedIsTakenBack) {
    PanelWorld world;
    auto& panel = world.open();
    panel.onInputDown(10, 20);
    panel.onInputMove(30, 20);
    world.dm().setIsGamePaused(true);
    panel.onInputUp(30, 20);
    EXPECT_EQ(world.board->inputs, (std::vector<std::string>{"down 10 20", "move 30 20", "cancel"}));
}

TEST(GamePanelTouches, FollowsOneTouchAndASingleLiftEndsIt) {
    using P = platform::display::TouchPhase;
    PanelWorld world;
    auto& panel = world.open();
    // The layer's offset is read from the panel instead of being written as a number, so the
    // expected positions hold wherever the layer is placed. A touch at global 100, 200 must reach
    // the board as 100 - ex, 200 - ey.
    const double ex = panel.elementsLayer()->x;
    const double ey = panel.elementsLayer()->y;
    auto target = world.board->view_;
    auto down = touchEvent(target, {{1, P::Began, 100, 200}});
    panel.dispatchEvent(down);
    // Touch 1 is already being followed, so neither the press nor the move of touch 2 may show up
    // in the board's inputs.
    auto second = touchEvent(target, {{2, P::Began, 300, 300}});
    panel.dispatchEvent(second);
    auto movedOther = touchEvent(target, {{2, P::Moved, 310, 300}});
    panel.dispatchEvent(movedOther);
    auto moved = touchEvent(target, {{1, P::Moved, 140, 200}});
    panel.dispatchEvent(moved);
    // Lifting the other finger still ends the drag. The release carries the position of the finger
    // that was lifted, 320, 310, and not the last position of touch 1, which was 140, 200.
    auto liftOther = touchEvent(target, {{2, P::Ended, 320, 310}});
    panel.dispatchEvent(liftOther);
    EXPECT_EQ(world.board->inputs, (std::vector<std::string>{"down " + FakeBoard::xy(100 - ex, 200 - ey),
                                                             "move " + FakeBoard::xy(140 - ex, 200 - ey),
                                                             "up " + FakeBoard::xy(320 - ex, 310 - ey)}));
    // Free again: a new touch is followed.
    auto again = touchEvent(target, {{3, P::Began, 50, 60}});
    panel.dispatchEvent(again);
    EXPECT_EQ(world.board->inputs.back(), "down " + FakeBoard::xy(50 - ex, 60 - ey));
}

// Notices go to the overlay first, then to the script, and to the bus last where there is a bus
// event. Undo also refreshes the moves text before either of them hears of it.
TEST(GamePanelHooks, PassBoardNoticesOnInOrder) {
    PanelWorld world;
    auto& panel = world.open();
    auto mark = world.log.size();
    panel.onMergingSequenceFinish(true);
    EXPECT_EQ(world.logFrom(mark), (Log{"fueUI.onMergingSequenceFinish", "script.onMergingSequenceFinish true",
                                        "bus onMergingSequenceFinish"}));
    // The value form of any_cast throws if the record is of another type, so this line checks the
    // type together with the flag passed in.
    EXPECT_TRUE(std::any_cast<puzzle::events::MergingSequenceFinishData>(world.busData.back().second).didAnyTilesMerge);
    mark = world.log.size();
    panel.onUndoLastMove();
    panel.onSetTileDragging();
    panel.onMamaMatch();
    EXPECT_EQ(world.logFrom(mark), (Log{"gameUI.updateMovesText", "fueUI.onUndoLastMove", "script.onUndoLastMove",
                                        "fueUI.onSetTileDragging", "fueUI.onMamaMatch", "bus onMamaMatch"}));
}

TEST(GamePanelHooks, LiftRequestsHandTheNamedObjectsToTheScript) {
    PanelWorld world;
    world.board->coloredTiles = {std::make_shared<platform::display::Sprite>(),
                                 std::make_shared<platform::display::Sprite>()};
    world.open();
    // The request is handled before dispatchEventWith returns, so the script already holds the
    // objects. They are returned as a copy, which the next request cannot change.
    const auto lift = [&](std::string_view request) {
        world.script->dispatchEventWith(request);
        return world.script->lifted;
    };
    // The vectors compare shared pointers, so the script must get the very objects on display and
    // not equal ones.
    EXPECT_EQ(lift("board"), (std::vector<std::shared_ptr<platform::display::DisplayObject>>{world.board->view_}));
    EXPECT_EQ(lift("coloredTiles"), world.board->coloredTiles);
    EXPECT_EQ(lift("movesui"), (std::vector<std::shared_ptr<platform::display::DisplayObject>>{world.gameUI->moves}));
    EXPECT_EQ(lift("scoreui"), (std::vector<std::shared_ptr<platform::display::DisplayObject>>{world.gameUI->score}));
}

TEST(GamePanelIntro, DailyLevelAsksForTheObjectivePopupWhenTheIntroEnds) {
    // Both kinds of level receive the same end-of-intro event. The Stage round guards against a
    // panel that sends the popup for every level.
    for (const bool daily : {true, false}) {
        PanelWorld world;
        world.open(daily ? "DailyChallenge" : "Stage", 1);
        world.board->view_->dispatchEventWith("onCompleteIntroAnimation");
        const bool sent =
            std::find(world.log.begin(), world.log.end(), "bus openChallengeObjectivePopup") != world.log.end();
        EXPECT_EQ(sent, daily);
    }
}

TEST(GamePanelPause, DeactivateAlwaysAsksForThePausePopup) {
    PanelWorld world;
    auto& panel = world.open();
    panel.deactivate();
    EXPECT_EQ(world.log.back(), "bus openPausePopup");
}

TEST(GamePanelDestroy, ReportsQuitOnceReleasesThePiecesAndStopsTicking) {
    PanelWorld world;
    auto& panel = world.open();
    const auto mark = world.log.size();
    // The quit is reported before any piece is destroyed, and the pieces go after it. The gameplay
    // id is empty afterwards, which marks the session as closed.
    panel.destroy();
    EXPECT_EQ(world.logFrom(mark), (Log{"analytics.custom endedLevel_Stage_0", "analytics.end", "board.destroy",
                                        "fueUI.destroy", "gameUI.destroy", "script.destroy", "backdrop.destroy"}));
    EXPECT_EQ(world.analytics->calls.back().endState, services::analytics::EndState::Quit);
    EXPECT_TRUE(world.gameplayID().empty());
    // The second call must add nothing: the count of seven entries at the end covers it together
    // with the two bus events.
    panel.destroy();
    world.board->updates.clear();
    // Enough time for ten ticks, so a timer that was still running would surely show up in the
    // updates.
    world.run(300);
    EXPECT_TRUE(world.board->updates.empty());
    // Bus events of the next level find no listener of this one.
    world.data.bus->dispatchDisplayEventWith("extraMovesDeclined");
    world.data.bus->dispatchDisplayEventWith("hideGamePanelContent");
    EXPECT_EQ(world.logFrom(mark).size(), 7u);
}

TEST(GamePanelDestroy, AfterTheLevelEndedReportsNothingMore) {
    PanelWorld world;
    auto& panel = world.open();
    // Extra moves are still locked in this world, so running out ends the level directly and its
    // end is reported before destroy is called.
    world.useUpMoves();
    panel.onMergingSequenceFinish(false);
    ASSERT_EQ(panel.gameState(), GamePanel::STATE_GAME_OVER);
    // Counted just before destroy, so the check is that destroy adds no report, whatever number
    // was there already.
    const auto ends = world.analytics->names("end").size();
    panel.destroy();
    EXPECT_EQ(world.analytics->names("end").size(), ends);
}

TEST(GamePanelDestroy, DroppedWithoutDestroyLeavesNoListenerBehind) {
    PanelWorld world;
    world.open();
    // Drops the panel without calling destroy. The timer and the bus outlive it, so its destructor
    // has to detach from both. No values are checked afterwards: the test passes by getting
    // through the tick and the two events without calling into the freed panel.
    world.panel.reset();
    world.run(100);
    world.data.bus->dispatchDisplayEventWith("extraMovesGranted", puzzle::events::ExtraMovesGrantedData{1});
    world.data.bus->dispatchDisplayEventWith("hideGamePanelContent");
    SUCCEED();
}

/// A listener heard before the panel's own lets the panel go in the middle of the event: the panel's listener,
/// later in the same dispatch, must not be called (under ASan, a call would touch freed memory).
struct MidEventCase {
    const char* name;
    /// Adds `drop` as a listener of the event, before the panel opens.
    std::function<platform::events::Subscription(PanelWorld&, std::function<void()> drop)> listenFirst;
    // Sends the event through the same dispatcher that listenFirst subscribed to.
    std::function<void(PanelWorld&)> send;
};

TEST(GamePanelDestroy, LetGoMidEventItsListenersAreSkipped) {
    using puzzle::engine::panel::IPlayBoard;
    using puzzle::engine::panel::IZorbelMessagingHandler;
    // Builds a case for an event sent on the bus. The lambdas keep a string_view and not the text,
    // so the characters behind it must outlive the table.
    const auto onBus = [](const char* name, std::string_view type) {
        return MidEventCase{name,
                            [type](PanelWorld& world, std::function<void()> drop) {
                                return world.data.bus->subscribeDisplay(
                                    type, core::eventbus::IVelEventBus::DisplayCallback(
                                              [drop = std::move(drop)](platform::display::Event&) { drop(); }));
                            },
                            [type](PanelWorld& world) { world.data.bus->dispatchDisplayEventWith(type); }};
    };
    // Builds a case for an event sent by a piece itself. The target is a function of the world,
    // because each round makes a new world long after this table is built.
    const auto on = [](const char* name, auto target, std::string_view type) {
        return MidEventCase{name,
                            [target, type](PanelWorld& world, std::function<void()> drop) {
                                return target(world)->subscribe(
                                    type, [drop = std::move(drop)](platform::display::Event&) { drop(); });
                            },
                            [target, type](PanelWorld& world) { target(world)->dispatchEventWith(type); }};
    };
    const auto board = [](PanelWorld& world) { return world.board->view_; };
    const auto script = [](PanelWorld& world) { return world.script; };
    const std::vector<MidEventCase> cases = {
        onBus("bus extraMovesDeclined", GamePanel::EXTRA_MOVES_DECLINED),
        onBus("bus hideGamePanelContent", GamePanel::HIDE_GAME_PANEL_CONTENT),
        on("board intro end", board, IPlayBoard::ON_COMPLETE_INTRO_ANIMATION),
        on("script finishTutorialLevel", script, IZorbelMessagingHandler::FINISH_TUTORIAL_LEVEL),
    };

    for (const auto& c : cases) {
        for (const bool destroyFirst : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (destroyFirst ? ", destroyed and dropped" : ", dropped"));
            PanelWorld world;
            std::weak_ptr<GamePanel> watch;
            // Subscribed before the panel opens, so it is heard ahead of the panel's own listener.
            // The subscription is kept in a variable for the rest of the round, and it is released
            // before the world and the weak pointer that its callback refers to.
            const auto first = c.listenFirst(world, [&] {
                // Without a panel there is nothing to drop, and the calls below would go through a
                // null pointer.
                if (!world.panel) return;
                if (destroyFirst) world.panel->destroy();
                world.panel.reset();
                // Shows that the panel is really gone while the dispatch is still running. If
                // anything else kept it alive, the rest of the test would prove nothing.
                EXPECT_TRUE(watch.expired());
            });
            world.open();
            watch = world.panel;
            const auto mark = world.log.size();
            c.send(world);
            EXPECT_EQ(world.panel, nullptr);
            // When the panel is destroyed first, destroy writes its own entries to the log, so an
            // empty log can be expected only in the round that merely drops it.
            if (!destroyFirst) {
                EXPECT_EQ(world.logFrom(mark), Log{});  // nothing of the panel ran
            }
        }
    }
}

}  // namespace
}  // namespace gamepanel_test
