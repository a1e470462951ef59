/*
 * Checks the rules by which a dispatcher stores listeners and walks them, mostly by letting
 * listeners append to a log and comparing it with the expected order. A registration yields an id,
 * and it can be removed by that id, by identity (object and method), by owner, by type or all at
 * once. Many cases change the list or throw while a dispatch is running: a removal counts at once,
 * an addition waits for the next dispatch, and callbacks are released when no dispatch needs them.
 * Events carry their own state, which a new dispatch resets and a clone does not copy.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/events/EventDispatcher.hpp"
#include "platform/events/Listener.hpp"

namespace {

using platform::events::Event;
using platform::events::EventDispatcher;
using platform::events::identityOf;
using platform::events::kNoListener;
using platform::events::ListenerId;
using platform::events::memberListener;

// Two methods of one signature on one object, so that identities differing only in the method can
// be told apart. Each entry joins the method's letter and the event type, as in "A:t".
struct Recorder {
    std::vector<std::string> calls;
    void onA(Event& e) { calls.push_back("A:" + e.type()); }
    void onB(Event& e) { calls.push_back("B:" + e.type()); }
};

class RuntimeDispatcher : public ::testing::Test {
protected:
    EventDispatcher d;
    std::vector<std::string> log;
    // Registers a plain lambda, which has no identity, so adding the same tag twice makes two
    // listeners. The callback captures this and must not outlive the fixture.
    ListenerId add(const std::string& type, const std::string& tag) {
        return d.addEventListener(type, [this, tag](Event&) { log.push_back(tag); });
    }
};

// The event has no target until it is dispatched. The result is true because no listener prevented
// the default.
TEST_F(RuntimeDispatcher, CallsListenersOfTheTypeInOrderWithTargets) {
    add("change", "1");
    add("other", "x");
    d.addEventListener("change", [&](Event& e) {
        EXPECT_EQ(e.target(), &d);
        EXPECT_EQ(e.currentTarget(), &d);
        log.emplace_back("2");
    });
    Event e{"change"};
    EXPECT_EQ(e.target(), nullptr);
    EXPECT_TRUE(d.dispatchEvent(e));
    EXPECT_EQ(log, (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(d.listenerCount("change"), 2u);
    EXPECT_FALSE(d.hasEventListener("none"));
}

TEST_F(RuntimeDispatcher, IdsAreNeverZeroAndEmptyCallbacksAreRefused) {
    const ListenerId a = add("t", "a");
    const ListenerId b = add("t", "b");
    EXPECT_NE(a, kNoListener);
    EXPECT_NE(b, kNoListener);
    EXPECT_NE(a, b);
    // An empty callback is turned away at registration and gets the id that stands for no
    // listener; the count stays at 2.
    EXPECT_EQ(d.addEventListener("t", EventDispatcher::Callback{}), kNoListener);
    EXPECT_EQ(d.listenerCount("t"), 2u);
    EXPECT_FALSE(d.removeEventListener(kNoListener));
}

// The flags after the type are bubbles, then cancelable. On the plain event preventDefault has no
// effect, so dispatchEvent still returns true; a prevented default turns the result to false.
TEST_F(RuntimeDispatcher, PreventDefaultOnlyForCancelableEvents) {
    d.addEventListener("t", [](Event& e) { e.preventDefault(); });
    Event plain{"t"};
    EXPECT_TRUE(d.dispatchEvent(plain));
    Event cancelable{"t", false, true};
    EXPECT_FALSE(d.dispatchEvent(cancelable));
    EXPECT_TRUE(cancelable.isDefaultPrevented());
}

TEST_F(RuntimeDispatcher, StopImmediatePropagationEndsTheWalkAndIsClearedOnTheNextDispatch) {
    d.addEventListener("t", [&](Event& e) {
        log.emplace_back("1");
        e.stopImmediatePropagation();
    });
    add("t", "2");
    Event e{"t"};
    d.dispatchEvent(e);
    // The same event object goes out again. If the stop flag survived from the first dispatch, the
    // log would not get its second "1".
    d.dispatchEvent(e);
    EXPECT_EQ(log, (std::vector<std::string>{"1", "1"}));
}

TEST_F(RuntimeDispatcher, ListenerAddedDuringDispatchWaitsForTheNextOne) {
    d.addEventListener("t", [&](Event&) {
        log.emplace_back("first");
        // The condition holds on the first call alone: once "late" is registered the count is 2,
        // so the second dispatch adds nothing more.
        if (d.listenerCount("t") == 1) add("t", "late");
    });
    d.dispatchEventType("t");
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    d.dispatchEventType("t");
    EXPECT_EQ(log, (std::vector<std::string>{"first", "first", "late"}));
}

TEST_F(RuntimeDispatcher, ListenerRemovedDuringDispatchIsSkipped) {
    // Captured by reference because the id is not known until the listener is registered, after
    // the lambda that removes it.
    ListenerId second = kNoListener;
    d.addEventListener("t", [&](Event&) {
        log.emplace_back("1");
        EXPECT_TRUE(d.removeEventListener(second));
        // The count drops from 3 to 2 at once, although the dispatch is still walking its list.
        EXPECT_EQ(d.listenerCount("t"), 2u);
    });
    second = add("t", "2");
    add("t", "3");
    d.dispatchEventType("t");
    EXPECT_EQ(log, (std::vector<std::string>{"1", "3"}));
    EXPECT_FALSE(d.removeEventListener(second));
}

// The string is read after the listener has removed itself. Its captures must therefore last until
// the callback returns, which needs the dispatcher to hold it that long.
TEST_F(RuntimeDispatcher, ListenerRemovingItselfKeepsItsStateAliveUntilItReturns) {
    auto text = std::make_shared<std::string>("alive");
    ListenerId self = kNoListener;
    self = d.addEventListener("t", [&, text](Event&) {
        d.removeEventListener(self);
        log.push_back(*text);
    });
    d.dispatchEventType("t");
    d.dispatchEventType("t");
    EXPECT_EQ(log, (std::vector<std::string>{"alive"}));
    EXPECT_EQ(text.use_count(), 1);  // released once the dispatch ended
}

// A repeated registration returns the existing id instead of a second one. Identity counts per
// type, so the same method under "u" is a separate listener.
TEST_F(RuntimeDispatcher, SameIdentityUnderATypeIsAddedOnce) {
    Recorder r;
    const ListenerId first = d.addEventListener("t", memberListener<void(Event&)>(&r, &Recorder::onA));
    const ListenerId again = d.addEventListener("t", memberListener<void(Event&)>(&r, &Recorder::onA));
    const ListenerId other = d.addEventListener("t", memberListener<void(Event&)>(&r, &Recorder::onB));
    const ListenerId otherType = d.addEventListener("u", memberListener<void(Event&)>(&r, &Recorder::onA));
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
    EXPECT_NE(first, otherType);
    d.dispatchEventType("t");
    EXPECT_EQ(r.calls, (std::vector<std::string>{"A:t", "B:t"}));

    // Plain lambdas carry no identity: each is its own listener.
    add("t", "x");
    add("t", "x");
    // Two member listeners and two lambdas with the same tag make 4.
    EXPECT_EQ(d.listenerCount("t"), 4u);
}

TEST_F(RuntimeDispatcher, RemovalByIdentityOwnerTypeAndAll) {
    Recorder r;
    Recorder s;
    d.addEventListener("t", memberListener<void(Event&)>(&r, &Recorder::onA));
    d.addEventListener("t", memberListener<void(Event&)>(&r, &Recorder::onB));
    d.addEventListener("u", memberListener<void(Event&)>(&r, &Recorder::onA));
    // The same method on another object is another identity. With the lambda below, which names s
    // as its owner, "t" now has four listeners: two of r and two of s.
    d.addEventListener("t", memberListener<void(Event&)>(&s, &Recorder::onA));
    d.addEventListener(
        "t", [](Event&) {}, &s);

    // onB is registered under "t" but not under "u", so nothing matches and nothing is removed.
    EXPECT_FALSE(d.removeEventListener("u", identityOf(&r, &Recorder::onB)));
    EXPECT_TRUE(d.removeEventListener("t", identityOf(&r, &Recorder::onA)));
    EXPECT_FALSE(d.removeEventListener("t", identityOf(&r, &Recorder::onA)));
    EXPECT_EQ(d.listenerCount("t"), 3u);
    EXPECT_EQ(d.listenerCount("u"), 1u);

    d.removeEventListenersOf(&s);  // both the member listener and the owned lambda
    EXPECT_EQ(d.listenerCount("t"), 1u);

    d.removeEventListeners("t");
    EXPECT_FALSE(d.hasEventListener("t"));
    EXPECT_TRUE(d.hasEventListener("u"));
    d.removeAllEventListeners();
    EXPECT_FALSE(d.hasEventListener("u"));

    // After removal the identity can be added again.
    EXPECT_NE(d.addEventListener("t", memberListener<void(Event&)>(&r, &Recorder::onA)), kNoListener);
    EXPECT_EQ(d.listenerCount("t"), 1u);
}

TEST_F(RuntimeDispatcher, IdentityRemovedDuringDispatchCanBeAddedAgainAndWaits) {
    Recorder r;
    bool swapped = false;
    d.addEventListener("t", [&](Event&) {
        // Swaps the listener during the first dispatch only; in later ones std::exchange returns
        // true and the callback leaves at once.
        if (std::exchange(swapped, true)) return;
        d.removeEventListener("t", identityOf(&r, &Recorder::onA));
        d.addEventListener("t", memberListener<void(Event&)>(&r, &Recorder::onA));
    });
    d.addEventListener("t", memberListener<void(Event&)>(&r, &Recorder::onA));
    d.dispatchEventType("t");
    // Neither copy ran: the old registration was removed before its turn, and the new one joined
    // after the walk had begun.
    EXPECT_TRUE(r.calls.empty());
    EXPECT_EQ(d.listenerCount("t"), 2u);
    d.dispatchEventType("t");
    EXPECT_EQ(r.calls, (std::vector<std::string>{"A:t"}));
    EXPECT_EQ(d.listenerCount("t"), 2u);
}

// The first listener removes the second and then throws, so the removal is made in a dispatch that
// never reaches its normal end.
TEST_F(RuntimeDispatcher, ThrowingListenerPropagatesAndLeavesTheDispatcherConsistent) {
    bool fail = true;
    ListenerId removedDuring = kNoListener;
    d.addEventListener("t", [&](Event&) {
        log.emplace_back("1");
        d.removeEventListener(removedDuring);
        if (fail) throw std::runtime_error("boom");
    });
    removedDuring = add("t", "removed");
    add("t", "3");
    EXPECT_THROW(d.dispatchEventType("t"), std::runtime_error);
    EXPECT_EQ(log, (std::vector<std::string>{"1"}));
    // Listeners "1" and "3" remain; the removal made before the throw holds.
    EXPECT_EQ(d.listenerCount("t"), 2u);

    // Later dispatches see the removal, later additions and removals work and are compacted.
    fail = false;
    const ListenerId four = add("t", "4");
    d.dispatchEventType("t");
    EXPECT_EQ(log, (std::vector<std::string>{"1", "1", "3", "4"}));
    EXPECT_TRUE(d.removeEventListener(four));
    EXPECT_EQ(d.listenerCount("t"), 2u);
    log.clear();
    d.dispatchEventType("t");
    EXPECT_EQ(log, (std::vector<std::string>{"1", "3"}));
}

TEST_F(RuntimeDispatcher, ThrowFromANestedDispatchLeavesDepthBalanced) {
    // A listener of "outer" dispatches "inner", whose listener throws; after that, removals made
    // outside any dispatch must take effect at once (no dispatch is still counted as running).
    d.addEventListener("outer", [&](Event&) { d.dispatchEventType("inner"); });
    d.addEventListener("inner", [](Event&) { throw std::logic_error("inner"); });
    EXPECT_THROW(d.dispatchEventType("outer"), std::logic_error);

    auto state = std::make_shared<int>(0);
    const ListenerId id = d.addEventListener("t", [state](Event&) {});
    // One owner is the local variable and the other is the copy inside the stored callback.
    EXPECT_EQ(state.use_count(), 2);
    EXPECT_TRUE(d.removeEventListener(id));
    EXPECT_EQ(state.use_count(), 1);  // compacted at once, not held for a dispatch that ended
    EXPECT_EQ(d.listenerCount("outer"), 1u);

    // The listener added after the throw must be heard in the very next dispatch. Listeners of
    // "inner" are removed first, or the nested dispatch would throw again.
    bool added = false;
    d.addEventListener("outer", [&](Event&) { added = true; });
    d.removeEventListeners("inner");
    d.dispatchEventType("outer");
    EXPECT_TRUE(added);
}

// A dispatch covers the listeners present when it starts. The nested one therefore includes the
// newly added listener, while the outer one, which began earlier, ends with "b".
TEST_F(RuntimeDispatcher, NestedDispatchOfTheSameTypeSeesTheSameSnapshotRules) {
    int depth = 0;
    d.addEventListener("t", [&](Event&) {
        log.push_back("a" + std::to_string(depth));
        // The old depth is tested and then raised, so just the outermost call adds and dispatches
        // again and the recursion ends after one level.
        if (depth++ == 0) {
            add("t", "added-in-nested");
            d.dispatchEventType("t");
        }
    });
    add("t", "b");
    d.dispatchEventType("t");
    // Inner: a1, b (the one added just before it started is part of its snapshot), then "added-in-nested".
    EXPECT_EQ(log, (std::vector<std::string>{"a0", "a1", "b", "added-in-nested", "b"}));
}

TEST_F(RuntimeDispatcher, RemovalByIdFindsEachRegistrationInAnyOrder) {
    // Ids of two types interleaved; each row removes them in another order, once more (refused), and checks that
    // exactly the others still hear their type.
    const std::vector<std::vector<int>> orders = {{0, 1, 2, 3, 4, 5}, {5, 4, 3, 2, 1, 0}, {2, 5, 0, 3, 1, 4}, {3}};
    for (const auto& order : orders) {
        EventDispatcher dispatcher;
        std::vector<std::string> heard;
        std::vector<ListenerId> ids;
        // Even numbers go under one type and odd ones under the other, so neighbouring ids belong
        // to different types.
        for (int i = 0; i < 6; ++i)
            ids.push_back(dispatcher.addEventListener(i % 2 == 0 ? "even" : "odd",
                                                      [&heard, i](Event&) { heard.push_back(std::to_string(i)); }));
        std::vector<bool> gone(6, false);
        for (const int i : order) {
            EXPECT_TRUE(dispatcher.removeEventListener(ids[static_cast<std::size_t>(i)]));
            EXPECT_FALSE(dispatcher.removeEventListener(ids[static_cast<std::size_t>(i)]));
            gone[static_cast<std::size_t>(i)] = true;
        }
        Event even{"even"};
        Event odd{"odd"};
        dispatcher.dispatchEvent(even);
        dispatcher.dispatchEvent(odd);
        std::vector<std::string> expected;
        // The even event is sent first, so the survivors are expected as 0, 2, 4 and then 1, 3, 5.
        // For the order {3} that gives 0, 2, 4, 1, 5.
        for (const int i : {0, 2, 4, 1, 3, 5})
            if (!gone[static_cast<std::size_t>(i)]) expected.push_back(std::to_string(i));
        EXPECT_EQ(heard, expected) << "order starting " << order.front();
    }
}

// Empties the type in each of three rounds, once by id and then by type, to show that it can be
// filled again.
TEST_F(RuntimeDispatcher, ATypeWhoseListenersAllLeftTakesNewOnesAndTheirIds) {
    for (int round = 0; round < 3; ++round) {
        const ListenerId first = add("pulse", "a" + std::to_string(round));
        const ListenerId second = add("pulse", "b" + std::to_string(round));
        EXPECT_GT(second, first);
        Event e{"pulse"};
        d.dispatchEvent(e);
        EXPECT_TRUE(d.removeEventListener(first));
        d.removeEventListeners("pulse");
        EXPECT_FALSE(d.hasEventListener("pulse"));
        // Removing by type must also retire the ids, so this one is no longer known.
        EXPECT_FALSE(d.removeEventListener(second));
    }
    EXPECT_EQ(log, (std::vector<std::string>{"a0", "b0", "a1", "b1", "a2", "b2"}));
}

// The listener sets both the prevented and the stopped flag, so the clone is taken from an event
// whose state is really in use. Type, bubbles and cancelable carry over; the targets and both
// flags start afresh.
TEST(RuntimeEvent, CloneKeepsTypeAndFlagsButNotDispatchState) {
    EventDispatcher d;
    d.addEventListener("t", [](Event& e) {
        e.preventDefault();
        e.stopImmediatePropagation();
    });
    Event e{"t", true, true};
    d.dispatchEvent(e);
    auto copy = e.clone();
    EXPECT_EQ(copy->type(), "t");
    EXPECT_TRUE(copy->bubbles());
    EXPECT_TRUE(copy->cancelable());
    EXPECT_EQ(copy->target(), nullptr);
    EXPECT_EQ(copy->currentTarget(), nullptr);
    EXPECT_FALSE(copy->isDefaultPrevented());
    EXPECT_FALSE(copy->isStopped());
}

}  // namespace
