// The score display: its near-target and surpassed looks on stage and daily levels, the target line's text and
// place, and its entrance and exit.
#include <gtest/gtest.h>

#include "HudWorld.hpp"
#include "core/ui/text/HighlightedVelTextField.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "puzzle/data/DailyChallengeData.hpp"
#include "puzzle/hud/ScoreUI.hpp"
#include "puzzle/hud/TargetScoreText.hpp"
#include "puzzle/widgets/MirroredDragonBones.hpp"

namespace hud_test {
namespace {

using core::common::BigInt;
using puzzle::hud::ScoreUI;
using puzzle::hud::TargetScoreText;

/// The first stage (target 10,000) opened and shown.
struct StageZero {
    // The target line is the last text to enter, starting 1.7 s after opening, so 2.5 s leaves it
    // 0.8 s to fade in before a test begins.
    StageZero() {
        world.open("Stage", 0);
        world.run(2.5);
    }
    ScoreUI& score() { return *world.hud->score(); }
    double scoreGold() { return score().valueTextField()->highlight()->alpha; }
    double targetGold() { return score().targetScoreTextField()->highlight()->alpha; }
    HudWorld world;
};

TEST(ScoreUI, ChangesNoStateBeforeTheFirstMove) {
    StageZero stage;
    ASSERT_EQ(stage.score().targetScore().toString(), "10000");
    // With a target of 10,000, 3000 would light the near-target look and 25000 the surpassed one.
    // Setting the score alone leaves the count of moves made at 0, and that is what holds both
    // back.
    for (const int score : {3000, 25000}) {
        stage.world.dm().setScore(BigInt(score));
        EXPECT_FALSE(stage.score().hasReachedTargetScore()) << score;
        EXPECT_FALSE(stage.score().isCloseScoreAnimationRunning()) << score;
    }
    EXPECT_EQ(stage.scoreGold(), 0);
}

TEST(ScoreUI, LightsUpFromAQuarterOfTheTargetAndTurnsGoldAtTheTarget) {
    struct Case {
        int score;
        bool close;
        bool surpassed;
    };
    // Both edges of the band are tried from each side. A quarter of 10,000 is 2500, which belongs
    // to it; 10,000 itself does not, because there the near-target look gives way to the surpassed
    // one.
    for (const Case& c :
         {Case{2499, false, false}, Case{2500, true, false}, Case{9999, true, false}, Case{10000, false, true}}) {
        // A new world per case is needed because the looks carry over: the surpassed one stays for
        // the game, and a running near-target sequence isn't restarted.
        StageZero stage;
        stage.world.move(c.score);
        EXPECT_EQ(stage.score().isCloseScoreAnimationRunning(), c.close) << c.score;
        EXPECT_EQ(stage.score().hasReachedTargetScore(), c.surpassed) << c.score;
        ASSERT_NE(stage.score().frames(), nullptr);
        const auto& frame = stage.score().frames()->armatures().front();
        if (c.close) {
            EXPECT_EQ(frame->lastAnimationName(), "highscore_close") << c.score;
        }
        if (c.surpassed) {
            EXPECT_EQ(frame->lastAnimationName(), "highscoreIntro") << c.score;
            EXPECT_EQ(stage.scoreGold(), 1);
            EXPECT_EQ(stage.targetGold(), 1);
            EXPECT_DOUBLE_EQ(stage.score().valueTextField()->scaleX, 1.5) << "the score pops";
            stage.world.run(0.6);
            EXPECT_DOUBLE_EQ(stage.score().valueTextField()->scaleX, 1);
            EXPECT_EQ(frame->lastAnimationName(), "highscore") << "once the intro of the look has played";
        }
    }
}

TEST(ScoreUI, TheNearTargetSequenceRunsItsTwoPointSevenSecondsWithoutRestarting) {
    StageZero stage;
    // The sequence counts from here: gold rises until 1.5 s, holds to about 2 s and is gone by
    // 2.25 s, then the target line lights, and all is over at 2.7 s. The checks fall at 1.5, 2,
    // 2.3, 2.5 and 2.75 s.
    stage.world.move(3000);
    stage.world.run(1.5);
    EXPECT_NEAR(stage.scoreGold(), 1, 0.02) << "the score's gold fades in over 1.5 s";
    stage.world.move(3100);  // in the band again while it runs
    stage.world.run(0.5);
    // A restart at 1.5 s would have the gold only 0.5 s into its 1.5 s fade here, well short of 1.
    EXPECT_NEAR(stage.scoreGold(), 1, 0.02) << "held, not started over";
    stage.world.run(0.3);
    EXPECT_NEAR(stage.scoreGold(), 0, 0.02) << "faded out 0.25 s after the hold";
    stage.world.run(0.2);
    EXPECT_GT(stage.targetGold(), 0.9) << "then the target line lights";
    EXPECT_NEAR(stage.score().targetScoreTextField()->scaleX, 1.03, 0.005);
    stage.world.run(0.25);
    EXPECT_FALSE(stage.score().isCloseScoreAnimationRunning()) << "2.7 s after it started";
    EXPECT_EQ(stage.targetGold(), 0);
    EXPECT_DOUBLE_EQ(stage.score().targetScoreTextField()->scaleX, 1);
    stage.world.move(3200);
    EXPECT_TRUE(stage.score().isCloseScoreAnimationRunning()) << "the next change plays it again";
}

TEST(ScoreUI, StaysGoldForTheRestOfTheGameThroughUndoOutOfMovesAndExtraMoves) {
    StageZero stage;
    stage.world.move(10500);
    ASSERT_TRUE(stage.score().hasReachedTargetScore());
    // An undo lowers the score below the target, then into the band.
    stage.world.dm().setNumMovesMade(0);
    stage.world.dm().setScore(BigInt(9000));
    // The count goes from 0 back to 1 with a score of 4000, inside the band of 2500 to 9999, so
    // the near-target look would start here if the score were still being tested.
    stage.world.move(4000);
    EXPECT_TRUE(stage.score().hasReachedTargetScore());
    EXPECT_FALSE(stage.score().isCloseScoreAnimationRunning()) << "no test runs once the look is on";
    stage.world.hud->onOutOfMoves();
    stage.world.run(1.5);
    stage.world.hud->onExtraMovesGranted();
    stage.world.run(2.5);
    EXPECT_TRUE(stage.score().hasReachedTargetScore());
    EXPECT_EQ(stage.scoreGold(), 1);
    EXPECT_EQ(stage.targetGold(), 1);
    EXPECT_EQ(stage.score().alpha, 1);
    EXPECT_EQ(stage.score().valueTextField()->alpha, 1);
    EXPECT_EQ(stage.score().targetScoreTextField()->alpha, 1);
}

TEST(ScoreUI, LevelsWithoutATargetNeverChangeState) {
    // The "flight" entry stands for the daily challenge: a stage of target 0; a tutorial has no target.
    for (const auto& [type, index] : {std::pair{"Stage", 4}, std::pair{"Tutorial", 1}}) {
        HudWorld world;
        world.open(type, index);
        world.run(2.5);
        // A score of 0 already equals a target of 0, and a move has been made, so a plain
        // comparison would turn the display gold at once.
        for (const int score : {0, 1, 100000}) world.move(score);
        EXPECT_FALSE(world.hud->score()->hasReachedTargetScore()) << type << index;
        EXPECT_FALSE(world.hud->score()->isCloseScoreAnimationRunning()) << type << index;
    }
}

TEST(ScoreUI, AStageWhoseNextStageIsOpenAimsAtItsBest) {
    HudWorld world;
    world.dm().levelsData()->getLevelData("Stage", 0)->saveHighScore(BigInt(12000));
    world.open("Stage", 0);
    const auto& score = *world.hud->score();
    EXPECT_EQ(score.targetScoreTextField()->text(), "High Score: 12,000");
    // 11,000 tells the saved best from the stage's unlock target: it would surpass 10,000, but
    // against 12,000 it is only near, in a band that starts at 3000.
    world.move(11000);
    EXPECT_FALSE(score.hasReachedTargetScore());
    EXPECT_TRUE(score.isCloseScoreAnimationRunning()) << "a quarter of the best is near it";
    world.move(13500);
    EXPECT_TRUE(score.hasReachedTargetScore());
    EXPECT_EQ(score.targetScoreTextField()->text(), "High Score: 13,500") << "the line follows the score past it";
}

TEST(ScoreUI, DailyLevelsCompareWithTheDaysBestByKindOnceTheGoalIsMet) {
    // Two conditions have to hold: the goal measured against 100, then the comparison with the
    // best, where a tie counts as surpassed. Higher kinds need at least the best (500 against
    // 500), lower kinds at most the best (80 against 80, but not 81).
    struct Case {
        const char* kind;
        const char* goal;
        bool subtract;
        int savedBest;  // -1: the day has no record
        int score;
        bool surpassed;
    };
    // Every goal is measured against the threshold 100.
    for (const Case& c : {
             // 50 would beat the best of 0 that a day without a record has; the unmet goal alone
             // stops it.
             Case{"highScore", "TotalScoreHigher", false, -1, 50, false},  // goal not met
             Case{"highScore", "TotalScoreHigher", false, -1, 150, true},  // no record: a best of 0
             Case{"highScore", "TotalScoreHigher", false, 500, 499, false},
             Case{"highScore", "TotalScoreHigher", false, 500, 500, true},
             Case{"clearHigh", "AllTilesScoreHigher", false, 500, 600, true},
             Case{"treasureBonus", "TotalScoreHigher", false, 500, 400, false},
             Case{"lowScore", "TotalScoreLower", true, 80, 80, true},
             Case{"lowScore", "TotalScoreLower", true, 80, 81, false},
             Case{"lowScore", "TotalScoreLower", true, -1, 150, false},   // goal not met
             Case{"clearLow", "AllTilesScoreLower", true, -1, 80, true},  // no record: a best of 999,999,999
         }) {
        HudWorld world(levelFileWithDailies(dailyLevel(c.kind, c.goal, c.subtract)));
        const auto day = world.dm().levelsData()->dailyChallengeDatas().front();
        if (c.savedBest >= 0) day->saveScore(BigInt(c.savedBest));
        world.dm().setCurrentDailyChallengeData(day);
        world.open("DailyChallenge", 0);
        world.run(1);
        world.move(c.score);
        EXPECT_EQ(world.hud->score()->hasReachedTargetScore(), c.surpassed)
            << c.kind << " best " << c.savedBest << " score " << c.score;
        EXPECT_FALSE(world.hud->score()->isCloseScoreAnimationRunning()) << "daily levels have no near-target look";
    }
}

TEST(ScoreUI, TheTargetLineStandsLowerOnTheFourthStageOnly) {
    std::vector<double> ys;
    for (const auto& [type, index] : {std::pair{"Stage", 0}, std::pair{"Stage", 1}, std::pair{"Stage", 2},
                                      std::pair{"Stage", 3}, std::pair{"DailyChallenge", 0}}) {
        HudWorld world;
        world.open(type, index);
        // Read without running the clock: the line's place is settled while the panel opens, not
        // by the entrance.
        ys.push_back(world.hud->score()->targetScoreTextField()->y);
    }
    EXPECT_EQ(ys[0], ys[1]);
    EXPECT_EQ(ys[0], ys[2]);
    EXPECT_EQ(ys[0], ys[4]);
    EXPECT_EQ(ys[3], ys[0] + 5);
}

TEST(ScoreUI, EntersTextByTextAndLeavesInOneSecond) {
    HudWorld world;
    world.open("Stage", 0);  // the short entrance: the display appears at 0.5 s
    auto& score = *world.hud->score();
    const auto label = score.nameTextField();
    const auto value = score.valueTextField();
    const auto target = score.targetScoreTextField();
    // The label starts at 0.5 s, the score at 0.7 s and the target line at 1.7 s. The checks stand
    // 0.05 s to either side of these starts, so a shift in a delay shows up.
    world.runTo(0.55);
    EXPECT_EQ(score.alpha, 1);
    EXPECT_GT(label->alpha, 0);
    EXPECT_LT(label->scaleX, 0.81);
    EXPECT_EQ(value->alpha, 0) << "the score follows 0.2 s later";
    world.runTo(0.75);
    EXPECT_GT(value->alpha, 0);
    world.runTo(1.65);
    EXPECT_EQ(target->alpha, 0) << "the target line follows 1.2 s later";
    world.runTo(1.75);
    EXPECT_GT(target->alpha, 0);
    world.runTo(2.75);
    for (const auto& text : {std::static_pointer_cast<platform::display::DisplayObject>(label),
                             std::static_pointer_cast<platform::display::DisplayObject>(value),
                             std::static_pointer_cast<platform::display::DisplayObject>(target)}) {
        EXPECT_EQ(text->alpha, 1);
        EXPECT_EQ(text->scaleX, 1);
    }
    ASSERT_NE(score.frames(), nullptr);
    for (const auto& half : score.frames()->sprites()) EXPECT_EQ(half->alpha, 1);

    score.disappear();
    world.run(0.5);
    EXPECT_GT(target->alpha, 0);
    EXPECT_EQ(score.alpha, 1);
    EXPECT_EQ(score.frames()->armatures().front()->lastAnimationName(), "close");
    // This makes 1.05 s since the exit began. The display's own opacity drops only at the end, so
    // that the target line can be seen fading until then.
    world.run(0.55);
    EXPECT_EQ(target->alpha, 0);
    EXPECT_EQ(score.alpha, 0) << "the whole display once the target line has faded";
    for (const auto& half : score.frames()->sprites()) EXPECT_EQ(half->alpha, 0);

    // Back before the exit ends: the exit's end hides nothing.
    score.appear();
    // With no time in between, this exit starts from an entrance that hasn't moved yet. The call
    // to appear 0.3 s later has to overrule the rest of it: its end would fall 0.7 s into the 2.5
    // s run below and hide the display.
    score.disappear();
    world.run(0.3);
    score.appear();
    world.run(2.5);
    EXPECT_EQ(score.alpha, 1);
    EXPECT_EQ(target->alpha, 1);
}

TEST(TargetScoreText, NamesWhatTheLevelAimsAt) {
    struct Case {
        const char* what;
        const char* type;
        int index;
        int dayBest;  // -1: no day
        int score;
        const char* expected;
    };
    // The cases' index picks from these daily levels in order: 0 is a higher kind, 1 a lower kind,
    // 2 a kind with no notes among the texts.
    HudWorld world(levelFileWithDailies(dailyLevel("highScore", "TotalScoreHigher", false) +
                                        dailyLevel("lowScore", "TotalScoreLower", true) +
                                        dailyLevel("oddKind", "TotalScoreHigher", false)));
    world.dm().levelsData()->getLevelData("Stage", 1)->saveHighScore(BigInt(320000));
    // A delimiter other than the world's comma shows that the grouping uses the one from the
    // texts: 10000 becomes 10.000.
    world.world.data.texts->texts["utility_bigNumber_delimiter"] = ".";
    for (const Case& c : {
             // Once a daily goal is met, higher kinds show the larger of best and score and lower
             // kinds the smaller: 1000 and 1500 give 1.500, 60 and 40 give 40.
             Case{"the unlock target", "Stage", 0, -1, 0, "For Next Mode: 10.000"},
             Case{"the best, next stage open", "Stage", 1, -1, 1000, "High Score: 320.000"},
             Case{"the score past the best", "Stage", 1, -1, 450000, "High Score: 450.000"},
             Case{"a daily goal not met: the threshold", "DailyChallenge", 0, 1000, 20, "highScore goal 100"},
             Case{"a daily goal met: the best above the score", "DailyChallenge", 0, 1000, 700, "highScore best 1.000"},
             Case{"a daily goal met: the score above the best", "DailyChallenge", 0, 1000, 1500,
                  "highScore best 1.500"},
             Case{"a lower kind met: the score below the best", "DailyChallenge", 1, 60, 40, "lowScore best 40"},
             Case{"a lower kind met: the best below the score", "DailyChallenge", 1, 60, 90, "lowScore best 60"},
             Case{"a kind without notes", "DailyChallenge", 2, 1000, 900, ""},
             Case{"a tutorial", "Tutorial", 1, -1, 500, ""},
         }) {
        // No panel is opened here, so no board fills in the data manager. The level, the day, the
        // goal and the score are set by hand, and anew in each case.
        world.dm().setCurrentLevelData(c.type, c.index);
        const auto level = world.dm().currentLevelData();
        std::shared_ptr<puzzle::data::DailyChallengeData> day;
        if (c.dayBest >= 0) {
            day = std::make_shared<puzzle::data::DailyChallengeData>(puzzledata_test::kWallStart, 0,
                                                                     world.dm().services());
            day->initialize({level});
            day->reset();
            day->saveScore(BigInt(c.dayBest));
        }
        // Cases without a day pass null, which also clears the day left by the case before.
        world.dm().setCurrentDailyChallengeData(day);
        world.dm().goalCriteria()->setCriteria(level->description().goal);
        world.dm().setScore(BigInt(c.score));
        EXPECT_EQ(TargetScoreText::getText(world.dm(), *world.world.data.texts), c.expected) << c.what;
        if (std::string(c.what) == "a kind without notes") {
            // Neither the score of 900 nor the best of 1000 gets into the amount, although the
            // goal of 100 is met.
            EXPECT_EQ(world.world.data.texts->substitutions["AMT"], "0") << "the amount of a kind it does not know";
        }
    }
}

}  // namespace
}  // namespace hud_test
