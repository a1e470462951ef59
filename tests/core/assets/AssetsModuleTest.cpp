// The assets module: its four parameters, the managers it serves through the context, and its destruction.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>

#include "support/AssetsTestSupport.hpp"
#include "core/ApplicationContext.hpp"
#include "core/CommonContextParams.hpp"
#include "core/assets/AssetsModule.hpp"
#include "core/assets/AssetsVersion.hpp"
#include "core/common/ErrorLog.hpp"
#include "core/modules/events/ModuleEvent.hpp"

namespace {

using core::assets::AssetsModule;
using core::assets::assets_module_namespace::AssetsVersion;
using core::assets::fileManager::IFileManager;
using core::assets::resourceManager::IResourceManager;
using core::assets::textureManager::ITextureManager;
using core::assets::textureManager::TextureManager;

// The version and the error log are process-wide, so they are reset around each test. The stage
// goes into the parameters in SetUp(), before a context is initialised with them.
class AssetsModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        AssetsVersion::reset();
        core::common::ErrorLog::reset();
        (*params)[std::string(core::CommonContextParams::PARAM_STAGE)] = &env.runtime->stage();
    }
    void TearDown() override {
        AssetsVersion::reset();
        core::common::ErrorLog::reset();
    }

    /// Initialises a module alone in a context, as the registry would.
    std::shared_ptr<AssetsModule> start() {
        // The module is returned as well as registered, so that tests can ask it directly, past
        // the context.
        auto module = std::make_shared<AssetsModule>();
        context.addModule(module);
        context.initialize(params);
        return module;
    }
    std::shared_ptr<TextureManager> textures() {
        // The context serves the interface, while the interval and memory limit are read here from
        // the concrete class. The cast gives null if another implementation is served, so callers
        // assert on the result first.
        return std::dynamic_pointer_cast<TextureManager>(context.getRealization<ITextureManager>());
    }

    // `env` stands before `context`, which takes its clock; in reverse order of destruction the
    // context goes first.
    assets_test::TestRuntime env;
    core::ApplicationContext context{&env.runtime->clock()};
    core::modules::ParametersPtr params = std::make_shared<core::modules::Parameters>();
};

TEST_F(AssetsModuleTest, WithoutParametersTheDefaultsApplyAndTheManagersAreServed) {
    auto module = start();
    EXPECT_TRUE(context.isInitialized());
    ASSERT_NE(context.getRealization<IFileManager>(), nullptr);
    ASSERT_NE(context.getRealization<IResourceManager>(), nullptr);
    ASSERT_NE(textures(), nullptr);
    EXPECT_EQ(context.getRealization<IFileManager>()->rootPath(), "");
    EXPECT_EQ(AssetsVersion::version(), "0.0");
    EXPECT_EQ(textures()->intervalCreateTextureMS(), 25);
    // 256 MB is given in bytes, 268435456. The LL makes the multiplication 64 bits wide.
    EXPECT_EQ(textures()->maxGpuMemorySize(), 256LL * 1024 * 1024);
    // The vectors are compared whole, so the order of the names is part of what the module
    // promises here.
    EXPECT_EQ(module->getInterfaces(), (std::vector<std::string>{"core.assets.fileManager::IFileManager",
                                                                 "core.assets.resourceManager::IResourceManager",
                                                                 "core.assets.textureManager::ITextureManager"}));
    EXPECT_EQ(module->getModuleInfo()->getName(), "AssetsModule");
    EXPECT_EQ(module->getModuleInfo()->getVersion(), "1.0.7 dev");
    EXPECT_TRUE(module->getModuleInfo()->getDependencies().empty());

    // A versioned request for the levels file carries "?v=0.0".
    env.tree.write("assets/config/levels.xml", "<levels/>");
    auto files = context.getRealization<IFileManager>();
    // Creating the file reads nothing yet as far as this test is concerned: load() starts it, and
    // the pump gives the runtime its turns before the reads are counted.
    auto file = files->createFileFromFileInfo(files->createFileInfo("assets/config/levels.xml"));
    file->load();
    env.pump();
    ASSERT_EQ(env.files_->reads.size(), 1U);
    // The version is the default "0.0" and is added to the path handed to the file service,
    // although the file on disk has no such suffix.
    EXPECT_EQ(env.files_->reads[0], "assets/config/levels.xml?v=0.0");

    // The texture and animation factories find their ids registered.
    auto resources = std::dynamic_pointer_cast<core::assets::resourceManager::ResourceManager>(
        context.getRealization<IResourceManager>());
    for (const char* id : {"LoaderFactoryString", "LoaderFactoryImage", "LoaderFactoryBinary", "LoaderFactoryTexture",
                           "LoaderFactoryTextureBinary", "LoaderFactoryTextureAtlas",
                           "RestoreLoaderFactoryTextureAtlas", "RestoreLoaderFactoryTexture"})
        EXPECT_TRUE(resources->hasFactory(id)) << id;
}

// A row sets one parameter but lists all four expected results, so a parameter that disturbs
// another setting is caught too.
struct ParameterCase {
    const char* what;
    std::string key;
    // The held type matters: the version is accepted as the number 2 or as the text "1.4", while
    // an interval given as text is not read as a number.
    std::any value;
    std::string rootPath;
    std::string version;
    int interval;
    long long budgetMb;
};

// An empty text or a zero counts as not set and leaves the default. The text "10" as interval
// gives 16, which is neither 10 nor the default 25. The limit of 100000 MB is cut to 2047, the
// largest whole number of megabytes whose byte count, 2146435072, fits a signed 32-bit integer;
// 2048 MB would be one byte too many.
TEST_F(AssetsModuleTest, ParametersSetTheRootVersionIntervalAndBudgetUnlessEmptyOrZero) {
    const ParameterCase cases[] = {
        {"base URL", "param.AssetsModule.baseUrl", std::string("https://cdn.example.com/"), "https://cdn.example.com/",
         "0.0", 25, 256},
        {"empty base URL", "param.AssetsModule.baseUrl", std::string(), "", "0.0", 25, 256},
        {"version number", "param.AssetsModule.assetsVersion", 2, "", "2", 25, 256},
        {"version text", "param.AssetsModule.assetsVersion", std::string("1.4"), "", "1.4", 25, 256},
        {"empty version", "param.AssetsModule.assetsVersion", std::string(), "", "0.0", 25, 256},
        {"zero version", "param.AssetsModule.assetsVersion", 0, "", "0.0", 25, 256},
        {"interval", "interval_creation_texture_ms", 40, "", "0.0", 40, 256},
        {"interval 0", "interval_creation_texture_ms", 0, "", "0.0", 25, 256},
        {"interval text", "interval_creation_texture_ms", std::string("10"), "", "0.0", 16, 256},
        {"limit", "gpu_memory_limit", 64, "", "0.0", 25, 64},
        {"limit 0", "gpu_memory_limit", 0, "", "0.0", 25, 256},
        {"limit past a 32-bit total", "gpu_memory_limit", 100000, "", "0.0", 25, 2047},
    };
    for (const ParameterCase& c : cases) {
        // The version outlives a context, so without this the "2" of one row would still be there
        // in a later row that expects "0.0".
        AssetsVersion::reset();
        // A copy per row keeps the stage from SetUp() but none of the keys set by earlier rows.
        auto values = std::make_shared<core::modules::Parameters>(*params);
        (*values)[c.key] = c.value;
        core::ApplicationContext own{&env.runtime->clock()};
        auto module = std::make_shared<AssetsModule>();
        own.addModule(module);
        own.initialize(values);
        auto tm = std::dynamic_pointer_cast<TextureManager>(own.getRealization<ITextureManager>());
        ASSERT_NE(tm, nullptr) << c.what;
        EXPECT_EQ(own.getRealization<IFileManager>()->rootPath(), c.rootPath) << c.what;
        EXPECT_EQ(AssetsVersion::version(), c.version) << c.what;
        EXPECT_EQ(tm->intervalCreateTextureMS(), c.interval) << c.what;
        // budgetMb is a long long, so the product is worked out in 64 bits.
        EXPECT_EQ(tm->maxGpuMemorySize(), c.budgetMb * 1024 * 1024) << c.what;
        own.destroy();
    }
}

TEST_F(AssetsModuleTest, AnotherInterfaceNameIsReportedAndAnsweredWithNothing) {
    auto module = start();
    std::vector<std::string> reported;
    // The callback refers to the local `reported`, so it must not be called after the test body
    // has ended.
    core::common::ErrorLog::callback = [&](const std::string& text) { reported.push_back(text); };
    // The module is asked directly. An unknown name gives an empty result and one report, not an
    // exception.
    EXPECT_FALSE(module->getRealization("core.sounds::ISoundManager").has_value());
    ASSERT_EQ(reported.size(), 1U);
    EXPECT_NE(reported[0].find("interface not registred"), std::string::npos);
}

TEST_F(AssetsModuleTest, DestroyDestroysTheManagersAndForgetsThem) {
    auto module = start();
    auto tm = textures();
    tm->addTexture("a", nullptr, 1);
    // The shared pointers keep the managers alive past destroy(), so the file manager can still be
    // questioned afterwards.
    auto files = context.getRealization<IFileManager>();
    (void)files->createFileFromFileInfo(files->createFileInfo("a.txt"));
    module->destroy();
    EXPECT_FALSE(files->isLoadedFile("a.txt"));
    // This is one of the module's own interface names, which it served before; after destroy() it
    // gets the same empty answer as an unknown one.
    EXPECT_FALSE(module->getRealization(AssetsModule::INTERFACE_FILE_MANAGER).has_value());
}

}  // namespace
