// The script on the stages: the sample-move hint, the intros and the out-of-moves lesson.
#include <gtest/gtest.h>

#include <sstream>

#include "ScriptWorld.hpp"
#include "puzzle/data/LevelData.hpp"
#include "puzzle/data/LevelsData.hpp"

namespace script_test {
namespace {

using Z = ZorbelMessagingHandler;

/// A stage opened with its intros marked as shown, so that no lesson runs unless the test starts one.
Z& openQuiet(ScriptWorld& w, std::int32_t stage) {
    // The flags go into storage before the stage opens, because the first and fourth stages start
    // their intro during the opening itself. They stay in this world's storage, so a later open in
    // the same world is quiet too.
    for (const auto sequence : {Z::SEQ_STAGE1_SCORE_INTRO, Z::SEQ_STAGE1_MOVES_INTRO, Z::SEQ_STAGE4_SOLIVA_INTRO})
        w.world.data.storage->saveData("seq_" + std::string(sequence), 1);
    return w.open("Stage", stage);
}

// A best of 0 saves nothing, so the level is left without a score from the test.
void setBest(ScriptWorld& w, std::int32_t stage, std::int64_t best) {
    if (best > 0) w.world.dm().levelsData()->getLevelData("Stage", stage)->saveHighScore(core::common::BigInt(best));
}

TEST(SampleMoveHint, IsArmedOnTheFirstTwoStagesBelowTheirBestScore) {
    struct Case {
        std::string type;
        std::int32_t index;
        std::int64_t best;
        bool armed;
    };
    // The rows stand on both sides of each limit: at index 0 a best of 1999 still arms the hint
    // and 2000 does not, and at index 1 the same holds for 9999 and 10000. Index 2 stays unarmed
    // even with no best score, as do the tutorial and daily levels.
    const std::vector<Case> cases{
        {"Stage", 0, 0, true},     {"Stage", 0, 1999, true},   {"Stage", 0, 2000, false},
        {"Stage", 1, 9999, true},  {"Stage", 1, 10000, false}, {"Stage", 2, 0, false},
        {"Tutorial", 0, 0, false}, {"Tutorial", 1, 0, false},  {"DailyChallenge", 0, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type + " " + std::to_string(c.index) + " best " + std::to_string(c.best));
        ScriptWorld w;
        if (c.type == "Stage") setBest(w, c.index, c.best);
        // The best score is already saved at this point. Stages go through openQuiet so that no
        // intro is running when the hint is asked for.
        auto& script =
            c.type == "Stage" ? openQuiet(w, c.index) : w.open(c.type, c.index, c.type == "Tutorial" ? 2 : -1);
        EXPECT_EQ(script.canShowSampleMovePopup(), c.armed);
    }
}

TEST(SampleMoveHint, FiresOnceOnIdleInPlayOrOnTheThirdMoveWithoutAMerge) {
    // Both numbers are what is expected after the step: nonMerging is the script's current count,
    // while fired is the running total of popup openings in this case, so it stays 1 on the steps
    // after the hint has fired.
    struct Step {
        std::string what;  // "merge", "none", "undo", "idle <state> <seconds>", "fresh"
        int nonMerging;
        int fired;
    };
    struct Case {
        std::string name;
        std::vector<Step> steps;
    };
    // Idle time counts in statePlaying once a move has been made, adds up over updates and must go
    // past 30 seconds: 30 does not fire, a further 0.1 does. With a move or an undo between them,
    // 29 and 29 do not add up to 58. An undo sets the non-merging count to -1, so the finish
    // without a merge that follows it gives -1 + 1 = 0 and the undo does not bring the hint
    // nearer.
    const std::vector<Case> cases{
        {"idle without a move made", {{"idle statePlaying 40", 0, 0}}},
        {"idle after a move", {{"merge", 0, 0}, {"idle statePlaying 30", 0, 0}, {"idle statePlaying 0.1", 0, 1}}},
        {"idle out of moves", {{"merge", 0, 0}, {"idle stateOutOfMoves 40", 0, 0}, {"idle stateGameOver 40", 0, 0}}},
        {"a move resets the idle time",
         {{"merge", 0, 0}, {"idle statePlaying 29", 0, 0}, {"none", 1, 0}, {"idle statePlaying 29", 1, 0}}},
        {"an undo resets the idle time",
         {{"merge", 0, 0}, {"idle statePlaying 29", 0, 0}, {"undo", -1, 0}, {"idle statePlaying 29", -1, 0}}},
        {"third move without a merge", {{"none", 1, 0}, {"none", 2, 0}, {"none", 3, 1}, {"none", 4, 1}}},
        {"a merge starts the count again", {{"none", 1, 0}, {"none", 2, 0}, {"merge", 0, 0}, {"none", 1, 0}}},
        {"undo arithmetic",
         {{"merge", 0, 0},
          {"none", 1, 0},
          {"undo", -1, 0},
          {"after-undo", 0, 0},
          {"undo", -1, 0},
          {"after-undo", 0, 0}}},
        {"at most once a level",
         {{"none", 1, 0}, {"none", 2, 0}, {"none", 3, 1}, {"merge", 0, 1}, {"idle statePlaying 40", 0, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptWorld w;
        auto& script = openQuiet(w, 0);
        // Without an armed hint the steps that expect no popup would pass for the wrong reason.
        ASSERT_TRUE(script.canShowSampleMovePopup());
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE(i);
            const auto& step = c.steps[i];
            if (step.what == "merge" || step.what == "none") {
                w.finishMove(step.what == "merge");
            } else if (step.what == "undo") {
                // The number of moves made is lowered by hand first, so that it already holds the
                // value after the undo when the panel handles it.
                w.world.dm().setNumMovesMade(w.world.dm().numMovesMade() - 1);
                w.world.panel->onUndoLastMove();
            } else if (step.what == "after-undo") {
                w.finishMove(false, false);
            } else {
                // Skips the five characters of "idle ", so "idle statePlaying 30" leaves the state
                // name and the seconds for the stream to split at the blank.
                std::istringstream in(step.what.substr(5));
                std::string state;
                double seconds = 0;
                in >> state >> seconds;
                script.update(seconds, state);
            }
            EXPECT_EQ(script.numConsecutiveNonMergingMoves(), step.nonMerging);
            EXPECT_EQ(w.count("openSampleMovePopup"), step.fired);
        }
    }
}

TEST(SampleMoveHint, IsLostWhenItFiresUnderASequence) {
    ScriptWorld w;
    auto& script = w.open("Stage", 0);
    ASSERT_EQ(w.sequence(), Z::SEQ_STAGE1_SCORE_INTRO);
    // The third move without a merge comes while the score intro is still on. The hint is spent at
    // that moment although no popup opens.
    for (int i = 0; i < 3; ++i) w.finishMove(false);
    EXPECT_FALSE(script.canShowSampleMovePopup());
    EXPECT_EQ(w.count("openSampleMovePopup"), 0);
    w.tap();
    w.tap();
    ASSERT_EQ(w.sequence(), "none");
    // Three more such moves with no sequence running would fire an armed hint. The total stays 0,
    // so the hint is dropped and not put off until the intro ends.
    for (int i = 0; i < 3; ++i) w.finishMove(false);
    EXPECT_EQ(w.count("openSampleMovePopup"), 0);
}

TEST(StageIntros, FirstStageScoreIntroRunsOnceAtItsFirstOpening) {
    ScriptWorld w;
    auto& script = w.open("Stage", 0);
    EXPECT_EQ(w.sequence(), Z::SEQ_STAGE1_SCORE_INTRO);
    // Taking the commands also empties the record, so the next check sees just what was sent after
    // this one.
    EXPECT_EQ(w.board->take(), (std::vector<std::string>{"lift scoreui", "lift movesui"}));
    EXPECT_EQ(w.world.script->lifted.size(), 0u) << "the panel lifts into the real script";
    EXPECT_FALSE(script.isBoardInputAllowed());
    EXPECT_EQ(script.messages().back().targetWidth, 408);
    w.tap();
    EXPECT_EQ(w.board->take(), (std::vector<std::string>{"lift scoreui"}));
    EXPECT_EQ(script.displayObjectsOverScrim().size(), 1u) << "the first lifts went back before the score went up";
    w.tap();
    EXPECT_EQ(w.sequence(), "none");
    EXPECT_TRUE(script.isBoardInputAllowed());
    EXPECT_EQ(w.pageViews(), (std::vector<std::string>{"FUE_1_00_guidesDefineWorld", "FUE_1_01_theirTotalScoreSum"}));
    EXPECT_TRUE(w.flag(Z::SEQ_STAGE1_SCORE_INTRO));

    // A second world starts with its own storage, where the stored flag alone must keep the intro
    // from starting.
    ScriptWorld again;
    again.world.data.storage->saveData("seq_" + std::string(Z::SEQ_STAGE1_SCORE_INTRO), 1);
    again.open("Stage", 0);
    EXPECT_EQ(again.sequence(), "none");
}

TEST(StageIntros, MovesIntroStartsAfterTheMoveThatLeavesExactlyThree) {
    ScriptWorld w;
    // Only the score intro is marked as shown. openQuiet would mark the moves intro as well, and
    // it could not start.
    w.world.data.storage->saveData("seq_" + std::string(Z::SEQ_STAGE1_SCORE_INTRO), 1);
    auto& script = w.open("Stage", 0);
    // Each of these finished moves adds one to the moves made: 6 - 2 = 4 leaves the script quiet,
    // 6 - 3 = 3 starts the intro.
    w.world.dm().setNumMovesAllowed(6);
    w.finishMove(true);
    w.finishMove(true);
    EXPECT_EQ(w.sequence(), "none") << "4 left";
    w.finishMove(true);
    EXPECT_EQ(w.sequence(), Z::SEQ_STAGE1_MOVES_INTRO);
    EXPECT_EQ(w.board->take(), (std::vector<std::string>{"lift movesui"}));
    EXPECT_EQ(w.lastMessage(), "level1fue_keepEyeOnMoves");
    w.tap();
    EXPECT_EQ(w.sequence(), "none");
    EXPECT_EQ(w.pageViews(), (std::vector<std::string>{"FUE_1_02_keepEyeOnMoves"}));
    // Back to 3 after an extra-moves grant: not again.
    w.world.dm().setNumMovesMade(2);
    // The moves made go from 2 to 3, so 3 are left once more, but the intro has already run.
    w.finishMove(true);
    EXPECT_EQ(w.sequence(), "none");
    (void)script;
}

TEST(StageIntros, FourthStageWelcomesOnce) {
    ScriptWorld w;
    // Stage indices count from 0, so 3 is the fourth stage.
    w.open("Stage", 3);
    EXPECT_EQ(w.sequence(), Z::SEQ_STAGE4_SOLIVA_INTRO);
    EXPECT_EQ(w.board->take(), (std::vector<std::string>{"lift solivaWelcome"}));
    w.tap();
    EXPECT_EQ(w.pageViews(), (std::vector<std::string>{"FUE_4_00_finalStageOfMetamorph"}));
    EXPECT_TRUE(w.flag(Z::SEQ_STAGE4_SOLIVA_INTRO));
    ScriptWorld again;
    again.world.data.storage->saveData("seq_" + std::string(Z::SEQ_STAGE4_SOLIVA_INTRO), 1);
    again.open("Stage", 3);
    EXPECT_EQ(again.sequence(), "none");
}

TEST(StageIntros, DailyAndTutorialLevelsStartNothing) {
    for (const auto& [type, fue] : std::vector<std::pair<std::string, int>>{{"DailyChallenge", -1}, {"Tutorial", 2}}) {
        SCOPED_TRACE(type);
        ScriptWorld w;
        auto& script = w.open(type, type == "Tutorial" ? 1 : 0, fue);
        EXPECT_EQ(w.sequence(), "none");
        // One move out of 4 leaves 3, the number that starts the moves intro on the first stage.
        w.world.dm().setNumMovesAllowed(4);
        w.finishMove(true);
        EXPECT_EQ(w.sequence(), "none");
        EXPECT_FALSE(script.showOutOfMovesPopupFUE());
        EXPECT_TRUE(w.pageViews().empty());
    }
}

TEST(OutOfMovesLesson, RunsAtTheFirstOfferThenOpensTheOffer) {
    ScriptWorld w;
    auto& script = openQuiet(w, 2);
    // True means that the lesson has started and will open the offer itself, after its second tap.
    ASSERT_TRUE(script.showOutOfMovesPopupFUE());
    EXPECT_EQ(w.lastMessage(), "contextfue_howManyMoreMoves");
    EXPECT_EQ(script.messages().back().y, 381);
    w.tap();
    EXPECT_EQ(w.lastMessage(), "contextfue_onlyOneChanceForExtraMoves");
    EXPECT_TRUE(script.messages().back().doSubstitutions);
    const auto before = std::count(w.world.log.begin(), w.world.log.end(), "bus openOutOfMovesPopup");
    EXPECT_EQ(before, 0);
    w.tap();
    EXPECT_EQ(std::count(w.world.log.begin(), w.world.log.end(), "bus openOutOfMovesPopup"), 1);
    EXPECT_TRUE(w.flag(Z::SEQ_TUTORIAL_OUT_OF_MOVES_OFFER));
    EXPECT_TRUE(w.pageViews().empty());
    EXPECT_FALSE(script.showOutOfMovesPopupFUE()) << "once, on any stage";
    EXPECT_EQ(w.sequence(), "none");
}

TEST(OutOfMovesLesson, LeftBeforeItsLastTapItRunsAgainAtTheNextOffer) {
    ScriptWorld w;
    {
        // The block ends the life of this reference before the panel is torn down below.
        auto& script = openQuiet(w, 1);
        ASSERT_TRUE(script.showOutOfMovesPopupFUE());
        // One of the lesson's two taps: it is left in the middle, and its flag is written only
        // when it is finished.
        w.tap();
    }
    w.world.panel->destroy();
    w.world.panel.reset();
    EXPECT_FALSE(w.flag(Z::SEQ_TUTORIAL_OUT_OF_MOVES_OFFER));
    // The storage outlives the panel, so the intro flags from openQuiet still hold and stage 0
    // opens with no intro in the way of the lesson.
    auto& next = w.open("Stage", 0);
    EXPECT_TRUE(next.showOutOfMovesPopupFUE());
}

TEST(OutOfMovesLesson, ThePanelLeavesTheOfferToTheLesson) {
    ScriptWorld w;
    w.world.unlockExtraMoves();
    w.board->tilesScore = core::common::BigInt(100000000);
    openQuiet(w, 0);
    w.world.useUpMoves();
    // Here the panel finds the moves used up, instead of the test asking the script. It must start
    // the lesson and send no offer of its own, or the offer would open during the lesson and again
    // at its end.
    w.world.panel->onMergingSequenceFinish(true);
    EXPECT_EQ(w.sequence(), Z::SEQ_TUTORIAL_OUT_OF_MOVES_OFFER);
    EXPECT_EQ(std::count(w.world.log.begin(), w.world.log.end(), "bus openOutOfMovesPopup"), 0);
    w.tap();
    w.tap();
    EXPECT_EQ(std::count(w.world.log.begin(), w.world.log.end(), "bus openOutOfMovesPopup"), 1);
}

TEST(ScriptTaps, OutsideTapStepsGoToTheBus) {
    ScriptWorld w;
    openQuiet(w, 0);
    w.tap();
    EXPECT_EQ(w.count("inputUpWhileWaitingForEvent"), 1);
    ASSERT_EQ(w.board->inputs.size(), 2u) << "the board plays while no lesson holds it";
    // A reverse search from position 0 can match only at the start, so this is a prefix test on
    // the first of the tap's two inputs.
    EXPECT_EQ(w.board->inputs[0].rfind("down", 0), 0u);
}

}  // namespace
}  // namespace script_test
