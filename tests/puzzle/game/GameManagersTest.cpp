// The game object's work on the locator: what it makes and fetches, the order it sets up and takes down, and
// the null services; the store links and the base game.
#include <gtest/gtest.h>

#include "core/app/Application.hpp"
#include "core/app/BaseGame.hpp"
#include "core/timer/ITimerManager.hpp"
#include "platform/display/DisplayObjectContainer.hpp"
#include "puzzle/connected/AchievementManager.hpp"
#include "puzzle/connected/INotificationManager.hpp"
#include "puzzle/constants/PlatformProperties.hpp"
#include "puzzle/data/DataManager.hpp"
#include "puzzle/data/DataSyncManager.hpp"
#include "puzzle/data/LevelData.hpp"
#include "puzzle/data/LevelsData.hpp"
#include "puzzle/data/MusicManager.hpp"
#include "puzzle/data/SaveDataKeys.hpp"
#include "puzzle/game/GameManagers.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/locator/GameServices.hpp"
#include "puzzle/locator/GameSession.hpp"
#include "puzzle/utils/GameUtility.hpp"
#include "services/ads/IAdMediator.hpp"
#include "services/analytics/IAnalyticManager.hpp"
#include "services/crosspromo/ICrossPromotionManager.hpp"
#include "services/gameservices/EmptyGameServicesManager.hpp"
#include "services/social/INetworkCommunicator.hpp"
#include "services/splittest/ISplitTestManager.hpp"
#include "support/DataWorld.hpp"
#include "support/Fixture.hpp"

namespace {

using puzzle::locator::CommonManagers;
using puzzledata_test::DataWorld;
using puzzledata_test::kFixtureLevels;

// Fills a service locator over a test data world and checks what making, initialising and
// destroying the managers leaves in it. A locator is filled by make, may then have services
// replaced, is set up by initialize and emptied by destroy, and the tests follow that order. The
// fakes either answer quietly or write into one shared log, so that the order of calls across
// several services reads as a single list. The last tests turn to the store links, the leaderboard
// ids held in static fields, and the base game's paused flag.
struct CrossPromo : services::crosspromo::ICrossPromotionManager {
    [[nodiscard]] bool isEnabled() const override { return false; }
    [[nodiscard]] bool hasWidget() const override { return false; }
    void init(int) override {}
    void synchronize() override {}
    std::shared_ptr<services::crosspromo::WidgetConfiguration> findReadyToRunWidget(std::string_view) override {
        return nullptr;
    }
    void runWidget(const std::shared_ptr<services::crosspromo::WidgetConfiguration>&) override {}
};

// Answers as a signed-in player would, unlike the null services, and counts how often it is
// initialised. Its showPopup does nothing, so it does not ask for the popup that the null services
// request.
struct RecordingGameServices : services::gameservices::EmptyGameServicesManager {
    int initialized = 0;
    void initialize() override { ++initialized; }
    [[nodiscard]] bool isSignedIn() const override { return true; }
    [[nodiscard]] bool canSignOut() const override { return true; }
    void signOut() override {}
    void submitScore(double, std::string_view, SubmitResult) override {}
    void loadLeaderboardScoreData(std::string_view) override {}
    void showPopup() override {}
    void showLeaderboard(const std::optional<std::string>&) override {}
    void showAchievements() override {}
    void activate() override {}
};

/// The locator as the game object fills it, over the data world's context.
struct MadeWorld {
    // Runs once both members exist. No session is passed, so make has to supply one.
    MadeWorld() { puzzle::game::GameManagers::make(managers, world.context); }
    ~MadeWorld() {
        // A test may already have destroyed these managers itself, as the order test does, so
        // destroy has to cope with a locator that is already empty.
        puzzle::game::GameManagers::destroy(managers);
        // The instance is shared by the whole process, so it is reset here to keep it from
        // reaching into the next test.
        CommonManagers::resetInstance();
    }
    // Declared before the managers, so it is built first and goes last: the locator borrows the
    // world's runtime as a plain pointer.
    DataWorld world{kFixtureLevels};
    CommonManagers managers;
};

TEST(GameManagers, MakesEveryManagerAndFetchesEveryServiceWithoutInitialisingAny) {
    MadeWorld made;
    auto& world = made.world;
    auto& managers = made.managers;
    // These comparisons are by identity: the locator must hand out the context's own objects and
    // not others of the same kind.
    EXPECT_EQ(managers.appContext(), world.context);
    EXPECT_EQ(managers.eventBus(), world.bus);
    EXPECT_EQ(managers.storageManager(), world.storage);
    EXPECT_EQ(managers.fileManager(), world.files);
    EXPECT_EQ(managers.soundManager(), world.sounds);
    EXPECT_EQ(managers.textureManager(), world.textures);
    EXPECT_EQ(managers.localizationManager(), world.texts);
    EXPECT_EQ(managers.runtime(), world.runtime.get());
    EXPECT_EQ(&managers.clock(), &world.runtime->clock());
    // The managers have different pointer types, so each is reduced to a bool before they can
    // share one list.
    for (const bool present :
         {managers.achievementManager() != nullptr, managers.adMediator() != nullptr,
          managers.analyticsManager() != nullptr, managers.dataManager() != nullptr,
          managers.dataSyncManager() != nullptr, managers.gameServicesManager() != nullptr,
          managers.musicManager() != nullptr, managers.networkCommunicator() != nullptr,
          managers.notificationManager() != nullptr, managers.persistentDataManager() != nullptr,
          managers.splitTestManager() != nullptr, managers.timerManager() != nullptr,
          managers.gameServices() != nullptr, managers.screenGeometry() != nullptr, managers.gameSession() != nullptr})
        EXPECT_TRUE(present);
    // make leaves these three empty, so code that reads them from a freshly made locator has to
    // expect null.
    EXPECT_EQ(managers.crossPromoManager(), nullptr);
    EXPECT_EQ(managers.communicationManager(), nullptr);
    EXPECT_EQ(managers.panelManager(), nullptr);
    EXPECT_EQ(managers.gameSession()->sessionID, "") << "no session handed in: an empty one";
    // The records are handed the context's services, and the screens' services draw on the same managers.
    const auto& records = managers.dataManager()->services();
    EXPECT_EQ(records.storage, world.storage);
    EXPECT_EQ(records.files, world.files);
    EXPECT_EQ(records.texts, world.texts);
    EXPECT_EQ(records.textures, world.textures);
    EXPECT_EQ(records.eventBus, world.bus);
    EXPECT_EQ(records.clock, &world.runtime->clock());
    EXPECT_EQ(managers.gameServices()->tweens(), world.tweens);
    EXPECT_EQ(managers.gameServices()->managers().sounds, world.sounds);
    EXPECT_EQ(managers.dataManager()->levelsData(), nullptr) << "nothing is initialised by making";
    // Making must not touch the storage either, so no daily challenge record exists yet.
    EXPECT_FALSE(world.stored("dailyChallenge_0"));
}

TEST(GameManagers, AHandedSessionIsTheLocatorsAndTheInstanceIsNotNeeded) {
    DataWorld world{kFixtureLevels};
    // Clears any instance left so far, so that the empty locator built next can take that place.
    CommonManagers::resetInstance();
    CommonManagers other;  // the instance: the managers below never look at it
    CommonManagers managers;
    auto session = std::make_shared<puzzle::locator::GameSession>(std::string("run-1"));
    puzzle::game::GameManagers::make(managers, world.context, session);
    puzzle::game::GameManagers::initialize(managers);
    EXPECT_EQ(managers.gameSession(), session);
    // Still empty after initialize, which shows that the work was done on the locator passed in
    // and not on the shared instance.
    EXPECT_EQ(other.dataManager(), nullptr);
    ASSERT_NE(managers.dataManager()->levelsData(), nullptr);
    // One finished round is enough to make the records write. The key turning up in this world's
    // storage shows that they save through the context that make was given.
    managers.dataManager()->levelsData()->getLevelData("Stage", 0)->onGameEnded(core::common::BigInt(1));
    EXPECT_TRUE(world.stored(puzzle::data::SaveDataKeys::numCumulativeRoundsPlayedOfLevel("Stage", 0)));
    // There is no MadeWorld here to clean up, so the test repeats the two steps of its destructor
    // in the same order.
    puzzle::game::GameManagers::destroy(managers);
    CommonManagers::resetInstance();
}

/// The four replaceable services as recorders of one shared log.
struct OrderLog {
    std::vector<std::string> lines;
};

struct RecordingNotifications : puzzle::connected::INotificationManager {
    // The log is held by reference, so it has to outlive every call that the locator makes on this
    // fake.
    explicit RecordingNotifications(OrderLog& log) : log_(log) {}
    void initialize() override { log_.lines.emplace_back("notifications.initialize"); }
    void cancelNotificationById(int /*id*/) override {}
    void schedulePleaseComeBackNotifications() override {}
    OrderLog& log_;
};

struct RecordingAds : services::ads::IAdMediator {
    RecordingAds(OrderLog& log, const CommonManagers& managers) : log_(log), managers_(managers) {}
    [[nodiscard]] bool checkOptInAdAvailability() override { return false; }
    [[nodiscard]] bool checkInterstitialAdAvailability() override { return false; }
    void preloadInterstitialAd() override {}
    bool showAd(std::string_view) override { return false; }
    // The interface returns a reference, so the answer must be a member and not a temporary. It
    // stays empty until a type is set.
    [[nodiscard]] const std::optional<std::string>& currentAdType() const override { return type_; }
    void setCurrentAdType(std::string type) override { type_ = std::move(type); }
    [[nodiscard]] std::string currentAdProvider(std::string_view) const override { return {}; }
    void pause() override {}
    void resume() override {}
    std::optional<std::string> type_;
    // The achievement manager is used without a null check, so it must still be in the locator at
    // this point. The word gone means that it has let go of its game services, not that the
    // manager itself has been removed.
    void destroy() override {
        // The achievements went first; the locator still holds everything until every destroy has run.
        log_.lines.push_back(std::string("ads.destroy achievements ") +
                             (managers_.achievementManager()->gameServicesManager() ? "kept" : "gone") +
                             (managers_.dataManager() ? ", data held" : ", data dropped"));
    }
    OrderLog& log_;
    const CommonManagers& managers_;
};

struct OrderedGameServices : RecordingGameServices {
    // Keeps the locator by reference to read its state at the moment of the call; a copy taken
    // here would show it as it was before initialize.
    OrderedGameServices(OrderLog& log, const CommonManagers& managers) : log_(log), managers_(managers) {}
    // Calls the base first so that the count stays right. The word ready needs the achievements to
    // hold this very object: both a null pointer and the null services put there by make would log
    // as not.
    void initialize() override {
        RecordingGameServices::initialize();
        // The achievements and the data came first.
        log_.lines.push_back(std::string("gameServices.initialize achievements ") +
                             (managers_.achievementManager()->gameServicesManager().get() == this ? "ready" : "not") +
                             (managers_.dataManager()->levelsData() ? ", data ready" : ", data not"));
    }
    OrderLog& log_;
    const CommonManagers& managers_;
};

TEST(GameManagers, SetsUpAndTakesDownInTheOrderTheUsersRelyOn) {
    MadeWorld made;
    OrderLog log;
    auto& managers = made.managers;
    // The fakes go in between make and initialize. By then make has filled the slots, and
    // initialize has yet to pass the services on to the managers that keep them.
    managers.setGameServicesManager(std::make_shared<OrderedGameServices>(log, managers));
    managers.setNotificationManager(std::make_shared<RecordingNotifications>(log));
    managers.setAdMediator(std::make_shared<RecordingAds>(log, managers));
    puzzle::game::GameManagers::initialize(managers);
    // The fakes must be out of the locator after this call. The log is declared after the made
    // world and so dies before it, and the world's destructor calls destroy once more.
    puzzle::game::GameManagers::destroy(managers);
    // The whole list is compared, so it proves the number of calls as well as their order: each of
    // the three steps ran exactly once.
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"gameServices.initialize achievements ready, data ready",
                                        "notifications.initialize", "ads.destroy achievements gone, data held"}));
    // The counterpart to the making test: what the locator owned reads as null again.
    EXPECT_EQ(managers.dataManager(), nullptr);
    EXPECT_EQ(managers.eventBus(), nullptr);
    EXPECT_EQ(managers.gameServices(), nullptr);
    EXPECT_EQ(managers.runtime(), made.world.runtime.get()) << "the borrowed runtime stays";
}

TEST(GameManagers, TheNullServicesAnswerAsAServicelessDevice) {
    DataWorld world{kFixtureLevels};
    world.start();
    // No service is replaced in this test, so the answers come from what the data world's own
    // start put into the locator.
    auto& managers = world.locator();
    EXPECT_FALSE(managers.adMediator()->checkOptInAdAvailability());
    EXPECT_FALSE(managers.adMediator()->checkInterstitialAdAvailability());
    EXPECT_FALSE(managers.adMediator()->showAd("interstitial"));
    EXPECT_FALSE(managers.gameServicesManager()->isSignedIn());
    EXPECT_FALSE(managers.gameServicesManager()->canSignOut());
    bool answered = false;
    // The null services drop the callback without calling it, so a caller must not wait for an
    // answer before it goes on.
    managers.gameServicesManager()->submitScore(5, "id", [&](bool) { answered = true; });
    EXPECT_FALSE(answered);
    int popups = 0;
    world.bus->addDisplayEventListener("openGameServicesPopup",
                                       core::eventbus::IVelEventBus::DisplayCallback([&](auto&) { ++popups; }));
    // The count is read straight after this call, so the request has to go out at once and not on
    // a later tick.
    managers.gameServicesManager()->showPopup();
    EXPECT_EQ(popups, 1) << "the null game services still ask for their popup";
    // Nothing is checked for these two calls; it is enough that they return with no real service
    // behind them.
    managers.analyticsManager()->pageView("GamePanel");
    managers.notificationManager()->schedulePleaseComeBackNotifications();
    EXPECT_FALSE(managers.networkCommunicator()->isFbLeaderBoardCommunicatorReady());
    // Starts as a real object so that the null found at the end can only have come from the
    // handler.
    std::shared_ptr<services::social::LeaderboardData> board = std::make_shared<services::social::LeaderboardData>();
    bool called = false;
    // The handler writes to local variables by reference, which works because the answer comes
    // before this call returns.
    managers.networkCommunicator()->loadLeaderboardDataById(
        "egg", services::social::INetworkCommunicator::makeHandler([&](auto b) {
            called = true;
            board = b;
        }));
    EXPECT_TRUE(called) << "answered at once while not initialised";
    EXPECT_EQ(board, nullptr);
}

TEST(GameManagers, AServiceReplacedAfterInitialiseReachesOnlyFreshReaders) {
    MadeWorld made;
    auto& managers = made.managers;
    auto before = std::make_shared<RecordingGameServices>();
    // Set before initialize, so this is the object that gets initialised and that the achievement
    // manager keeps.
    managers.setGameServicesManager(before);
    puzzle::game::GameManagers::initialize(managers);
    EXPECT_EQ(before->initialized, 1);
    EXPECT_EQ(managers.achievementManager()->gameServicesManager(), before);

    auto after = std::make_shared<RecordingGameServices>();
    // This changes only the locator's own entry. The achievement manager keeps the pointer it took
    // during initialize, and nobody initialises the newcomer, so a swap at this stage has to deal
    // with both itself.
    managers.setGameServicesManager(after);
    EXPECT_EQ(managers.gameServicesManager(), after);
    EXPECT_EQ(managers.achievementManager()->gameServicesManager(), before);
    EXPECT_EQ(after->initialized, 0);
}

TEST(StoreLinks, OpenThroughTheRuntimesLinkOpener) {
    DataWorld world{kFixtureLevels};
    world.start();
    // A cast to a reference, so a runtime without the fake system services throws here and never
    // reaches the checks.
    auto& system = dynamic_cast<platform::runtime::FakeSystemServices&>(world.runtime->system());
    const std::string link = puzzle::constants::PlatformProperties::getGameStoreLink("en", "US");
    using puzzle::utils::GameUtility;
    EXPECT_TRUE(GameUtility::openLink(world.locator().runtime(), link));
    // A file address is turned down. The list checked next holds one link, so the refusal came
    // before the system was asked to open anything.
    EXPECT_FALSE(GameUtility::openLink(world.locator().runtime(), "file:///etc/passwd"));
    EXPECT_EQ(system.openedLinks, (std::vector<std::string>{link}));
    // Without a runtime the answer is false, so callers need no null check of their own.
    EXPECT_FALSE(GameUtility::openLink(nullptr, link));
}

TEST(StoreLinks, TheLanguageIsPercentEncoded) {
    using puzzle::constants::PlatformProperties;
    struct Case {
        const char* language;
        const char* query;
    };
    // Characters with a meaning in a URL must not end the value early. In the third case & becomes
    // %26 and = becomes %3D, so the link gains no second id parameter; in the fourth # becomes %23
    // and the space %20. An underscore stays as it is, and an empty language still leaves hl= in
    // the link.
    const Case cases[] = {{"en", "hl=en"},
                          {"pt_BR", "hl=pt_BR"},
                          {"de&id=evil", "hl=de%26id%3Devil"},
                          {"fr#x y", "hl=fr%23x%20y"},
                          {"", "hl="}};
    for (const auto& c : cases) {
        // The country argument appears nowhere in the expected link, so it has no influence on the
        // result.
        const auto game = PlatformProperties::getGameStoreLink(c.language, "ignored");
        // The language is joined on with &, which relies on both base addresses already having a
        // query of their own.
        EXPECT_EQ(game, PlatformProperties::GAME_STORE_URL + "&" + c.query) << c.language;
        const auto company = PlatformProperties::getCompanyStoreLink(c.language);
        EXPECT_EQ(company, PlatformProperties::COMPANY_STORE_URL + "&" + c.query) << c.language;
    }
}

TEST(StoreLinks, LeaderboardIdsByStage) {
    using puzzle::constants::PlatformProperties;
    // The ids are static fields, so the test fills them with values that it can tell apart.
    PlatformProperties::LEADERBOARD_EGG = "egg-id";
    PlatformProperties::LEADERBOARD_SOLIVA = "soliva-id";
    PlatformProperties::LEADERBOARD_COMBINED = "combined-id";
    // Stage 0 gives the first board and stage 3 the second. The numbers just outside that range,
    // -1 and 4, fall back to the combined board.
    EXPECT_EQ(PlatformProperties::getLeaderboardName(0), "egg-id");
    EXPECT_EQ(PlatformProperties::getLeaderboardName(3), "soliva-id");
    EXPECT_EQ(PlatformProperties::getLeaderboardName(-1), "combined-id");
    EXPECT_EQ(PlatformProperties::getLeaderboardName(4), "combined-id");
    // The fields last as long as the process, so they are emptied again to keep these values out
    // of later tests.
    PlatformProperties::LEADERBOARD_EGG.clear();
    PlatformProperties::LEADERBOARD_SOLIVA.clear();
    PlatformProperties::LEADERBOARD_COMBINED.clear();
    pugi::xml_document doc;
    // An assert, because without a parsed document there is no element to read. The id comes from
    // the androidID attribute, and the name beside it plays no part.
    ASSERT_TRUE(doc.load_string(R"(<Achievement androidID="CgkIabc" name="x"/>)"));
    EXPECT_EQ(PlatformProperties::getAchievementID(doc.first_child()), "CgkIabc");
}

TEST(BaseGameTest, KeepsTheContextAndRootAndThePausedFlag) {
    // The using declarations make the base's accessors public in this struct, so the test can read
    // them without changing BaseGame.
    struct Game : core::app::BaseGame {
        using BaseGame::appContext;
        using BaseGame::BaseGame;
        using BaseGame::displayRoot;
    };
    auto context = std::static_pointer_cast<core::IApplicationContext>(std::make_shared<puzzledata_test::MapContext>());
    auto root = std::make_shared<platform::display::Sprite>();
    auto params = std::make_shared<core::modules::Parameters>();
    (*params)[std::string(core::app::Application::GAME_PARAM_APPCONTEXT)] = context;
    (*params)[std::string(core::app::Application::GAME_PARAM_DISPLAY_ROOT)] = root;
    Game game(params);
    EXPECT_EQ(game.appContext(), context);
    EXPECT_EQ(game.displayRoot(), root);
    EXPECT_FALSE(game.isPaused());
    // Two pauses and one resume leave the game running, so the state is a plain flag and not a
    // count of pauses.
    game.pause();
    game.pause();
    game.resume();
    EXPECT_FALSE(game.isPaused());
    game.pause();
    // Starting clears the flag as well, so a game paused before its start does not stay paused.
    game.start();
    EXPECT_FALSE(game.isPaused());

    // Null parameters are accepted and leave both the context and the root null, so code that uses
    // them has to allow for that.
    Game bare(nullptr);
    EXPECT_EQ(bare.appContext(), nullptr);
    EXPECT_EQ(bare.displayRoot(), nullptr);
}

}  // namespace
