// Subscriptions of every platform dispatcher: removal on destruction and reset, after the dispatcher went, during
// a dispatch, and moves.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/EventDispatcher.hpp"
#include "platform/events/EventBus.hpp"
#include "platform/events/EventDispatcher.hpp"
#include "platform/events/Subscription.hpp"
#include "platform/events/SubscriptionSet.hpp"

namespace {

using platform::events::Event;
using platform::events::EventBus;
using platform::events::EventDispatcher;
using platform::events::kNoListener;
using platform::events::memberListener;
using platform::events::Subscription;
using platform::events::SubscriptionSet;
using Log = std::vector<std::string>;
using Action = std::function<void()>;

// One way of listening each: subscribe(action) hands out a Subscription, dispatch() sends one event to it.
struct RuntimeDispatcher {
    EventDispatcher d;
    Subscription subscribe(Action a) {
        // The action is moved into the wrapper and the event is ignored, so one plain Action
        // serves every family whatever its event type.
        return d.subscribe("t", [a = std::move(a)](Event&) { a(); });
    }
    void dispatch() { d.dispatchEventType("t"); }
};
struct DisplayDispatcher {
    platform::display::EventDispatcher d;
    Subscription subscribe(Action a) {
        return d.subscribe("t", [a = std::move(a)](platform::display::Event&) { a(); });
    }
    void dispatch() { d.dispatchEventWith("t"); }
};
struct BusListener {
    EventBus bus;
    Subscription subscribe(Action a) {
        // The third argument ties the listener to "topic"; dispatch() below has to name the same
        // one to reach it.
        return bus.subscribe(
            "t", [a = std::move(a)](Event&) { a(); }, "topic");
    }
    void dispatch() { bus.dispatchType("t", "topic"); }
};
struct BusInterceptor {
    EventBus bus;
    Subscription subscribe(Action a) {
        return bus.subscribeInterceptor("t", [a = std::move(a)](Event&) {
            a();
            // Returning true lets the dispatch go on to the next interceptor; the typed tests need
            // that, since they expect several tags from one dispatch.
            return true;
        });
    }
    void dispatch() { bus.dispatchType("t"); }
};
struct BusPostProcessor {
    EventBus bus;
    Subscription subscribe(Action a) {
        // No event type is given here, so the post-processor also hears the "t" event that
        // dispatch() sends.
        return bus.subscribePostProcessor([a = std::move(a)](Event&) { a(); });
    }
    void dispatch() { bus.dispatchType("t"); }
};

// The typed tests share this fixture: a family to subscribe to, and a log in which the called
// listeners leave their tags in call order.
template <class Family>
class Subscriptions : public ::testing::Test {
protected:
    // The closure keeps its own copy of the tag but writes to the fixture's log through `this`, so
    // it must not be called after the fixture is gone.
    Action note(std::string tag) {
        return [this, tag = std::move(tag)] { log.push_back(tag); };
    }
    Log dispatch() {
        // Clearing first makes the returned copy hold the calls of this one dispatch, so
        // expectations do not add up from step to step.
        log.clear();
        family->dispatch();
        return log;
    }

    // Held by pointer so that a test can destroy or replace the dispatcher while Subscriptions
    // made from it are still alive.
    std::unique_ptr<Family> family = std::make_unique<Family>();
    Log log;
};

using Families = ::testing::Types<RuntimeDispatcher, DisplayDispatcher, BusListener, BusInterceptor, BusPostProcessor>;
// Each TYPED_TEST below runs once for each family in the list, with a new fixture every time.
TYPED_TEST_SUITE(Subscriptions, Families);

TYPED_TEST(Subscriptions, RemoveTheirListenerWhenDestroyedOrReset) {
    // This one stays subscribed to the end of the test, so a removal that took the wrong entry or
    // too many would show as a missing "kept".
    const Subscription kept = this->family->subscribe(this->note("kept"));
    {
        // Its destructor at the closing brace is the removal being tested; no call asks for it.
        const Subscription scoped = this->family->subscribe(this->note("scoped"));
        EXPECT_TRUE(scoped);
        EXPECT_EQ(this->dispatch(), (Log{"kept", "scoped"}));
    }
    EXPECT_EQ(this->dispatch(), Log{"kept"});

    Subscription reset = this->family->subscribe(this->note("reset"));
    reset.reset();
    EXPECT_FALSE(reset);
    EXPECT_EQ(reset.id(), kNoListener);
    // A second reset on the now empty Subscription must do nothing, and the dispatch after it
    // still finds "kept".
    reset.reset();
    EXPECT_EQ(this->dispatch(), Log{"kept"});

    SubscriptionSet set;
    set.add(this->family->subscribe(this->note("set1")));
    set.add(this->family->subscribe(this->note("set2")));
    EXPECT_EQ(this->dispatch(), (Log{"kept", "set1", "set2"}));
    // One clear removes both listeners and also drops the set's entries, which the empty() check
    // confirms.
    set.clear();
    EXPECT_TRUE(set.empty());
    EXPECT_EQ(this->dispatch(), Log{"kept"});
    {
        // Here the set's destructor does the removing, without a clear().
        SubscriptionSet scoped;
        scoped.add(this->family->subscribe(this->note("scoped")));
    }
    EXPECT_EQ(this->dispatch(), Log{"kept"});
}

TYPED_TEST(Subscriptions, OutliveTheirDispatcherHarmlessly) {
    // Three holders are filled before the dispatcher goes, one for each way of ending: an explicit
    // reset, the destructor, and a set that is cleared.
    Subscription single = this->family->subscribe(this->note("a"));
    Subscription other = this->family->subscribe(this->note("b"));
    SubscriptionSet set;
    set.add(this->family->subscribe(this->note("c")));
    // Destroys the dispatcher under its live holders. `single` then tests false although nobody
    // has reset it, so a Subscription can tell that its dispatcher is gone.
    this->family.reset();
    EXPECT_FALSE(single);
    single.reset();
    set.clear();
    // `other` goes with the test, after its dispatcher.
}

/// Three listeners A, B, C in that order, held one by one or (`inSet`) in a set; `actor` (0..2) does `act`
/// when it is called.
struct DuringDispatchCase {
    const char* name;
    bool inSet;
    // Index of the acting listener; its tag is 'A' + actor, so 1 means B.
    int actor;
    // Receives both holders, though only the one chosen by `inSet` is filled. The set is an
    // optional so that an act can destroy it outright and not just clear it.
    std::function<void(std::array<Subscription, 3>& one, std::optional<SubscriptionSet>& set)> act;
    // Calls expected in the dispatch during which `act` runs.
    Log first;
    // Calls expected in the dispatch after that. `act` runs again there if the actor is still
    // subscribed, so it has to bear a second call, as A's reset of the already empty one[2] does.
    Log second;
};

TYPED_TEST(Subscriptions, ChangedDuringADispatch) {
    // A removal takes effect within the running dispatch: when A resets C, the first log is A, B
    // and C is skipped. Removing an entry that was already called changes only the second log, as
    // when C resets A: first A, B, C, then B, C.
    const std::vector<DuringDispatchCase> cases = {
        {"a listener removes itself", false, 1, [](auto& one, auto&) { one[1].reset(); }, {"A", "B", "C"}, {"A", "C"}},
        {"removes a later one", false, 0, [](auto& one, auto&) { one[2].reset(); }, {"A", "B"}, {"A", "B"}},
        {"removes an earlier one", false, 2, [](auto& one, auto&) { one[0].reset(); }, {"A", "B", "C"}, {"B", "C"}},
        {"moves a later one",
         false,
         0,
         [](auto& one, auto&) {
             // The move leaves one[2] empty but C registered, so C is still called in the running
             // dispatch. The assignment on the next line then removes A while A itself is being
             // called.
             Subscription moved = std::move(one[2]);
             one[0] = std::move(moved);  // A's own goes; C stays, now held in A's place
         },
         {"A", "B", "C"},
         {"B", "C"}},
        {"destroys the set", true, 0, [](auto&, auto& set) { set.reset(); }, {"A"}, {}},
        {"clears the set", true, 1, [](auto&, auto& set) { set->clear(); }, {"A", "B"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both holders live for one case only. They end after the dispatcher has been replaced at
        // the bottom of the loop, so each case also destroys holders whose dispatcher is gone.
        std::array<Subscription, 3> one;
        std::optional<SubscriptionSet> set;
        if (c.inSet) set.emplace();
        for (int i = 0; i < 3; ++i) {
            const std::string tag(1, static_cast<char>('A' + i));
            // `i` and `tag` are copied because they end with each turn of this inner loop; `c`,
            // `one` and `set` are taken by reference and last until the case is over.
            auto listener = this->family->subscribe([&, i, tag] {
                // The tag is logged before `act`, so a listener that removes itself still shows in
                // the first log, and nothing of the listener is used once it may have been
                // removed.
                this->log.push_back(tag);
                if (i == c.actor) c.act(one, set);
            });
            if (c.inSet)
                set->add(std::move(listener));
            else
                one[static_cast<std::size_t>(i)] = std::move(listener);
        }
        EXPECT_EQ(this->dispatch(), c.first);
        EXPECT_EQ(this->dispatch(), c.second);
        // A new dispatcher for the next case, so listeners left over from this one cannot add to
        // its logs.
        this->family = std::make_unique<TypeParam>();
    }
}

TEST(Subscription, MovesCarryTheListenerAndAssignmentRemovesTheOldOne) {
    EventDispatcher d;
    Log log;
    // Builds a listener that writes to the local log by reference and keeps only the pointer to
    // its tag, which is fine for the string literals passed here.
    const auto tagged = [&](const char* tag) { return [&log, tag](Event&) { log.emplace_back(tag); }; };

    Subscription a = d.subscribe("t", tagged("a"));
    // The registration changes hands without being removed or doubled, so the dispatch below logs
    // "a" exactly once.
    Subscription moved(std::move(a));
    EXPECT_FALSE(a);  // NOLINT(bugprone-use-after-move): a moved-from Subscription is empty
    a.reset();        // and resetting it removes nothing
    d.dispatchEventType("t");
    EXPECT_EQ(log, Log{"a"});

    Subscription b = d.subscribe("t", tagged("b"));
    moved = std::move(b);  // "a" goes, "b" stays
    // A second name for the same object makes the next line a self-move, which must not remove the
    // listener that it is about to take over.
    auto& alias = moved;
    moved = std::move(alias);  // onto itself: kept
    log.clear();
    d.dispatchEventType("t");
    EXPECT_EQ(log, Log{"b"});
    // Counts the registrations themselves: "a" is really gone, not merely silent.
    EXPECT_EQ(d.listenerCount("t"), 1u);

    SubscriptionSet first;
    first.add(d.subscribe("t", tagged("c")));
    first.add(Subscription{});  // empty ones are not kept
    EXPECT_EQ(first.size(), 1u);
    // Moving a set hands over its entries; "c" must survive this move and the assignment below.
    SubscriptionSet second(std::move(first));
    SubscriptionSet third;
    third.add(d.subscribe("t", tagged("d")));
    third = std::move(second);  // "d" goes, "c" stays
    log.clear();
    d.dispatchEventType("t");
    // "b" is still held by `moved` and "c" by `third`, so both answer, in the order in which they
    // were subscribed.
    EXPECT_EQ(log, (Log{"b", "c"}));
}

TEST(Subscription, EmptyCallbacksAndSharedIdentities) {
    EventDispatcher d;
    // A default-constructed callback gives back an empty Subscription.
    EXPECT_FALSE(d.subscribe("t", EventDispatcher::Callback{}));

    // An identity is registered once: both Subscriptions name that registration, the first to go removes it.
    struct Target {
        int calls = 0;
        void on(Event&) { ++calls; }
    } target;
    // The same object and method make the same identity, so the second subscribe below returns the
    // id of the first and adds no entry.
    Subscription first = d.subscribe("t", memberListener<void(Event&)>(&target, &Target::on));
    const Subscription second = d.subscribe("t", memberListener<void(Event&)>(&target, &Target::on));
    EXPECT_EQ(first.id(), second.id());
    // `second` is still alive here, yet the shared registration goes; the target gets no call and
    // "t" has no listener left.
    first.reset();
    d.dispatchEventType("t");
    EXPECT_EQ(target.calls, 0);
    EXPECT_FALSE(d.hasEventListener("t"));
}

TEST(Subscription, EachBelongsToTheListOfItsKind) {
    // Listeners, interceptors and post-processors count their ids apart: the same number names three entries.
    EventBus bus;
    Log log;
    Subscription listener = bus.subscribe("t", [&](Event&) { log.emplace_back("listener"); });
    Subscription interceptor = bus.subscribeInterceptor([&](Event&) {
        log.emplace_back("interceptor");
        return true;
    });
    Subscription post = bus.subscribePostProcessor("t", [&](Event&) { log.emplace_back("post"); });
    // The premise of the test: all three ids are equal. If they differed, the removal below could
    // not show that the kinds are kept apart.
    ASSERT_EQ(listener.id(), interceptor.id());
    ASSERT_EQ(listener.id(), post.id());
    interceptor.reset();
    bus.dispatchType("t");
    EXPECT_EQ(log, (Log{"listener", "post"}));
    EXPECT_EQ(bus.interceptorCount(), 0u);
}

TEST(Subscription, HeldByItsOwnListener) {
    // A one-shot listener that owns its Subscription, and one that is released only with its dispatcher.
    auto d = std::make_unique<EventDispatcher>();
    int calls = 0;
    // The Subscription sits behind a shared pointer because the listener has to capture it before
    // subscribe() has returned the value to store in it.
    auto once = std::make_shared<Subscription>();
    *once = d->subscribe("t", [&calls, held = once](Event&) {
        ++calls;
        held->reset();
    });
    auto forever = std::make_shared<Subscription>();
    *forever = d->subscribe("t", [held = forever](Event&) {});
    // Weak pointers watch the two Subscriptions without keeping them alive.
    const std::weak_ptr<Subscription> watchOnce = once;
    const std::weak_ptr<Subscription> watchForever = forever;
    // With the test's own references dropped, only the copies captured in the listeners hold the
    // Subscriptions, so each lives as long as its listener.
    once.reset();
    forever.reset();

    d->dispatchEventType("t");
    // The second dispatch shows that the one-shot listener removed itself in the first: `calls`
    // stays at 1.
    d->dispatchEventType("t");
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(watchOnce.expired());  // released with its listener once the dispatch ended
    EXPECT_FALSE(watchForever.expired());
    d.reset();  // the Subscription released with the listeners finds its dispatcher gone
    EXPECT_TRUE(watchForever.expired());
}

}  // namespace
