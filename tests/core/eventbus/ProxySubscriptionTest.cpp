// Subscriptions handed out by the application's bus: both channels, across removeAllDisplayEventListeners and
// after the bus went.
#include <gtest/gtest.h>

#include <memory>

#include "support/EventBusTestSupport.hpp"
#include "core/eventbus/EventBusProxy.hpp"
#include "platform/events/Subscription.hpp"

namespace {

using core::eventbus::EventBusProxy;
using eventbus_test::FakeContext;
using eventbus_test::Probe;
using platform::events::Subscription;
using Log = std::vector<std::string>;

constexpr std::string_view kType = "event.test";

class ProxySubscriptionTest : public ::testing::Test {
protected:
    ProxySubscriptionTest() {
        for (Probe* p : {&a, &b, &c}) p->log = &log;
    }
    Log dispatchDisplay() {
        log.clear();
        bus->dispatchDisplayEventWith(kType);
        return log;
    }
    // Sends with "topic", so a plain listener subscribed without a topic would stay silent here.
    Log dispatchPlain() {
        log.clear();
        bus->dispatchType(kType, "topic");
        return log;
    }

    FakeContext context;
    // Held by pointer so that a test can destroy the bus while its subscriptions are still alive.
    std::unique_ptr<EventBusProxy> bus = std::make_unique<EventBusProxy>(context, nullptr);
    Log log;
    Probe a{"A"}, b{"B"}, c{"C"};
};

// The inner block bounds the lifetime of four subscriptions, two of them neither display nor plain
// listeners. Leaving it must undo each registration without an explicit call, which the empty logs
// and zero counters confirm.
TEST_F(ProxySubscriptionTest, BothChannelsRemoveTheirListenerWhenTheSubscriptionGoes) {
    {
        const Subscription display = bus->subscribeDisplay(kType, a.display());
        const Subscription plain = bus->subscribe(kType, b.plain(), "topic");
        const Subscription interceptor = bus->subscribeInterceptor(kType, [&](platform::events::Event&) {
            log.emplace_back("interceptor");
            return true;
        });
        // Bound to neither type nor topic, yet it runs for the plain dispatch sent to "topic".
        const Subscription post =
            bus->subscribePostProcessor([&](platform::events::Event&) { log.emplace_back("post"); });
        EXPECT_EQ(dispatchDisplay(), Log{"A"});
        EXPECT_EQ(dispatchPlain(), (Log{"interceptor", "B", "post"}));
    }
    EXPECT_EQ(dispatchDisplay(), Log{});
    EXPECT_EQ(dispatchPlain(), Log{});
    EXPECT_EQ(bus->interceptorCount(kType), 0u);
    EXPECT_EQ(bus->postProcessorCount(), 0u);
}

// After the removal the subscription tests false, and resetting it must do nothing: it may not
// take out B, which was registered later for the same type.
TEST_F(ProxySubscriptionTest, RemoveAllLeavesEarlierSubscriptionsEmptyAndNewListenersAlone) {
    Subscription stale = bus->subscribeDisplay(kType, a.display());
    bus->removeAllDisplayEventListeners();
    const Subscription fresh = bus->subscribeDisplay(kType, b.display());
    EXPECT_FALSE(stale);
    stale.reset();
    EXPECT_EQ(dispatchDisplay(), Log{"B"});
}

TEST_F(ProxySubscriptionTest, ResetDuringADispatchThatRemovedAllStillSkipsTheListener) {
    // The running dispatch finishes the list it started with, less what is removed from it meanwhile.
    Subscription first = bus->subscribeDisplay(kType, a.display());
    Subscription second = bus->subscribeDisplay(kType, b.display());
    Subscription third = bus->subscribeDisplay(kType, c.display());
    // Removing all by itself would let the running dispatch go on to B and C. The reset that
    // follows must still find C in that running list, even though the bus has already let go of
    // it, so the result is A, B.
    a.action = [&] {
        a.action = nullptr;
        bus->removeAllDisplayEventListeners();
        third.reset();
    };
    EXPECT_EQ(dispatchDisplay(), (Log{"A", "B"}));
    EXPECT_EQ(dispatchDisplay(), Log{});
}

// A subscription tests false once its bus is gone. Neither the explicit reset nor the destructors
// at the end of the test may reach into the destroyed bus.
TEST_F(ProxySubscriptionTest, OutliveTheBusHarmlessly) {
    Subscription display = bus->subscribeDisplay(kType, a.display());
    Subscription plain = bus->subscribe(kType, b.plain());
    bus.reset();
    EXPECT_FALSE(display);
    EXPECT_FALSE(plain);
    display.reset();
}

}  // namespace
