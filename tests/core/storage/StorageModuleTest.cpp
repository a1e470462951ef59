// The storage module inside a real context: its parameters, the store it opens and what it serves.
#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/ApplicationContext.hpp"
#include "core/CommonContextParams.hpp"
#include "core/storage/IStorageManager.hpp"
#include "core/storage/StorageModule.hpp"
#include "platform/native/NativeStage.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/store/MemorySharedObjectStore.hpp"
#include "platform/trace/Trace.hpp"

namespace {

using core::storage::IStorageManager;
using core::storage::StorageModule;
using platform::store::MemorySharedObjectStore;
using platform::store::StoreValue;

class StorageModuleTest : public ::testing::Test {
protected:
    // Builds the parameters, adds the module and initializes the context, in that order, because
    // the module reads its parameters during initialization. An empty optional leaves the
    // parameter out altogether, while the std::any inside lets a test pass a value of the wrong
    // type.
    std::shared_ptr<IStorageManager> startWith(std::optional<std::any> name, std::optional<std::any> path = {},
                                               bool withStage = true) {
        if (withStage) (*params)[std::string(core::CommonContextParams::PARAM_STAGE)] = &runtime.stage();
        if (name) (*params)[std::string(StorageModule::PARAM_SHAREDOBJECT_NAME)] = *name;
        if (path) (*params)[std::string(StorageModule::PARAM_PATH)] = *path;
        context.addModule(module);
        context.initialize(params);
        return context.getRealization<IStorageManager>();
    }

    // The cast to a reference throws std::bad_cast if the runtime uses another kind of store, so
    // such a change would show up at once in the tests that look at the device.
    [[nodiscard]] MemorySharedObjectStore& store() const {
        return dynamic_cast<MemorySharedObjectStore&>(runtime.sharedObjects());
    }

    platform::trace::TraceCapture trace;
    // The context is given a pointer to the runtime's clock. The runtime is declared first so that
    // it is built before the context and destroyed after it.
    platform::runtime::Runtime runtime;
    core::ApplicationContext context{&runtime.clock()};
    core::modules::ParametersPtr params = std::make_shared<core::modules::Parameters>();
    std::shared_ptr<StorageModule> module = std::make_shared<StorageModule>();
};

TEST_F(StorageModuleTest, DescribesItself) {
    const auto info = module->getModuleInfo();
    EXPECT_EQ(info->getName(), "StorageModule");
    EXPECT_EQ(info->getVersion(), "1.0.0 stable");
    EXPECT_TRUE(info->getDependencies().empty());
    ASSERT_EQ(module->getInterfaces().size(), 1U);
    EXPECT_EQ(module->getInterfaces()[0], "core.storage::IStorageManager");
    // The module names its interface before it is started, but has no object to hand out until the
    // context has initialized it.
    EXPECT_FALSE(module->getRealization(StorageModule::INTERFACE_STORAGE_MANAGER).has_value());
}

TEST_F(StorageModuleTest, OpensTheNamedStoreWithoutLocalPath) {
    auto storage = startWith(std::string("SolivaSO"));
    ASSERT_TRUE(context.isInitialized());
    ASSERT_NE(storage, nullptr);
    storage->saveData("isMuted", std::int32_t{1});
    const auto device = store().deviceValues("SolivaSO");
    ASSERT_TRUE(device);
    EXPECT_EQ(device->at("isMuted"), StoreValue(std::int32_t{1}));
    // The store was opened without a local path, so nothing may appear under "/". The next line
    // shows that asking for an interface the module does not serve gives an empty result.
    EXPECT_FALSE(store().deviceValues("SolivaSO", std::string("/")));
    EXPECT_FALSE(module->getRealization("core.crypto::IEncryptionManager").has_value());
}

TEST_F(StorageModuleTest, PathParameterIsTheLocalPath) {
    auto storage = startWith(std::string("SolivaSO"), std::string("/"));
    ASSERT_NE(storage, nullptr);
    storage->saveData("k", true);
    // The mirror image of the test before: with the path given, the data lies under "/" and the
    // store without a path does not exist on the device.
    EXPECT_TRUE(store().deviceValues("SolivaSO", std::string("/")));
    EXPECT_FALSE(store().deviceValues("SolivaSO"));
}

struct NoDeviceCase {
    const char* name;
    // An empty optional means that the parameter is missing, while an std::any holding a number
    // means that it is present but is not text. Both have to lead to the same result.
    std::optional<std::any> nameValue;
    bool withStage;
};

class StorageModuleNoDeviceTest : public StorageModuleTest, public ::testing::WithParamInterface<NoDeviceCase> {};

TEST_P(StorageModuleNoDeviceTest, StillReadyAndWorkingInMemory) {
    auto storage = startWith(GetParam().nameValue, std::nullopt, GetParam().withStage);
    // Lacking a usable name or a stage is not a startup error: the context becomes ready, and the
    // manager serves values from memory while the store counts no completed write.
    ASSERT_TRUE(context.isInitialized());
    ASSERT_NE(storage, nullptr);
    storage->saveData("k", std::int32_t{2});
    EXPECT_EQ(storage->loadData("k"), StoreValue(std::int32_t{2}));
    EXPECT_EQ(store().completedWrites(), 0);
}

INSTANTIATE_TEST_SUITE_P(Causes, StorageModuleNoDeviceTest,
                         ::testing::Values(NoDeviceCase{"NoName", std::nullopt, true},
                                           NoDeviceCase{"NameNotText", std::any(std::int32_t{5}), true},
                                           NoDeviceCase{"NoStage", std::any(std::string("SolivaSO")), false}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(StorageModuleTest, DestroyDropsTheManager) {
    auto storage = startWith(std::string("SolivaSO"));
    storage->saveData("k", std::int32_t{1});
    // The test's own shared pointer keeps the manager object alive, so it may still be called
    // after the module has let go of it. It then answers as if nothing had been stored, although 1
    // was saved just before.
    module->destroy();
    EXPECT_FALSE(module->getRealization(StorageModule::INTERFACE_STORAGE_MANAGER).has_value());
    EXPECT_EQ(storage->loadData("k"), std::nullopt);  // inert
}

}  // namespace
