/*
 * Exercises the display channel of EventBusProxy by comparing the order in which named probes
 * write to one shared log. A test registers probes, may give one an action that changes the bus
 * while a dispatch is running, then dispatches and compares the log. Entry counts show when a
 * removed listener really leaves the stored list, which can be later than the moment it stops
 * being called. The last tests note the address of an event the bus made itself and then draw from
 * the event pool, to see that the object went back.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "support/EventBusTestSupport.hpp"
#include "core/eventbus/EventBusProxy.hpp"

namespace {

using core::eventbus::EventBusProxy;
using core::eventbus::Topic;
using eventbus_test::FakeContext;
using eventbus_test::Probe;
using platform::display::Event;
using Log = std::vector<std::string>;

constexpr std::string_view kType = "event.test";

class DisplayChannelTest : public ::testing::Test {
protected:
    // The log and the probes are members, so they exist by the time this body links them; a probe
    // has to have its log before the first dispatch reaches it.
    DisplayChannelTest() {
        for (Probe* p : {&a, &b, &c, &d}) p->log = &log;
    }

    void addAll(std::initializer_list<Probe*> probes, const Topic& topic = {}) {
        for (Probe* p : probes) bus.addDisplayEventListener(kType, p->display(), topic);
    }
    // Clearing first makes the result cover this one dispatch. An action that dispatches again
    // must call the bus directly, because going through this helper would wipe what the outer
    // dispatch has logged so far.
    Log dispatch(const Topic& topic = {}) {
        log.clear();
        Event event{std::string(kType)};
        bus.dispatchDisplayEvent(event, topic);
        return log;
    }

    FakeContext context;
    // Declared after context because its constructor takes it. The null argument stands for absent
    // parameters.
    EventBusProxy bus{context, nullptr};
    Log log;
    Probe a{"A"}, b{"B"}, c{"C"}, d{"D"};
};

TEST_F(DisplayChannelTest, SameListenerTwiceIsOneRegistrationPerTypeAndTopic) {
    const auto first = bus.addDisplayEventListener(kType, a.display());
    const auto second = bus.addDisplayEventListener(kType, a.display());
    EXPECT_EQ(first, second);
    EXPECT_EQ(dispatch(), Log{"A"});

    // Type and topic both belong to the registration's identity. The probe now holds three: kType
    // without topic, kType with "other", and "event.second" without topic; each of the following
    // dispatches reaches exactly one.
    bus.addDisplayEventListener(kType, a.display(), "other");
    bus.addDisplayEventListener("event.second", a.display());
    EXPECT_EQ(dispatch("other"), Log{"A"});
    log.clear();
    Event otherType{"event.second"};
    bus.dispatchDisplayEvent(otherType);
    EXPECT_EQ(log, Log{"A"});

    // Removing one registration leaves the others.
    bus.removeDisplayEventListener(kType, a.display());
    EXPECT_EQ(dispatch(), Log{});
    EXPECT_EQ(dispatch("other"), Log{"A"});
}

TEST_F(DisplayChannelTest, PlainCallbacksAreSeparateRegistrationsRemovedById) {
    int calls = 0;
    // Two lambdas carry no identity the bus could compare, so each gets its own id. Both run in
    // the first dispatch (calls is 2); after removal by the first id one is left (calls is 3).
    const auto first = bus.addDisplayEventListener(kType, [&](Event&) { ++calls; });
    const auto second = bus.addDisplayEventListener(kType, [&](Event&) { ++calls; });
    EXPECT_NE(first, second);
    dispatch();
    EXPECT_EQ(calls, 2);

    bus.removeDisplayEventListener(first);
    dispatch();
    EXPECT_EQ(calls, 3);
    // An empty callback yields kNoListener instead of an id.
    EXPECT_EQ(bus.addDisplayEventListener(kType, EventBusProxy::DisplayCallback{}), platform::events::kNoListener);
}

// One row: the topic a probe is registered under, the topic the event is sent to, and whether the
// two are expected to meet.
struct TopicCase {
    const char* name;
    Topic added;
    Topic dispatched;
    bool heard;
};

class DisplayTopicTest : public DisplayChannelTest, public ::testing::WithParamInterface<TopicCase> {};

// The outcome hangs on the key text of both topics, not on the type they were built from; the
// match is exact, and a listener without a topic is no catch-all.
TEST_P(DisplayTopicTest, TopicsMeetByKey) {
    const TopicCase& tc = GetParam();
    addAll({&a}, tc.added);
    EXPECT_EQ(dispatch(tc.dispatched), tc.heard ? Log{"A"} : Log{});
}

// Numbers turn into text before they are compared: 5 and 5.0 both give "5", and 1e21 gives
// "1e+21". Text stays as written, so "5.0" does not meet the number 5. An absent, a null and an
// empty topic share the empty key.
INSTANTIATE_TEST_SUITE_P(Keys, DisplayTopicTest,
                         ::testing::Values(TopicCase{"NoneAndEmpty", Topic{}, Topic{""}, true},
                                           TopicCase{"EmptyAndNone", Topic{""}, Topic{}, true},
                                           TopicCase{"NullAndNone", Topic{nullptr}, Topic{}, true},
                                           TopicCase{"NumberAndText", Topic{5}, Topic{"5"}, true},
                                           TopicCase{"TextAndNumber", Topic{"5"}, Topic{5.0}, true},
                                           TopicCase{"FractionAndText", Topic{0.5}, Topic{"0.5"}, true},
                                           TopicCase{"LargeNumberAndText", Topic{1e21}, Topic{"1e+21"}, true},
                                           TopicCase{"NoneDoesNotReachTopic", Topic{}, Topic{"t"}, false},
                                           TopicCase{"TopicDoesNotReachNone", Topic{"t"}, Topic{}, false},
                                           TopicCase{"OtherTopic", Topic{"t"}, Topic{"u"}, false},
                                           TopicCase{"NumberIsNotItsNeighbour", Topic{5}, Topic{"5.0"}, false}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// The two changes act at different times. B is still ahead in the running list, yet its removal
// counts at once, giving A, C; D is appended but lies beyond what this dispatch covers, so it
// first appears in the second one.
TEST_F(DisplayChannelTest, RemovalDuringDispatchSkipsAndAddWaitsForNextDispatch) {
    a.action = [&] {
        bus.removeDisplayEventListener(kType, b.display());
        bus.addDisplayEventListener(kType, d.display());
        a.action = nullptr;
    };
    addAll({&a, &b, &c});
    EXPECT_EQ(dispatch(), (Log{"A", "C"}));
    EXPECT_EQ(dispatch(), (Log{"A", "C", "D"}));
}

TEST_F(DisplayChannelTest, AddDuringDispatchIsNotCalledByIt) {
    a.action = [&] {
        bus.addDisplayEventListener(kType, d.display());
        a.action = nullptr;
    };
    addAll({&a, &b, &c});
    EXPECT_EQ(dispatch(), (Log{"A", "B", "C"}));
    EXPECT_EQ(dispatch(), (Log{"A", "B", "C", "D"}));
}

// Trace: the outer dispatch logs A, whose action adds D and dispatches again. The inner one starts
// after the addition and runs A, B, C, D; the outer one then resumes with B, C and leaves out D,
// which came after its start. The action has to be cleared before the inner dispatch, or A would
// start another one each time.
TEST_F(DisplayChannelTest, NestedDispatchRunsCompletelyFirstAndCallsListenersAddedMeanwhile) {
    a.action = [&] {
        a.action = nullptr;
        bus.addDisplayEventListener(kType, d.display());
        Event inner{std::string(kType)};
        bus.dispatchDisplayEvent(inner);
    };
    addAll({&a, &b, &c});
    EXPECT_EQ(dispatch(), (Log{"A", "A", "B", "C", "D", "B", "C"}));
}

// Trace: outer A, inner A, inner B. That B removes C, so the inner dispatch skips it, and so does
// the outer one after its own B.
TEST_F(DisplayChannelTest, RemovalInsideNestedDispatchHoldsForTheEnclosingOne) {
    a.action = [&] {
        a.action = nullptr;
        Event inner{std::string(kType)};
        bus.dispatchDisplayEvent(inner);
    };
    b.action = [&] {
        b.action = nullptr;
        bus.removeDisplayEventListener(kType, c.display());
        // C is merely marked at this point: the entry count still includes marked entries, since
        // taking one out would shift the positions the running dispatches work with. It drops to 2
        // after the outermost dispatch.
        EXPECT_EQ(bus.displayEntryCount(kType), 3U) << "no compaction while a dispatch runs";
    };
    addAll({&a, &b, &c});
    EXPECT_EQ(dispatch(), (Log{"A", "A", "B", "B"}));
    EXPECT_EQ(bus.displayEntryCount(kType), 2U);
}

TEST_F(DisplayChannelTest, RemoveAndAddAgainMovesToTheEnd) {
    addAll({&a, &b, &c});
    bus.removeDisplayEventListener(kType, b.display());
    bus.addDisplayEventListener(kType, b.display());
    EXPECT_EQ(dispatch(), (Log{"A", "C", "B"}));
}

// The second registration is a new entry at the end, outside the running dispatch, so B runs once
// in it. The new place shows in the next dispatch: A, C, B.
TEST_F(DisplayChannelTest, RemoveAndAddAgainDuringDispatchIsNotCalledAgain) {
    addAll({&a, &b, &c});
    b.action = [&] {
        b.action = nullptr;
        bus.removeDisplayEventListener(kType, b.display());
        bus.addDisplayEventListener(kType, b.display());
    };
    EXPECT_EQ(dispatch(), (Log{"A", "B", "C"}));
    EXPECT_EQ(dispatch(), (Log{"A", "C", "B"}));
}

// With no dispatch running there is no marking stage, so the stored entries and the live listeners
// agree straight away.
TEST_F(DisplayChannelTest, RemovalOutsideADispatchLeavesAtOnce) {
    addAll({&a, &b, &c});
    bus.removeDisplayEventListener(kType, b.display());
    EXPECT_EQ(bus.displayEntryCount(kType), 2U);
    EXPECT_EQ(bus.displayListenerCount(kType), 2U);
}

// Four misses in turn: an unknown type, a known listener under another topic, a probe that was not
// registered, and an id that names no listener.
TEST_F(DisplayChannelTest, RemovingWhatIsNotThereDoesNothing) {
    addAll({&a});
    bus.removeDisplayEventListener("event.unknown", a.display());
    bus.removeDisplayEventListener(kType, a.display(), "unknown");
    bus.removeDisplayEventListener(kType, b.display());
    bus.removeDisplayEventListener(12345);
    EXPECT_EQ(dispatch(), Log{"A"});
    EXPECT_EQ(dispatch("nobody"), Log{});
}

// Removing all differs from removing one by one: the running dispatch keeps its list and still
// calls B and C. D goes into a fresh list, so the next dispatch reaches D alone.
TEST_F(DisplayChannelTest, RemoveAllDuringDispatchFinishesTheRunningList) {
    a.action = [&] {
        a.action = nullptr;
        bus.removeAllDisplayEventListeners();
        bus.addDisplayEventListener(kType, d.display());
    };
    addAll({&a, &b, &c});
    EXPECT_EQ(dispatch(), (Log{"A", "B", "C"}));
    EXPECT_EQ(dispatch(), (Log{"D"}));
}

// Were the numbering restarted, B could receive A's old id and the late removal below would take
// out B.
TEST_F(DisplayChannelTest, IdsStayUniqueAcrossRemoveAll) {
    const auto before = bus.addDisplayEventListener(kType, a.display());
    bus.removeAllDisplayEventListeners();
    const auto after = bus.addDisplayEventListener(kType, b.display());
    EXPECT_NE(before, after);
    bus.removeDisplayEventListener(before);  // names nothing now
    EXPECT_EQ(dispatch(), Log{"B"});
}

// Stopping propagation has no effect on this channel; the listener after the stopper is still
// called.
TEST_F(DisplayChannelTest, PropagationFlagsAreNotConsulted) {
    bus.addDisplayEventListener(kType, [&](Event& e) {
        log.push_back("stopper");
        e.stopImmediatePropagation();
    });
    addAll({&a});
    EXPECT_EQ(dispatch(), (Log{"stopper", "A"}));
}

// A marks C for removal, then B throws. The marked entry must be cleared out while the exception
// passes through, otherwise the count would stay at 3.
TEST_F(DisplayChannelTest, ThrowingListenerStillLetsCompactionRun) {
    bool throwing = true;
    a.action = [&] { bus.removeDisplayEventListener(kType, c.display()); };
    b.action = [&] {
        if (throwing) throw std::runtime_error("listener failed");
    };
    addAll({&a, &b, &c});

    Event event{std::string(kType)};
    EXPECT_THROW(bus.dispatchDisplayEvent(event), std::runtime_error);
    EXPECT_EQ(log, (Log{"A", "B"}));
    EXPECT_EQ(bus.displayEntryCount(kType), 2U) << "the marked entry left at the end of the outermost dispatch";

    throwing = false;
    a.action = nullptr;
    EXPECT_EQ(dispatch(), (Log{"A", "B"}));
}

// C listens to "event.inner"; A, B and D to kType. The inner dispatch marks D and throws, and A
// catches it. Unwinding ends the inner dispatch while the outer one is still active, so D stays
// stored (3 entries) but is skipped, and leaves when the outer dispatch ends (2).
TEST_F(DisplayChannelTest, ExceptionCaughtInsideAnOuterListenerKeepsTheOuterDispatchGoing) {
    c.action = [&] {
        bus.removeDisplayEventListener(kType, d.display());
        throw std::runtime_error("inner failed");
    };
    bus.addDisplayEventListener("event.inner", c.display());
    a.action = [&] {
        try {
            bus.dispatchDisplayEventWith("event.inner");
        } catch (const std::runtime_error&) {
            log.push_back("caught");
        }
        EXPECT_EQ(bus.displayEntryCount(kType), 3U) << "compaction waits for the outer dispatch";
    };
    addAll({&a, &b, &d});
    EXPECT_EQ(dispatch(), (Log{"A", "C", "caught", "B"}));
    EXPECT_EQ(bus.displayEntryCount(kType), 2U);
}

TEST_F(DisplayChannelTest, DispatchWithUsesAPooledEventAndGivesItBack) {
    const Event* seen = nullptr;
    bus.addDisplayEventListener(kType, [&](Event& e) {
        seen = &e;
        // Inside a lambda a failed ASSERT returns from the lambda, not from the test; it guards
        // the dereference on the next line.
        ASSERT_NE(e.dataAs<int>(), nullptr);
        EXPECT_EQ(*e.dataAs<int>(), 42);
        EXPECT_EQ(e.type(), kType);
        EXPECT_FALSE(e.bubbles());
    });
    bus.dispatchDisplayEventWith(kType, 42, "t");
    EXPECT_EQ(seen, nullptr) << "another topic";
    bus.dispatchDisplayEventWith(kType, 42);
    ASSERT_NE(seen, nullptr);

    // Drawing the same address from the pool shows that the dispatch had put its event back. The
    // test then returns it as well.
    auto next = Event::fromPool("again");
    EXPECT_EQ(next.get(), seen);
    Event::toPool(std::move(next));
}

// The event has to go back to the pool on the exception path too, and the exception itself must
// reach the caller unchanged.
TEST_F(DisplayChannelTest, DispatchWithGivesTheEventBackWhenAListenerThrows) {
    const Event* seen = nullptr;
    bus.addDisplayEventListener(kType, [&](Event& e) {
        seen = &e;
        throw std::runtime_error("listener failed");
    });
    try {
        bus.dispatchDisplayEventWith(kType, std::string("payload"));
        FAIL() << "the exception must reach the caller";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "listener failed");
    }

    auto next = Event::fromPool("again");
    EXPECT_EQ(next.get(), seen);
    Event::toPool(std::move(next));
}

}  // namespace
