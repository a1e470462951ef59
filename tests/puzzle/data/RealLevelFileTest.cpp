/*
 * Loads the level file that ships with the game and checks its stages, unlock targets and daily
 * calendar against fixed values. The text goes into a fake world with a manual clock, so the dates
 * don't depend on the day of the run. High scores are then saved stage by stage to find the exact
 * point at which the next stage opens. The values are also printed, so the log shows what the file
 * contains.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>

#include "support/DataWorld.hpp"
#include "puzzle/data/DailyChallengeData.hpp"
#include "puzzle/data/DataManager.hpp"
#include "puzzle/data/LevelData.hpp"
#include "puzzle/data/LevelsData.hpp"

namespace {

using core::common::BigInt;
using puzzledata_test::DataWorld;
using puzzledata_test::ScopedTimeZone;

// A file that can't be opened gives an empty string rather than an error here; the caller has to
// check for it.
std::string shippedLevelFile() {
    std::ifstream in(std::string(SOLIVA_SOURCE_DIR) + "/assets/config/levels.xml");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ShippedLevelFile, LoadsWithItsStagesLocksAndCalendar) {
    // The zone is set before the world starts because the calendar uses local days. The clock's
    // start is 01:00 on 1 January in Berlin, so that is day 0.
    ScopedTimeZone zone("Europe/Berlin");
    const std::string text = shippedLevelFile();
    ASSERT_FALSE(text.empty());
    DataWorld world{text};
    world.start();
    const auto& levels = *world.locator().dataManager()->levelsData();

    struct Stage {
        const char* name;
        const char* target;
        int moves;
    };
    const Stage expected[] = {{"egg", "10000", 18},
                              {"caterpillar", "300000", 20},
                              {"chrysalis", "250000", 20},
                              {"soliva", "20000000", 40},
                              {"combined", "0", 0}};
    // The loop below indexes the expected table by stage, so a different count must end the test
    // here.
    ASSERT_EQ(levels.stageDatas().size(), 5U);
    EXPECT_EQ(levels.tutorialDatas().size(), 3U);
    EXPECT_GE(levels.dailyChallengeLevelDatas().size(), 1U);
    std::cout << "Stages of assets/config/levels.xml:\n";
    for (std::size_t i = 0; i < levels.stageDatas().size(); ++i) {
        const auto& stage = *levels.stageDatas()[i];
        EXPECT_EQ(stage.facebookLeaderboardName(), expected[i].name);
        EXPECT_EQ(stage.targetScoreToUnlockNextStage().toString(), expected[i].target);
        EXPECT_EQ(stage.numMovesAllowed(), expected[i].moves);
        EXPECT_EQ(stage.scoreSystem(), "add");
        EXPECT_EQ(stage.thresholdValueForGoals().toString(), "0");
        std::cout << "  " << stage.name() << " board=" << stage.facebookLeaderboardName()
                  << " moves=" << stage.numMovesAllowed()
                  << " target=" << stage.targetScoreToUnlockNextStage().toString()
                  << " lockedWhenNew=" << std::boolalpha << levels.isStageLocked(static_cast<int>(i)) << "\n";
    }
    EXPECT_FALSE(levels.isStageLocked(0));
    for (int i = 1; i < 5; ++i) EXPECT_TRUE(levels.isStageLocked(i));

    std::cout << "Unlocking at exactly each target:\n";
    for (int i = 0; i < 4; ++i) {
        const auto& stage = levels.stageDatas()[static_cast<std::size_t>(i)];
        // One below the target comes first, then the target itself. For the first stage 9999
        // leaves the next one locked and 10000 opens it, so reaching the target is enough.
        stage->saveHighScore(BigInt::minus(stage->targetScoreToUnlockNextStage(), 1));
        const bool lockedBelow = levels.isStageLocked(i + 1);
        stage->saveHighScore(stage->targetScoreToUnlockNextStage());
        const bool lockedAt = levels.isStageLocked(i + 1);
        EXPECT_TRUE(lockedBelow) << i;
        EXPECT_FALSE(lockedAt) << i;
        std::cout << "  Stage" << i + 1 << ": best of Stage" << i << " "
                  << BigInt::minus(stage->targetScoreToUnlockNextStage(), 1).toString() << " -> locked=" << lockedBelow
                  << ", " << stage->targetScoreToUnlockNextStage().toString() << " -> locked=" << lockedAt << "\n";
    }
    // Index 5 lies past the last of the five stages and is reported as not locked.
    EXPECT_FALSE(levels.isStageLocked(5));

    const auto& days = levels.dailyChallengeDatas();
    ASSERT_EQ(days.size(), 7U);
    std::cout << "Calendar on the manual clock's start, 2027-01-01T00:00:00Z, in Europe/Berlin:\n";
    const char* weekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    // Day 0 is today and higher indexes go back in time, here across the turn of the year.
    const char* suffixes[] = {"_20270101", "_20261231", "_20261230", "_20261229",
                              "_20261228", "_20261227", "_20261226"};
    for (std::size_t i = 0; i < days.size(); ++i) {
        const auto& day = *days[i];
        EXPECT_EQ(day.leaderboardSuffix(), suffixes[i]);
        // Days won by a low score start with a very high best, the others with 0.
        EXPECT_EQ(day.highScore().toString(),
                  day.challengeType() == "lowScore" || day.challengeType() == "clearLow" ? "999999999" : "0");
        // The month counts from 0, hence the + 1. The field width applies to one value only, but
        // the fill character stays set until it's put back to a space.
        std::cout << "  day " << i << " " << weekdays[day.dayOfWeek()] << " " << day.year() << "-" << std::setw(2)
                  << std::setfill('0') << day.month() + 1 << "-" << std::setw(2) << day.date() << std::setfill(' ')
                  << " time=" << static_cast<std::int64_t>(day.time()) << " level=DailyChallenge"
                  << day.levelDataIndex() << " kind=" << day.challengeType()
                  << " threshold=" << day.levelData()->thresholdValueForGoals().toString() << " board=flight"
                  << day.leaderboardSuffix() << "\n";
    }
    // Weekdays count from Sunday as 0, so Friday is 5.
    EXPECT_EQ(days[0]->dayOfWeek(), 5) << "1 January 2027 is a Friday";
}

}  // namespace
