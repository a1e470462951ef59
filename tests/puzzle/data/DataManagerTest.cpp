/*
 * Checks how a level's goal is judged and how the data manager turns scores, moves and ended games
 * into events, flags and saved records. The goal tests hand GoalCriteria parsed XML and a made-up
 * board, with no manager involved. The other tests run a DataManager inside a DataWorld, whose
 * storage they read back: play() picks the level, fills its goal and resets the game, then the
 * test writes moves and score and asks or ends the game. The order counts, because the new-best
 * flag is decided as a score is written, from the moves made by then.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/records/JsonText.hpp"
#include "puzzle/data/DailyChallengeData.hpp"
#include "puzzle/data/DataManager.hpp"
#include "puzzle/data/GoalCriteria.hpp"
#include "puzzle/data/LevelData.hpp"
#include "puzzle/data/LevelsData.hpp"
#include "puzzle/data/PlayerData.hpp"
#include "support/DataWorld.hpp"
#include "support/FakeTexture.hpp"
#include "support/Fixture.hpp"

namespace {

using core::common::BigInt;
using puzzle::data::DataManager;
using puzzle::data::GoalBoardState;
using puzzle::data::GoalCriteria;
using puzzledata_test::DataWorld;
using puzzledata_test::kFixtureLevels;

// Keeps the root's element children and leaves out text and comments. A pugi::xml_node is only a
// handle into its document, so doc must outlive the returned vector.
std::vector<pugi::xml_node> goalsOf(const pugi::xml_document& doc) {
    std::vector<pugi::xml_node> goals;
    for (auto child : doc.document_element().children())
        if (child.type() == pugi::node_element) goals.push_back(child);
    return goals;
}

// A goal is met when the conditions it names all hold. The empty goal in the first row names none,
// so it is met even with all three board counts at 5.
TEST(GoalCriteriaTest, PresentConditionsMustAllHold) {
    struct Case {
        const char* goals;
        const char* score;
        const char* threshold;
        // Tiles whose score is not over the threshold. AllTilesScoreHigher needs 0 of them, just
        // as AllTilesScoreLower needs 0 in notUnder; the count on the other side may be 9.
        int notOver;
        int notUnder;
        int walls;
        bool met;
    };
    // The rows sit on the borders. The two total goals differ there: at a threshold of 500, a
    // score of 500 fails Higher but meets Lower. The text 012 must read as decimal 12, so 11
    // misses it; read as octal it would be 10, and 11 would pass. Text that is no number, like
    // nan, leaves nothing to reach, so a score of 0 is enough.
    const Case cases[] = {
        {"<g/>", "0", "0", 5, 5, 5, true},
        {"<g><_nScore>1000</_nScore></g>", "999", "0", 0, 0, 0, false},
        {"<g><_nScore>1000</_nScore></g>", "1000", "0", 0, 0, 0, true},
        {"<g><Score>1000</Score></g>", "0", "0", 0, 0, 0, true},  // only _nScore sets a score goal
        {"<g><_nScore>nan</_nScore></g>", "0", "0", 0, 0, 0, true},
        {"<g><_nScore>012</_nScore></g>", "11", "0", 0, 0, 0, false},
        {"<g><TotalScoreHigher/></g>", "500", "500", 0, 0, 0, false},
        {"<g><TotalScoreHigher/></g>", "501", "500", 0, 0, 0, true},
        {"<g><TotalScoreLower/></g>", "500", "500", 0, 0, 0, true},
        {"<g><TotalScoreLower/></g>", "0", "500", 0, 0, 0, true},
        {"<g><TotalScoreLower/></g>", "501", "500", 0, 0, 0, false},
        {"<g><AllTilesScoreHigher/></g>", "0", "64", 1, 0, 0, false},
        {"<g><AllTilesScoreHigher/></g>", "0", "64", 0, 9, 0, true},
        {"<g><AllTilesScoreLower/></g>", "0", "64", 9, 1, 0, false},
        {"<g><AllTilesScoreLower/></g>", "0", "64", 9, 0, 0, true},
        {"<g><ClearWalls/></g>", "0", "0", 0, 0, 2, false},
        {"<g><ClearWalls/><TotalScoreHigher/></g>", "10", "5", 0, 0, 0, true},
        {"<g><ClearWalls/><TotalScoreHigher/></g>", "10", "50", 0, 0, 0, false},
    };
    for (const auto& c : cases) {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(c.goals));
        GoalCriteria goal;
        goal.setCriteria(goalsOf(doc));
        const GoalBoardState board{*BigInt::fromDecimal(c.threshold), c.notOver, c.notUnder, c.walls};
        EXPECT_EQ(goal.didMeetCriteria(*BigInt::fromDecimal(c.score), board), c.met) << c.goals << " " << c.score;
    }
}

// Uses one GoalCriteria for two levels in a row, as conditions left over from the first would make
// the second harder than its description says.
TEST(GoalCriteriaTest, EachLevelRefillsEveryCondition) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string("<g><_nScore>5</_nScore><TotalScoreHigher/><ClearWalls/></g>"));
    GoalCriteria goal;
    goal.setCriteria(goalsOf(doc));
    EXPECT_EQ(goal.scoreRequired(), 5);
    EXPECT_TRUE(goal.isTotalScoreHigher());
    goal.setCriteria(puzzle::data::LevelFileDescription::Goal{});
    EXPECT_EQ(goal.scoreRequired(), 0);
    EXPECT_FALSE(goal.isTotalScoreHigher());
    EXPECT_FALSE(goal.doClearWalls());
}

// A new world and manager for each test, with counters on the manager's two events. Members are
// destroyed in reverse order, so dm lets go of the manager before world goes.
class DataManagerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        world.textures->regions["tile_2x1"] = tileFill;
        world.textures->regions["tileImmovable2_1x2"] = immovableFill;
        world.textures->regions["tileBack_2x1"] = back;
        world.start();
        dm = world.locator().dataManager();
        dm->addEventListener(DataManager::SCORE_CHANGED, [this](auto&) { ++scoreEvents; });
        dm->addEventListener(DataManager::NUM_MOVES_MADE_CHANGED, [this](auto&) { ++moveEvents; });
    }
    /// Selects a level and sets up its goal as the level builder would.
    void play(const char* type, int index) {
        // The level comes first because the goal is read from currentLevelData(), which is null
        // for an index that does not exist, so play() needs a real level. The closing reset raises
        // one score event and one move event and clears the new-best flag.
        dm->setCurrentLevelData(type, index);
        dm->goalCriteria()->setCriteria(dm->currentLevelData()->description().goal);
        dm->onResetGame();
    }
    void score(std::int64_t value) { dm->setScore(BigInt(value)); }
    std::shared_ptr<puzzle::data::LevelData> stage(int i) { return dm->levelsData()->getLevelData("Stage", i); }

    std::shared_ptr<platform::display::Texture> tileFill = display_test::FakeTexture::make(2, 1);
    std::shared_ptr<platform::display::Texture> immovableFill = display_test::FakeTexture::make(1, 2);
    std::shared_ptr<platform::display::Texture> back = display_test::FakeTexture::make(2, 1);
    DataWorld world{kFixtureLevels};
    std::shared_ptr<DataManager> dm;
    int scoreEvents = 0;
    int moveEvents = 0;
};

TEST_F(DataManagerFixture, StartsOnStageZeroWithEverythingAtZero) {
    EXPECT_EQ(dm->currentLevelData(), stage(0));
    EXPECT_EQ(dm->fueLevelID(), -1);
    EXPECT_FALSE(dm->isFUELevel());
    EXPECT_EQ(dm->previousLevelIndex(), -1);
    EXPECT_EQ(dm->previousLevelType(), "");
    EXPECT_EQ(dm->score().toString(), "0");
    EXPECT_EQ(dm->currentDailyChallengeData(), nullptr);
    dm->setCurrentLevelData("Stage", 9);
    EXPECT_EQ(dm->currentLevelData(), nullptr);
}

TEST_F(DataManagerFixture, ScoreAndMoveEventsGoOutOnEveryWriteOnTheManagerOnly) {
    int onBus = 0;
    // The same event name is watched on the shared bus, where the count has to stay at 0:
    // listeners must be attached to the manager itself.
    world.bus->addDisplayEventListener(DataManager::SCORE_CHANGED,
                                       core::eventbus::IVelEventBus::DisplayCallback([&](auto&) { ++onBus; }));
    dm->onResetGame();
    EXPECT_EQ(scoreEvents, 1);
    EXPECT_EQ(moveEvents, 1);
    score(0);
    dm->setNumMovesMade(0);
    EXPECT_EQ(scoreEvents, 2) << "also when the value did not change";
    EXPECT_EQ(moveEvents, 2);
    EXPECT_EQ(onBus, 0);
}

TEST_F(DataManagerFixture, TheNewBestFlagNeedsAMoveAndABetterScore) {
    stage(1)->saveHighScore(BigInt(500));
    play("Stage", 1);
    EXPECT_FALSE(dm->isNewHighScore()) << "the reset's score event tests nothing";
    score(900);
    EXPECT_FALSE(dm->isNewHighScore()) << "no move made yet";
    // Changing the moves does not test the score again. The 900 still standing would otherwise
    // raise the flag, which then stays up, and the check after the 500 would fail.
    dm->setNumMovesMade(1);
    score(500);
    EXPECT_FALSE(dm->isNewHighScore()) << "equal is no new best";
    score(501);
    EXPECT_TRUE(dm->isNewHighScore());
    score(1);
    EXPECT_TRUE(dm->isNewHighScore()) << "only the reset clears it";
    dm->onResetGame();
    EXPECT_FALSE(dm->isNewHighScore());

    // Stage 0 with no best: the first score above 0 after a move.
    play("Stage", 0);
    dm->setNumMovesMade(1);
    score(1);
    EXPECT_TRUE(dm->isNewHighScore());
}

TEST_F(DataManagerFixture, ADailyLevelComparesWithTheDaysBestByItsScoreSystem) {
    const auto day = dm->levelsData()->todaysDailyChallenge();
    dm->setCurrentDailyChallengeData(day);
    play("DailyChallenge", 1);  // lowScore, subtract
    // This level subtracts, so a lower score is the better one: with the day's best at 400, 400
    // only ties and 399 beats it.
    day->saveScore(BigInt(400));
    dm->setNumMovesMade(2);
    score(400);
    EXPECT_FALSE(dm->isNewHighScore());
    score(399);
    EXPECT_TRUE(dm->isNewHighScore());
}

TEST_F(DataManagerFixture, TheEndOfALevelCountsInTheRecordAndSavesOnlyAMetGoal) {
    const auto& player = dm->playerData();
    // Daily highScore level with its threshold drawn at 1000..5000: a score of 10 misses the goal.
    dm->setCurrentDailyChallengeData(dm->levelsData()->todaysDailyChallenge());
    play("DailyChallenge", 0);
    score(10);
    // A missed goal still counts as a finished level in the lifetime and session totals, and the
    // player record is saved at once, but the level's own rounds stay at 0.
    dm->onGameEnded();
    EXPECT_EQ(player->numLevelsFinishedInLifetime(), 1);
    EXPECT_EQ(player->numLevelsFinishedThisSession(), 1);
    EXPECT_EQ(dm->currentLevelData()->numCumulativeRoundsPlayed(), 0);
    const auto saved = core::records::JsonText::read(std::get<std::string>(*world.stored("playerData")));
    EXPECT_EQ(saved["numLevelsFinishedInLifetime"], 1);

    play("Stage", 2);
    score(777);
    dm->onGameEnded();
    EXPECT_EQ(player->numLevelsFinishedInLifetime(), 2);
    EXPECT_EQ(stage(2)->numCumulativeRoundsPlayed(), 1);
    EXPECT_EQ(stage(2)->highScore().toString(), "777");

    // A daily level with its goal met saves into the day, not into the level's best.
    const auto day = dm->currentDailyChallengeData();
    play("DailyChallenge", 1);
    score(200);
    dm->onGameEnded();
    EXPECT_EQ(day->highScore().toString(), "200");
    EXPECT_TRUE(day->isCompleted());
    EXPECT_EQ(dm->currentLevelData()->highScore().toString(), "0");
    EXPECT_EQ(dm->currentLevelData()->numCumulativeRoundsPlayed(), 1);
    EXPECT_EQ(player->numLevelsStartedThisSession(), 3);
}

TEST_F(DataManagerFixture, StoredCountersStopAtTheIntMaximum) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    world.storage->saveData("playerData", std::string(R"({"numLevelsFinishedInLifetime":2147483647,)"
                                                      R"("numInterstitialAdsSeen":2147483647})"));
    world.storage->saveData("numCumulativeRoundsPlayed_stage2", kMax);
    world.restart();
    dm = world.locator().dataManager();
    const auto& player = dm->playerData();
    player->setNumLevelsFinishedThisSession(kMax);
    play("Stage", 2);
    score(10);
    // Adding 1 to the maximum would overflow a signed int, which C++ leaves undefined, so each
    // counter has to stay where it is.
    dm->onGameEnded();
    player->onPlayerWatchInterstitialAd();
    EXPECT_EQ(player->numLevelsFinishedInLifetime(), kMax);
    EXPECT_EQ(player->numLevelsFinishedThisSession(), kMax);
    EXPECT_EQ(player->numInterstitialAdsSeen(), kMax);
    EXPECT_EQ(stage(2)->numCumulativeRoundsPlayed(), kMax);
    EXPECT_EQ(world.stored("numCumulativeRoundsPlayed_stage2"), platform::store::StoreValue(kMax));
    const auto saved = core::records::JsonText::read(std::get<std::string>(*world.stored("playerData")));
    EXPECT_EQ(saved["numLevelsFinishedInLifetime"], kMax);
    EXPECT_EQ(saved["numInterstitialAdsSeen"], kMax);
}

TEST_F(DataManagerFixture, CountsTheScoresDigits) {
    score(0);
    EXPECT_EQ(dm->numScoreDigits(), 1);
    score(123456);
    EXPECT_EQ(dm->numScoreDigits(), 6);
    dm->setNumMovesAllowed(18);
    dm->setNumMovesMade(5);
    EXPECT_EQ(dm->numMovesLeft(), 13);
}

TEST_F(DataManagerFixture, AnswersTheProgressQuestions) {
    EXPECT_EQ(dm->justUnlockedStageIndex(), 0) << "the egg's opening has not been shown";
    // Marking the stage as shown is what turns the answer from 0, a real stage, to -1 for none.
    stage(0)->onPlayerSeeStageUnlock();
    EXPECT_EQ(dm->justUnlockedStageIndex(), -1);
    EXPECT_FALSE(dm->hasPlayerUnlockedExtraMoves()) << "no caterpillar game finished";

    // Caterpillar, next stage locked, target 300,000.
    play("Stage", 1);
    EXPECT_FALSE(dm->isPlayerGoalBestScore());
    // The offer begins above a quarter of the target: 300,000 / 4 is 75,000, which is not enough,
    // and 75,001 is.
    score(75000);
    EXPECT_FALSE(dm->shouldOfferExtraMoves());
    score(75001);
    EXPECT_TRUE(dm->shouldOfferExtraMoves());
    EXPECT_FALSE(dm->isPlayerCloseToBeatingHighScore()) << "below 100,000";
    score(100000);
    EXPECT_TRUE(dm->isPlayerCloseToBeatingHighScore());
    score(300000);
    EXPECT_FALSE(dm->isPlayerCloseToBeatingHighScore()) << "the target is reached";

    // Ending a game records a round, and the best of 400,000 passes 300,000, so stage 2 opens.
    // Extra moves need both a finished game here and no unlock still waiting to be shown.
    stage(1)->onGameEnded(BigInt(1));
    stage(1)->saveHighScore(BigInt(400000));
    EXPECT_TRUE(dm->isPlayerGoalBestScore()) << "chrysalis is open: the stage's own best is the target";
    EXPECT_EQ(dm->justUnlockedStageIndex(), 2);
    EXPECT_FALSE(dm->hasPlayerUnlockedExtraMoves()) << "a freshly unlocked stage not yet shown";
    stage(2)->onPlayerSeeStageUnlock();
    EXPECT_TRUE(dm->hasPlayerUnlockedExtraMoves());
    // The target is now the stage's best of 400,000, so the quarter moves up to 100,000 and the
    // offer again begins one above it.
    score(100001);
    EXPECT_TRUE(dm->shouldOfferExtraMoves());
    score(100000);
    EXPECT_FALSE(dm->shouldOfferExtraMoves());

    play("Tutorial", 0);
    score(999999);
    EXPECT_FALSE(dm->shouldOfferExtraMoves());
    dm->setCurrentDailyChallengeData(dm->levelsData()->todaysDailyChallenge());
    play("DailyChallenge", 1);  // lowScore: met at or below its threshold of 500
    // Here the offer follows the missed goal: 501 is one over the threshold and gets it, while 500
    // meets the goal and does not.
    score(501);
    EXPECT_TRUE(dm->shouldOfferExtraMoves());
    score(500);
    EXPECT_FALSE(dm->shouldOfferExtraMoves());
}

TEST_F(DataManagerFixture, UnsubmittedScoresStayInTheirStagesSlots) {
    const auto& slots = [&] { return dm->playerData()->unsubmittedHighScores(); };
    play("Stage", 2);
    score(900);
    dm->saveUnsubmittedHighScore();
    EXPECT_EQ(slots()[2], "900");
    score(100);
    EXPECT_EQ(dm->getHighScoreToSubmit().toString(), "900") << "the larger of the score and the slot";
    dm->resetUnsubmittedHighScore();
    EXPECT_EQ(slots()[2], "0");

    // A daily level touches no slot.
    dm->setCurrentDailyChallengeData(dm->levelsData()->todaysDailyChallenge());
    play("DailyChallenge", 0);
    score(5000);
    dm->saveUnsubmittedHighScore();
    // The four slots belong to stages 0 to 3, so a daily level leaves them as they are, yet its
    // score is still what would be submitted.
    EXPECT_EQ(slots(), (std::array<std::string, 4>{"0", "0", "0", "0"}));
    EXPECT_EQ(dm->getHighScoreToSubmit().toString(), "5000");

    // The daily entry of the stage list has no slot.
    play("Stage", 4);
    // Index 4 is past the last slot, so saving and resetting must both do nothing rather than
    // reach beyond the array.
    score(5);
    dm->saveUnsubmittedHighScore();
    dm->resetUnsubmittedHighScore();
    EXPECT_EQ(dm->getHighScoreToSubmit().toString(), "5");
    EXPECT_EQ(slots(), (std::array<std::string, 4>{"0", "0", "0", "0"}));
}

TEST_F(DataManagerFixture, ASubmissionsAnswerUpdatesTheStageThatWasSent) {
    const auto& slots = [&] { return dm->playerData()->unsubmittedHighScores(); };
    play("Stage", 2);
    score(4200);
    // Holds the type, index and score as they are now, so a late answer does not depend on the
    // level then being played.
    const auto sent = dm->makeScoreSubmission();
    // The player moves on before the answer comes.
    play("Stage", 0);
    score(7);
    // Without the argument this would put the 7 into slot 0.
    dm->saveUnsubmittedHighScore(sent);
    EXPECT_EQ(slots()[2], "4200");
    EXPECT_EQ(slots()[0], "0");
    const auto stored = core::records::JsonText::read(std::get<std::string>(*world.stored("playerData")));
    EXPECT_EQ(stored["unsubmittedHighScores"][2], "4200");

    dm->resetUnsubmittedHighScore(sent);
    EXPECT_EQ(slots()[2], "0");

    // A success does not clear a larger score that failed meanwhile.
    dm->saveUnsubmittedHighScore(DataManager::ScoreSubmission{"Stage", 2, BigInt(9000)});
    // 4200 was sent but the slot holds 9000, which still has to be submitted and so stays.
    dm->resetUnsubmittedHighScore(sent);
    EXPECT_EQ(slots()[2], "9000");
    dm->saveUnsubmittedHighScore(DataManager::ScoreSubmission{"DailyChallenge", 1, BigInt(5)});
    dm->saveUnsubmittedHighScore(DataManager::ScoreSubmission{"Stage", 4, BigInt(5)});
    EXPECT_EQ(slots(), (std::array<std::string, 4>{"0", "0", "9000", "0"}));
}

TEST_F(DataManagerFixture, SyncRaisesSlotsToTheStoredBestsWithoutSaving) {
    stage(0)->saveHighScore(BigInt(10));
    stage(3)->saveHighScore(BigInt(30));
    play("Stage", 3);
    score(5);
    dm->saveUnsubmittedHighScore();  // slot 3 = 30
    const auto before = world.stored("playerData");
    dm->syncUnsubmittedHighScores();
    EXPECT_EQ(dm->playerData()->unsubmittedHighScores(), (std::array<std::string, 4>{"10", "0", "0", "30"}));
    EXPECT_EQ(world.stored("playerData"), before);
}

// The arguments choose a region by name: sizes 2 and 4 lead to the same picture, the first flag
// selects the Immovable names, the second gives 2x1 when true and 1x2 when false, and the last is
// the colour number.
TEST_F(DataManagerFixture, TileTexturesAreTakenBySizeOrientationAndColour) {
    EXPECT_EQ(dm->getTileFillTexture(4, false, true, 1), tileFill) << "size 4 horizontal: slot 5, 2x1";
    EXPECT_EQ(dm->getTileFillTexture(2, false, true, 1), tileFill);
    EXPECT_EQ(dm->getTileFillTexture(2, true, false, 2), immovableFill);
    EXPECT_EQ(dm->getTileFillTexture(4, true, false, 2), immovableFill);
    // Sizes 5 and 0 and colour 7 have no texture and give null, so a caller has to check the
    // result.
    EXPECT_EQ(dm->getTileFillTexture(5, false, true, 1), nullptr);
    EXPECT_EQ(dm->getTileFillTexture(0, false, true, 1), nullptr);
    EXPECT_EQ(dm->getTileFillTexture(2, true, false, 7), nullptr);
    EXPECT_EQ(dm->getTileBackTexture(4, 2, 4), back) << "a size-4 tile's grid is halved";
    EXPECT_EQ(dm->getTileBackTexture(2, 1, 2), back);
    EXPECT_EQ(dm->getTileBackTexture(3, 1, 3), nullptr);
}

}  // namespace
