// The five lessons of the first tutorial level on a board that records the script's commands.
#include <gtest/gtest.h>

#include "ScriptWorld.hpp"
#include "puzzle/tutorial/fue/FUEMiniMamaUI.hpp"
#include "puzzle/tutorial/fue/FUETilesMovedUI.hpp"

namespace script_test {
namespace {

using Commands = std::vector<std::string>;
using Z = ZorbelMessagingHandler;

// Every test begins in the first lesson of a freshly opened tutorial level. The pass helpers carry
// the script over one lesson each and depend on their order: each expects its lesson to have just
// begun and leaves the script at the start of the next one, since the lessons follow each other
// without a new opening.
class TutorialLessons : public ::testing::Test {
protected:
    ScriptWorld w;
    // Borrowed from the world above, which must stay open as long as the pointer is used.
    Z* script = nullptr;

    void SetUp() override { script = &w.openTutorial(); }

    /// Through the first lesson: two taps, the merge, the last tap.
    void passFirstMerge() {
        w.tap();
        w.tap();
        w.finishMove(true);
        w.tap();
    }
    /// Through the first push-through lesson.
    void passMoveAllTiles1() {
        // The tap sets up the board and the merge ends the lesson. No closing tap is needed,
        // because the next lesson begins with that same merge.
        w.tap();
        w.finishMove(true);
    }
    // Unlike the first push-through lesson, this one shows a closing message after the merge,
    // hence the second tap.
    void passMoveAllTiles2() {
        w.tap();
        w.finishMove(true);
        w.tap();
    }
    /// Through the score lesson: the stats of its two finished moves set as branch C wants them.
    void passIntroToScore() {
        // The index is the tile size, so this is one tile of size 2 and none of size 1, the state
        // that the first merge of the score lesson waits for. The statistics have to be set before
        // finishMove, because the script looks at them while the move finishes.
        w.board->stats.numTilesOfSize = {0, 0, 1, 0, 0, 0};
        w.finishMove(true);
        w.tap();
        // Four tiles of size 1 together with one mama match stand for a giant that has split back,
        // which ends the second waiting step.
        w.board->stats.numTilesOfSize = {0, 4, 0, 0, 0, 0};
        w.world.dm().setMamaMatchesMade(1);
        w.finishMove(true);
        // Longer than the 200 ms of the delayed step, which ignores taps; the two taps after it
        // would otherwise come too early.
        w.run(300);
        w.tap();
        w.tap();
    }
};

TEST_F(TutorialLessons, FirstMergeSendsItsCommandsAndStepsOnTapsAndTheMerge) {
    EXPECT_EQ(w.sequence(), Z::SEQ_TUTORIAL_LEVEL_1_FIRST_MERGE);
    EXPECT_EQ(w.lastMessage(), "level0fue_beforeSettingOff");
    EXPECT_FALSE(script->isBoardInputAllowed()) << "a tap step holds the board";
    EXPECT_TRUE(w.board->take().empty());

    // With false the tap comes at once, while the plain tap used elsewhere gets past the lock of
    // the message.
    w.tap(false);
    EXPECT_EQ(script->currentMessageStep(), 1) << "a tap inside the 1 s lock does not step";
    w.tap();
    EXPECT_EQ(w.lastMessage(), "level0fue_conception");
    EXPECT_EQ(script->messages().back().targetWidth, 360);
    w.tap();
    // The board gets its first tiles only when the lesson reaches the step where the player has to
    // move; the two text steps before it sent no commands.
    EXPECT_EQ(w.board->take(), (Commands{"addVeryFirstTwoTiles", "forceTileDrag 1,0,-,-", "forceTileDrag 3,3,-,-",
                                         "forceTileDrag nullify"}));
    EXPECT_TRUE(script->isBoardInputAllowed()) << "an event step lets the board play";
    EXPECT_EQ(script->messages().back().y, 100) << "above the grid: half the grid's top";
    EXPECT_FALSE(script->messages().back().showHint);

    // A merge is the event this step waits for. The tap after it closes the last message, stores
    // the flag and starts the next lesson.
    w.finishMove(true);
    EXPECT_EQ(w.lastMessage(), "level0fue_smallPiecesMergeWithOtherSmalls");
    w.tap();
    EXPECT_EQ(w.sequence(), Z::SEQ_TUTORIAL_LEVEL_1_MOVE_ALL_TILES_1);
    EXPECT_TRUE(w.flag(Z::SEQ_TUTORIAL_LEVEL_1_FIRST_MERGE));
    EXPECT_EQ(w.pageViews(), (Commands{"FUE_0_00_beforeSettingOff", "FUE_0_01_conception",
                                       "FUE_0_02_dragsOneOrangePiece", "FUE_0_03_smallPiecesMergeWithOtherSmalls",
                                       "FUE_0_04_smallPiecesMergeWithOtherSmalls_complete", "FUE_0_05_haikuUnveil"}));
}

// The two taps lead to the step that waits for a merge. The first move without one goes on to step
// 3, and further ones stay there and only change the message, until a merge leads to step 4.
TEST_F(TutorialLessons, BranchAAnswersEachMoveWithoutAMergeByTheMovesMade) {
    w.tap();
    w.tap();
    struct Case {
        std::string message;
        double y;
        bool hint;
    };
    const std::vector<Case> cases{{"level0fue_dragsOneToOtherInOneMove", 100, true},
                                  {"level0fue_dontSwapDoOneMove", 140, false},
                                  {"level0fue_moveThroughManyGreyPieces", 130, false},
                                  {"level0fue_moveThroughManyGreyPieces", 130, false}};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i + 1);
        // Read before the move, so that the fourth round can tell a message left standing from the
        // same one shown a second time; the key alone would be equal in both cases.
        const auto shown = script->messages().size();
        w.finishMove(false);
        EXPECT_EQ(script->currentMessageStep(), 3);
        EXPECT_EQ(w.lastMessage(), cases[i].message);
        EXPECT_EQ(script->messages().back().y, cases[i].y);
        EXPECT_EQ(script->messages().back().showHint, cases[i].hint);
        if (i == 3) {
            EXPECT_EQ(script->messages().size(), shown) << "a fourth move shows nothing new";
        }
    }
    w.finishMove(true);
    EXPECT_EQ(script->currentMessageStep(), 4);
}

TEST_F(TutorialLessons, FirstPushThroughLessonRunsBranchBAndTheCounter) {
    passFirstMerge();
    EXPECT_FALSE(script->doUndoMoveIfNotAllColoredTilesHaveBeenTouched());
    // Throws away the commands of the first lesson, so that the next check sees only those sent by
    // the tap.
    w.board->take();
    w.tap();
    EXPECT_EQ(w.board->take(), (Commands{"populateBoardWithThree1x1s", "forceTileDrag -1,-1,2,2",
                                         "addHasBeenMovedIconsToAllColoredTiles", "pointArrowAtDraggableTile"}));
    EXPECT_TRUE(script->doUndoMoveIfNotAllColoredTilesHaveBeenTouched());
    ASSERT_TRUE(script->tilesMovedUI());
    EXPECT_EQ(script->tilesMovedUI()->x, 27 + 6 * 68 * 0.5);
    EXPECT_EQ(script->tilesMovedUI()->y, 180);
    EXPECT_EQ(script->numTimesReleasedTileDraggingThisStep(), 0);

    // The counter shows what is left: 3 and 1 give 2.
    w.unmoved(3, 1);
    EXPECT_EQ(script->tilesMovedUI()->cachedNumLeft(), 2);
    w.startDrag();
    EXPECT_EQ(w.board->take(), (Commands{"removeTileHighlights"}));
    // The number of messages so far is also the index of the next one, which is how the reminder
    // is found after the loop.
    const auto shown = script->messages().size();
    // Letting go early must force the tile again each time, or the player could not repeat the
    // drag. The reminder comes on the second release alone, so the number of messages goes shown,
    // shown + 1, shown + 1.
    for (int release = 1; release <= 3; ++release) {
        SCOPED_TRACE(release);
        w.release();
        EXPECT_EQ(w.board->take(), (Commands{"forceTileDrag -1,-1,2,2"}));
        EXPECT_EQ(script->messages().size(), shown + (release >= 2 ? 1 : 0)) << "only the second shows the reminder";
    }
    EXPECT_EQ(script->messages()[shown].key, "contextfue_pushThroughAllWithoutReleasing");
    EXPECT_TRUE(script->messages()[shown].showHint);

    // The merge takes away the icons and the counter and starts the second lesson at once, yet the
    // take-back rule stays on across the change.
    w.finishMove(true);
    EXPECT_EQ(w.board->take(), (Commands{"removeHasBeenMovedIconsFromAllTiles"}));
    EXPECT_FALSE(script->tilesMovedUI());
    EXPECT_EQ(w.sequence(), Z::SEQ_TUTORIAL_LEVEL_1_MOVE_ALL_TILES_2);
    EXPECT_TRUE(script->doUndoMoveIfNotAllColoredTilesHaveBeenTouched()) << "the rule spans both lessons";
    const auto views = w.pageViews();
    // Compares only the last three page views, since those of the first lesson come before them
    // and are checked in its own test.
    EXPECT_EQ(std::vector<std::string>(views.end() - 3, views.end()),
              (Commands{"FUE_0_06_pushThroughThreeInOneDrag", "FUE_0_07_pushThroughThreeInOneDrag_complete",
                        "FUE_0_08_memorizeLargeAndLargeMustAlign"}));
}

TEST_F(TutorialLessons, SecondPushThroughLessonEndsTheTakeBackRule) {
    passFirstMerge();
    passMoveAllTiles1();
    EXPECT_EQ(script->messages().back().targetWidth, 370);
    w.board->take();
    w.tap();
    EXPECT_EQ(w.board->take(),
              (Commands{"replaceBoardWithSpecificLayout someVerticalsSome1x1s", "forceTileDrag 0,0,-,-",
                        "addHasBeenMovedIconsToAllColoredTiles", "pointArrowAtDraggableTile 45"}));
    ASSERT_TRUE(script->tilesMovedUI());
    // The count of releases starts again with the lesson: two releases are enough for this
    // lesson's own reminder, though the drag step before it had its own count.
    w.release();
    w.release();
    EXPECT_EQ(w.board->take(), (Commands{"forceTileDrag 0,0,-,-", "forceTileDrag 0,0,-,-"}));
    // The reference is read in full before the next finished move, which shows another message.
    const auto& reminder = script->messages().back();
    EXPECT_EQ(reminder.key, "contextfue_largeAndLargeMustAlign");
    EXPECT_EQ(reminder.fontSize, 23);
    EXPECT_EQ(reminder.targetWidth, 456);
    EXPECT_FALSE(reminder.showHint);
    EXPECT_TRUE(reminder.doSubstitutions);

    // The end of this lesson is also the end of the take-back rule, which was turned on by the
    // first push-through lesson.
    w.finishMove(true);
    EXPECT_FALSE(script->doUndoMoveIfNotAllColoredTilesHaveBeenTouched());
    EXPECT_FALSE(script->tilesMovedUI());
    EXPECT_EQ(w.board->take(),
              (Commands{"removeTileHighlights", "forceTileDrag nullify", "removeHasBeenMovedIconsFromAllTiles"}));
    EXPECT_EQ(w.lastMessage(), "level0fue_victoriousDemandMoreChallenge");
    w.tap();
    EXPECT_EQ(w.sequence(), Z::SEQ_TUTORIAL_LEVEL_1_INTRO_TO_SCORE);
    EXPECT_EQ(w.board->take(), (Commands{"addFirstTwoTilesWithScore"}));
}

TEST_F(TutorialLessons, ScoreLessonFollowsBranchCAndStepsByItselfAfterAFifthOfASecond) {
    passFirstMerge();
    passMoveAllTiles1();
    w.tap();
    w.finishMove(true);
    // A count other than 0 is set before the tap that starts the score lesson, so that the reset
    // to 0 can be seen.
    w.world.dm().setMamaMatchesMade(3);
    w.tap();
    // The flow rolls on from the tap of the last lesson; the lesson sets the count to 0 first.
    ASSERT_EQ(w.sequence(), Z::SEQ_TUTORIAL_LEVEL_1_INTRO_TO_SCORE);
    EXPECT_EQ(w.world.dm().mamaMatchesMade(), 0);
    w.board->take();

    auto& stats = w.board->stats;
    // Two moves that must not step: the first is a merge but leaves a tile of size 1 beside the
    // one of size 2, the second has the right tiles but no merge. Only the third move has both,
    // and the step goes from 1 to 2.
    stats.numTilesOfSize = {0, 1, 1, 0, 0, 0};
    w.finishMove(true);
    stats.numTilesOfSize = {0, 0, 1, 0, 0, 0};
    w.finishMove(false);
    EXPECT_EQ(script->currentMessageStep(), 1) << "only a merge is looked at";
    w.finishMove(true);
    EXPECT_EQ(script->currentMessageStep(), 2);
    EXPECT_EQ(w.board->take(), (Commands{"lift coloredTiles"}));
    w.tap();
    EXPECT_EQ(w.board->take(), (Commands{"add1x1TilesIfNecessary"}));

    // One horizontal and one vertical tile, no 1x1 and no giant yet: more 1x1s, and the step keeps waiting.
    stats.numTilesOfSize = {0, 0, 2, 0, 0, 0};
    stats.numHorizontalTiles = 1;
    stats.numVerticalTiles = 1;
    w.finishMove(true);
    EXPECT_EQ(w.board->take(), (Commands{"add1x1TilesIfNecessary"}));
    EXPECT_EQ(script->currentMessageStep(), 3);
    // The giant split back into four 1x1s.
    stats.numTilesOfSize = {0, 4, 0, 0, 0, 0};
    // The count is set before the move finishes, because the script reads it then to tell a split
    // giant from four tiles that were never merged.
    w.world.dm().setMamaMatchesMade(1);
    w.finishMove(true);
    EXPECT_EQ(script->currentMessageStep(), 4);
    EXPECT_FALSE(script->isBoardInputAllowed()) << "the delayed step holds the board";
    // This tap must not let time pass, or the delayed step could end by itself and hide whether
    // the tap was ignored.
    w.tap(false);
    EXPECT_EQ(script->currentMessageStep(), 4) << "a tap during the delayed step does nothing";
    // 190 ms stay below the fifth of a second and 190 + 20 = 210 ms go past it, so the step
    // changes within the second run.
    w.run(190);
    EXPECT_EQ(script->currentMessageStep(), 4);
    w.run(20);
    EXPECT_EQ(script->currentMessageStep(), 5);
    EXPECT_EQ(w.board->take(), (Commands{"lift coloredTiles"}));
    EXPECT_EQ(script->messages().back().fontSize, 25);
    EXPECT_FALSE(script->miniMamaUI());
    w.tap();
    ASSERT_TRUE(script->miniMamaUI());
    // The figure is placed upwards from 381, the y of the message checked below, by 95 percent of
    // its own height.
    EXPECT_DOUBLE_EQ(script->miniMamaUI()->y, 381 - script->miniMamaUI()->height() * 0.95);
    // The cast turns the script into the base type that parent returns, so that two pointers of
    // the same type are compared.
    EXPECT_EQ(script->miniMamaUI()->parent(), static_cast<platform::display::DisplayObjectContainer*>(script));
    EXPECT_EQ(w.lastMessage(), "level0fue_onlyWayToIncreaseScore");
    EXPECT_EQ(script->messages().back().y, 381);
    w.tap();
    EXPECT_EQ(w.sequence(), Z::SEQ_TUTORIAL_LEVEL_1_MAKE_GIANTS);
    EXPECT_EQ(w.board->take(), (Commands{"addRandomValueSize1Tiles"}));
}

// Goes through all five lessons in one world, so the page views and flags checked at the end cover
// the whole level and not just its last lesson.
TEST_F(TutorialLessons, GiantsLessonEndsTheLevelAfterFiveGiants) {
    passFirstMerge();
    passMoveAllTiles1();
    passMoveAllTiles2();
    passIntroToScore();
    ASSERT_EQ(w.sequence(), Z::SEQ_TUTORIAL_LEVEL_1_MAKE_GIANTS);
    ASSERT_TRUE(script->miniMamaUI());
    // Moved from its place under the centre to above the grid by its height when the lesson began.
    const double height = script->miniMamaUI()->height();
    // Gives the figure time to finish its move before its place is compared exactly.
    w.run(700);
    EXPECT_DOUBLE_EQ(script->miniMamaUI()->y, 100 - height - 15);
    w.board->take();
    // The count is the running total, not the giants of one move. With 4 the step must still be
    // waiting; the fifth giant takes it from 1 to 2.
    for (int giants = 1; giants <= 4; ++giants) {
        w.world.dm().setMamaMatchesMade(giants);
        w.finishMove(true);
    }
    EXPECT_EQ(script->currentMessageStep(), 1);
    w.notice(GameMessagingEvent::GOAL_CRITERIA_UPDATED);
    w.world.dm().setMamaMatchesMade(5);
    w.finishMove(true);
    EXPECT_EQ(script->currentMessageStep(), 2);
    EXPECT_EQ(w.lastMessage(), "level0fue_playerFullyConceived");
    // Closing the last message ends the lesson and, with nothing left in the queue, the level: the
    // board gets its command and the bus its event.
    w.tap();
    EXPECT_EQ(w.board->take(), (Commands{"finishTutorialLevel"}));
    EXPECT_EQ(w.sequence(), "none");
    const auto log = w.world.log;
    EXPECT_NE(std::find(log.begin(), log.end(), "bus onFinishTutorialLevel"), log.end());

    std::vector<std::string> expected;
    // The full list in order, so a page that is missing, repeated or sent too early fails the
    // comparison.
    for (const char* name :
         {"00_beforeSettingOff", "01_conception", "02_dragsOneOrangePiece", "03_smallPiecesMergeWithOtherSmalls",
          "04_smallPiecesMergeWithOtherSmalls_complete", "05_haikuUnveil", "06_pushThroughThreeInOneDrag",
          "07_pushThroughThreeInOneDrag_complete", "08_memorizeLargeAndLargeMustAlign", "09_navigateAllPiecesInOneDrag",
          "10_victoriousDemandMoreChallenge", "11_mergesTheseTwoSmalls", "12_notesPiecesMergeScoresCombine",
          "13_curiouslyMakesSquare", "14_giantLargesSplitBack", "15_onlyWayToIncreaseScore", "16_makeAGiant",
          "17_playerFullyConceived"})
        expected.push_back(std::string("FUE_0_") + name);
    EXPECT_EQ(w.pageViews(), expected);
    // Each lesson stores a flag of its own, even though the tutorial level does not skip lessons
    // by these flags.
    for (const auto sequence : {Z::SEQ_TUTORIAL_LEVEL_1_FIRST_MERGE, Z::SEQ_TUTORIAL_LEVEL_1_MOVE_ALL_TILES_1,
                                Z::SEQ_TUTORIAL_LEVEL_1_MOVE_ALL_TILES_2, Z::SEQ_TUTORIAL_LEVEL_1_INTRO_TO_SCORE,
                                Z::SEQ_TUTORIAL_LEVEL_1_MAKE_GIANTS})
        EXPECT_TRUE(w.flag(sequence)) << sequence;
}

// On the stages a stored flag keeps an intro from starting; here it must not. With the first two
// lessons marked as done, the first still runs and 4 wait in the queue, which makes all 5.
TEST(TutorialLevelAgain, RunsEveryLessonWhateverFlagsAreStored) {
    ScriptWorld w;
    for (const auto sequence : {Z::SEQ_TUTORIAL_LEVEL_1_FIRST_MERGE, Z::SEQ_TUTORIAL_LEVEL_1_MOVE_ALL_TILES_1})
        w.world.data.storage->saveData("seq_" + std::string(sequence), 1);
    auto& script = w.openTutorial();
    EXPECT_EQ(w.sequence(), Z::SEQ_TUTORIAL_LEVEL_1_FIRST_MERGE);
    EXPECT_EQ(script.queuedSequenceNames().size(), 4u);
}

}  // namespace
}  // namespace script_test
