// The product configuration: its seventeen modules in four layers, its parameters and settings, the locale rule,
// the installation user id, the device properties, the version check and the exit.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/common/ErrorLog.hpp"
#include "core/modules/ModuleDependencySolver.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/store/MemorySharedObjectStore.hpp"
#include "platform/time/Clock.hpp"
#include "platform/trace/Trace.hpp"
#include "product/AnalyticsServerSettings.hpp"
#include "product/AndroidApplicationConfigurator.hpp"
#include "product/DeviceProperties.hpp"
#include "product/NativeAppUtility.hpp"
#include "puzzle/constants/AnalyticsProperties.hpp"
#include "puzzle/game/Game.hpp"
#include "puzzle/locator/GameSession.hpp"
#include "services/analytics/AnalyticConfiguration.hpp"
#include "support/DataWorld.hpp"
#include "support/Fixture.hpp"

namespace {

using platform::store::MemorySharedObjectStore;
using platform::store::StoreValue;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

/// Hands out the objects of one memory store that outlives the runtimes using it.
class SharedStore final : public platform::store::ISharedObjectStore {
public:
    explicit SharedStore(MemorySharedObjectStore& store) : store_(store) {}
    std::shared_ptr<platform::store::SharedObject> getLocal(std::string_view name,
                                                            const std::optional<std::string>& path) override {
        return store_.getLocal(name, path);
    }
    void pump() override { store_.pump(); }
    void flushAll() override { store_.flushAll(); }

private:
    // Not owned. A runtime takes the wrapper by unique_ptr and destroys it with itself, while the
    // store underneath stays for the next start.
    MemorySharedObjectStore& store_;
};

// Fixture for whole starts of the product on one simulated device. The store plays the device's
// disk and lives as long as the test, while the runtime and configurator are replaced at each
// start, so calling configure() twice acts as a restart on the same device.
class Product : public ::testing::Test {
protected:
    // The error log is reached through a static call and so is shared by the tests of this
    // process; resetting it keeps one test's entries out of the next.
    Product() { core::common::ErrorLog::reset(); }
    ~Product() override {
        // The configurator was created with a reference to the runtime, so it is released while
        // the runtime still exists.
        configurator.reset();
        runtime.reset();
    }

    /// A fresh runtime on the shared store, with the system's first language `language`.
    void startRuntime(const std::string& language = "en") {
        // The old configurator goes before its runtime is replaced. The old runtime itself ends
        // only at the assignment below, after the new one has been built, so for a moment both
        // refer to the same store.
        configurator.reset();
        platform::runtime::Runtime::Services services;
        auto system = std::make_unique<platform::runtime::FakeSystemServices>();
        system->languages = {language};
        system->properties = {{"OS name", "Linux"}};
        services.system = std::move(system);
        services.sharedObjects = std::make_unique<SharedStore>(store);
        runtime = std::make_unique<platform::runtime::Runtime>(std::move(services));
    }
    // Without arguments this is a start with no setting given and the system language "en".
    void configure(product::Settings settings = {}, const std::string& language = "en") {
        startRuntime(language);
        configurator = core::app::ApplicationConfigurator::create<product::AndroidApplicationConfigurator>(
            core::app::preloader::PreloaderActions{}, *runtime, std::move(settings));
    }
    // The result points at a value held by the configurator's parameters, so it must not be kept
    // across another configure(), which drops that configurator.
    template <class T>
    [[nodiscard]] const T* param(std::string_view key) const {
        return core::modules::parameterAs<T>(configurator->getModulesParameteres().get(), key);
    }

    // The order of these four members matters. The store takes the clock when it is built, and
    // members are destroyed in reverse order, so the configurator and runtime are gone before the
    // store that SharedStore refers to.
    platform::time::ManualClock clock;
    MemorySharedObjectStore store{clock};
    std::unique_ptr<platform::runtime::Runtime> runtime;
    std::shared_ptr<product::AndroidApplicationConfigurator> configurator;
};

TEST_F(Product, SeventeenModulesInRegistrationOrderInitialiseInFourLayers) {
    configure();
    struct Row {
        std::string name;
        std::string version;
        std::vector<std::string> dependencies;
        std::string serves;
    };
    // The row's position is the registration order, which is not the order of initialisation:
    // AnimationModule is registered first but has to wait for AssetsModule. Names are compared as
    // exact texts, because a dependency is given by the other module's name, as with "GUI MODULE".
    const std::vector<Row> expected = {
        {"AnimationModule", "0.0.1 dev", {"AssetsModule"}, "core.animation::IDragonBonesManager"},
        {"AssetsModule", "1.0.7 dev", {}, "core.assets.fileManager::IFileManager"},
        {"EventBusModule", "1.0.4", {}, "core.eventbus::IVelEventBus"},
        {"FSMModule", "1.0.2", {"EventBusModule"}, "core.fsm::IFSMFactory"},
        {"GUI MODULE", "1.0.3", {"EventBusModule"}, "core.ui.guiSystem::IGuiBuilder"},
        {"LocalizationModule",
         "1.0.2 dev",
         {"EventBusModule", "AssetsModule"},
         "core.localization::ILocalizationManager"},
        {"NetworkServiceModule", "1.0.5", {}, "core.networking::INetworkServiceCreator"},
        {"PanelManagerModule", "1.0.2 stable", {"FSMModule"}, "core.panels.panelManager::IPanelManager"},
        {"PoolManagerModule", "1.0.0", {}, "core.poolmanager::IPoolManager"},
        {"SoundManagerModule", "1.0.3", {"AssetsModule"}, "core.sounds::ISoundManager"},
        {"StorageModule", "1.0.0 stable", {}, "core.storage::IStorageManager"},
        {"EncryptionModule", "1.0.0", {}, "core.crypto::IEncryptionManager"},
        {"FacebookModule", "1.0.0 dev", {}, "core.social::IFacebookManager"},
        {"AdsModuleHeyzap", "1.0.0", {}, "core.ads::IHeyzapProvider"},
        {"GameServicesModule", "1.0.2", {}, "core.gameservice::IGameServicesProvider"},
        {"AnalyticModule", "2.0.4 stable", {}, "core.analytic::IAnalyticManager"},
        {"CrossPromoModule",
         "1.0.1",
         {"GUI MODULE", "PanelManagerModule", "AssetsModule"},
         "core.crosspromo::ICrossPromotionManager"},
    };
    const auto& modules = configurator->getApplicationModules();
    // An assertion that stops the test, since the loop indexes expected by the position in
    // modules.
    ASSERT_EQ(modules.size(), expected.size());
    core::modules::ModuleDependencySolver solver;
    for (std::size_t i = 0; i < modules.size(); ++i) {
        const auto info = modules[i]->getModuleInfo();
        EXPECT_EQ(info->getName(), expected[i].name) << i;
        EXPECT_EQ(info->getVersion(), expected[i].version) << expected[i].name;
        EXPECT_EQ(info->getDependencies(), expected[i].dependencies) << expected[i].name;
        // This one has to stop the test too: calling front() on an empty vector is undefined.
        ASSERT_FALSE(modules[i]->getInterfaces().empty()) << expected[i].name;
        EXPECT_EQ(modules[i]->getInterfaces().front(), expected[i].serves) << expected[i].name;
        // The solver is fed with what the modules report, not with the expected rows, so the
        // layers below are those of the real modules.
        solver.addModuleDependency(info->getName(), info->getDependencies());
    }
    using Layer = std::vector<std::string>;
    // A module lands in the first layer after all its dependencies, and a layer keeps the
    // registration order. CrossPromoModule shows the longest chain: EventBusModule is in layer 1,
    // FSMModule in 2 and PanelManagerModule in 3, so it comes in 4, although its other two
    // dependencies are ready after layer 2.
    EXPECT_THAT(
        solver.solveLayers(),
        ElementsAre(
            Layer{"AssetsModule", "EventBusModule", "NetworkServiceModule", "PoolManagerModule", "StorageModule",
                  "EncryptionModule", "FacebookModule", "AdsModuleHeyzap", "GameServicesModule", "AnalyticModule"},
            Layer{"AnimationModule", "FSMModule", "GUI MODULE", "LocalizationModule", "SoundManagerModule"},
            Layer{"PanelManagerModule"}, Layer{"CrossPromoModule"}));
}

TEST_F(Product, ParametersAndTheAnalyticsConfiguration) {
    // The ids carry running numbers (fb-1, key-2, app-3), so a value that lands under the wrong
    // parameter can be traced back to its setting.
    product::Settings settings;
    settings.socialNetworkAppId = "fb-1";
    settings.adsPublisherKey = "key-2";
    settings.adsStandIn = "local";
    settings.analyticsAppId = "app-3";
    settings.analyticsHostId = "host-4";
    settings.analyticsServerUrl = "https://analytics.test";
    settings.analyticsTrackingId = "UA-5";
    settings.analyticsMobileStandIn = "local";
    settings.crossPromotionHost = "https://cdn.test/";
    settings.platformServiceUrl = "https://platform.test";
    settings.localNotificationsStandIn = "local";
    settings.pushNotificationsAppId = "push-6";
    settings.pushNotificationsProjectNumber = "7";
    settings.pushNotificationsStandIn = "local";
    settings.gameServicesStandIn = "local";
    settings.socialNetworkStandIn = "https://social.test";
    settings.socialNetworkGraphUrl = "https://graph.test";
    settings.socialNetworkOpenGraphNamespace = "soliva-test";
    settings.leaderboardEgg = "board-8";
    settings.leaderboardCaterpillar = "board-9";
    settings.leaderboardChrysalis = "board-10";
    settings.leaderboardSoliva = "board-11";
    settings.leaderboardCombined = "board-12";
    // The capture has to be in place before configure(), because the lines about settings are
    // written during the start.
    platform::trace::TraceCapture trace;
    configure(settings, "de");
    EXPECT_EQ(*param<bool>("param.EventBusModule.usePoolManager"), true);
    EXPECT_EQ(*param<std::string>("param.LocalizationModule.BaseAppLocation"), "assets/");
    EXPECT_EQ(*param<std::string>("param.LocalizationModule.DefaultLocale"), "en-US");
    // Follows the system language "de" passed to configure(), by the rule that TheRegionRule
    // checks. The default locale above stays en-US whatever the system says.
    EXPECT_EQ(*param<std::string>("param.LocalizationManager.CurrentLocale"), "de-DE");
    EXPECT_EQ(*param<std::string>("param.StorgeModule.sharedObjectName"), "SolivaSO");
    EXPECT_EQ(*param<std::string>("facebook.app.id"), "fb-1");
    EXPECT_EQ(*param<std::string>("facebook.api.version"), "2.5");
    EXPECT_EQ(*param<std::string>("networkCommunicator.platformUrl"), "https://platform.test");
    EXPECT_EQ(*param<std::string>("networkCommunicator.graphUrl"), "https://graph.test");
    EXPECT_EQ(*param<std::string>("networkCommunicator.orvenaKey"), "Soliva");
    EXPECT_EQ(*param<std::string>("networkCommunicator.gameKey"), "soliva");
    EXPECT_EQ(*param<std::string>("param.AdsModuleHeyzapMobile.appId"), "key-2");
    // The host was given with its closing slash, and the finished address has exactly one slash
    // where the two parts meet.
    EXPECT_EQ(*param<std::string>("param.CrossPromoModuleMobile.remoteServerURL"),
              "https://cdn.test/assets/playshed/orvena/heap/vel_xpromo_android_config.xml");
    // These must be missing from the map altogether. A key stored with an empty value would count
    // as 1 and fail.
    for (const char* unset :
         {"param.StorageModule.path", "param.AssetsModule.baseUrl", "param.EncryptionModule.key",
          "param.AnalyticModule.useFakeImplementation", "stage",
          "facebook.api.facebook_platform_authentificate_location", "facebook.api.facebook_platform_authentificate_rs"})
        EXPECT_EQ(configurator->getModulesParameteres()->count(unset), 0u) << unset;

    // The stored value is itself a shared_ptr, so param() returns a pointer to a shared_ptr. That
    // is why the null check is followed by a double dereference.
    const auto* configuration =
        param<std::shared_ptr<const services::analytics::AnalyticConfiguration>>("param.AnalyticModule.configuration");
    ASSERT_NE(configuration, nullptr);
    const auto& c = **configuration;
    EXPECT_FALSE(c.useGoogleAnalytic);
    EXPECT_FALSE(c.useTapjoy);
    EXPECT_FALSE(c.useTelvoAnalytic);
    EXPECT_TRUE(c.useGoogleAnalyticMobile);
    // Both records are dereferenced below, so the test stops here if either is missing.
    ASSERT_TRUE(c.taInfo && c.gamInfo);
    EXPECT_EQ(c.gamInfo->trackingId(), "UA-5");
    EXPECT_EQ(c.taInfo->telvoServerUrl(), "https://analytics.test");
    EXPECT_EQ(c.taInfo->validationOptions(), services::analytics::ValidationOptions::Silent());
    EXPECT_EQ(c.taInfo->settings().offlineMessagesCount(), 1000);
    EXPECT_EQ(c.taInfo->settings().batchMessagesCount(), 1000);
    EXPECT_EQ(c.taInfo->settings().flushTime, 5u);  // milliseconds
    // Two validation options live side by side: Silent() on the record itself, checked above, and
    // RaiseErrors() inside its settings. They differ on purpose in the expectations, so changing
    // one must not pull the other along.
    EXPECT_EQ(c.taInfo->settings().validationOptions, services::analytics::ValidationOptions::RaiseErrors());
    EXPECT_EQ(c.taInfo->settings().maxPayloadValueLength, 255);
    EXPECT_EQ(c.taInfo->stage(), nullptr);
    EXPECT_EQ(c.taInfo->inputState(), "undefined");
    // Passes only if both are null: the two kinds of analytics that are switched off above get no
    // record either.
    EXPECT_FALSE(c.gaInfo || c.tjInfo);
    for (const auto threshold : {c.gaMinEventImportanceToSkip, c.tjMinEventImportanceToSkip,
                                 c.gamMinEventImportanceToSkip, c.taMinEventImportanceToSkip})
        EXPECT_EQ(threshold, 1000);
    const auto& session = c.taInfo->sessionInfo();
    EXPECT_EQ(session.appVersion(), "1.0.37");
    EXPECT_EQ(session.appId(), "app-3");
    EXPECT_EQ(session.hostId(), "host-4");
    // Checked before its id is compared, as the next line reads through this pointer. The
    // analytics record must carry the id of the very session the configurator holds, not one drawn
    // separately.
    ASSERT_NE(configurator->gameSession(), nullptr);
    EXPECT_EQ(session.sessionId(), configurator->gameSession()->sessionID);
    ASSERT_TRUE(session.sessionId().has_value());
    // The length of a UUID in text form: 32 hexadecimal digits and 4 hyphens, as in the ids of the
    // session record test below.
    EXPECT_EQ(session.sessionId()->size(), 36u);
    // Only the one setting left out is reported, and no value is ever written out.
    std::vector<std::string> settingLines;
    for (const auto& line : trace.lines())
        if (line.find("Settings:") != std::string::npos) settingLines.push_back(line);
    EXPECT_THAT(settingLines, ElementsAre("4: Log :  Settings: platformService.signingSalt is not set, so signing of "
                                          "the platform service's calls is off"));
    // The publisher key did reach the parameters as "key-2", so this looks for it in every
    // captured line, not only in those about settings.
    for (const auto& line : trace.lines()) EXPECT_EQ(line.find("key-2"), std::string::npos) << line;
}

TEST_F(Product, AbsentSettingsLeaveTheirParametersOutAndAreLoggedOnceEach) {
    platform::trace::TraceCapture trace;
    configure();
    for (const char* key :
         {"facebook.app.id", "param.AdsModuleHeyzapMobile.appId", "param.CrossPromoModuleMobile.remoteServerURL"})
        EXPECT_EQ(configurator->getModulesParameteres()->count(key), 0u) << key;
    // Walks the product's own list of keys, so a newly added key must either be logged when absent
    // or join the exceptions below.
    for (const auto key : product::Settings::keys()) {
        // An absent link leaves the built-in one, an absent authority file the system's, an absent answer
        // "accept", absent platform keys and ping address the product's own: nothing off. The SDK's default
        // collector is not the game's.
        if (key.starts_with("links.") || key.starts_with("network.") || key == "gameServices.standInAnswer" ||
            key == "analytics.defaultServerUrl" || key == "socialNetwork.standInAnswer" ||
            key == "platformService.defaultPingUrl" ||
            key == "platformService.orvenaKey" || key == "platformService.gameKey")
            continue;
        // A count of 1 asks for two things at once: the line is written, and it is not repeated
        // when more than one part of the start reads the same setting.
        const auto count = std::count_if(trace.lines().begin(), trace.lines().end(), [&](const std::string& line) {
            // The words before and after the key pin it down as a whole, so a key that is part of
            // a longer one is not counted for it.
            return line.find("Settings: " + std::string(key) + " is not set") != std::string::npos;
        });
        EXPECT_EQ(count, 1) << key;
    }
}

TEST(ProductLocale, TheRegionRule) {
    struct Case {
        const char* language;
        const char* locale;
    };
    // A bare two-letter language gets a region: en takes US, pt takes BR, and the others repeat
    // themselves in capitals, so ja gives ja-JA. The two exceptions match small letters only,
    // hence EN gives EN-EN. A language with a two-letter region keeps it, with "_" turned into "-"
    // and the case untouched: en_us gives en-us. The remaining shapes, such as three parts, a
    // digit or an empty text, fall back to en-US.
    for (const Case& c : {Case{"en", "en-US"}, Case{"pt", "pt-BR"}, Case{"de", "de-DE"}, Case{"fr", "fr-FR"},
                          Case{"ru", "ru-RU"}, Case{"ja", "ja-JA"}, Case{"xu", "xu-XU"}, Case{"EN", "EN-EN"},
                          Case{"Pt", "Pt-PT"}, Case{"zh-CN", "zh-CN"}, Case{"en-GB", "en-GB"}, Case{"en_us", "en-us"},
                          Case{"zh-Hans-CN", "en-US"}, Case{"", "en-US"}, Case{"e1", "en-US"}, Case{"-US", "en-US"}})
        EXPECT_EQ(product::BaseApplicationConfigurator::localeFor(c.language), c.locale) << c.language;
}

TEST_F(Product, TheUserIdIsWrittenOnceAndKeptOnTheNextStart) {
    configure();
    // An object is identified by name and path together. The id belongs to the one at "/", while
    // the same name without a path is a different object, as the check below shows.
    const auto atRoot = store.deviceValues("SolivaSO", std::string("/"));
    ASSERT_TRUE(atRoot.has_value());
    EXPECT_EQ(atRoot->count("SolivaUserID"), 1u);
    EXPECT_FALSE(store.deviceValues("SolivaSO").has_value()) << "not in the game's own store of the same name";
    // Opens the live object, whereas deviceValues() shows what has been written to the device.
    // Looking at both proves that the id was saved and that nothing is left waiting.
    auto record = store.getLocal("SolivaSO", std::string("/"));
    const StoreValue* id = record->get("SolivaUserID");
    ASSERT_NE(id, nullptr);
    const std::string firstId = std::get<std::string>(*id);
    EXPECT_EQ(firstId.size(), 36u);
    EXPECT_FALSE(record->isDirty()) << "flushed at once";
    // Lets go of this test's own hold on the object, so that it plays no part in the second start.
    record.reset();
    // Taken after the first start has saved the id. The second start must leave the number
    // unchanged, which shows that an id already there is used without being written again.
    const int writes = store.completedWrites();

    configure();  // a second start on the same device
    EXPECT_EQ(store.completedWrites(), writes) << "no flush on a later start";
    // The object returned by getLocal() is a temporary that lives until the end of this statement,
    // so the pointer from get() is still good during the comparison.
    EXPECT_EQ(std::get<std::string>(*store.getLocal("SolivaSO", std::string("/"))->get("SolivaUserID")), firstId);
}

TEST_F(Product, AUserIdThatCannotBeSavedIsReportedAndTheStartGoesOn) {
    // The object can be opened but not written here: the start must log the line below and still
    // register its modules.
    store.switches().failFlush = true;
    platform::trace::TraceCapture trace;
    configure();
    EXPECT_THAT(trace.lines(),
                ::testing::Contains("AndroidApplicationConfigurator.initialize() -- Error saving SharedObject data"));
    EXPECT_EQ(configurator->getApplicationModules().size(), 17u);

    // The switches belong to the store, which outlives each start, so the first failure is taken
    // back before the second is tried. With failOpen there is no object to save, and so no line
    // about saving either.
    store.switches().failFlush = false;
    store.switches().failOpen = true;
    // The line from the first start would otherwise still be in the capture and break the check
    // that no such line appears.
    trace.clear();
    configure();
    EXPECT_THAT(trace.lines(), ::testing::Not(::testing::Contains(HasSubstr("Error saving SharedObject"))));
    EXPECT_EQ(configurator->getApplicationModules().size(), 17u);
}

TEST_F(Product, DevicePropertiesWriteOneLinePerPropertyOrTheErrorLine) {
    startRuntime();
    // The fixture put a FakeSystemServices into the runtime, so the cast succeeds. On a reference,
    // a wrong type would throw instead of giving null.
    auto& system = dynamic_cast<platform::runtime::FakeSystemServices&>(runtime->system());
    // Removes the "OS name" entry set by startRuntime(), so that the twelve labels below fill
    // positions 0 to 11.
    system.properties.clear();
    const char* labels[] = {"OS name",         "OS version",    "OS build",  "SDK version",
                            "SDK description", "Product model", "Brand",     "Product name",
                            "Product version", "Board",         "Processor", "Manufacturer"};
    for (const char* label : labels) system.properties.push_back({label, std::string("v-") + label});
    {
        // The inner scope ends this capture and this reader before the second pass sets up its own
        // pair.
        platform::trace::TraceCapture trace;
        product::DeviceProperties properties(*runtime);
        EXPECT_TRUE(trace.lines().empty()) << "read on a later turn";
        runtime->pumpFrame();
        // Twelve property lines and three more after them. Position 11 is therefore the last
        // label, and the screen density at 13 is among the three.
        ASSERT_EQ(trace.lines().size(), 15u);
        EXPECT_EQ(trace.lines()[0], "OS name - v-OS name");
        EXPECT_EQ(trace.lines()[11], "Manufacturer - v-Manufacturer");
        EXPECT_EQ(trace.lines()[13], "Screen density - 96");
        EXPECT_FALSE(product::DeviceProperties::isAndroid());
    }
    system.properties[0].value = "Android";
    // Position 3 is "SDK version". A missing value there leaves the three lines before it, then
    // gives the error line in place of everything that would follow, screen lines included.
    system.properties[3].value.reset();
    platform::trace::TraceCapture trace;
    product::DeviceProperties properties(*runtime);
    runtime->pumpFrame();
    EXPECT_THAT(trace.lines(), ElementsAre("OS name - Android", "OS version - v-OS version", "OS build - v-OS build",
                                           std::string(product::DeviceProperties::ERROR_LINE)));
    // The static answer follows the latest reading: false after "v-OS name", true now. It holds
    // although the listing broke off, because the system's name comes before the missing value.
    EXPECT_TRUE(product::DeviceProperties::isAndroid());
}

TEST_F(Product, TheNativeExitWritesTheStoresAndEndsWithCodeZero) {
    startRuntime();
    auto saves = runtime->sharedObjects().getLocal("SolivaSO");
    saves->set("best", 4096);
    // The test does not flush the object itself, so the value can reach the device only through
    // this call. The runtime stays alive afterwards, which lets the request and the exit code be
    // read.
    product::NativeAppUtility::exit(*runtime);
    EXPECT_TRUE(runtime->exitRequested());
    EXPECT_EQ(runtime->exitCode(), 0);
    ASSERT_TRUE(store.deviceValues("SolivaSO").has_value());
    EXPECT_EQ(store.deviceValues("SolivaSO")->at("best"), StoreValue(4096));
    product::NativeAppUtility::exit();  // no application running: nothing happens
}

TEST(ProductAnalytics, TheSessionRecordTakesOneIdForTheRun) {
    // The generator counts upwards in the last group of the id, so the next id drawn tells how
    // many were taken before it.
    platform::runtime::SequentialIdGenerator ids;
    const puzzle::locator::GameSession session(ids);
    EXPECT_EQ(session.sessionID, "00000000-0000-4000-8000-000000000001");
    EXPECT_EQ(ids.next(), "00000000-0000-4000-8000-000000000002") << "only one id was taken";
    EXPECT_EQ(session.gameplayID, "");
    // The same version is expected in the session info of the analytics parameter test above, so
    // the two expectations move together.
    EXPECT_EQ(puzzle::constants::AnalyticsProperties::AppVersion, "1.0.37");
}

TEST_F(Product, TheGameItMakesSharesItsSessionRecord) {
    configure();
    puzzledata_test::DataWorld data{puzzledata_test::kFixtureLevels};
    auto params = std::make_shared<core::modules::Parameters>();
    (*params)["game.parameter.appContext"] = std::shared_ptr<core::IApplicationContext>(data.context);
    // createGame() returns a more general type, so the cast also checks which kind of game was
    // made; it gives null for another kind.
    const auto game = std::dynamic_pointer_cast<puzzle::game::Game>(configurator->createGame(params));
    ASSERT_NE(game, nullptr);
    // Compares the records themselves, not their ids: the game must work on the configurator's
    // session, not on an equal copy.
    EXPECT_EQ(game->managers()->gameSession(), configurator->gameSession());
    // Ended by hand while the data and the runtime it was built on still exist.
    game->destroy();
}

TEST(ProductAnalytics, TheAddressHandedOnIsTheSecureOne) {
    struct Case {
        const char* plain;
        const char* secure;
        const char* handed;
    };
    const Case cases[] = {{"http://a.example/t", "https://a.example/t", "https://a.example/t"},
                          {"http://a.example/t", "", "https://a.example/t"},
                          {"http://a.example/t", "http://b.example/", "https://a.example/t"},
                          {"", "", ""},
                          {"ftp://a.example", "", ""}};
    for (const auto& c : cases) {
        const product::AnalyticsServerSettings server{c.plain, c.secure};
        EXPECT_EQ(server.analyticsServerUrl(), c.handed) << c.plain << " " << c.secure;
    }
}

}  // namespace
