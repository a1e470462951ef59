/*
 * Exercises the process-wide service locator against a fixture world: what its constructor makes,
 * what a second locator gets, what initialisation hands on and what remains after destroy(). At
 * most one locator is the current instance, so a test that makes its own on the stack as that
 * instance resets it before the scope ends. The tests after these cover static helpers for store
 * links, leaderboard ids and the analytics address; the static strings they overwrite are shared
 * by the whole process and are cleared again. The last test checks the base game's context,
 * display root and pause flag.
 */
#include <gtest/gtest.h>

#include "core/app/Application.hpp"
#include "core/app/BaseGame.hpp"
#include "core/timer/ITimerManager.hpp"
#include "platform/display/DisplayObjectContainer.hpp"
#include "puzzle/connected/AchievementManager.hpp"
#include "puzzle/connected/INotificationManager.hpp"
#include "puzzle/constants/AnalyticsProperties.hpp"
#include "puzzle/constants/PlatformProperties.hpp"
#include "puzzle/data/DataManager.hpp"
#include "puzzle/data/DataSyncManager.hpp"
#include "puzzle/data/MusicManager.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzledata/DataWorld.hpp"
#include "puzzledata/Fixture.hpp"
#include "services/ads/IAdMediator.hpp"
#include "services/analytics/IAnalyticManager.hpp"
#include "services/crosspromo/ICrossPromotionManager.hpp"
#include "services/gameservices/IGameServicesManager.hpp"
#include "services/social/INetworkCommunicator.hpp"
#include "services/splittest/ISplitTestManager.hpp"

namespace {

using puzzle::locator::CommonManagers;
using puzzledata_test::DataWorld;
using puzzledata_test::kFixtureLevels;

// Both answers are false; what matters is that the pointer is not null, so a test can see a
// manager from the context arrive in the locator.
struct CrossPromo : services::crosspromo::ICrossPromotionManager {
    [[nodiscard]] bool isEnabled() const override { return false; }
    [[nodiscard]] bool hasWidget() const override { return false; }
};

// Counts initialize() calls, which shows whether the locator initialised this very object. It
// answers true to isSignedIn() and canSignOut(), where the locator's own default answers false.
struct RecordingGameServices : services::gameservices::IGameServicesManager {
    int initialized = 0;
    void initialize() override { ++initialized; }
    [[nodiscard]] bool isSignedIn() const override { return true; }
    [[nodiscard]] bool canSignOut() const override { return true; }
    void signOut() override {}
    void submitScore(double, std::string_view, SubmitResult) override {}
    void loadLeaderboardScoreData(std::string_view) override {}
    void showPopup() override {}
    void activate() override {}
};

TEST(ServiceLocator, ThereIsNoInstanceBeforeTheGameMakesOne) {
    // The instance outlives a single test, so one left behind earlier in the process has to be
    // dropped first.
    CommonManagers::resetInstance();
    EXPECT_EQ(CommonManagers::instance(), nullptr);
}

TEST(ServiceLocator, MakesEveryServiceWithoutInitialisingAny) {
    DataWorld world{kFixtureLevels};
    // Built directly and without initialize(), so the checks below see the state that construction
    // alone leaves.
    CommonManagers managers(world.context);
    EXPECT_EQ(CommonManagers::instance(), &managers);
    EXPECT_EQ(managers.appContext(), world.context);
    EXPECT_EQ(managers.eventBus(), world.bus);
    EXPECT_EQ(managers.storageManager(), world.storage);
    EXPECT_EQ(managers.fileManager(), world.files);
    EXPECT_EQ(managers.soundManager(), world.sounds);
    EXPECT_EQ(managers.textureManager(), world.textures);
    EXPECT_EQ(managers.localizationManager(), world.texts);
    EXPECT_EQ(managers.runtime(), world.runtime.get());
    // Every getter is called while the list is built, before the first check. The loop only sees
    // bools, so a failure does not name the service.
    for (const bool made : {managers.achievementManager() != nullptr, managers.adMediator() != nullptr,
                            managers.analyticsManager() != nullptr, managers.dataManager() != nullptr,
                            managers.dataSyncManager() != nullptr, managers.gameServicesManager() != nullptr,
                            managers.musicManager() != nullptr, managers.networkCommunicator() != nullptr,
                            managers.notificationManager() != nullptr, managers.persistentDataManager() != nullptr,
                            managers.splitTestManager() != nullptr, managers.timerManager() != nullptr})
        EXPECT_TRUE(made);
    // The context of this test holds no cross promotion manager and the locator makes no
    // substitute; the next test puts one in and finds it.
    EXPECT_EQ(managers.crossPromoManager(), nullptr);
    EXPECT_EQ(managers.communicationManager(), nullptr);
    EXPECT_EQ(managers.panelManager(), nullptr);
    EXPECT_EQ(managers.dataManager()->levelsData(), nullptr) << "nothing is initialised by the constructor";
    EXPECT_FALSE(world.stored("dailyChallenge_0"));
    // The locator lives on this stack, so it stops being the instance before it goes out of scope.
    CommonManagers::resetInstance();
}

TEST(ServiceLocator, ASecondLocatorStaysEmptyAndLeavesTheFirstAlone) {
    DataWorld world{kFixtureLevels};
    // Put into the context before start(), so that it is there when the world's locator is set up.
    world.context->put<services::crosspromo::ICrossPromotionManager>(std::make_shared<CrossPromo>());
    world.start();
    // Kept from before the second locator exists; comparing it afterwards shows that the first one
    // still has the same data manager, not a new one.
    const auto data = world.locator().dataManager();
    // Uses the same context as the first, so its empty getters come from an instance already
    // existing and not from services lacking in the context.
    CommonManagers second(world.context);
    EXPECT_EQ(CommonManagers::instance(), &world.locator());
    EXPECT_EQ(second.dataManager(), nullptr);
    EXPECT_EQ(second.eventBus(), nullptr);
    EXPECT_EQ(world.locator().dataManager(), data);
    EXPECT_NE(world.locator().crossPromoManager(), nullptr);
}

TEST(ServiceLocator, TheNullServicesAnswerAsAServicelessDevice) {
    DataWorld world{kFixtureLevels};
    world.start();
    auto& managers = world.locator();
    // No service was replaced in this test, so these are the defaults that the locator makes
    // itself.
    EXPECT_FALSE(managers.adMediator()->checkOptInAdAvailability());
    EXPECT_FALSE(managers.adMediator()->checkInterstitialAdAvailability());
    EXPECT_FALSE(managers.adMediator()->showAd("interstitial"));
    EXPECT_FALSE(managers.gameServicesManager()->isSignedIn());
    EXPECT_FALSE(managers.gameServicesManager()->canSignOut());
    bool answered = false;
    // The callback is not called with false, it is not called at all by the time submitScore
    // returns. A caller must not make its next step depend on an answer here.
    managers.gameServicesManager()->submitScore(5, "id", [&](bool) { answered = true; });
    EXPECT_FALSE(answered);
    int popups = 0;
    // The request for the popup travels over the event bus, so the listener has to be registered
    // before showPopup().
    world.bus->addDisplayEventListener("openGameServicesPopup",
                                       core::eventbus::IVelEventBus::DisplayCallback([&](auto&) { ++popups; }));
    managers.gameServicesManager()->showPopup();
    EXPECT_EQ(popups, 1) << "the null game services still ask for their popup";
    // These two calls have nothing to compare; the test is that they return normally.
    managers.analyticsManager()->pageView("GamePanel");
    managers.notificationManager()->schedulePleaseComeBackNotifications();
    EXPECT_FALSE(managers.networkCommunicator()->isFbLeaderBoardCommunicatorReady());
    // Starts out non-null so that the null check at the end can only pass if the callback really
    // overwrote it.
    std::shared_ptr<services::social::LeaderboardData> board = std::make_shared<services::social::LeaderboardData>();
    bool called = false;
    managers.networkCommunicator()->loadLeaderboardDataById("egg", [&](auto b) {
        called = true;
        board = b;
    });
    EXPECT_TRUE(called) << "answered at once while not initialised";
    EXPECT_EQ(board, nullptr);
}

TEST(ServiceLocator, AServiceReplacedAfterInitialiseReachesOnlyFreshReaders) {
    DataWorld world{kFixtureLevels};
    auto before = std::make_shared<RecordingGameServices>();
    // Made by hand instead of through start(), because the service has to be swapped between
    // construction and initialize().
    world.managers = std::make_unique<CommonManagers>(world.context);
    world.locator().setGameServicesManager(before);
    world.locator().initialize();
    EXPECT_EQ(before->initialized, 1);
    // The achievement manager holds the game services that were set when initialize() ran.
    EXPECT_EQ(world.locator().achievementManager()->gameServicesManager(), before);

    auto after = std::make_shared<RecordingGameServices>();
    // A late swap changes what the locator's getter returns and nothing else: the achievement
    // manager keeps the old object, and the new one is not initialised. Replace services before
    // initialize() if the other services are to use them.
    world.locator().setGameServicesManager(after);
    EXPECT_EQ(world.locator().gameServicesManager(), after);
    EXPECT_EQ(world.locator().achievementManager()->gameServicesManager(), before);
    EXPECT_EQ(after->initialized, 0);
}

TEST(ServiceLocator, DestroyDropsTheServicesButKeepsTheInstance) {
    DataWorld world{kFixtureLevels};
    world.start();
    // Remains valid after destroy(), which empties the locator but does not free it. Code that
    // tests only instance() for null would therefore still go on to null services.
    auto* managers = CommonManagers::instance();
    managers->destroy();
    EXPECT_EQ(CommonManagers::instance(), managers);
    EXPECT_EQ(managers->dataManager(), nullptr);
    EXPECT_EQ(managers->eventBus(), nullptr);
}

TEST(ServiceLocator, OpensLinksThroughTheRuntimesLinkOpener) {
    DataWorld world{kFixtureLevels};
    world.start();
    // A cast to a reference throws if the runtime's services are not the fake, so the test cannot
    // go on with the wrong type.
    auto& system = dynamic_cast<platform::runtime::FakeSystemServices&>(world.runtime->system());
    const std::string link = puzzle::constants::PlatformProperties::getGameStoreLink("en", "US");
    EXPECT_TRUE(world.locator().openLink(link));
    EXPECT_FALSE(world.locator().openLink("file:///etc/passwd"));
    // Exactly one entry: the refused address returned false and did not reach the opener either.
    EXPECT_EQ(system.openedLinks, (std::vector<std::string>{link}));

    // Without this reset the world's locator would still be the instance and the next one would
    // stay empty, so openLink would fail for that reason and not for the lack of a runtime.
    CommonManagers::resetInstance();
    auto bare = std::make_shared<puzzledata_test::MapContext>();
    CommonManagers withoutRuntime(bare);
    EXPECT_FALSE(withoutRuntime.openLink(link));
    CommonManagers::resetInstance();
}

TEST(StoreLinks, TheLanguageIsPercentEncoded) {
    using puzzle::constants::PlatformProperties;
    struct Case {
        const char* language;
        const char* query;
    };
    // Characters with a meaning in a query are escaped, so the language stays one value: in
    // "de&id=evil" the & becomes %26 and the = becomes %3D, and no second id parameter appears.
    // The underscore stays as it is, and an empty language still gives "hl=".
    const Case cases[] = {{"en", "hl=en"},
                          {"pt_BR", "hl=pt_BR"},
                          {"de&id=evil", "hl=de%26id%3Devil"},
                          {"fr#x y", "hl=fr%23x%20y"},
                          {"", "hl="}};
    for (const auto& c : cases) {
        // The country argument does not show up in the expected link; only the language does.
        const auto game = PlatformProperties::getGameStoreLink(c.language, "ignored");
        EXPECT_EQ(game, PlatformProperties::GAME_STORE_URL + "&" + c.query) << c.language;
        const auto company = PlatformProperties::getCompanyStoreLink(c.language);
        EXPECT_EQ(company, PlatformProperties::COMPANY_STORE_URL + "&" + c.query) << c.language;
    }
}

TEST(StoreLinks, LeaderboardIdsByStage) {
    using puzzle::constants::PlatformProperties;
    PlatformProperties::LEADERBOARD_EGG = "egg-id";
    PlatformProperties::LEADERBOARD_SOLIVA = "soliva-id";
    PlatformProperties::LEADERBOARD_COMBINED = "combined-id";
    EXPECT_EQ(PlatformProperties::getLeaderboardName(0), "egg-id");
    EXPECT_EQ(PlatformProperties::getLeaderboardName(3), "soliva-id");
    // Stages outside the known ones, below as well as above, fall back to the combined board.
    EXPECT_EQ(PlatformProperties::getLeaderboardName(-1), "combined-id");
    EXPECT_EQ(PlatformProperties::getLeaderboardName(4), "combined-id");
    PlatformProperties::LEADERBOARD_EGG.clear();
    PlatformProperties::LEADERBOARD_SOLIVA.clear();
    PlatformProperties::LEADERBOARD_COMBINED.clear();
    pugi::xml_document doc;
    // Stops here if the text does not parse, since first_child() would then be an empty node.
    ASSERT_TRUE(doc.load_string(R"(<Achievement androidID="CgkIabc" name="x"/>)"));
    EXPECT_EQ(PlatformProperties::getAchievementID(doc.first_child()), "CgkIabc");
}

TEST(AnalyticsAddress, TheAddressHandedOnIsTheSecureOne) {
    using puzzle::constants::AnalyticsProperties;
    struct Case {
        const char* plain;
        const char* secure;
        const char* handed;
    };
    // A secure address that starts with https is used as it stands. If it is empty or only http,
    // as b.example is, the plain address is taken with http turned into https. A plain address of
    // another scheme, such as ftp, gives an empty result.
    const Case cases[] = {{"http://a.example/t", "https://a.example/t", "https://a.example/t"},
                          {"http://a.example/t", "", "https://a.example/t"},
                          {"http://a.example/t", "http://b.example/", "https://a.example/t"},
                          {"", "", ""},
                          {"ftp://a.example", "", ""}};
    for (const auto& c : cases) {
        AnalyticsProperties::TelvoServerUrl = c.plain;
        AnalyticsProperties::SecureTelvoServerUrl = c.secure;
        EXPECT_EQ(AnalyticsProperties::analyticsServerUrl(), c.handed) << c.plain << " " << c.secure;
    }
    AnalyticsProperties::TelvoServerUrl.clear();
    AnalyticsProperties::SecureTelvoServerUrl.clear();
    // Pins the version text, so a version change has to be made here too.
    EXPECT_EQ(AnalyticsProperties::AppVersion, "1.0.37");
}

TEST(BaseGameTest, KeepsTheContextAndRootAndThePausedFlag) {
    // The using declarations make the two accessors callable from the test and take over the base
    // constructors.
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
    // Two pauses and one resume leave the game running, so pausing is a flag and not a count.
    game.pause();
    game.pause();
    game.resume();
    EXPECT_FALSE(game.isPaused());
    game.pause();
    // start() also ends a pause, without a resume().
    game.start();
    EXPECT_FALSE(game.isPaused());

    // Null parameters are accepted and leave both getters null.
    Game bare(nullptr);
    EXPECT_EQ(bare.appContext(), nullptr);
    EXPECT_EQ(bare.displayRoot(), nullptr);
}

}  // namespace
