/*
 * Checks when the bus hands dispatched events back to a pool manager, and how EventBusModule
 * creates, exposes and keeps its bus. The pooling tests put a fake pool manager into a fake
 * context, build a bus from parameters and look at the fake's list of returned objects. The module
 * tests initialize the module and unwrap the bus from the std::any it gives out. Order matters:
 * the pool manager is looked up while the bus is being set up, so one that arrives later has no
 * effect.
 */
#include <gtest/gtest.h>

#include "support/EventBusTestSupport.hpp"
#include "core/eventbus/EventBusModule.hpp"
#include "core/eventbus/EventBusModuleInfo.hpp"
#include "core/eventbus/EventBusProxy.hpp"
#include "core/modules/events/ModuleEvent.hpp"

namespace {

using core::eventbus::EventBusModule;
using core::eventbus::EventBusProxy;
using core::eventbus::IVelEventBus;
using core::modules::Parameters;
using core::modules::ParametersPtr;
using eventbus_test::FakeContext;
using eventbus_test::FakePoolManager;
using eventbus_test::PoolableEvent;

constexpr std::string_view kType = "event.pooled";

// An empty value leaves the key out altogether, which keeps "parameter missing" apart from
// "parameter present with the wrong type".
ParametersPtr paramsWith(std::any value) {
    auto params = std::make_shared<Parameters>();
    if (value.has_value()) (*params)[std::string(EventBusModule::PARAM_USE_POOLMANAGER)] = std::move(value);
    return params;
}

class PoolingTest : public ::testing::Test {
protected:
    // Fills the context before a test body builds its bus, because the lookup belongs to the bus's
    // construction.
    PoolingTest() { context.put<core::poolmanager::IPoolManager>(pools); }

    FakeContext context;
    std::shared_ptr<FakePoolManager> pools = std::make_shared<FakePoolManager>();
};

// The value goes into the parameters as it is; pooling is both the expected answer of
// usesPoolManager() and whether one dispatched event comes back.
struct SwitchCase {
    const char* name;
    std::any value;
    bool pooling;
};

class PoolingSwitchTest : public PoolingTest, public ::testing::WithParamInterface<SwitchCase> {};

// The parameter must hold a bool that is true. The text "true" and the integer 1 are other types
// inside std::any, and no conversion is made. The event is returned even though no listener is
// registered.
TEST_P(PoolingSwitchTest, OnlyTheBooleanTrueTurnsPoolingOn) {
    EventBusProxy bus(context, paramsWith(GetParam().value));
    EXPECT_EQ(bus.usesPoolManager(), GetParam().pooling);
    bus.dispatchEvent(std::make_shared<PoolableEvent>(std::string(kType)));
    EXPECT_EQ(pools->returned.size(), GetParam().pooling ? 1U : 0U);
}

INSTANTIATE_TEST_SUITE_P(Values, PoolingSwitchTest,
                         ::testing::Values(SwitchCase{"BoolTrue", true, true}, SwitchCase{"BoolFalse", false, false},
                                           SwitchCase{"Missing", std::any{}, false},
                                           SwitchCase{"TextTrue", std::string("true"), false},
                                           SwitchCase{"CharsTrue", "true", false}, SwitchCase{"One", 1, false}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(PoolingTest, PoolableEventIsBackInItsPoolWhenDispatchReturns) {
    EventBusProxy bus(context, paramsWith(true));
    auto event = std::make_shared<PoolableEvent>(std::string(kType));
    // 99 cannot come from the listener here, so a later 0 proves both that the listener ran and
    // that nothing had been returned by then.
    std::size_t returnedDuringListener = 99;
    bus.addEventListener(kType, [&](platform::events::Event&) { returnedDuringListener = pools->returned.size(); });

    EXPECT_TRUE(bus.dispatchEvent(event));
    EXPECT_EQ(returnedDuringListener, 0U);
    ASSERT_EQ(pools->returned.size(), 1U);
    // Compared through the IPoolable base, since that part of the object may lie at another
    // address than the event pointer.
    EXPECT_EQ(pools->returned.front().get(), static_cast<core::poolmanager::IPoolable*>(event.get()));
    EXPECT_EQ(event->resets, 1);
}

// Three events that must not reach the pool: a shared one that is not poolable, a poolable one
// passed by reference, which gives the bus no ownership to hand over, and a null pointer.
TEST_F(PoolingTest, NonPoolableAndBorrowedEventsAreLeftAlone) {
    EventBusProxy bus(context, paramsWith(true));
    bus.dispatchEvent(std::make_shared<platform::events::Event>(std::string(kType)));
    PoolableEvent borrowed{std::string(kType)};
    bus.dispatchEvent(borrowed);
    bus.dispatchEvent(std::shared_ptr<platform::events::Event>{});
    EXPECT_TRUE(pools->returned.empty());
}

// With null parameters the constructor makes no lookup in the context at all, although a pool
// manager is there.
TEST_F(PoolingTest, WithoutParametersThePoolManagerIsNotAsked) {
    EventBusProxy bus(context, nullptr);
    EXPECT_TRUE(context.asked.empty());
    bus.dispatchEvent(std::make_shared<PoolableEvent>(std::string(kType)));
    EXPECT_TRUE(pools->returned.empty());
}

// The module asks for the pool manager once, during initialize(), and finds none. The count of 1
// after the dispatch shows that the absence is remembered instead of being looked up again.
TEST(EventBusModuleTest, PoolModuleInitialisedLaterIsNeverUsed) {
    FakeContext context;
    EventBusModule module;
    module.initialize(context, paramsWith(true));
    auto pools = std::make_shared<FakePoolManager>();
    context.put<core::poolmanager::IPoolManager>(pools);

    auto bus = context.getRealization<IVelEventBus>();
    EXPECT_EQ(bus, nullptr) << "the fake context does not file module realizations";
    // The cast needs the exact type, so the module must store a pointer to the interface, not to
    // its own class; anything else throws std::bad_any_cast.
    bus = std::any_cast<std::shared_ptr<IVelEventBus>>(module.getRealization(EventBusModule::INTERFACE_IVELEVENTBUS));
    bus->dispatchEvent(std::make_shared<PoolableEvent>(std::string(kType)));
    EXPECT_TRUE(pools->returned.empty());
    EXPECT_EQ(std::count(context.asked.begin(), context.asked.end(), "core.poolmanager::IPoolManager"), 1);
}

// The interface is announced before initialize(), but its realization is still an empty std::any.
TEST(EventBusModuleTest, DescribesItself) {
    EventBusModule module;
    EXPECT_EQ(EventBusModule::MODULE_NAME, "EventBusModule");
    EXPECT_EQ(EventBusModule::PARAM_USE_POOLMANAGER, "param.EventBusModule.usePoolManager");
    EXPECT_EQ(EventBusModule::INTERFACE_IVELEVENTBUS, "core.eventbus::IVelEventBus");
    ASSERT_NE(module.getModuleInfo(), nullptr);
    EXPECT_EQ(module.getModuleInfo()->getName(), "EventBusModule");
    EXPECT_EQ(module.getModuleInfo()->getVersion(), "1.0.4");
    EXPECT_TRUE(module.getModuleInfo()->getDependencies().empty());
    EXPECT_EQ(module.getInterfaces(), std::vector<std::string>{"core.eventbus::IVelEventBus"});
    EXPECT_FALSE(module.getRealization(EventBusModule::INTERFACE_IVELEVENTBUS).has_value());
}

TEST(EventBusModuleTest, InitializeCreatesTheBusAndReportsReadyAtOnce) {
    FakeContext context;
    EventBusModule module;
    bool readyWithBus = false;
    // Must be registered before initialize(), which sends the event before it returns. The bus has
    // to be in place by then, because listeners may fetch it at once.
    module.addEventListener(
        core::modules::events::ModuleEvent::EVENT_MODULE_INITIALIZED, [&](platform::events::Event&) {
            readyWithBus = module.getRealization(EventBusModule::INTERFACE_IVELEVENTBUS).has_value();
        });
    module.initialize(context, std::make_shared<Parameters>());
    EXPECT_TRUE(readyWithBus);

    const auto first = module.getRealization(EventBusModule::INTERFACE_IVELEVENTBUS);
    // The pointer form of any_cast gives null on a type mismatch, so the assertion reports it
    // instead of an exception.
    const auto* bus = std::any_cast<std::shared_ptr<IVelEventBus>>(&first);
    ASSERT_NE(bus, nullptr);
    ASSERT_NE(*bus, nullptr);
    EXPECT_FALSE(module.getRealization("core.poolmanager::IPoolManager").has_value());

    // destroy() keeps the bus and its listeners.
    int heard = 0;
    (*bus)->addDisplayEventListener("event.kept", [&](platform::display::Event&) { ++heard; });
    module.destroy();
    // Same object after destroy(), and the listener added before it still hears events.
    const auto after = module.getRealization(EventBusModule::INTERFACE_IVELEVENTBUS);
    EXPECT_EQ(std::any_cast<std::shared_ptr<IVelEventBus>>(after), *bus);
    (*bus)->dispatchDisplayEventWith("event.kept");
    EXPECT_EQ(heard, 1);
}

// Both listeners use the type "change", but each channel keeps its own registrations, so a
// dispatch on one does not reach the other.
TEST(EventBusChannelsTest, DisplayAndPlainEventsOfOneTypeStayOnTheirOwnChannel) {
    FakeContext context;
    EventBusProxy bus(context, nullptr);
    std::vector<std::string> log;
    bus.addDisplayEventListener("change", [&](platform::display::Event&) { log.emplace_back("display"); });
    bus.addEventListener("change", [&](platform::events::Event&) { log.emplace_back("plain"); });

    bus.dispatchDisplayEventWith("change");
    EXPECT_EQ(log, std::vector<std::string>{"display"});
    log.clear();
    bus.dispatchType("change");
    EXPECT_EQ(log, std::vector<std::string>{"plain"});
}

}  // namespace
