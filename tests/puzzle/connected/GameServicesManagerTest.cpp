// The game-services manager over a scripted provider and extension, with a real data manager and player record
// on the manual clock: sign-in, pending actions, the resume looks, the score clamp and the unsubmitted scores.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/records/JsonText.hpp"
#include "platform/ext/Extensions.hpp"
#include "platform/ext/UnsupportedGameServicesExtension.hpp"
#include "platform/trace/Trace.hpp"
#include "puzzle/connected/GameServicesManager.hpp"
#include "puzzle/constants/PlatformProperties.hpp"
#include "puzzle/data/DataManager.hpp"
#include "puzzle/data/DataSyncManager.hpp"
#include "puzzle/data/GoalCriteria.hpp"
#include "puzzle/data/LevelData.hpp"
#include "puzzle/data/LevelsData.hpp"
#include "puzzle/data/PlayerData.hpp"
#include "puzzle/events/GameFlowEvent.hpp"
#include "services/analytics/EmptyAnalyticsManager.hpp"
#include "services/gameservices/GameServiceEvent.hpp"
#include "services/gameservices/IGameServicesProvider.hpp"
#include "support/DataWorld.hpp"
#include "support/Fixture.hpp"

namespace puzzle::connected {
namespace {

using core::common::BigInt;
using puzzle::constants::PlatformProperties;
using puzzledata_test::DataWorld;
using services::gameservices::GameServiceEvent;
using services::gameservices::GameServiceEventData;

using Log = std::vector<std::string>;

/// A device's game service: whether it works here and who is signed in.
class ScriptedExtension final : public platform::ext::UnsupportedGameServicesExtension {
public:
    bool supported = true;
    bool signedIn = false;
    // Counted so that a test can show both that a sign-out reached the extension and that an
    // unsupported one was left alone.
    int signOuts = 0;
    /// The manual-clock times at which the sign-in was asked about.
    std::vector<double> asked;
    // Null until SetUp lends the world's clock. While it is null, isSignedIn records no times.
    const platform::time::IClock* clock = nullptr;

    [[nodiscard]] bool isSupported() const override { return supported; }
    // Each query leaves its time in `asked`, which is how the resume tests see the manager's timed
    // looks. The override has to be const, hence the cast; the object itself is created non-const,
    // so writing through it is defined.
    [[nodiscard]] bool isSignedIn() const override {
        if (clock != nullptr) const_cast<ScriptedExtension*>(this)->asked.push_back(clock->nowMs());
        return signedIn;
    }
    void signOut() override {
        ++signOuts;
        signedIn = false;
    }
    [[nodiscard]] std::string currentPlayerId() const override { return signedIn ? "p1" : ""; }
    [[nodiscard]] std::string currentPlayerName() const override { return signedIn ? "Player" : ""; }
};

/// The provider: records every call into the shared log; the test fires its events.
class ScriptedProvider final : public services::gameservices::IGameServicesProvider {
public:
    // Binds the fixture's log by reference, so provider calls and page views land in one list and
    // their order can be compared.
    explicit ScriptedProvider(Log& log) : log_(log) {}

    bool supported = true;
    // Empty optional means signed out. An empty string still counts as signed in for this
    // provider, which lets a test check that the manager itself rejects an empty id.
    std::optional<std::string> playerId;
    // The value submitScore returns. False plays a provider that refuses the submission outright,
    // which is different from a later SCORE_REPORT_FAILED event.
    bool acceptSubmissions = true;
    struct Submission {
        std::int32_t score;
        std::string board;
    };
    std::vector<Submission> submissions;
    // One entry for each showLeaderboard call; an entry without a value means that no particular
    // board was named.
    std::vector<std::optional<std::string>> shownBoards;

    // Dispatches within the call, so a test can check the effects on the very next line. The event
    // is a local object and ends with this call.
    void fire(std::string_view type, std::optional<GameServiceEventData> data = std::nullopt) {
        GameServiceEvent event{std::string(type), std::move(data)};
        dispatchEvent(event);
    }
    // Plays the provider's later answer to a submission. The board id travels with the answer, and
    // the error id is set only on failure: report(false, kEgg, 500) fires SCORE_REPORT_FAILED with
    // score 500, errorID "503" and the egg board.
    void report(bool ok, const std::string& board, double score) {
        GameServiceEventData data;
        data.set("score", score);
        if (!ok) data.set("errorID", std::string("503"));
        data.set("leaderBoardID", board);
        fire(ok ? GameServiceEvent::SCORE_REPORT_SUCCEEDED : GameServiceEvent::SCORE_REPORT_FAILED, data);
    }

    void initialize(platform::native::NativeStage*) override {}
    void dispose() override {}
    [[nodiscard]] bool isSupported() const override { return supported; }
    [[nodiscard]] bool isSignedIn() const override { return playerId.has_value(); }
    void authenticate(bool) override { log_.push_back("provider.authenticate"); }
    bool showAuth() override { return false; }
    // The submission is recorded before the result is returned, so a refused one is listed in
    // `submissions` too.
    bool submitScore(std::int32_t score, const std::string& board) override {
        log_.push_back("provider.submitScore");
        submissions.push_back({score, board});
        return acceptSubmissions;
    }
    bool loadScoreData(const std::string&, std::string_view) override { return false; }
    bool showLeaderboard(const std::optional<std::string>& board, std::string_view) override {
        log_.push_back("provider.showLeaderboard");
        shownBoards.push_back(board);
        return true;
    }
    bool loadLeaderboardData() override {
        log_.push_back("provider.loadLeaderboardData");
        return true;
    }
    bool loadPlayersData(const std::vector<std::string>&) override { return false; }
    // Even this getter is logged, because the sign-in test compares the complete sequence of calls
    // after a success.
    [[nodiscard]] std::optional<std::string> getPlayerId() override {
        log_.push_back("provider.getPlayerId");
        return playerId;
    }
    bool loadMyPhoto() override { return false; }
    bool showAchievements() override {
        log_.push_back("provider.showAchievements");
        return true;
    }
    bool reportAchievement(const std::string& id, double) override {
        log_.push_back("provider.reportAchievement " + id);
        return true;
    }
    bool reportAchievementProgress(const std::string& id, int) override {
        log_.push_back("provider.reportAchievementProgress " + id);
        return true;
    }
    bool loadAchievementData() override {
        log_.push_back("provider.loadAchievementData");
        return true;
    }
    bool loadAchievementProgress() override {
        log_.push_back("provider.loadAchievementProgress");
        return true;
    }
    bool resetAchievements() override { return false; }
    bool revealAchievement(const std::string&) override { return false; }
    bool showChallenges() override { return false; }
    bool loadFriends() override { return false; }
    bool inviteFriends(const std::vector<std::string>&) override { return false; }
    [[nodiscard]] std::shared_ptr<services::gameservices::AchievementData> getAchievementByID(
        const std::string&) const override {
        // Null for every id; the achievement test checks that the manager passes it through.
        return nullptr;
    }
    [[nodiscard]] std::shared_ptr<services::gameservices::ScoreData> getScoreByPlayerID(
        const std::string&) const override {
        return nullptr;
    }
    [[nodiscard]] std::shared_ptr<services::gameservices::GameServiceLeaderboardData> getLeaderboardByID(
        const std::string&) const override {
        return nullptr;
    }

private:
    Log& log_;
};

// Keeps the empty manager's behaviour except for page views, which are written to the log shared
// with the provider. That shows whether a page was counted before or after a provider call.
class PageViews final : public services::analytics::EmptyAnalyticsManager {
public:
    explicit PageViews(Log& log) : log_(log) {}
    Action pageView(std::string_view page, const Text&, std::int32_t, const Payload&, std::int32_t) override {
        log_.push_back("page " + std::string(page));
        return nullptr;
    }

private:
    Log& log_;
};

// The three ids must differ, since answers are matched to submissions by board. In these tests
// stage 0 submits to kEgg and the total of the stages to kCombined.
constexpr const char* kEgg = "CgkIegg00000000001";
constexpr const char* kCaterpillar = "CgkIcaterpillar001";
constexpr const char* kCombined = "CgkIcombined000001";

class GameServicesManagerTest : public ::testing::Test {
protected:
    // Prepares the world but makes no manager: tests first adjust the stored flag or the support
    // switches, then call start(). The extension, provider and analytics are registered before
    // world.start().
    void SetUp() override {
        // These ids are static and outlive a single test, so TearDown clears all three again.
        PlatformProperties::LEADERBOARD_EGG = kEgg;
        PlatformProperties::LEADERBOARD_CATERPILLAR = kCaterpillar;
        PlatformProperties::LEADERBOARD_COMBINED = kCombined;
        extension->clock = &world.clock();
        // The factory returns the fixture's own extension, so changes a test makes to it are seen
        // by the manager at once.
        world.runtime->extensions().setGameServices([ext = extension](auto&) { return ext; });
        world.context->put<services::gameservices::IGameServicesProvider>(provider);
        world.context->put<services::analytics::IAnalyticManager>(analytics);
        world.start();
        dm = world.locator().dataManager();
        for (std::string_view type :
             {events::GameFlowEvent::OPEN_SIMPLE_MESSAGE_POPUP, events::GameFlowEvent::OPEN_GAME_SERVICES_POPUP,
              events::GameFlowEvent::CLOSE_GAME_SERVICES_POPUP})
            world.bus->addDisplayEventListener(
                type, core::eventbus::IVelEventBus::DisplayCallback([this](platform::display::Event& e) {
                    // The pointer form of any_cast gives null when the event carries other data or
                    // none, so such an event is logged by type alone. A message popup becomes
                    // "openSimpleMessagePopup gcAuthFailed", a close just
                    // "closeGameServicesPopup".
                    const auto* data = std::any_cast<events::GameFlowData>(&e.data());
                    flow.push_back(e.type() + (data != nullptr && data->messageType ? " " + *data->messageType : ""));
                }));
    }
    void TearDown() override {
        // The sync was handed the manager, so it is taken down first. Both checks are needed: many
        // tests start no sync, and one resets the manager itself.
        if (sync) sync->destroy();
        if (manager) manager->destroy();
        PlatformProperties::LEADERBOARD_EGG.clear();
        PlatformProperties::LEADERBOARD_CATERPILLAR.clear();
        PlatformProperties::LEADERBOARD_COMBINED.clear();
    }

    /// Made from the context, as the game object makes it, then set up.
    void start() {
        // The listener is attached before initialize, so it is in place for anything that call
        // sets off and is logged ahead of listeners a test adds later.
        manager = std::make_shared<GameServicesManager>(world.context);
        manager->addEventListener(GameServicesManager::ON_GAME_SERVICES_AUTH_SUCCESS,
                                  [this](platform::display::Event&) { log.push_back("authSuccess"); });
        manager->initialize();
    }
    // Changes what the extension and the provider report, without firing an event. Both are set
    // because the manager's isSignedIn needs the two to agree. Tests fire AUTH_SUCCEEDED
    // separately when they want the manager told.
    void signedIn(bool value) {
        extension->signedIn = value;
        provider->playerId = value ? std::optional<std::string>("p1") : std::nullopt;
    }
    [[nodiscard]] bool autoLogIn() const { return dm->playerData()->shouldAutoLogInToGameServices(); }
    // Reads the record back from the store rather than from the live object, which proves that a
    // change was written and not merely held in memory. It expects the record to have been saved
    // as text already.
    [[nodiscard]] nlohmann::ordered_json storedPlayer() const {
        return core::records::JsonText::read(std::get<std::string>(*world.stored("playerData")));
    }
    // Pumps one frame without moving the clock, enough for work deferred to a later turn.
    void turn() { world.runtime->pumpFrame(); }
    /// Runs the loop for `ms` in steps of 100 ms.
    void runFor(double ms) {
        // Small steps let each timer fire near its due time, so the recorded times are exact to
        // 100 ms. A length that is no multiple of 100 is rounded up: 250 runs three steps, 300 ms.
        for (double t = 0; t < ms; t += 100) {
            world.clock().advance(100);
            turn();
        }
    }
    /// The looks at the sign-in made by timers (after the one of activate itself), in ms since `from`.
    [[nodiscard]] std::vector<double> looksSince(double from) const {
        std::vector<double> at;
        for (double t : extension->asked)
            if (t > from) at.push_back(t - from);
        return at;
    }
    // Puts the game in the state of a finished play. The level is chosen first because the goal is
    // read from it, and the score is set last so that the reset cannot touch it.
    void play(int stage, std::int64_t score) {
        dm->setCurrentLevelData("Stage", stage);
        dm->goalCriteria()->setCriteria(dm->currentLevelData()->description().goal);
        dm->onResetGame();
        dm->setScore(BigInt(score));
    }
    // One slot per stage, as decimal text; "0" means that nothing waits to be submitted.
    [[nodiscard]] std::array<std::string, 4> slots() const { return dm->playerData()->unsubmittedHighScores(); }
    /// The game's own score sync, handed this manager.
    void startSync() {
        // The world's own sync is stopped first, so that only the one wired to this manager acts
        // on the record and the bus.
        world.locator().dataSyncManager()->destroy();
        sync = std::make_shared<data::DataSyncManager>();
        sync->initialize(dm, world.bus, manager, nullptr);
    }

    DataWorld world{puzzledata_test::kFixtureLevels};
    // Declared ahead of the provider and the analytics, whose initialisers bind references to it.
    // Members are initialised in declaration order.
    Log log;
    Log flow;
    std::shared_ptr<ScriptedExtension> extension = std::make_shared<ScriptedExtension>();
    std::shared_ptr<ScriptedProvider> provider = std::make_shared<ScriptedProvider>(log);
    std::shared_ptr<PageViews> analytics = std::make_shared<PageViews>(log);
    std::shared_ptr<data::DataManager> dm;
    std::shared_ptr<GameServicesManager> manager;
    std::shared_ptr<data::DataSyncManager> sync;
};

// ---------------------------------------------------------------------------------------------------------------
// Sign-in.

TEST_F(GameServicesManagerTest, AFirstRunSignsInAtStartAndASuccessRunsItsStepsInOrder) {
    ASSERT_TRUE(autoLogIn()) << "a new record signs in";
    start();
    EXPECT_EQ(log, (Log{"provider.authenticate"}));

    log.clear();
    // Forced to false so that the true found at the end must come from the success. The "flag
    // false" line then shows that listeners run before the flag is written.
    dm->playerData()->setShouldAutoLogInToGameServices(false);
    manager->addEventListener(GameServicesManager::ON_GAME_SERVICES_AUTH_SUCCESS, [this](platform::display::Event&) {
        log.push_back(std::string("flag ") + (autoLogIn() ? "true" : "false"));
    });
    // Set before the event, because the manager asks the provider for the player id while handling
    // the success.
    signedIn(true);
    provider->fire(GameServiceEvent::AUTH_SUCCEEDED);
    // The whole list is compared, so an added, missing or reordered step fails: the page view, the
    // listeners, then the id and the three loads.
    EXPECT_EQ(
        log, (Log{"page pageGameServicesAuthorizationSuccess", "authSuccess", "flag false", "provider.getPlayerId",
                  "provider.loadAchievementData", "provider.loadAchievementProgress", "provider.loadLeaderboardData"}));
    EXPECT_TRUE(autoLogIn());
    // The live record and the stored one are checked separately, since the flag must survive a
    // restart.
    EXPECT_EQ(storedPlayer()["shouldAutoLogInToGameServices"], true);
    EXPECT_EQ(manager->playerID(), "p1");
    EXPECT_TRUE(flow.empty()) << "no action was pending";
}

TEST_F(GameServicesManagerTest, AStoredFalseFlagStartsNoSignIn) {
    // Switched off before start(), which is when the flag decides whether a sign-in begins by
    // itself.
    dm->playerData()->setShouldAutoLogInToGameServices(false);
    start();
    EXPECT_TRUE(log.empty());
}

// Takes each action through ask, failure and success on one manager. The action must outlive the
// failure, run once after the success and then be reset to none.
TEST_F(GameServicesManagerTest, APendingActionSurvivesAFailureAndRunsAfterTheNextSuccess) {
    struct Case {
        const char* name;
        std::function<void(GameServicesManager&)> ask;
        int pending;
        const char* provider;  // what the provider is asked after the success, or null
        const char* flow;      // what goes on the bus after the success, or null
    };
    const std::vector<Case> cases = {
        {"achievements", [](auto& m) { m.showAchievements(); },
         GameServicesManager::POST_AUTHENTICATE_SHOW_ACHIEVEMENTS, "provider.showAchievements", nullptr},
        {"leaderboard", [](auto& m) { m.showLeaderboard(std::string(kEgg)); },
         GameServicesManager::POST_AUTHENTICATE_SHOW_LEADERBOARDS, "provider.showLeaderboard", nullptr},
        {"popup", [](auto& m) { m.showPopup(); }, GameServicesManager::POST_AUTHENTICATE_SHOW_POPUP, nullptr,
         "openGameServicesPopup"},
    };
    // Without an automatic sign-in at start, the single authenticate counted in each round can
    // only come from the action asked for.
    dm->playerData()->setShouldAutoLogInToGameServices(false);
    start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        flow.clear();
        c.ask(*manager);
        EXPECT_EQ(manager->actionAfterAuthentication(), c.pending);
        EXPECT_EQ(std::count(log.begin(), log.end(), "provider.authenticate"), 1);

        provider->fire(GameServiceEvent::AUTH_FAILED);
        // The player asked for this sign-in through the action, so its failure is announced.
        EXPECT_EQ(flow, (Log{"openSimpleMessagePopup gcAuthFailed"}));
        EXPECT_EQ(manager->actionAfterAuthentication(), c.pending) << "kept for the next success";
        EXPECT_FALSE(autoLogIn());
        EXPECT_EQ(manager->playerID(), std::nullopt);

        log.clear();
        flow.clear();
        signedIn(true);
        provider->fire(GameServiceEvent::AUTH_SUCCEEDED);
        if (c.provider != nullptr) {
            // Counted rather than compared as a whole, because a success also logs the page view,
            // the id query and the loads.
            EXPECT_EQ(std::count(log.begin(), log.end(), c.provider), 1);
        }
        EXPECT_EQ(flow, c.flow != nullptr ? Log{c.flow} : Log{});
        EXPECT_EQ(manager->actionAfterAuthentication(), GameServicesManager::POST_AUTHENTICATE_NO_ACTION);
        // Signs out again so that the next action also has to wait for a sign-in.
        signedIn(false);
    }
    // The board named before the sign-in reaches the provider after it, and only the leaderboard
    // round opens one.
    EXPECT_EQ(provider->shownBoards, (std::vector<std::optional<std::string>>{std::string(kEgg)}));
}

// Three attempts on one manager: automatic, started by the player, automatic again. The last shows
// that the kind is set anew by each attempt and does not stick after a player's one.
TEST_F(GameServicesManagerTest, OnlyAPlayerStartedFailureShowsTheMessage) {
    start();  // automatic
    provider->fire(GameServiceEvent::AUTH_FAILED);
    EXPECT_TRUE(flow.empty());
    EXPECT_FALSE(autoLogIn()) << "a failed automatic sign-in stops the next one";

    manager->authenticateUser(true);
    provider->fire(GameServiceEvent::AUTH_FAILED);
    EXPECT_EQ(flow, (Log{"openSimpleMessagePopup gcAuthFailed"}));

    flow.clear();
    manager->authenticateUser(false);
    provider->fire(GameServiceEvent::AUTH_FAILED);
    EXPECT_TRUE(flow.empty()) << "the latest attempt's kind counts";
}

// Each case breaks exactly one of the three conditions a sign-in needs: a supported extension, a
// provider in the context, and support by that provider.
TEST_F(GameServicesManagerTest, ASignInThatCannotStartShowsTheMessageOnALaterTurn) {
    struct Case {
        const char* name;
        bool extensionSupported;
        bool hasProvider;
        bool providerSupported;
    };
    for (const Case c : {Case{"extension unsupported", false, true, true}, Case{"no provider", true, false, true},
                         Case{"provider unsupported", true, true, false}}) {
        SCOPED_TRACE(c.name);
        log.clear();
        flow.clear();
        extension->supported = c.extensionSupported;
        provider->supported = c.providerSupported;
        // A null pointer under the interface stands for a context with no provider. It is put
        // there before the manager is made anew.
        world.context->put<services::gameservices::IGameServicesProvider>(
            c.hasProvider ? provider : std::shared_ptr<ScriptedProvider>());
        // Null in the first round only; later rounds must take down the previous manager before
        // start() replaces it.
        if (manager) manager->destroy();
        start();
        EXPECT_TRUE(log.empty()) << "no automatic sign-in starts";

        manager->showPopup();
        // The failure is known at once but reported a turn later, so a caller never sees the bus
        // event while its own call is still running.
        EXPECT_TRUE(flow.empty()) << "never inside the call";
        turn();
        EXPECT_EQ(flow, (Log{"openSimpleMessagePopup gcAuthFailed"}));
        EXPECT_EQ(std::count(log.begin(), log.end(), "provider.authenticate"), 0);

        flow.clear();
        manager->authenticateUser(false);
        // The turn is needed here as well: a message would only appear on a later one, so an empty
        // list before it would prove nothing.
        turn();
        EXPECT_TRUE(flow.empty()) << "an automatic attempt shows nothing";
    }
}

// Without support the manager attaches no listener to the provider, yet sign-out, resume and score
// submission must still update the player record.
TEST_F(GameServicesManagerTest, OnAnUnsupportedDeviceTheRecordIsStillWritten) {
    extension->supported = false;
    start();
    EXPECT_EQ(provider->listenerCount(GameServiceEvent::AUTH_SUCCEEDED), 0U);
    manager->signOut();
    EXPECT_FALSE(autoLogIn());
    EXPECT_EQ(extension->signOuts, 0) << "an unsupported extension is not asked";
    // Set back to true so that the false read next was written by activate and not left over from
    // signOut.
    dm->playerData()->setShouldAutoLogInToGameServices(true);
    manager->activate();
    EXPECT_FALSE(autoLogIn());
    // The score is kept in the slot of the level being played, so stage 0 has to be current for
    // 700 to land in slot 0.
    play(0, 700);
    manager->submitScore(700, kEgg);
    EXPECT_EQ(slots()[0], "700");
}

// The rows change the extension and the provider directly, with no event fired, so the manager has
// to look at them afresh in every call. Only the first row meets all conditions; an empty id fails
// just like a missing one.
TEST_F(GameServicesManagerTest, SignedInNeedsSupportASignedInPlayerAndAnId) {
    start();
    struct Case {
        bool supported;
        bool extensionSignedIn;
        std::optional<std::string> id;
        bool expected;
    };
    for (const Case& c : {Case{true, true, "p1", true}, Case{false, true, "p1", false}, Case{true, false, "p1", false},
                          Case{true, true, "", false}, Case{true, true, std::nullopt, false}}) {
        extension->supported = c.supported;
        extension->signedIn = c.extensionSignedIn;
        provider->playerId = c.id;
        EXPECT_EQ(manager->isSignedIn(), c.expected) << c.supported << c.extensionSignedIn << c.id.value_or("<none>");
    }
}

TEST_F(GameServicesManagerTest, SignedOutReportsAreDroppedAndSignOutClearsTheFlag) {
    start();
    // Removes the authenticate call that start() logged, leaving only what the reports cause.
    log.clear();
    manager->reportAchievement("a1", 1);
    manager->reportAchievementProgress("a1", 2);
    // The substring "report" covers both kinds of report line, so this one count rules out either
    // call.
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.find("report") != l.npos; }),
              0);
    signedIn(true);
    manager->reportAchievement("a1", 1);
    manager->reportAchievementProgress("a2", 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "provider.reportAchievement a1"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "provider.reportAchievementProgress a2"), 1);
    EXPECT_EQ(manager->getAchievementByID("a1"), nullptr);

    manager->signOut();
    EXPECT_EQ(extension->signOuts, 1);
    EXPECT_FALSE(autoLogIn());
    EXPECT_EQ(storedPlayer()["shouldAutoLogInToGameServices"], false);
}

// ---------------------------------------------------------------------------------------------------------------
// Resume.

TEST_F(GameServicesManagerTest, AResumeWhileSignedOutLooksEightTimesASecondApart) {
    start();
    manager->activate();
    EXPECT_EQ(flow, (Log{"closeGameServicesPopup"}));
    EXPECT_FALSE(autoLogIn()) << "written at once";
    runFor(7500);
    // Time is 7500 here, between the seventh look at 7000 and the eighth at 8000. Putting the flag
    // back to true shows that the eighth look writes false again.
    dm->playerData()->setShouldAutoLogInToGameServices(true);
    // Runs to 10500, long enough for a ninth look at 9000 to show up if the chain did not stop.
    runFor(3000);
    EXPECT_EQ(looksSince(0), (std::vector<double>{1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000}));
    EXPECT_FALSE(autoLogIn()) << "written again at the eighth look";
}

// A second resume must replace the waiting chain. Starting at 0, the resumes fall at 0 and 500, so
// looks are due at 1500, 2500 and so on to 8500; a surviving first chain would add 1000, 2000 and
// the like.
TEST_F(GameServicesManagerTest, TwoResumesHalfASecondApartRunOnlyTheSecondChain) {
    start();
    manager->activate();
    runFor(500);
    manager->activate();
    const double second = world.clock().nowMs();
    // Drops the look made by the second activate itself, leaving only the timed ones.
    extension->asked.clear();
    runFor(10000);
    std::vector<double> expected;
    for (int i = 1; i <= 8; ++i) expected.push_back(second + 1000 * i);
    EXPECT_EQ(extension->asked, expected);
}

// Killing all tweens between the third look and the fourth must not cut the chain short, so the
// looks may not depend on the world's tweens.
TEST_F(GameServicesManagerTest, AFullScreenChangeDuringTheChainLeavesItsLooks) {
    start();
    manager->activate();
    runFor(3000);
    world.tweens->killAll();  // what opening a full screen does
    runFor(7000);
    EXPECT_EQ(looksSince(0), (std::vector<double>{1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000}));
}

TEST_F(GameServicesManagerTest, ASignInSeenByALookEndsTheChainWithTheFlagTrue) {
    start();
    manager->activate();
    runFor(2500);
    // At 2500 the player is signed in, between the second look and the third. The flag is forced
    // to false next, so the final true must be the third look's work.
    signedIn(true);
    dm->playerData()->setShouldAutoLogInToGameServices(false);
    // Runs to 8500, past the time of an eighth look, to show that the third was the last.
    runFor(6000);
    EXPECT_EQ(looksSince(0), (std::vector<double>{1000, 2000, 3000}));
    EXPECT_TRUE(autoLogIn());
}

// ---------------------------------------------------------------------------------------------------------------
// Scores.

TEST_F(GameServicesManagerTest, AScoreIsClampedIntoTheProvidersRange) {
    struct Row {
        double score;
        std::int32_t sent;
        // True where clamping changes the value, which must then leave one trace line.
        bool logged;
    };
    // The limits are 0 and 2147483647. The upper limit passes unlogged, one more is cut to it and
    // logged, and not-a-number becomes 0 with a line. Both 0 and 4200 go through untouched.
    const std::vector<Row> rows = {
        {2147483647.0, 2147483647, false},
        {2147483648.0, 2147483647, true},
        {1e20, 2147483647, true},
        {std::numeric_limits<double>::infinity(), 2147483647, true},
        {-1, 0, true},
        {-2147483649.0, 0, true},
        {-1e20, 0, true},
        {std::numeric_limits<double>::quiet_NaN(), 0, true},
        {0, 0, false},
        {4200, 4200, false},
    };
    start();
    signedIn(true);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.score);
        // Made anew for each row, so the count below sees this row's lines only.
        platform::trace::TraceCapture trace;
        EXPECT_EQ(GameServicesManager::clampScore(row.score), row.sent);
        manager->submitScore(row.score, kCombined);
        // Stops the test before back() is called on an empty vector, which would be undefined.
        ASSERT_FALSE(provider->submissions.empty());
        EXPECT_EQ(provider->submissions.back().score, row.sent);
        const auto clampLines = std::count_if(trace.lines().begin(), trace.lines().end(), [&](const std::string& l) {
            return l.find("sent as " + std::to_string(row.sent) + " to " + kCombined) != l.npos;
        });
        EXPECT_EQ(clampLines, row.logged ? 1 : 0);
    }
}

TEST_F(GameServicesManagerTest, SignedOutTheScoreStaysInTheCurrentStagesSlot) {
    start();
    startSync();
    play(0, 500);
    sync->saveCurrentLevelScores(true, false);
    EXPECT_TRUE(provider->submissions.empty());
    EXPECT_EQ(slots(), (std::array<std::string, 4>{"500", "0", "0", "0"}));

    // The total of the stages stores the current level's slot, not the total.
    play(1, 800);
    // Starts as true so that the false checked below can only come from the callback, which must
    // run before submitScore returns.
    bool answered = true;
    manager->submitScore(31337, kCombined, [&](bool ok) { answered = ok; });
    EXPECT_FALSE(answered);
    EXPECT_EQ(slots(), (std::array<std::string, 4>{"500", "800", "0", "0"}));
}

// Follows one score through its slot: written as "500" before the provider answers, set to "0" by
// the confirmation, each time in the store too. An ending between the two steps therefore loses
// nothing.
TEST_F(GameServicesManagerTest, AConfirmedScoreClearsItsSlot) {
    start();
    startSync();
    signedIn(true);
    play(0, 500);
    sync->saveCurrentLevelScores(true, false);
    ASSERT_EQ(provider->submissions.size(), 1U);
    EXPECT_EQ(provider->submissions[0].board, kEgg);
    EXPECT_EQ(storedPlayer()["unsubmittedHighScores"][0], "500") << "stored before the answer";
    provider->report(true, kEgg, 500);
    EXPECT_EQ(slots()[0], "0");
    EXPECT_EQ(storedPlayer()["unsubmittedHighScores"][0], "0");
}

// The failure leaves 500 in the slot. The next play scores only 200, but max(500, 200) = 500 is
// sent, so the better score is not lost to a weaker one; its success then empties the slot.
TEST_F(GameServicesManagerTest, AFailedScoreIsSentAgainWithTheNextSubmissionOfThatStage) {
    start();
    startSync();
    signedIn(true);
    play(0, 500);
    sync->saveCurrentLevelScores(true, false);
    provider->report(false, kEgg, 500);
    EXPECT_EQ(slots()[0], "500");

    play(0, 200);
    sync->saveCurrentLevelScores(true, false);
    ASSERT_EQ(provider->submissions.size(), 2U);
    EXPECT_EQ(provider->submissions[1].score, 500) << "the larger of slot and play";
    provider->report(true, kEgg, 500);
    EXPECT_EQ(slots()[0], "0");
}

TEST_F(GameServicesManagerTest, ARunThatEndsBeforeTheAnswerKeepsTheSlot) {
    start();
    signedIn(true);
    play(0, 500);
    // The run ends with the submission in flight: no answer ever comes back to write the slot.
    manager->submitScore(500, kEgg);
    ASSERT_EQ(provider->submissions.size(), 1U);
    manager->destroy();
    // Reset so that TearDown does not destroy the manager a second time.
    manager.reset();
    world.restart();
    // Fetched again because the restart builds a new data manager. The slot read below thus comes
    // from the stored record.
    dm = world.locator().dataManager();
    EXPECT_EQ(slots()[0], "500");
}

// Two submissions of one stage are in flight and the slot holds the larger. Confirming 500 must
// not clear 900, which is still unconfirmed; only the answer for 900 empties the slot.
TEST_F(GameServicesManagerTest, ALowerConfirmationLeavesAHigherSlot) {
    start();
    startSync();
    signedIn(true);
    play(0, 500);
    sync->saveCurrentLevelScores(true, false);
    play(0, 900);
    sync->saveCurrentLevelScores(true, false);
    EXPECT_EQ(slots()[0], "900");
    provider->report(true, kEgg, 500);
    EXPECT_EQ(slots()[0], "900");
    provider->report(true, kEgg, 900);
    EXPECT_EQ(slots()[0], "0");
}

// Stage 1 is current when both answers arrive. The egg board's success must still clear slot 0,
// and the caterpillar board's failure must leave 700 in slot 1.
TEST_F(GameServicesManagerTest, TwoBoardsInFlightAreAnsweredByBoardNotByTheCurrentLevel) {
    start();
    startSync();
    signedIn(true);
    play(0, 500);
    sync->saveCurrentLevelScores(true, false);
    play(1, 700);
    sync->saveCurrentLevelScores(true, false);
    provider->report(false, kCaterpillar, 700);
    provider->report(true, kEgg, 500);
    EXPECT_EQ(slots(), (std::array<std::string, 4>{"0", "700", "0", "0"}));
}

// Signed in, the total goes to the combined board and the current stage's slot stays "0", though a
// score of 500 is in play. This differs from the signed-out case, where submitting a total stores
// the stage's own score.
TEST_F(GameServicesManagerTest, TheCombinedBoardLeavesTheStageSlotAlone) {
    start();
    startSync();
    signedIn(true);
    play(0, 500);
    sync->saveTotalStageScores(BigInt(31337), true, false);
    ASSERT_EQ(provider->submissions.size(), 1U);
    EXPECT_EQ(provider->submissions[0].board, kCombined);
    EXPECT_EQ(slots()[0], "0");
}

TEST_F(GameServicesManagerTest, AtMostEightAnswersWaitPerBoard) {
    start();
    signedIn(true);
    // A list for each callback, so that a second answer would show as a second entry. Indexes 0 to
    // 8 belong to the egg board, 9 to the caterpillar board.
    std::vector<std::vector<bool>> answers(10);
    for (int i = 0; i < 9; ++i)
        manager->submitScore(100 + i, kEgg, [&answers, i](bool ok) { answers[i].push_back(ok); });
    // The limit is counted per board: this tenth submission pushes out nothing, and its callback
    // stays unanswered through all the egg reports.
    manager->submitScore(5, kCaterpillar, [&answers](bool ok) { answers[9].push_back(ok); });
    EXPECT_EQ(answers[0], (std::vector<bool>{false})) << "the oldest is pushed out";
    for (int i = 1; i < 10; ++i) EXPECT_TRUE(answers[i].empty()) << i;

    // Nine reports meet eight waiting callbacks. The one pushed out earlier must not be called
    // again.
    for (int i = 0; i < 9; ++i) provider->report(true, kEgg, 100 + i);
    EXPECT_EQ(answers[0], (std::vector<bool>{false})) << "answered once";
    for (int i = 1; i < 9; ++i) EXPECT_EQ(answers[i], (std::vector<bool>{true})) << i;
    EXPECT_TRUE(answers[9].empty()) << "another board's answer still waits";

    manager->destroy();
    EXPECT_EQ(answers[9], (std::vector<bool>{false})) << "destroy answers what waits";
}

// A refusal ends the submission there and then. A success reported afterwards for the same board
// and score finds no callback waiting, so the list keeps its single false.
TEST_F(GameServicesManagerTest, ASubmissionTheProviderRefusesIsAnsweredFalseAtOnce) {
    start();
    signedIn(true);
    provider->acceptSubmissions = false;
    std::vector<bool> answers;
    manager->submitScore(10, kEgg, [&](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(answers, (std::vector<bool>{false}));
    provider->report(true, kEgg, 10);
    EXPECT_EQ(answers, (std::vector<bool>{false}));
}

// ---------------------------------------------------------------------------------------------------------------
// Teardown.

TEST_F(GameServicesManagerTest, NothingRunsAfterDestroy) {
    dm->playerData()->setShouldAutoLogInToGameServices(false);
    start();
    for (const auto type : {GameServiceEvent::AUTH_SUCCEEDED, GameServiceEvent::AUTH_FAILED,
                            GameServiceEvent::SCORE_REPORT_SUCCEEDED, GameServiceEvent::PLAYER_DATA_LOADED})
        EXPECT_EQ(provider->listenerCount(type), 1U) << type;

    // Support is withdrawn just for this call, so that showPopup queues a failure message for the
    // next turn instead of starting a sign-in.
    extension->supported = false;
    manager->showPopup();  // a message waits for the next turn
    extension->supported = true;
    manager->activate();  // a chain of looks waits
    // Both lists are emptied after activate, which itself puts a close event on the bus.
    flow.clear();
    log.clear();
    manager->destroy();
    for (const auto type : {GameServiceEvent::AUTH_SUCCEEDED, GameServiceEvent::AUTH_FAILED,
                            GameServiceEvent::SCORE_REPORT_SUCCEEDED, GameServiceEvent::PLAYER_DATA_LOADED})
        EXPECT_EQ(provider->listenerCount(type), 0U) << type;

    extension->asked.clear();
    // Signed in on purpose: a listener left behind would now have a success to act on and would
    // show up in the log.
    signedIn(true);
    provider->fire(GameServiceEvent::AUTH_SUCCEEDED);
    // Covers the queued message and the full eight seconds of looks, so whatever survived destroy
    // would have run by now.
    runFor(10000);
    EXPECT_TRUE(flow.empty());
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(extension->asked.empty());
    // The public calls stay callable after destroy but must no longer reach the provider.
    manager->activate();
    manager->showPopup();
    manager->submitScore(1, kEgg);
    EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace puzzle::connected
