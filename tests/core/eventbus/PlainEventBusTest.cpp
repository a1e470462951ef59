/*
 * Checks the plain EventBus, where an event passes interceptors, then listeners, then
 * post-processors. Probes and logger callbacks write their names to one log; the dispatch helper
 * clears it, sends a fresh event and keeps the bus's answer in lastResult. The tests compare the
 * order of names and the counters, including changes made or exceptions thrown from inside a
 * listener. Listeners are bound to a type and a topic, while interceptors and post-processors may
 * be bound to a type or to none.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "support/EventBusTestSupport.hpp"
#include "platform/events/EventBus.hpp"

namespace {

using eventbus_test::Probe;
using platform::events::Event;
using platform::events::EventBus;
using platform::events::kNoListener;
using Log = std::vector<std::string>;

constexpr std::string_view kType = "event.plain";

class PlainEventBusTest : public ::testing::Test {
protected:
    PlainEventBusTest() {
        for (Probe* p : {&a, &b, &c, &d}) p->log = &log;
    }
    // Returns the log by value and leaves the result of dispatchEvent() in lastResult, so one call
    // can be checked for both.
    Log dispatch(std::string_view topic = {}, std::string_view type = kType) {
        log.clear();
        Event event{std::string(type)};
        lastResult = bus.dispatchEvent(event, topic);
        return log;
    }
    // The name is moved into the callback, which stays on the bus after this function has
    // returned.
    auto logger(std::string name) {
        return [this, name = std::move(name)](Event&) { log.push_back(name); };
    }

    EventBus bus;
    Log log;
    bool lastResult = false;
    Probe a{"A"}, b{"B"}, c{"C"}, d{"D"};
};

// Topics match exactly: "t" does not reach A, and no topic does not reach B. listenerCount()
// without a topic counts the listeners without one, hence 1 and not 2.
TEST_F(PlainEventBusTest, ListenersAreKeptApartByTopic) {
    bus.addEventListener(kType, a.plain());
    bus.addEventListener(kType, b.plain(), false, "t");
    EXPECT_EQ(dispatch(), Log{"A"});
    EXPECT_EQ(dispatch("t"), Log{"B"});
    EXPECT_EQ(dispatch("u"), Log{});
    EXPECT_EQ(dispatch({}, "event.other"), Log{});
    EXPECT_EQ(bus.listenerCount(kType), 1U);
    EXPECT_EQ(bus.listenerCount(kType, "t"), 1U);
    EXPECT_FALSE(bus.hasEventListener(kType, "u"));
}

// plain() is called anew each time, yet its identity is the same, and that is what the bus
// compares. A repeat returns the first id; a second removal finds nothing and returns false.
TEST_F(PlainEventBusTest, IdentityIsRegisteredOncePerTypeAndTopicAndRemovedByIdentity) {
    const auto first = bus.addEventListener(kType, a.plain());
    EXPECT_NE(first, kNoListener);
    EXPECT_EQ(bus.addEventListener(kType, a.plain()), first);
    bus.addEventListener(kType, a.plain(), false, "t");
    EXPECT_EQ(dispatch(), Log{"A"});

    EXPECT_TRUE(bus.removeEventListener(kType, a.plain().identity));
    EXPECT_FALSE(bus.removeEventListener(kType, a.plain().identity));
    EXPECT_EQ(dispatch(), Log{});
    EXPECT_EQ(dispatch("t"), Log{"A"});
}

// Without an identity, equal-looking callbacks are separate entries, and the returned id is the
// handle for removal.
TEST_F(PlainEventBusTest, CallbacksWithoutIdentityAreRemovedById) {
    const auto first = bus.addEventListener(kType, logger("x"));
    const auto second = bus.addEventListener(kType, logger("x"));
    EXPECT_NE(first, second);
    EXPECT_EQ(dispatch(), (Log{"x", "x"}));
    EXPECT_TRUE(bus.removeEventListener(first));
    EXPECT_EQ(dispatch(), Log{"x"});
    EXPECT_EQ(bus.addEventListener(kType, EventBus::Callback{}), kNoListener);
}

// Registered in nearly the reverse of the expected order, to show that the stage decides and not
// the time of adding. Within the interceptor and post-processor stages the untyped ones go before
// the typed. An event of another type still passes the untyped ones, and the counters without a
// type count those alone.
TEST_F(PlainEventBusTest, InterceptorsThenListenersThenPostProcessors) {
    bus.addPostProcessor(kType, logger("post-typed"));
    bus.addPostProcessor(logger("post-all"));
    bus.addEventListener(kType, logger("listener"));
    bus.addInterceptor(kType, [this](Event&) {
        log.push_back("icpt-typed");
        return true;
    });
    bus.addInterceptor([this](Event&) {
        log.push_back("icpt-all");
        return true;
    });
    EXPECT_EQ(dispatch(), (Log{"icpt-all", "icpt-typed", "listener", "post-all", "post-typed"}));
    EXPECT_TRUE(lastResult);
    EXPECT_EQ(dispatch({}, "event.other"), (Log{"icpt-all", "post-all"}));
    EXPECT_EQ(bus.interceptorCount(), 1U);
    EXPECT_EQ(bus.interceptorCount(kType), 1U);
    EXPECT_EQ(bus.postProcessorCount(), 1U);
    EXPECT_EQ(bus.postProcessorCount(kType), 1U);
}

// Returning false ends the dispatch on the spot: the later interceptor, the listener and the
// post-processor are skipped, and the dispatch returns false.
TEST_F(PlainEventBusTest, InterceptorStopsTheEvent) {
    bus.addEventListener(kType, logger("listener"));
    bus.addPostProcessor(logger("post"));
    const auto stopper = bus.addInterceptor(kType, [this](Event&) {
        log.push_back("stop");
        return false;
    });
    bus.addInterceptor(kType, [this](Event&) {
        log.push_back("later interceptor");
        return true;
    });
    EXPECT_EQ(dispatch(), Log{"stop"});
    EXPECT_FALSE(lastResult);
    EXPECT_EQ(dispatch({}, "event.other"), Log{"post"}) << "typed interceptors keep to their type";

    EXPECT_TRUE(bus.removeInterceptor(stopper));
    EXPECT_EQ(dispatch(), (Log{"later interceptor", "listener", "post"}));
}

// preventDefault() changes the result just for a cancelable event, which the third constructor
// argument asks for; dispatchType() makes one that is not.
TEST_F(PlainEventBusTest, PreventedDefaultGivesFalse) {
    bus.addEventListener(kType, [](Event& e) { e.preventDefault(); });
    Event cancelable{std::string(kType), false, true};
    EXPECT_FALSE(bus.dispatchEvent(cancelable));
    EXPECT_TRUE(bus.dispatchType(kType)) << "a plain event of the type is not cancelable";
}

// Removal counts at once, so B is skipped; D waits for the next dispatch. The post-processor runs
// in the same dispatch, because that stage takes its list when it begins, after A has already
// added to it.
TEST_F(PlainEventBusTest, ChangesDuringDispatchFollowTheSnapshot) {
    a.action = [&] {
        a.action = nullptr;
        bus.removeEventListener(kType, b.plain().identity);
        bus.addEventListener(kType, d.plain());
        bus.addPostProcessor(logger("late post"));
    };
    bus.addEventListener(kType, a.plain());
    bus.addEventListener(kType, b.plain());
    bus.addEventListener(kType, c.plain());
    EXPECT_EQ(dispatch(), (Log{"A", "C", "late post"})) << "post-processors have not started when it is added";
    EXPECT_EQ(dispatch(), (Log{"A", "C", "D", "late post"}));
}

// Removal by topic reaches across types, so both listeners of "t" go. The empty topic means the
// listeners without a topic, not all of them: D on "u" survives the second call.
TEST_F(PlainEventBusTest, RemoveAllListenersOfTopicKeepsOtherTopics) {
    bus.addEventListener(kType, a.plain(), false, "t");
    bus.addEventListener("event.other", b.plain(), false, "t");
    bus.addEventListener(kType, c.plain());
    bus.addEventListener(kType, d.plain(), false, "u");
    bus.removeAllListenersOfTopic("t");
    EXPECT_EQ(dispatch("t"), Log{});
    EXPECT_EQ(dispatch("t", "event.other"), Log{});
    EXPECT_EQ(dispatch(), Log{"C"});
    EXPECT_EQ(dispatch("u"), Log{"D"});

    bus.removeAllListenersOfTopic("");
    EXPECT_EQ(dispatch(), Log{});
    EXPECT_EQ(dispatch("u"), Log{"D"});
}

// clear() cuts the running dispatch short: C comes after A but is not called, and the
// post-processor is gone before its stage begins. Listeners under other topics are dropped as
// well.
TEST_F(PlainEventBusTest, ClearDropsEverythingAlsoDuringDispatch) {
    bus.addInterceptor([](Event&) { return true; });
    bus.addPostProcessor(logger("post"));
    bus.addEventListener(kType, a.plain());
    bus.addEventListener(kType, b.plain(), false, "t");
    a.action = [&] { bus.clear(); };
    bus.addEventListener(kType, c.plain());
    EXPECT_EQ(dispatch(), Log{"A"});
    EXPECT_EQ(bus.listenerCount(kType), 0U);
    EXPECT_EQ(bus.interceptorCount(), 0U);
    EXPECT_EQ(bus.postProcessorCount(), 0U);
    EXPECT_EQ(dispatch("t"), Log{});
}

// The exception skips the rest of the dispatch, including the post-processor. The removal made
// just before it still holds: C is missing afterwards and the count is 2.
TEST_F(PlainEventBusTest, ThrowingListenerLeavesTheBusUsable) {
    b.action = [&] {
        bus.removeEventListener(kType, c.plain().identity);
        throw std::runtime_error("listener failed");
    };
    bus.addEventListener(kType, a.plain());
    bus.addEventListener(kType, b.plain());
    bus.addEventListener(kType, c.plain());
    bus.addPostProcessor(logger("post"));
    Event event{std::string(kType)};
    EXPECT_THROW(bus.dispatchEvent(event), std::runtime_error);
    EXPECT_EQ(log, (Log{"A", "B"}));

    b.action = nullptr;
    EXPECT_EQ(dispatch(), (Log{"A", "B", "post"}));
    EXPECT_EQ(bus.listenerCount(kType), 2U);
}

// A null event gives false and reaches nobody. The log is not cleared between the calls here, so
// its two entries stand for the shared event and the one made from the type.
TEST_F(PlainEventBusTest, SharedAndTypeDispatch) {
    bus.addEventListener(kType, a.plain(), false, "t");
    EXPECT_FALSE(bus.dispatchEvent(std::shared_ptr<Event>{}, "t"));
    EXPECT_TRUE(bus.dispatchEvent(std::make_shared<Event>(std::string(kType)), "t"));
    EXPECT_TRUE(bus.dispatchType(kType, "t"));
    EXPECT_EQ(log, (Log{"A", "A"}));
}

}  // namespace
