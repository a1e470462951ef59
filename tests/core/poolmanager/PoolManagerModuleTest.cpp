/*
 * Tests the module that offers the pool manager to an application context. The first test reads
 * the description of a module that has not been started. The second adds the module to a context,
 * initializes it, fetches the manager by its interface and uses a pool, then destroys the context
 * and looks at what is left. The factory's call count shows whether an object came from the pool
 * or was newly made.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ApplicationContext.hpp"
#include "core/modules/ModuleState.hpp"
#include "core/modules/events/ApplicationContextEvent.hpp"
#include "core/poolmanager/IPoolManager.hpp"
#include "core/poolmanager/PoolManagerModule.hpp"
#include "platform/trace/Trace.hpp"

using core::poolmanager::IPoolManager;
using core::poolmanager::PoolManagerModule;

namespace {

class Plain : public core::poolmanager::IPoolable {
public:
    // Without info, the pool is found by the type name alone.
    [[nodiscard]] std::optional<std::string> getObjectInfo() const override { return std::nullopt; }
    void onReturnToPool() override {}
    void onGetFromPool() override {}
};

class PlainFactory : public core::poolmanager::IObjectFactory {
public:
    std::shared_ptr<core::poolmanager::IPoolable> createObject(const std::string&,
                                                               const std::optional<std::string>&) override {
        ++calls;
        return std::make_shared<Plain>();
    }
    int calls = 0;
};

}  // namespace

TEST(PoolManagerModule, Description) {
    PoolManagerModule module;
    auto info = module.getModuleInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getName(), "PoolManagerModule");
    EXPECT_EQ(info->getVersion(), "1.0.0");
    EXPECT_TRUE(info->getDependencies().empty());
    EXPECT_EQ(module.getInterfaces(), std::vector<std::string>{"core.poolmanager::IPoolManager"});
    EXPECT_EQ(PoolManagerModule::INTERFACE_POOLMANAGER, IPoolManager::kQualifiedName);
    EXPECT_FALSE(module.getRealization(IPoolManager::kQualifiedName).has_value());  // not made yet
}

TEST(PoolManagerModule, ServesThePoolManagerThroughTheContext) {
    // Trace and clock are declared before the context and so outlive it; the context keeps working
    // with a pointer to the clock.
    platform::trace::TraceCapture trace;
    platform::time::ManualClock clock;
    core::ApplicationContext context(&clock);
    auto module = std::make_shared<PoolManagerModule>();
    context.addModule(module);
    int initialized = 0;
    // The listener must be added before initialize, since the event is sent during that call.
    context.addEventListener(core::modules::events::ApplicationContextEvent::EVENT_CONTEXT_INITIALIZED,
                             [&](platform::events::Event&) { ++initialized; });
    context.initialize(std::make_shared<core::modules::Parameters>());
    EXPECT_EQ(initialized, 1);  // reported before initialize returned
    EXPECT_EQ(module->getModuleInfo()->getModuleState().state(), core::modules::ModuleState::STATE_INITIALIZED);

    auto manager = context.getRealization<IPoolManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_FALSE(module->getRealization("core.poolmanager::IOther").has_value());
    EXPECT_FALSE(module->getRealization("").has_value());

    auto factory = std::make_shared<PlainFactory>();
    // Plain lives in an unnamed namespace, whose spelling in a type name depends on the compiler,
    // so the name comes from the manager.
    manager->registerObjectPool(manager->getObjectTypeForObject(Plain()), std::nullopt, factory, 0, 2);
    auto object = manager->getObject(manager->getObjectTypeForObject(Plain()));
    // The pool grows by two at a time: one object is handed out and one stays free.
    EXPECT_EQ(factory->calls, 2);

    // Destroy clears the pools (the free object is dropped) and lets go of the manager.
    context.destroy();
    EXPECT_FALSE(module->getRealization(IPoolManager::kQualifiedName).has_value());
    EXPECT_EQ(context.getRealization<IPoolManager>(), manager);
    (void)manager->getObject(manager->getObjectTypeForObject(Plain()));
    // Had the free object survived destroy, the count would still be 2. The registration itself
    // survives, so the get makes two more and the older object can still be returned.
    EXPECT_EQ(factory->calls, 4);
    manager->returnObject(object);
}
