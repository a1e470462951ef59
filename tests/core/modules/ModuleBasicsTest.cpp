/*
 * Checks the building blocks of the module system one at a time: the state value, the info record
 * with its dependency list, the defaults of a module base class, the events modules send and the
 * errors they raise. Each object is built directly, without an application context, so a failure
 * here points at the block itself. The test modules offer report() and reportWithErrors(), which
 * let a test trigger the ready events by hand.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>

#include "core/modules/ModuleState.hpp"
#include "core/modules/events/ApplicationContextEvent.hpp"
#include "core/modules/events/ModuleEvent.hpp"
#include "core/modules/exceptions/ModuleError.hpp"
#include "TestModules.hpp"

using core::modules::ModuleState;
using core::modules::events::ApplicationContextEvent;
using core::modules::events::ModuleEvent;
using modules_test::TestModule;

TEST(ModuleState, AcceptsOnlyTheSixStates) {
    struct Case {
        int set;
        int expected;
    };
    // Each case starts from state 3.
    const Case cases[] = {{0, 0}, {1, 1}, {2, 2}, {4, 4}, {5, 5}, {6, 3}, {-1, 3}, {100, 3}};
    for (const auto& c : cases) {
        // A fresh state per case keeps one case's result out of the next. Starting from 3 makes a
        // refused value visible: 5 replaces the 3, while 6, -1 and 100 leave it standing.
        ModuleState state;
        EXPECT_EQ(state.state(), ModuleState::STATE_CREATED);
        state.setState(ModuleState::STATE_INITIALIZED);
        state.setState(c.set);
        EXPECT_EQ(state.state(), c.expected) << "set " << c.set;
    }
}

TEST(BaseModuleInfo, AddDependencySkipsNamesAlreadyListed) {
    // The names go through addDependency one by one: A and B enter, the second A is skipped, C
    // enters, the second B is skipped. The order of first appearance remains.
    modules_test::TestModuleInfo info("M", "2.1", {"A", "B", "A", "C", "B"});
    EXPECT_EQ(info.getName(), "M");
    EXPECT_EQ(info.getVersion(), "2.1");
    EXPECT_EQ(info.getDependencies(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(info.getModuleState().state(), ModuleState::STATE_CREATED);
}

TEST(BaseModule, DefaultsAndTextForm) {
    modules_test::InfolessModule plain;
    EXPECT_EQ(plain.getModuleInfo(), nullptr);
    EXPECT_TRUE(plain.getInterfaces().empty());
    // An unknown interface gives an empty any, not an exception.
    EXPECT_FALSE(plain.getRealization("anything").has_value());
    EXPECT_EQ(plain.toString(), "[object InfolessModule]");
    TestModule module("M");
    EXPECT_EQ(module.toString(), "[object TestModule]");
}

TEST(BaseModule, ReportsCarryTheModule) {
    // initialize() is not called in this test, so the report mode plays no part; the two calls
    // below send the events.
    TestModule module("M", {}, modules_test::Report::Later);
    std::vector<std::string> types;
    core::modules::IModule* carried = nullptr;
    for (auto type : {ModuleEvent::EVENT_MODULE_INITIALIZED, ModuleEvent::EVENT_MODULE_INITIALIZED_WITH_ERRORS})
        module.addEventListener(type, [&](platform::events::Event& e) {
            types.push_back(e.type());
            // Overwritten by each event, so after both reports it holds the module of the second
            // one.
            carried = e.as<ModuleEvent>()->module();
        });
    module.report();
    module.reportWithErrors();
    EXPECT_EQ(types, (std::vector<std::string>{"event.modules.moduleInitialized",
                                               "event.modules.moduleInitializedWithErrors"}));
    EXPECT_EQ(carried, &module);
}

TEST(ModuleEvents, ClonesKeepTypeAndPayload) {
    TestModule module("M");
    ModuleEvent moduleEvent("event.modules.moduleInitialized", &module);
    // The clone comes back as a base event, so the cast below proves that its concrete type
    // survived.
    auto moduleCopy = moduleEvent.clone();
    ASSERT_NE(moduleCopy->as<ModuleEvent>(), nullptr);
    EXPECT_EQ(moduleCopy->type(), "event.modules.moduleInitialized");
    // The clone points at the same module; the module itself is not copied, so it must outlive
    // both events.
    EXPECT_EQ(moduleCopy->as<ModuleEvent>()->module(), &module);

    ApplicationContextEvent contextEvent("event.appContext.moduleReinitialized", std::string("payload"), true, true);
    auto contextCopy = contextEvent.clone();
    const auto* copy = contextCopy->as<ApplicationContextEvent>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->type(), "event.appContext.moduleReinitialized");
    EXPECT_EQ(std::any_cast<std::string>(copy->data()), "payload");
    EXPECT_TRUE(copy->bubbles());
    EXPECT_TRUE(copy->cancelable());

    ApplicationContextEvent bare("event.appContext.initialized");
    EXPECT_FALSE(bare.data().has_value());
    EXPECT_FALSE(bare.bubbles());
}

TEST(ModuleErrors, CarryMessageAndId) {
    core::modules::exceptions::CyclicModuleDependencyError error("boom", 7);
    // Read through the base class, as a handler that catches ModuleError would see it.
    const core::modules::exceptions::ModuleError& base = error;
    EXPECT_STREQ(base.what(), "boom");
    EXPECT_EQ(base.id(), 7);
    EXPECT_EQ(core::modules::exceptions::WrongStateError().id(), 0);
    EXPECT_STREQ(core::modules::exceptions::WrongStateError().what(), "");
}
