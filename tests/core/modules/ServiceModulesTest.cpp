// The modules of the services that later subsystems fill in: each reports ready at once and serves the least
// realization of its interface, made from its parameters.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/ApplicationContext.hpp"
#include "core/CommonContextParams.hpp"
#include "core/assets/AssetsModule.hpp"
#include "core/modules/ModuleState.hpp"
#include "core/modules/events/ModuleEvent.hpp"
#include "platform/runtime/Runtime.hpp"
#include "services/ads/AdsModuleHeyzap.hpp"
#include "services/ads/AdsProviderHeyzapMobileImpl.hpp"
#include "services/analytics/AnalyticConfiguration.hpp"
#include "services/analytics/AnalyticModule.hpp"
#include "services/analytics/EmptyAnalyticsManager.hpp"
#include "services/analytics/FakeAnalyticManager.hpp"
#include "services/crosspromo/CrossPromoModule.hpp"
#include "services/gameservices/GameServicesModule.hpp"
#include "services/gameservices/GoogleGamesManager.hpp"
#include "services/platformservice/NetworkServiceModule.hpp"
#include "services/social/FacebookModule.hpp"

namespace {

using core::modules::ModuleState;

// Puts service modules into a real application context, initializes them from one parameter map
// and checks the state each ends in and the object it serves. A test calls add() for its modules,
// writes settings into params and then calls start(), which hands that map to the context. Results
// are read back through the context by interface and cast down to the concrete class where a test
// needs its details. The last test instead builds a second context and drives its module by hand.
class ServiceModules : public ::testing::Test {
protected:
    // Runs while the members are still alive, so modules that are torn down here can still reach
    // the runtime, and their listeners the counter.
    ~ServiceModules() override { context.destroy(); }
    template <class M>
    std::shared_ptr<M> add() {
        auto module = std::make_shared<M>();
        // Attached before the module joins the context, so a report sent straight from
        // initialization is counted. The listener captures the fixture by plain pointer and adds
        // to the one counter that the added modules share.
        module->addEventListener(core::modules::events::ModuleEvent::EVENT_MODULE_INITIALIZED,
                                 [this](platform::events::Event&) { ++reports; });
        context.addModule(module);
        return module;
    }
    // Settings have to be in params before this call. The stage goes in as a plain pointer, so the
    // map does not own it; the runtime does.
    void start() {
        (*params)[std::string(core::CommonContextParams::PARAM_STAGE)] = &runtime.stage();
        context.initialize(params);
    }

    // Declared before the context, which is built with the address of this runtime's clock.
    // Members are destroyed in reverse order, so the clock outlives the context.
    platform::runtime::Runtime runtime;
    core::ApplicationContext context{&runtime.clock()};
    core::modules::ParametersPtr params = std::make_shared<core::modules::Parameters>();
    // Counts EVENT_MODULE_INITIALIZED from modules added through add(); one that ends initialized
    // with errors does not raise it.
    int reports = 0;
};

TEST_F(ServiceModules, EachReportsAtOnceAndServesItsInterface) {
    auto network = add<services::platformservice::NetworkServiceModule>();
    auto facebook = add<services::social::FacebookModule>();
    auto ads = add<services::ads::AdsModuleHeyzap>();
    auto games = add<services::gameservices::GameServicesModule>();
    auto analytics = add<services::analytics::AnalyticModule>();
    start();
    // Five modules were added but four reports are expected: analytics ends with errors and is not
    // counted.
    EXPECT_EQ(reports, 4);
    // Fails once for each unexpected module and names it, instead of stopping at the first.
    for (const auto& module : context.getModulesInitializedWithErrors())
        if (module != analytics) ADD_FAILURE() << module->toString();
    // The casts give the four different module types one pointer type, which the braced list needs
    // to have a single element type.
    for (const core::modules::IModule* m :
         {static_cast<core::modules::IModule*>(network.get()), static_cast<core::modules::IModule*>(facebook.get()),
          static_cast<core::modules::IModule*>(ads.get()), static_cast<core::modules::IModule*>(games.get())})
        EXPECT_EQ(m->getModuleInfo()->getModuleState().state(), ModuleState::STATE_INITIALIZED) << m->toString();
    // Without a configuration analytics is off: the empty manager, initialised with errors.
    EXPECT_EQ(analytics->getModuleInfo()->getModuleState().state(), ModuleState::STATE_INITIALIZED_WITH_ERRORS);

    const auto creator = context.getRealization<services::platformservice::INetworkServiceCreator>();
    ASSERT_NE(creator, nullptr);
    EXPECT_TRUE(creator->isReady());
    // Without their settings the services are off.
    const auto social = context.getRealization<services::social::IFacebookManager>();
    ASSERT_NE(social, nullptr);
    EXPECT_FALSE(social->isEnabled());
    EXPECT_FALSE(social->isLoggedIn());
    const auto provider = context.getRealization<services::ads::IHeyzapProvider>();
    ASSERT_NE(provider, nullptr);
    // The cast checks which class is served and gives access to the values read from it below.
    const auto* impl = dynamic_cast<services::ads::AdsProviderHeyzapMobileImpl*>(provider.get());
    ASSERT_NE(impl, nullptr);
    EXPECT_FALSE(impl->supported()) << "no publisher key";
    EXPECT_EQ(impl->startFlags(), 0) << "an absent disableAutoFetch counts as false";
    EXPECT_FALSE(provider->isAvailable(1, std::string("InterstitialAd")));
    EXPECT_FALSE(provider->isAvailable(2, std::string("OptInAd")));
    const auto gameServices = context.getRealization<services::gameservices::IGameServicesProvider>();
    ASSERT_NE(gameServices, nullptr);
    EXPECT_FALSE(gameServices->isSupported());
    EXPECT_NE(std::dynamic_pointer_cast<services::gameservices::GoogleGamesManager>(gameServices), nullptr);
    EXPECT_FALSE(gameServices->isSignedIn());
    const auto manager = context.getRealization<services::analytics::IAnalyticManager>();
    // A null manager would fail here too, since casting a null pointer gives null.
    EXPECT_NE(std::dynamic_pointer_cast<services::analytics::EmptyAnalyticsManager>(manager), nullptr);
    // With analytics off, no user id entry may have been added to the shared map.
    EXPECT_EQ(params->count(std::string(services::analytics::AnalyticModule::TELVO_ANALYTIC_USER_ID)), 0u);
}

TEST_F(ServiceModules, ParametersReachTheServices) {
    // Kept, unlike the other two modules, because it is initialized a second time at the end.
    auto facebook = add<services::social::FacebookModule>();
    add<services::ads::AdsModuleHeyzap>();
    add<services::analytics::AnalyticModule>();
    (*params)["facebook.app.id"] = std::string("fb-1");
    (*params)["facebook.api.version"] = std::string("2.5");
    (*params)["facebook.api.facebook_platform_authentificate_location"] = std::string("loc");
    (*params)["param.AdsModuleHeyzapMobile.appId"] = std::string("key");
    (*params)["param.AdsModuleHeyzapMobile.disableAutoFetch"] = true;
    (*params)["param.AnalyticModule.useFakeImplementation"] = true;
    // Three flags are off and have no info; the fourth is on and comes with a GAMInfo.
    const auto configuration = std::make_shared<const services::analytics::AnalyticConfiguration>(
        false, std::nullopt, false, std::nullopt, false, std::nullopt, true, services::analytics::GAMInfo("UA-1"));
    (*params)["param.AnalyticModule.configuration"] = configuration;
    start();
    const auto social = std::dynamic_pointer_cast<services::social::FacebookManager>(
        context.getRealization<services::social::IFacebookManager>());
    ASSERT_NE(social, nullptr);
    EXPECT_TRUE(social->isEnabled());
    EXPECT_TRUE(social->initialized());
    EXPECT_EQ(social->apiVersion(), "2.5");
    EXPECT_EQ(social->authenticateLocation(), "loc");
    EXPECT_EQ(social->authenticateResource(), "Android_store") << "an absent setting keeps the default";
    const auto provider = context.getRealization<services::ads::IHeyzapProvider>();
    const auto* impl = dynamic_cast<services::ads::AdsProviderHeyzapMobileImpl*>(provider.get());
    ASSERT_NE(impl, nullptr);
    EXPECT_FALSE(impl->supported()) << "this runtime has no ad-mediation extension";
    // disableAutoFetch is true here, so the flags go from 0 in the test above to 1, even though
    // the provider is unsupported.
    EXPECT_EQ(impl->startFlags(), 1);
    // With a configuration and useFakeImplementation both given, the fake manager is served in
    // place of the empty one.
    EXPECT_NE(std::dynamic_pointer_cast<services::analytics::FakeAnalyticManager>(
                  context.getRealization<services::analytics::IAnalyticManager>()),
              nullptr);

    // A second initialisation of the social-network module does nothing, and reports nothing.
    const int before = reports;
    facebook->initialize(context, params);
    EXPECT_EQ(reports, before);
    // Compares pointers: the same manager must still be served, so holders of the first one are
    // not left with a stale object.
    EXPECT_EQ(context.getRealization<services::social::IFacebookManager>(), social);
}

TEST_F(ServiceModules, CrossPromotionComesAfterItsThreeModulesAndTakesTheirServices) {
    const auto info = services::crosspromo::CrossPromoModule().getModuleInfo();
    // Vector equality also fixes the order of the names.
    EXPECT_EQ(info->getDependencies(), (std::vector<std::string>{"GUI MODULE", "PanelManagerModule", "AssetsModule"}));
    EXPECT_EQ(info->getVersion(), "1.0.1");

    // Alone with the assets module (its other two dependencies are not asked for here).
    auto module = std::make_shared<services::crosspromo::CrossPromoModule>();
    // A context of this test's own; the fixture's is never started here, so the destructor calls
    // destroy() on one that was not initialized.
    core::ApplicationContext alone{&runtime.clock()};
    alone.addModule(std::make_shared<core::assets::AssetsModule>());
    (*params)[std::string(core::CommonContextParams::PARAM_STAGE)] = &runtime.stage();
    (*params)["param.CrossPromoModuleMobile.remoteServerURL"] = std::string("https://cdn.test/x.xml");
    alone.initialize(params);
    // Called directly, as the module is not added to the context. It must follow the context's
    // initialization, when the assets module can already serve its managers.
    module->initialize(alone, params);
    // Asks the module itself, since the context does not know it. any_cast needs the exact stored
    // type, a shared_ptr to the interface, and throws otherwise; the outer cast then goes to the
    // concrete class.
    const auto manager = std::dynamic_pointer_cast<services::crosspromo::MobileCrossPromotionManager>(
        std::any_cast<std::shared_ptr<services::crosspromo::ICrossPromotionManager>>(
            module->getRealization(services::crosspromo::ICrossPromotionManager::kQualifiedName)));
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->isEnabled());
    EXPECT_FALSE(manager->hasWidget());
    EXPECT_EQ(manager->remoteServerUrl(), "https://cdn.test/x.xml");
    // The same object the context serves, not a second file manager.
    EXPECT_EQ(manager->services().fileManager, alone.getRealization<core::assets::fileManager::IFileManager>());
    EXPECT_EQ(manager->services().textureManager,
              alone.getRealization<core::assets::textureManager::ITextureManager>());
    EXPECT_NE(manager->services().resourceManager, nullptr);
    // No GUI module was added to this context, so there is no builder to take.
    EXPECT_EQ(manager->services().guiBuilder, nullptr);
    EXPECT_NE(manager->synchronizer(), nullptr) << "made over the stage's runtime";
    // Address equality: the manager draws from the runtime's own generator, though only the stage
    // was passed in.
    EXPECT_EQ(manager->services().random, &runtime.random());
    EXPECT_EQ(manager->getStatus(), 0) << "nothing is read before init";
    // The module goes before the context whose managers it took, and from then on has no
    // realization to give.
    module->destroy();
    EXPECT_EQ(module->getRealization(services::crosspromo::ICrossPromotionManager::kQualifiedName).has_value(), false);
    alone.destroy();
}

}  // namespace
