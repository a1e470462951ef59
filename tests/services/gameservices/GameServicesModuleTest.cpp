// The game-services module: its description, the provider it makes over the runtime's extension, its realizations.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FakeGameServicesExtension.hpp"
#include "core/ApplicationContext.hpp"
#include "core/CommonContextParams.hpp"
#include "core/common/ErrorLog.hpp"
#include "core/modules/events/ModuleEvent.hpp"
#include "platform/ext/Extensions.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/trace/Trace.hpp"
#include "services/gameservices/GameServicesModule.hpp"
#include "services/gameservices/GoogleGamesManager.hpp"

namespace {

using gameservices_test::FakeGameServicesExtension;
using services::gameservices::GameServicesModule;
using services::gameservices::IGameServicesProvider;

// Runs the module inside a real Runtime whose game-services extension is replaced by the scripted
// fake. The constructor installs the error callback, the extension factory and the listener for
// the initialized event, all before start() initializes the module, since that is when they are
// used. Tests then fetch the provider through the module's interface name and compare it with what
// reached the fake, the error log and the trace.
class Module : public ::testing::Test {
protected:
    Module() {
        core::common::ErrorLog::reset();
        // The callback is static and captures this fixture, so it is set after a reset and the
        // destructor resets the log again before the members go away.
        core::common::ErrorLog::callback = [this](const std::string& text) { errors.push_back(text); };
        // The factory hands out the fixture's own fake, so tests can script and inspect the very
        // object the provider talks to.
        runtime.extensions().setGameServices([this](platform::runtime::Runtime&) { return extension; });
        module->addEventListener(core::modules::events::ModuleEvent::EVENT_MODULE_INITIALIZED,
                                 [this](platform::events::Event&) { ++reports; });
    }
    ~Module() override { core::common::ErrorLog::reset(); }

    // Leaving the stage out of the parameters is the one difference between a supported and an
    // unsupported start.
    void start(bool withStage = true) {
        if (withStage) (*params)[std::string(core::CommonContextParams::PARAM_STAGE)] = &runtime.stage();
        module->initialize(context, params);
    }
    [[nodiscard]] std::shared_ptr<IGameServicesProvider> provider() const {
        // The realization comes as a std::any, and any_cast needs the exact stored type: a pointer
        // stored as the concrete manager would throw here instead of converting. An empty any
        // becomes a null provider.
        const auto found = module->getRealization(GameServicesModule::INTERFACE_GAME_SERVICES_PROVIDER);
        return found.has_value() ? std::any_cast<std::shared_ptr<IGameServicesProvider>>(found) : nullptr;
    }

    platform::trace::TraceCapture log;
    std::shared_ptr<FakeGameServicesExtension> extension = std::make_shared<FakeGameServicesExtension>();
    platform::runtime::Runtime runtime;
    core::ApplicationContext context{&runtime.clock()};
    core::modules::ParametersPtr params = std::make_shared<core::modules::Parameters>();
    std::shared_ptr<GameServicesModule> module = std::make_shared<GameServicesModule>();
    std::vector<std::string> errors;
    int reports = 0;
};

// Asking for the known interface before initialize gives nothing, yet is no error, so the error
// log stays empty.
TEST_F(Module, DescribesItselfAndServesOneInterface) {
    const auto info = module->getModuleInfo();
    EXPECT_EQ(info->getName(), "GameServicesModule");
    EXPECT_EQ(info->getVersion(), "1.0.2");
    EXPECT_TRUE(info->getDependencies().empty());
    EXPECT_EQ(module->getInterfaces(), std::vector<std::string>{"core.gameservice::IGameServicesProvider"});
    EXPECT_EQ(provider(), nullptr) << "nothing before initialize";
    EXPECT_TRUE(errors.empty());
}

TEST_F(Module, MakesTheProviderOverTheRuntimesExtensionAndReportsReady) {
    start();
    EXPECT_EQ(reports, 1);
    const auto games = provider();
    ASSERT_NE(std::dynamic_pointer_cast<services::gameservices::GoogleGamesManager>(games), nullptr);
    EXPECT_EQ(extension->creates, 1) << "initialised with the module";
    EXPECT_TRUE(games->isSignedIn());
    EXPECT_EQ(games.get(), provider().get()) << "one provider for every caller";

    // The record has to be loaded before the unlock is fired, because the time stamp is read back
    // from that record.
    platform::ext::GameServicesAchievement item;
    item.id = "a1";
    item.totalSteps = 4;
    FakeGameServicesExtension::Data loaded;
    loaded.achievements = {item};
    extension->fire(platform::ext::IGameServicesExtension::ACHIEVEMENTS_LOADED, loaded);
    extension->fireAchievementId(platform::ext::IGameServicesExtension::ACHIEVEMENT_UNLOCKED, "a1");
    EXPECT_EQ(games->getAchievementByID("a1")->lastUpdated(), static_cast<double>(runtime.clock().wallClockMs()))
        << "an unlock is stamped with the runtime's wall clock";
}

TEST_F(Module, AnotherInterfaceNameGoesToTheErrorLog) {
    start();
    EXPECT_FALSE(module->getRealization("core.gameservice::IGameServicesManager").has_value());
    ASSERT_EQ(errors.size(), 1u);
    // rfind with start position 0 can match only at the beginning, so this is a prefix test; the
    // text must keep the spelling the module logs.
    EXPECT_EQ(errors[0].rfind("Error: interface not registred\n", 0), 0u) << errors[0];
}

// Initialization still succeeds and is reported; only the provider is unsupported, and the
// extension is not created although the fake itself says it is supported.
TEST_F(Module, WithoutAStageTheProviderIsUnsupported) {
    start(false);
    EXPECT_EQ(reports, 1);
    ASSERT_NE(provider(), nullptr);
    EXPECT_FALSE(provider()->isSupported());
    EXPECT_EQ(extension->creates, 0);
    bool said = false;
    // The line is compared whole, with the trace prefix and its two spaces.
    for (const auto& line : log.lines()) said |= line == "4: Log :  Google Games are not supported on this device!";
    EXPECT_TRUE(said);
}

// The local pointer keeps the provider alive after the module lets go of its own. It still listens
// and still sends requests, and the log lacks the line that dispose would write, so ending it
// stays with the holder.
TEST_F(Module, DestroyDropsTheProviderWithoutDisposingIt) {
    start();
    const auto games = provider();
    module->destroy();
    EXPECT_EQ(provider(), nullptr);
    EXPECT_TRUE(extension->hasEventListener(platform::ext::IGameServicesExtension::SIGN_IN_SUCCEEDED))
        << "a holder's provider still hears its results";
    EXPECT_TRUE(games->showAchievements());
    for (const auto& line : log.lines()) EXPECT_EQ(line.find("All listeneres were removed"), std::string::npos);
}

}  // namespace
