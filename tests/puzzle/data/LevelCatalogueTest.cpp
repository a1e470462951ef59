/*
 * Checks how the level text becomes a catalogue of stages, tutorials and daily levels, and how
 * each level draws its threshold and keeps its own record. The catalogue is read when a world
 * starts, and the levels then take their best, rounds and unlock flag from the store, under keys
 * made from type and index. A restart on the same store therefore shows what was really saved. A
 * stage's best also decides whether the next stage is locked. Some tests leave the started game
 * out and build catalogues straight from a set of services, or call the static threshold draw
 * alone.
 */
#include <gtest/gtest.h>

#include "core/common/util/SharedRandomSource.hpp"
#include "puzzle/data/DataManager.hpp"
#include "puzzle/data/LevelData.hpp"
#include "puzzle/data/LevelFile.hpp"
#include "puzzle/data/LevelsData.hpp"
#include "puzzle/data/SaveDataKeys.hpp"
#include "support/DataWorld.hpp"
#include "support/Fixture.hpp"

namespace {

using core::common::BigInt;
using puzzle::data::LevelData;
using puzzle::data::LevelFileError;
using puzzle::data::LevelsData;
using puzzledata_test::DataWorld;
using puzzledata_test::kFixtureLevels;

class LevelCatalogue : public ::testing::Test {
protected:
    void SetUp() override { world.start(); }
    // Goes through the locator at each call, so that after a restart the tests reach the new
    // catalogue and hold no reference into the old one.
    [[nodiscard]] LevelsData& levels() { return *world.locator().dataManager()->levelsData(); }
    [[nodiscard]] std::shared_ptr<LevelData> stage(int i) { return levels().getLevelData("Stage", i); }

    DataWorld world{kFixtureLevels};
};

TEST_F(LevelCatalogue, ReadsTheSectionsByPositionWithTheirFields) {
    // The sizes are asserted first because the lookups below are used without a null check, and an
    // index outside a section gives null.
    ASSERT_EQ(levels().stageDatas().size(), 5U);
    ASSERT_EQ(levels().tutorialDatas().size(), 2U);
    ASSERT_EQ(levels().dailyChallengeLevelDatas().size(), 3U);

    const auto egg = stage(0);
    EXPECT_EQ(egg->name(), "Stage0");
    EXPECT_EQ(egg->numMovesAllowed(), 18) << "a leading zero is no octal";
    EXPECT_EQ(egg->targetScoreToUnlockNextStage().toString(), "10000");
    EXPECT_EQ(egg->scoreSystem(), "add");
    EXPECT_TRUE(egg->isScoreSystemPositive());
    EXPECT_EQ(egg->playerFacingName(), "Egg");
    EXPECT_EQ(egg->facebookLeaderboardName(), "egg");
    EXPECT_EQ(egg->colorIndex(), 0);
    EXPECT_TRUE(egg->shouldAllowUndo());

    EXPECT_EQ(stage(2)->numMovesAllowed(), 0) << "no NumMovesAllowed: no move limit";
    EXPECT_EQ(stage(4)->facebookLeaderboardName(), "combined");
    EXPECT_TRUE(stage(4)->targetScoreToUnlockNextStage().toString() == "0");

    const auto tutorial = levels().getLevelData("Tutorial", 1);
    EXPECT_EQ(tutorial->name(), "Tutorial1");
    EXPECT_EQ(tutorial->playerFacingName(), "");
    EXPECT_FALSE(tutorial->shouldAllowUndo());
    EXPECT_EQ(tutorial->facebookLeaderboardName(), "");
    EXPECT_EQ(tutorial->leaderboardName(), "");

    const auto low = levels().getLevelData("DailyChallenge", 1);
    EXPECT_EQ(low->challengeType(), "lowScore");
    EXPECT_EQ(low->scoreSystem(), "subtract");
    EXPECT_TRUE(low->isUsingAlternateColors());
    EXPECT_EQ(low->startingTotalScore().toString(), "1000");
    EXPECT_EQ(low->playerFacingName(), "Daily Flight") << "a daily level without a name is the flight";
    EXPECT_EQ(low->colorIndex(), 4);
    EXPECT_EQ(low->facebookLeaderboardName(), "flight");
    const auto treasure = levels().getLevelData("DailyChallenge", 2);
    EXPECT_EQ(treasure->treasureValueBase().toString(), "250");
    EXPECT_EQ(treasure->treasureBonusValueChainMultiplier(), 3);
}

TEST_F(LevelCatalogue, LooksUpOnlyExistingLevels) {
    struct Case {
        const char* type;
        int index;
        bool found;
    };
    // The type must match exactly, including its case, and each section has its own bounds: index
    // 2 exists for the daily levels and not for the tutorials. A miss gives null rather than an
    // error.
    const Case cases[] = {{"Stage", 4, true},    {"Stage", 5, false},    {"Stage", -1, false},
                          {"Tutorial", 1, true}, {"Tutorial", 2, false}, {"DailyChallenge", 2, true},
                          {"stage", 0, false},   {"", 0, false},         {"Daily", 0, false}};
    for (const auto& c : cases)
        EXPECT_EQ(levels().getLevelData(c.type, c.index) != nullptr, c.found) << c.type << " " << c.index;
}

TEST_F(LevelCatalogue, StagesUnlockExactlyAtTheEarlierStagesTarget) {
    // Fresh: stage 0 is open, every later entry locked; no index outside the list is.
    EXPECT_FALSE(levels().isStageLocked(0));
    for (int i = 1; i <= 4; ++i) EXPECT_TRUE(levels().isStageLocked(i)) << i;
    // Not locked does not mean playable, since an index without a stage also answers false; a
    // caller has to check that the stage exists.
    for (int i : {-1, 5, 6}) EXPECT_FALSE(levels().isStageLocked(i)) << i;

    struct Case {
        int stage;
        const char* best;
        bool nextLocked;
    };
    // The rows share one catalogue and bests only go up, so for each stage the score just short
    // comes before the one that suffices. 9,999 leaves stage 1 locked and 10,000 opens it:
    // reaching the target is enough.
    const Case cases[] = {{0, "9999", true},    {0, "10000", false},   {1, "299999", true},   {1, "300000", false},
                          {2, "250001", false}, {3, "19999999", true}, {3, "20000000", false}};
    for (const auto& c : cases) {
        stage(c.stage)->saveHighScore(*BigInt::fromDecimal(c.best));
        EXPECT_EQ(levels().isStageLocked(c.stage + 1), c.nextLocked) << "stage " << c.stage << " best " << c.best;
    }
}

TEST_F(LevelCatalogue, OnlyTheStageRightBeforeCounts) {
    stage(2)->saveHighScore(BigInt(999999));
    EXPECT_FALSE(levels().isStageLocked(3));
    EXPECT_TRUE(levels().isStageLocked(1)) << "an unlocked later stage does not open an earlier one";
}

TEST(LevelThreshold, DrawsFromTheTextWithTheGivenNumber) {
    struct Case {
        const char* text;
        double r;
        const char* expected;
    };
    // The low end's trailing zeros set the unit, and r picks a step between the ends. For
    // 1000-5000 the unit is 1000 and there are 4 steps: 0.124 * 4 = 0.496 rounds to 0 and gives
    // 1000, while 0.125 * 4 = 0.5 rounds to 1 and gives 2000. The rounding leaves each end value
    // half the share of an inner one. Text that is no plain decimal gives 0.
    const Case cases[] = {
        {"", 0.7, "0"},
        {"5000", 0.0, "5000"},
        {"5000", 0.99, "5000"},
        {"1000-5000", 0.0, "1000"},
        {"1000-5000", 0.124, "1000"},
        {"1000-5000", 0.125, "2000"},  // a half goes up
        {"1000-5000", 0.5, "3000"},
        {"1000-5000", 0.875, "5000"},
        {"1000-5000", 0.999, "5000"},
        {"1500-3000", 0.0, "1500"},
        {"1500-3000", 0.5, "2300"},  // 15 + round(7.5) hundreds
        {"1500-3000", 0.999, "3000"},
        {"0-500", 0.5, "250"},
        {"0-500", 0.999, "500"},
        {"1000-1500", 0.99, "1000"},  // 1500 cut to thousands is 1
        {"1000-5000-9000", 0.999, "5000"},
        {"0100-0200", 0.5, "200"},  // decimal, never octal: 1 + round(0.5) hundreds
        {"100000000000000000000-200000000000000000000", 0.0, "10000000000000000"},  // at most 16 zeros
        {"abc", 0.5, "0"},
        {"10-x", 0.5, "0"},
        {"-500", 0.5, "0"},
        {"0x10", 0.5, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LevelData::drawThreshold(c.text, c.r).toString(), c.expected) << c.text << " r=" << c.r;
}

TEST(LevelThreshold, EndsTooLongForADoubleAreDrawnExactly) {
    // 310 digits each: past the largest double, where reading them as reals failed.
    const std::string low = "1" + std::string(308, '0') + "1";
    // Both ends finish in 1, so they have no trailing zeros and the unit is 1. Their difference is
    // a 2 with 309 zeros; a quarter of it added to the low end gives 15, then 307 zeros and a 1.
    const std::string high = "3" + std::string(308, '0') + "1";
    struct Case {
        double r;
        std::string expected;
    };
    const Case cases[] = {
        {0.0, low},
        {0.25, "15" + std::string(307, '0') + "1"},
        {0.5, "2" + std::string(308, '0') + "1"},
        {0.75, "25" + std::string(307, '0') + "1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LevelData::drawThreshold(low + "-" + high, c.r).toString(), c.expected) << "r=" << c.r;
    // Ends four apart: every unit between them is still told apart.
    const std::string fourMore = "1" + std::string(308, '0') + "5";
    // 4 * 0.6 = 2.4 rounds to 2, so the last digit goes from 1 to 3.
    EXPECT_EQ(LevelData::drawThreshold(low + "-" + fourMore, 0.6).toString(), "1" + std::string(308, '0') + "3");
    EXPECT_EQ(LevelData::drawThreshold(low + "-" + fourMore, 0.999).toString(), fourMore);
    // The ends may come in either order, and LOW's trailing zeros still set the unit.
    EXPECT_EQ(LevelData::drawThreshold(high + "-" + low, 0.0).toString(), high);
    // All 309 zeros are taken off to leave 4 units, but at most 16 zeros are put back, so the
    // result is far shorter than the ends.
    const std::string round = "4" + std::string(309, '0');
    EXPECT_EQ(LevelData::drawThreshold(round + "-" + round, 0.7).toString(), "4" + std::string(16, '0'));
    // Past the digit cap nothing is read.
    const std::string tooLong(puzzle::data::LevelFile::kMaxDigits + 1, '5');
    EXPECT_EQ(LevelData::drawThreshold(tooLong, 0.5).toString(), "0");
    EXPECT_EQ(LevelData::drawThreshold("1-" + tooLong, 0.5).toString(), "0");
}

TEST(LevelThreshold, TheConstructionDrawUsesTheRuntimesRandomNumber) {
    struct FixedSource : platform::runtime::IRandomSource {
        double next() override { return 0.999; }
    } source;
    core::common::util::SharedRandomSource::use(&source);
    DataWorld world{kFixtureLevels};
    world.start();
    const auto high = world.locator().dataManager()->levelsData()->getLevelData("DailyChallenge", 0);
    // The source is a local object, so its pointer is taken back before the function returns and
    // later tests cannot reach it.
    core::common::util::SharedRandomSource::use(nullptr);
    high->setThresholdValueForGoalsWithSeed(0.0);
    EXPECT_EQ(high->thresholdValueForGoals().toString(), "1000");
}

TEST_F(LevelCatalogue, KeepsABestOnlyWhenItIsBetterAndSavesItAtOnce) {
    const auto egg = stage(0);
    egg->saveHighScore(BigInt(500));
    EXPECT_EQ(world.stored("highScoreLevel_stage0"), platform::store::StoreValue(std::string("500")));
    egg->saveHighScore(BigInt(400));
    EXPECT_EQ(egg->highScore().toString(), "500");
    // Plants another value in the store behind the level's back: if saving an equal score wrote
    // anything, this text would be gone.
    world.storage->saveData("highScoreLevel_stage0", std::string("sentinel"));
    egg->saveHighScore(BigInt(500));
    EXPECT_EQ(world.stored("highScoreLevel_stage0"), platform::store::StoreValue(std::string("sentinel")))
        << "an equal score writes nothing";

    // A level scored otherwise keeps the lower score.
    const auto low = levels().getLevelData("DailyChallenge", 1);
    // The record starts at 0 and a lower score is better here, so 1 is worse and is not kept.
    low->saveHighScore(BigInt(1));
    EXPECT_EQ(low->highScore().toString(), "0");
}

TEST_F(LevelCatalogue, KeepsItsRecordUnderItsKeysAcrossRuns) {
    stage(2)->saveHighScore(BigInt(1234));
    stage(2)->onGameEnded(BigInt(1234));
    stage(1)->onPlayerSeeStageUnlock();
    levels().getLevelData("DailyChallenge", 0)->onGameEnded(BigInt(1));
    levels().getLevelData("Tutorial", 1)->onGameEnded(BigInt(1));

    // The key texts are part of the saved data and must not change, including undefined for the
    // daily levels, or stored records would no longer be found.
    EXPECT_EQ(world.stored("highScoreLevel_stage2"), platform::store::StoreValue(std::string("1234")));
    EXPECT_EQ(world.stored("numCumulativeRoundsPlayed_stage2"), platform::store::StoreValue(std::int32_t{1}));
    EXPECT_EQ(world.stored("hasPlayerSeenStageUnlock_stage1"), platform::store::StoreValue(true));
    EXPECT_EQ(world.stored("numCumulativeRoundsPlayed_undefined0"), platform::store::StoreValue(std::int32_t{1}));
    EXPECT_EQ(world.stored("numCumulativeRoundsPlayed_tutorial1"), platform::store::StoreValue(std::int32_t{1}));

    world.restart();
    EXPECT_EQ(stage(2)->highScore().toString(), "1234");
    EXPECT_EQ(stage(2)->numCumulativeRoundsPlayed(), 1);
    EXPECT_TRUE(stage(1)->hasPlayerSeenStageUnlock());
    EXPECT_FALSE(stage(0)->hasPlayerSeenStageUnlock());
    EXPECT_EQ(levels().getLevelData("Tutorial", 1)->numCumulativeRoundsPlayed(), 1);
}

TEST_F(LevelCatalogue, AMalformedStoredRecordReadsAsNone) {
    using platform::store::StoreValue;
    struct Case {
        StoreValue best;
        StoreValue count;
        StoreValue flag;
        const char* expectedBest;
        int expectedCount;
        bool expectedFlag;
    };
    // The best has to be a text of decimal digits: a number, a leading space or 0x gives 0, while
    // 010 reads as 10. The count takes a whole number, also as the double 3.0, but not 2.5, a text
    // or 1e12, which is too large for an int. The flag must be a real bool, so neither 1 nor the
    // text true will do. Each part is judged on its own: the last row loses its best and count and
    // keeps its flag.
    const Case cases[] = {
        {std::string("0x10"), std::string("7"), std::int32_t{1}, "0", 0, false},
        {std::string(" 12"), 2.5, std::string("true"), "0", 0, false},
        {std::int32_t{5}, 3.0, false, "0", 3, false},
        {std::string("010"), std::int32_t{4}, true, "10", 4, true},
        {std::monostate{}, 1e12, true, "0", 0, true},
    };
    for (const auto& c : cases) {
        world.storage->saveData("highScoreLevel_stage0", c.best);
        world.storage->saveData("numCumulativeRoundsPlayed_stage0", c.count);
        world.storage->saveData("hasPlayerSeenStageUnlock_stage0", c.flag);
        world.restart();
        EXPECT_EQ(stage(0)->highScore().toString(), c.expectedBest);
        EXPECT_EQ(stage(0)->numCumulativeRoundsPlayed(), c.expectedCount);
        EXPECT_EQ(stage(0)->hasPlayerSeenStageUnlock(), c.expectedFlag);
    }
}

TEST_F(LevelCatalogue, TheDisplayNameIsEmptyWithoutItsText) {
    world.texts->texts.erase("game_levelName_chrysalis");
    world.texts->texts.erase("game_levelName_flight");
    world.restart();
    EXPECT_EQ(stage(2)->playerFacingName(), "");
    EXPECT_EQ(levels().getLevelData("DailyChallenge", 0)->playerFacingName(), "");
    world.texts->ready = false;
    world.restart();
    EXPECT_EQ(stage(0)->playerFacingName(), "") << "texts not ready yet read as none";
}

/// The services of a data world, as the game object hands them to the data manager.
puzzle::data::DataServices servicesOf(DataWorld& world) {
    puzzle::data::DataServices services;
    services.storage = world.storage;
    // The clock is passed as a plain pointer into the world, so the world has to outlive the
    // services and the catalogues made from them.
    services.clock = &world.clock();
    services.files = world.files;
    services.texts = world.texts;
    return services;
}

TEST(RecordServices, EachCatalogueReadsAndSavesThroughTheServicesItIsHanded) {
    constexpr std::int64_t kDay = 86400000;
    DataWorld first{kFixtureLevels};
    // The second clock starts 3 * 86,400,000 = 259,200,000 milliseconds later, which is the
    // difference todaysDate() has to show.
    DataWorld second{kFixtureLevels, puzzledata_test::kWallStart + 3 * kDay};
    second.texts->texts["game_levelName_egg"] = "Ei";
    const LevelsData one(servicesOf(first));
    const LevelsData other(kFixtureLevels, servicesOf(second));
    one.getLevelData("Stage", 0)->saveHighScore(BigInt(500));
    const auto key = puzzle::data::SaveDataKeys::highScore("Stage", 0);
    EXPECT_TRUE(first.stored(key));
    EXPECT_FALSE(second.stored(key));
    EXPECT_EQ(one.getLevelData("Stage", 0)->playerFacingName(), "Egg");
    EXPECT_EQ(other.getLevelData("Stage", 0)->playerFacingName(), "Ei");
    EXPECT_EQ(other.todaysDate() - one.todaysDate(), 3 * kDay) << "today is each clock's own";
    // A third catalogue on the first store finds the 500, which shows that the save reached the
    // store and not just memory.
    const LevelsData again(kFixtureLevels, servicesOf(first));
    EXPECT_EQ(again.getLevelData("Stage", 0)->highScore().toString(), "500");
    EXPECT_EQ(LevelsData(kFixtureLevels, {}).getLevelData("Stage", 0)->highScore().toString(), "0")
        << "without a store nothing is read";
}

TEST(LevelFileErrors, AMissingOrShortLevelFileStopsTheStart) {
    {
        DataWorld world{kFixtureLevels};
        world.files->files.clear();
        EXPECT_THROW(world.start(), LevelFileError);
    }
    // Comments, text and processing instructions do not count as sections, so the second case
    // still has two, one short. The third has all three, but they are empty, which is refused as
    // well. The last two do not parse as a document.
    const std::string cases[] = {
        "<data><Stages/><Tutorials/></data>",
        "<data><!-- <a/> --><Stages><Level/></Stages><Tutorials/>text<?pi?></data>",
        "<data><Stages/><Tutorials/><Dailies/></data>",
        "<data><Stages>",
        "",
    };
    for (const auto& text : cases) {
        DataWorld world{text};
        EXPECT_THROW(world.start(), LevelFileError) << text;
    }
}

TEST(LevelFileErrors, TheErrorSaysWhatIsMissing) {
    DataWorld world{"<data><Stages/><Tutorials/></data>"};
    try {
        world.start();
        FAIL() << "no error";
    } catch (const LevelFileError& error) {
        EXPECT_NE(std::string(error.what()).find("2 sections"), std::string::npos) << error.what();
    }
}

}  // namespace

namespace {

TEST(LevelDataLifetime, ALevelKeepsItsElementReadableAfterTheCatalogueIsGone) {
    DataWorld world{kFixtureLevels};
    world.start();
    const auto egg = world.locator().dataManager()->levelsData()->getLevelData("Stage", 0);
    world.stop();
    // A pugixml node does not own its document, so the level has to keep the document alive
    // itself; otherwise these reads would use freed memory after the stop.
    EXPECT_STREQ(egg->levelXML().attribute("playerFacingName").value(), "egg");
    EXPECT_STREQ(egg->levelXML().child_value("NumMovesAllowed"), "018");
}

}  // namespace
