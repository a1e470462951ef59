/*
 * Checks how DataSyncManager moves scores between the local player data and two kinds of online
 * boards, those of the social network and those of game services. A ready event on the bus makes
 * it request four stage boards, and the fakes hold requests and submissions until a test answers
 * them, so order and outcome are the test's choice. A higher online best raises the stage, a lower
 * one makes the local best go out again, and one completed or failed event closes the round. In
 * the other direction, play() prepares a level with a score and the save methods store and send
 * it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/records/JsonText.hpp"
#include "puzzle/constants/PlatformProperties.hpp"
#include "puzzle/data/DailyChallengeData.hpp"
#include "puzzle/data/DataManager.hpp"
#include "puzzle/data/DataSyncManager.hpp"
#include "puzzle/data/GoalCriteria.hpp"
#include "puzzle/data/LevelData.hpp"
#include "puzzle/data/LevelsData.hpp"
#include "puzzle/data/PlayerData.hpp"
#include "services/gameservices/EmptyGameServicesManager.hpp"
#include "services/social/INetworkCommunicator.hpp"
#include "support/DataWorld.hpp"
#include "support/Fixture.hpp"

namespace {

using core::common::BigInt;
using puzzle::data::DataSyncManager;
using puzzledata_test::DataWorld;
using puzzledata_test::kFixtureLevels;
using services::social::LeaderboardData;

// A board row in which ownership and score are the two values a test can vary. The rank is fixed
// at 0 and the name is empty, so no expectation here can depend on them.
struct Row : services::social::ILeaderboardItemData {
    Row(bool mine, double score) : mine(mine), value(score) {}
    [[nodiscard]] bool isMine() const override { return mine; }
    [[nodiscard]] bool isPlayApp() const override { return true; }
    [[nodiscard]] std::string fullName() const override { return {}; }
    [[nodiscard]] std::int32_t rank() const override { return 0; }
    [[nodiscard]] double score() const override { return value; }
    bool mine;
    double value;
};

/// Holds the board requests until the test answers them.
class FakeCommunicator : public services::social::INetworkCommunicator {
public:
    // Keeps its own copies of the key and the time frame, because the string views passed to
    // loadLeaderboardDataById need not outlive that call.
    struct Request {
        std::string key;
        // Null once the request has been answered or withdrawn. The entry itself stays in the
        // list, so sizes and indexes still describe what was asked.
        BoardHandler callback;
        bool usecached;
        std::string timeFrame;
        int pageSize;
        int offset;
        bool useFriends;
    };
    // Tests set this to false after the requests have gone out, to play a communicator that is
    // lost between question and answer.
    bool ready = true;
    std::vector<Request> requests;
    std::vector<std::pair<std::string, double>> saves;

    void initialize() override {}
    [[nodiscard]] bool isFbLeaderBoardCommunicatorReady() const override { return ready; }
    [[nodiscard]] bool isFBLoginInProgress() const override { return false; }
    [[nodiscard]] bool isFBLogged() const override { return true; }
    [[nodiscard]] bool isFBPossibleToUse() const override { return true; }
    void loginToFB() override {}
    void loadLeaderboardDataById(std::string_view key, BoardHandler callback, bool usecached,
                                 std::string_view timeFrame, int pageSize, int offset, bool useFriends) override {
        requests.push_back(
            {std::string(key), std::move(callback), usecached, std::string(timeFrame), pageSize, offset, useFriends});
    }
    // Clears the handler but keeps the entry; a later answer() for that key then skips it and
    // reports a failure if no other open request matches.
    void removeLoadingLeaderboardCallback(const BoardHandler& handler) override {
        for (auto& request : requests)
            if (request.callback == handler) request.callback.reset();
    }
    void sendFBInvite(const std::vector<std::string>&, const std::optional<std::string>&,
                      const std::optional<std::string>&, InviteCallback) override {}
    void saveLeaderboard(std::string_view key, double score) override { saves.emplace_back(key, score); }

    /// Answers the request for `key` with the rows, or with null when `rows` is none.
    void answer(const std::string& key, std::optional<std::vector<std::shared_ptr<Row>>> rows,
                const std::string& division = "") {
        // With several requests for one key, the oldest that is still open gets the answer.
        for (auto& request : requests) {
            if (request.key != key || !request.callback) continue;
            std::shared_ptr<LeaderboardData> board;
            if (rows) {
                board = std::make_shared<LeaderboardData>();
                // The division names the board the rows claim to belong to. It equals the
                // requested key unless a test passes another one to simulate a mismatched answer.
                board->gameDivision = division.empty() ? key : division;
                board->items.assign(rows->begin(), rows->end());
            }
            // The handler is taken out before it runs, which marks the request as answered.
            // Running it may add requests and reallocate the vector, so the reference must not be
            // used after the call, and the loop returns straight away.
            auto callback = std::move(request.callback);
            request.callback = nullptr;
            (*callback)(board);
            return;
        }
        ADD_FAILURE() << "no open request for " << key;
    }
};

/// Records the submissions and keeps their answers for the test.
class FakeGameServices : public services::gameservices::EmptyGameServicesManager {
public:
    struct Submission {
        double score;
        std::string leaderboardId;
        SubmitResult onResult;
    };
    std::vector<Submission> submissions;

    void initialize() override {}
    [[nodiscard]] bool isSignedIn() const override { return true; }
    [[nodiscard]] bool canSignOut() const override { return true; }
    void signOut() override {}
    // Nothing is reported back here. The result callback is stored so that a test can change the
    // current level first and then call it with true or false.
    void submitScore(double score, std::string_view leaderboardId, SubmitResult onResult) override {
        submissions.push_back({score, std::string(leaderboardId), std::move(onResult)});
    }
    void loadLeaderboardScoreData(std::string_view) override {}
    void showPopup() override {}
    void showLeaderboard(const std::optional<std::string>&) override {}
    void showAchievements() override {}
    void activate() override {}
};

class ScoreSync : public ::testing::Test {
protected:
    // Swaps the locator's own sync for one wired to the fakes and sharing the same data manager
    // and bus. The listeners record the event types in order of arrival, so comparing the whole
    // list also catches a second or unexpected event.
    void SetUp() override {
        // These ids are static and outlive the fixture; TearDown clears them so that they do not
        // leak into other tests.
        puzzle::constants::PlatformProperties::LEADERBOARD_CHRYSALIS = "CgkIchrysalis00001";
        puzzle::constants::PlatformProperties::LEADERBOARD_COMBINED = "CgkIcombined000001";
        world.start();
        dm = world.locator().dataManager();
        // The locator's own sync would answer the bus too, with the communicator of a device without a login.
        world.locator().dataSyncManager()->destroy();
        sync = std::make_shared<DataSyncManager>();
        sync->initialize(dm, world.bus, services, communicator);
        for (std::string_view type :
             {DataSyncManager::LEADERBOARD_SCORE_SYNC_COMPLETED, DataSyncManager::LEADERBOARD_SCORE_SYNC_FAILED})
            world.bus->addDisplayEventListener(
                type, core::eventbus::IVelEventBus::DisplayCallback([this](auto& e) { events.push_back(e.type()); }));
    }
    void TearDown() override {
        sync->destroy();
        puzzle::constants::PlatformProperties::LEADERBOARD_CHRYSALIS.clear();
        puzzle::constants::PlatformProperties::LEADERBOARD_COMBINED.clear();
    }
    std::shared_ptr<puzzle::data::LevelData> stage(int i) { return dm->levelsData()->getLevelData("Stage", i); }
    void communicatorReady() {
        world.bus->dispatchDisplayEventWith(services::social::INetworkCommunicator::LEADERBOARD_COMMUNICATOR_IS_READY);
    }
    // Puts the player's score between two decoys. For 12000 the rows are 12100 of someone else,
    // 12000 and 12050 of the player, so taking the top, the highest own or the last row would each
    // give a wrong number.
    static std::vector<std::shared_ptr<Row>> own(double score) {
        return {std::make_shared<Row>(false, score + 100), std::make_shared<Row>(true, score),
                std::make_shared<Row>(true, score + 50)};
    }
    // Reads the player data back from the store, so a test can tell a value that was saved from
    // one that changed in memory alone.
    [[nodiscard]] nlohmann::ordered_json storedPlayer() const {
        return core::records::JsonText::read(std::get<std::string>(*world.stored("playerData")));
    }
    // Makes a level current with its own goal and a given score, as if it had just been played.
    // The score is set last, after the reset, so that it is the value the save methods find.
    void play(const char* type, int index, std::int64_t score) {
        dm->setCurrentLevelData(type, index);
        dm->goalCriteria()->setCriteria(dm->currentLevelData()->description().goal);
        dm->onResetGame();
        dm->setScore(BigInt(score));
    }

    // Members are destroyed in reverse order, so the world is declared first to outlive the
    // managers that work on its bus and data.
    DataWorld world{kFixtureLevels};
    std::shared_ptr<puzzle::data::DataManager> dm;
    std::shared_ptr<FakeCommunicator> communicator = std::make_shared<FakeCommunicator>();
    std::shared_ptr<FakeGameServices> services = std::make_shared<FakeGameServices>();
    std::shared_ptr<DataSyncManager> sync;
    std::vector<std::string> events;
};

TEST_F(ScoreSync, AsksTheFourStageBoardsForThePlayersOwnEntry) {
    communicatorReady();
    ASSERT_EQ(communicator->requests.size(), 4U);
    // The request order differs from the stage order: in the tests below egg belongs to stage 0,
    // caterpillar to 1, chrysalis to 2 and soliva to 3.
    const char* order[] = {"caterpillar", "chrysalis", "egg", "soliva"};
    for (std::size_t i = 0; i < 4; ++i) {
        const auto& r = communicator->requests[i];
        EXPECT_EQ(r.key, order[i]);
        EXPECT_FALSE(r.usecached);
        EXPECT_EQ(r.timeFrame, "all");
        EXPECT_EQ(r.pageSize, 30);
        EXPECT_EQ(r.offset, 0);
        EXPECT_FALSE(r.useFriends);
    }
}

TEST_F(ScoreSync, AHigherOnlineBestRaisesTheStageAndIsSaved) {
    // A local best below the online 12000, so that the answer for egg has something to raise.
    stage(0)->saveHighScore(BigInt(100));
    communicatorReady();
    // An empty board and a null one both count as answered. Neither raises a score, and neither
    // keeps the round from completing.
    communicator->answer("caterpillar", std::vector<std::shared_ptr<Row>>{});
    communicator->answer("chrysalis", std::nullopt);
    communicator->answer("egg", own(12000));
    EXPECT_TRUE(events.empty()) << "one board still awaited";
    // The fourth answer closes the round. One raised stage is enough for the completed event,
    // although the other three boards brought nothing new.
    communicator->answer("soliva", own(0));
    EXPECT_EQ(events, (std::vector<std::string>{"leaderboard_score_sync_completed"}));

    EXPECT_EQ(stage(0)->highScore().toString(), "12000") << "the first own row counts, not the later one";
    // A raised score also counts as a round played and as a seen unlock, and the first tutorial
    // gets a round too, so the progress fits the score taken over.
    EXPECT_EQ(stage(0)->numCumulativeRoundsPlayed(), 1);
    EXPECT_TRUE(stage(0)->hasPlayerSeenStageUnlock());
    EXPECT_EQ(dm->levelsData()->getLevelData("Tutorial", 0)->numCumulativeRoundsPlayed(), 1);
    EXPECT_EQ(dm->playerData()->unsubmittedHighScores()[0], "12000");
    EXPECT_EQ(storedPlayer()["unsubmittedHighScores"][0], "12000") << "the changed slot is saved";
    EXPECT_EQ(world.stored("highScoreLevel_stage0"), platform::store::StoreValue(std::string("12000")));
    EXPECT_FALSE(dm->levelsData()->isStageLocked(1));
}

// Local bests are 5000 for stage 1 and 7000 for stage 2. Online 5000 is equal and changes nothing,
// while 6999 is lower, so 7000 is sent again and put in slot 2. With no stage raised, the round
// ends as failed.
TEST_F(ScoreSync, EqualAndLowerOnlineScoresFailTheSyncAndLowerOnesAreResent) {
    stage(1)->saveHighScore(BigInt(5000));
    stage(2)->saveHighScore(BigInt(7000));
    communicatorReady();
    communicator->answer("caterpillar", own(5000));
    communicator->answer("chrysalis", own(6999));
    communicator->answer("egg", own(0));
    communicator->answer("soliva", std::vector<std::shared_ptr<Row>>{std::make_shared<Row>(false, 1e9)});
    EXPECT_EQ(events, (std::vector<std::string>{"leaderboard_score_sync_failed"}));
    EXPECT_EQ(communicator->saves, (std::vector<std::pair<std::string, double>>{{"chrysalis", 7000}}));
    EXPECT_EQ(dm->playerData()->unsubmittedHighScores(), (std::array<std::string, 4>{"0", "0", "7000", "0"}));
    EXPECT_EQ(storedPlayer()["unsubmittedHighScores"][2], "7000");
    EXPECT_EQ(stage(1)->numCumulativeRoundsPlayed(), 0);
    EXPECT_EQ(stage(3)->highScore().toString(), "0") << "another player's row is not the player's";
}

// The requests go out while the communicator is ready and the answer comes when it no longer is.
// The send is skipped, but slot 2 still keeps 7000, so the score is not forgotten.
TEST_F(ScoreSync, ALowerOnlineScoreIsNotResentWhileTheBoardsAreNotReady) {
    stage(2)->saveHighScore(BigInt(7000));
    communicatorReady();
    communicator->ready = false;
    communicator->answer("chrysalis", own(10));
    EXPECT_TRUE(communicator->saves.empty());
    EXPECT_EQ(dm->playerData()->unsubmittedHighScores()[2], "7000");
}

TEST_F(ScoreSync, OnlineScoresThatAreNoWholeScoreChangeNothing) {
    // The values cover no number, no finite number, negatives and fractions. -0.5 matters because
    // plain truncation would turn it into an acceptable 0.
    const double bad[] = {std::nan(""), std::numeric_limits<double>::infinity(), -5, 12.5, -0.5};
    for (const double value : bad) {
        communicator->requests.clear();
        // The expectation compares the whole event list, so the events of the previous value have
        // to go first.
        events.clear();
        communicatorReady();
        for (const char* key : {"caterpillar", "chrysalis", "soliva"})
            communicator->answer(key, std::vector<std::shared_ptr<Row>>{});
        // The valid 99999 behind the bad row must not be used: the first own row decides, even
        // when it cannot be read as a score.
        communicator->answer("egg", std::vector<std::shared_ptr<Row>>{std::make_shared<Row>(true, value),
                                                                      std::make_shared<Row>(true, 99999)});
        EXPECT_EQ(events, (std::vector<std::string>{"leaderboard_score_sync_failed"})) << value;
        EXPECT_EQ(stage(0)->highScore().toString(), "0") << value;
        EXPECT_EQ(dm->playerData()->unsubmittedHighScores()[0], "0") << value;
        EXPECT_TRUE(communicator->saves.empty()) << value;
    }
}

// The request was for egg, but the answer carries the division "combined". Nothing is raised, so
// the division in the answer picks the stage, not the key that was asked for.
TEST_F(ScoreSync, ABoardOfAnUnknownKeyIsIgnored) {
    communicatorReady();
    communicator->answer("egg", own(50000), "combined");
    EXPECT_EQ(stage(0)->highScore().toString(), "0");
    EXPECT_EQ(dm->playerData()->unsubmittedHighScores()[0], "0");
    // "flight" has an index, yet 4 lies past the four score slots 0 to 3. The lookup is
    // case-sensitive, so "Egg" finds nothing.
    EXPECT_EQ(DataSyncManager::stageIndexOfBoard("flight"), 4);
    EXPECT_EQ(DataSyncManager::stageIndexOfBoard("Egg"), std::nullopt);
}

// The goal is met because 300 is not above the threshold of 500. The local best keeps the raw 300,
// while the board receives 1000 - 300 = 700, so that a better day gives a higher number there.
TEST_F(ScoreSync, ALowScoreDayIsSavedAndSentAsItsDistanceFromTheStart) {
    const auto day = dm->levelsData()->todaysDailyChallenge();
    dm->setCurrentDailyChallengeData(day);
    play("DailyChallenge", 1, 300);  // lowScore, subtract, start 1000, threshold 500
    sync->saveCurrentLevelScores(true, true);
    EXPECT_EQ(day->highScore().toString(), "300");
    ASSERT_EQ(communicator->saves.size(), 1U);
    EXPECT_EQ(communicator->saves[0].first, "flight" + day->leaderboardSuffix());
    EXPECT_EQ(communicator->saves[0].second, 700);
    EXPECT_TRUE(services->submissions.empty()) << "only stages go to game services";
}

// A stage score of 0 and a day's 501, one above its threshold, are both dropped. The day's best
// still reads 999999999, which any real low score can beat. Totals of 0 and -3 are not sent
// either.
TEST_F(ScoreSync, NothingIsSavedOrSentForAZeroScoreOrAMissedGoal) {
    play("Stage", 1, 0);
    sync->saveCurrentLevelScores(true, true);
    dm->setCurrentDailyChallengeData(dm->levelsData()->todaysDailyChallenge());
    play("DailyChallenge", 1, 501);  // above the threshold of a lowScore day
    sync->saveCurrentLevelScores(true, true);
    EXPECT_TRUE(communicator->saves.empty());
    EXPECT_TRUE(services->submissions.empty());
    EXPECT_EQ(dm->currentDailyChallengeData()->highScore().toString(), "999999999");
    sync->saveTotalStageScores(BigInt(0), true, true);
    sync->saveTotalStageScores(BigInt(-3), true, true);
    EXPECT_TRUE(communicator->saves.empty());
    EXPECT_TRUE(services->submissions.empty());
}

// The same stage 2 goes out under two names: the key "chrysalis" for the communicator and the
// platform id set in SetUp for game services.
TEST_F(ScoreSync, AStageScoreIsSavedAndSubmittedToBothBoards) {
    play("Stage", 2, 4200);
    sync->saveCurrentLevelScores(true, true);
    EXPECT_EQ(stage(2)->highScore().toString(), "4200");
    EXPECT_EQ(communicator->saves, (std::vector<std::pair<std::string, double>>{{"chrysalis", 4200}}));
    ASSERT_EQ(services->submissions.size(), 1U);
    EXPECT_EQ(services->submissions[0].score, 4200);
    EXPECT_EQ(services->submissions[0].leaderboardId, "CgkIchrysalis00001");

    // A tutorial has no board of either kind.
    play("Tutorial", 1, 50);
    sync->saveCurrentLevelScores(true, true);
    // The counts stay at the one entry made by the stage before, so the tutorial added nothing.
    EXPECT_EQ(communicator->saves.size(), 1U);
    EXPECT_EQ(services->submissions.size(), 1U);
}

// The result callback has to remember the stage it was sent for. By the time it runs, another
// stage is current, and reading the current index would put 4200 in slot 0 instead of slot 2.
TEST_F(ScoreSync, AFailedSubmissionKeepsTheScoreInTheSlotOfTheStageSent) {
    play("Stage", 2, 4200);
    sync->saveCurrentLevelScores(true, false);
    play("Stage", 0, 9);  // the player is on another stage when the answer comes
    ASSERT_EQ(services->submissions.size(), 1U);
    services->submissions[0].onResult(false);
    EXPECT_EQ(dm->playerData()->unsubmittedHighScores(), (std::array<std::string, 4>{"0", "0", "4200", "0"}));
    EXPECT_EQ(storedPlayer()["unsubmittedHighScores"][2], "4200");

    play("Stage", 2, 4300);
    sync->saveCurrentLevelScores(true, false);
    play("Stage", 1, 1);
    // Success for the newer 4300 sets slot 2 back to "0", which also drops the 4200 kept from the
    // failed attempt.
    services->submissions[1].onResult(true);
    EXPECT_EQ(dm->playerData()->unsubmittedHighScores(), (std::array<std::string, 4>{"0", "0", "0", "0"}));
}

TEST_F(ScoreSync, TheTotalGoesToTheCombinedBoards) {
    sync->saveTotalStageScores(BigInt(31337), true, true);
    ASSERT_EQ(services->submissions.size(), 1U);
    EXPECT_EQ(services->submissions[0].leaderboardId, "CgkIcombined000001");
    EXPECT_EQ(communicator->saves, (std::vector<std::pair<std::string, double>>{{"combined", 31337}}));
}

// answer() reports a failure when no open request is left, so the handler is still held here after
// destroy() and must do nothing by itself. TearDown calls destroy() again, so a second call has to
// be harmless.
TEST_F(ScoreSync, AnswersAfterDestroyAreDropped) {
    communicatorReady();
    sync->destroy();
    communicator->answer("egg", own(50000));
    EXPECT_EQ(stage(0)->highScore().toString(), "0");
    // Removes the requests made before destroy(), so the list shows whether the second ready event
    // caused new ones.
    communicator->requests.clear();
    communicatorReady();
    EXPECT_TRUE(communicator->requests.empty()) << "no longer listening";
}

// Runs without the fixture, because the locator's own sync must stay alive here. The expectation
// follows the dispatch directly, so the four null answers must close the round within that call,
// with a single failed event.
TEST(ScoreSyncLocator, TheLocatorsSyncHearsTheCommunicatorOnTheBus) {
    DataWorld world{kFixtureLevels};
    world.start();
    // The locator's communicator has no social login here: every board answers null at once.
    std::vector<std::string> events;
    world.bus->addDisplayEventListener(
        DataSyncManager::LEADERBOARD_SCORE_SYNC_FAILED,
        core::eventbus::IVelEventBus::DisplayCallback([&](auto& e) { events.push_back(e.type()); }));
    world.bus->dispatchDisplayEventWith(services::social::INetworkCommunicator::LEADERBOARD_COMMUNICATOR_IS_READY);
    EXPECT_EQ(events, (std::vector<std::string>{"leaderboard_score_sync_failed"}));
}

}  // namespace
