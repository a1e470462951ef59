// A level closed while the script still has work pending: nothing of the script runs afterwards.
#include <gtest/gtest.h>

#include "ScriptWorld.hpp"
#include "puzzle/tutorial/fue/FUEMiniMamaUI.hpp"
#include "puzzle/tutorial/fue/FUETilesMovedUI.hpp"
#include "puzzle/tutorial/messaging/MessagingEvent.hpp"

namespace script_test {
namespace {

using Z = ZorbelMessagingHandler;

/// Every bus notice the script or its view may listen for.
void sendEveryNotice(ScriptWorld& w) {
    puzzle::events::UnmovedRelevantTilesData tiles;
    tiles.tiles.push_back({0, 0, true, false});
    w.notice(GameMessagingEvent::ON_MERGING_SEQUENCE_FINISH, puzzle::events::MergingSequenceFinishData{true});
    w.notice(GameMessagingEvent::ON_MERGING_SEQUENCE_FINISH, puzzle::events::MergingSequenceFinishData{false});
    w.notice(GameMessagingEvent::ON_SET_TILE_DRAGGING);
    w.notice(GameMessagingEvent::ON_RELEASE_TILE_DRAGGING);
    w.notice(GameMessagingEvent::ON_UPDATE_NUM_UNMOVED_RELEVANT_TILES, tiles);
    w.notice(GameMessagingEvent::ON_MAMA_MATCH);
    w.notice(GameMessagingEvent::GOAL_CRITERIA_UPDATED);
    w.notice(puzzle::tutorial::messaging::MessagingEvent::INPUT_UP_WHILE_WAITING_FOR_EVENT);
}

/// The level closed as a full-screen change closes it: every tween and delayed call stopped, then the screen.
void closeLevel(ScriptWorld& w) {
    w.world.data.tweens->killAll();
    w.world.panel->destroy();
    w.world.panel.reset();
}

TEST(ScriptLifetime, ALevelClosedDuringTheDelayedStepHearsNothingMore) {
    ScriptWorld w;
    auto& script = w.openTutorial();
    // Straight to the delayed step of the score lesson.
    w.tap();
    w.tap();
    w.finishMove(true);
    w.tap();
    w.tap();
    w.finishMove(true);
    w.tap();
    w.finishMove(true);
    w.tap();
    w.board->stats.numTilesOfSize = {0, 0, 1, 0, 0, 0};
    w.finishMove(true);
    w.tap();
    w.board->stats.numTilesOfSize = {0, 4, 0, 0, 0, 0};
    w.world.dm().setMamaMatchesMade(1);
    w.finishMove(true);
    ASSERT_EQ(w.sequence(), Z::SEQ_TUTORIAL_LEVEL_1_INTRO_TO_SCORE);
    ASSERT_EQ(script.currentMessageStep(), 4);
    w.run(100);
    const auto held = w.script;
    closeLevel(w);
    w.board->take();
    w.run(500);
    sendEveryNotice(w);
    EXPECT_TRUE(w.board->take().empty());
    EXPECT_EQ(held->currentMessageStep(), 4);
    EXPECT_FALSE(held->miniMamaUI());
}

TEST(ScriptLifetime, ALevelClosedWhileTheWidgetsLiveReleasesThem) {
    // Closed during the first push-through lesson (the counter lives) and during the giants lesson (the mini-mama
    // goal moves).
    for (const bool giants : {false, true}) {
        SCOPED_TRACE(giants ? "giants" : "push-through");
        ScriptWorld w;
        w.openTutorial();
        w.tap();
        w.tap();
        w.finishMove(true);
        w.tap();
        w.tap();
        if (giants) {
            w.finishMove(true);
            w.tap();
            w.finishMove(true);
            w.tap();
            w.board->stats.numTilesOfSize = {0, 0, 1, 0, 0, 0};
            w.finishMove(true);
            w.tap();
            w.board->stats.numTilesOfSize = {0, 4, 0, 0, 0, 0};
            w.world.dm().setMamaMatchesMade(1);
            w.finishMove(true);
            w.run(300);
            w.tap();
            w.tap();
            ASSERT_EQ(w.sequence(), Z::SEQ_TUTORIAL_LEVEL_1_MAKE_GIANTS);
            ASSERT_TRUE(w.script->miniMamaUI());
            w.run(200);
        } else {
            ASSERT_TRUE(w.script->tilesMovedUI());
        }
        const std::weak_ptr<puzzle::tutorial::fue::FUEMiniMamaUI> mama = w.script->miniMamaUI();
        const std::weak_ptr<puzzle::tutorial::fue::FUETilesMovedUI> counter = w.script->tilesMovedUI();
        const auto held = w.script;
        closeLevel(w);
        EXPECT_FALSE(held->miniMamaUI());
        EXPECT_FALSE(held->tilesMovedUI());
        w.run(1000);
        sendEveryNotice(w);
        EXPECT_TRUE(mama.expired());
        EXPECT_TRUE(counter.expired());
    }
}

}  // namespace
}  // namespace script_test
