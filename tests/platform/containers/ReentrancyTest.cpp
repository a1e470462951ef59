// One table of changes made while a list is walked, run against every user of the deferred list.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/eventbus/EventBusProxy.hpp"
#include "core/timer/TickTimer.hpp"
#include "core/timer/TimerManager.hpp"
#include "support/EventBusTestSupport.hpp"
#include "platform/display/Juggler.hpp"
#include "platform/events/Event.hpp"
#include "platform/events/ListenerRegistry.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/runtime/Timer.hpp"
#include "platform/skeleton/Armature.hpp"
#include "platform/skeleton/SkeletonParser.hpp"
#include "platform/skeleton/WorldClock.hpp"
#include "platform/time/Clock.hpp"
#include "platform/tween/TweenEngine.hpp"

namespace {

using Action = std::function<void()>;
using Names = std::vector<std::string>;

// Each user below is seen the same way: add(onWalk) lists an entry that runs onWalk whenever a walk reaches it
// and returns a token; remove(token), clear() and walk() do what they say. kNests: a walk started from inside a
// walk runs (otherwise it is ignored). kClearFinishesTheWalk: clearing during a walk lets that walk finish.

struct RegistryUser {
    using Token = platform::events::ListenerId;
    // These two flags pick the expected sequence in the tests on nesting and clearing. A new user
    // has to set them to what its walk really does.
    static constexpr bool kNests = true;
    static constexpr bool kClearFinishesTheWalk = false;
    platform::events::ListenerRegistry<platform::events::Event> registry;

    Token add(Action onWalk) {
        platform::events::ListenerRegistry<platform::events::Event>::ListenerT listener;
        // Wraps the action in a listener. The event itself is not needed, since the tests only
        // look at which entries ran and in what order.
        listener.callback = [onWalk = std::move(onWalk)](platform::events::Event&) { onWalk(); };
        return registry.add("walk", std::move(listener));
    }
    void remove(Token token) { registry.remove(token); }
    void clear() { registry.removeAll(); }
    void walk() {
        platform::events::Event event{"walk"};
        registry.invoke("walk", event, [](const platform::events::Event&) { return false; });
    }
};

struct BusDisplayUser {
    using Token = platform::events::ListenerId;
    static constexpr bool kNests = true;
    // Unlike the other users, the bus lets a walk finish after removeAllDisplayEventListeners():
    // clearing at B still reaches C, and the next walk is empty.
    static constexpr bool kClearFinishesTheWalk = true;
    // Declared before bus, which is built on it, and so destroyed after it.
    eventbus_test::FakeContext context;
    core::eventbus::EventBusProxy bus{context, nullptr};

    Token add(Action onWalk) {
        return bus.addDisplayEventListener("walk",
                                           [onWalk = std::move(onWalk)](platform::display::Event&) { onWalk(); });
    }
    void remove(Token token) { bus.removeDisplayEventListener(token); }
    void clear() { bus.removeAllDisplayEventListeners(); }
    void walk() {
        platform::display::Event event{"walk"};
        bus.dispatchDisplayEvent(event);
    }
};

struct JugglerUser {
    // Turns an action into something the juggler can advance. The time step is ignored.
    struct Probe : platform::display::IAnimatable {
        explicit Probe(Action a) : onWalk(std::move(a)) {}
        void advanceTime(double) override { onWalk(); }
        Action onWalk;
    };
    using Token = const platform::display::IAnimatable*;
    static constexpr bool kNests = true;
    static constexpr bool kClearFinishesTheWalk = false;
    platform::display::Juggler juggler;
    // Tokens are raw addresses, so each probe is kept here even after it is removed: its address
    // stays valid and cannot be taken by a later probe.
    std::vector<std::shared_ptr<Probe>> held;

    Token add(Action onWalk) {
        held.push_back(std::make_shared<Probe>(std::move(onWalk)));
        juggler.add(held.back());
        return held.back().get();
    }
    void remove(Token token) { juggler.remove(token); }
    void clear() { juggler.purge(); }
    void walk() { juggler.advanceTime(0.1); }
};

// A single pose: every advance ends one play and sends LOOP_COMPLETE.
constexpr std::string_view kPoseLibrary = R"({
  "name": "reentrancy",
  "armatures": [ { "name": "pose", "bones": [ { "name": "root" } ],
                   "animations": [ { "name": "still", "playTimes": 0, "duration": 0 } ] } ]
})";

struct WorldClockUser {
    using Armature = platform::skeleton::Armature;
    using Token = const Armature*;
    // A nested advanceTime() is ignored here, so an entry that starts a walk from inside one does
    // not run the list twice.
    static constexpr bool kNests = false;
    static constexpr bool kClearFinishesTheWalk = false;
    // Parsed once for each user object and shared by its armatures. The names "pose" and "still"
    // used in add() have to match the JSON above, as the looked-up armature is dereferenced
    // without a check.
    std::shared_ptr<const platform::skeleton::SkeletonData> library =
        platform::skeleton::SkeletonParser::parse(kPoseLibrary).data;
    platform::skeleton::WorldClock clock;
    std::vector<std::shared_ptr<Armature>> held;

    Token add(Action onWalk) {
        auto armature = std::make_shared<Armature>(library, *library->armature("pose"));
        // The animation has to be playing before the first walk, because the action hangs on
        // LOOP_COMPLETE, which the clock's advance brings about.
        armature->play("still");
        armature->display()->addEventListener(Armature::LOOP_COMPLETE,
                                              [onWalk = std::move(onWalk)](platform::display::Event&) { onWalk(); });
        clock.add(armature);
        held.push_back(armature);
        return armature.get();
    }
    void remove(Token token) { clock.remove(token); }
    void clear() { clock.clear(); }
    void walk() { clock.advanceTime(0.1); }
};

struct TweenUser {
    struct Box {
        double x = 0;
    };
    using Token = platform::tween::TweenHandle;
    static constexpr bool kNests = false;
    static constexpr bool kClearFinishesTheWalk = false;
    platform::tween::TweenEngine engine;
    // The target of all the tweens. What becomes of x does not matter; the tween is there for its
    // onUpdate call.
    std::shared_ptr<Box> box = std::make_shared<Box>();

    Token add(Action onWalk) {
        platform::tween::TweenVars vars;
        vars.onUpdate = std::move(onWalk);
        // A duration of 1000 against steps of 0.01, so no tween comes to its end within the few
        // walks of a test, which would drop it from the list unasked.
        return engine.to(box, 1000.0, {platform::tween::prop<&Box::x>(1)}, std::move(vars));
    }
    void remove(Token token) { engine.kill(token); }
    void clear() { engine.killAll(); }
    void walk() { engine.advanceTime(0.01); }
};

struct TimerSchedulerUser {
    using Timer = platform::runtime::Timer;
    using Token = Timer*;
    static constexpr bool kNests = true;
    static constexpr bool kClearFinishesTheWalk = false;
    platform::time::ManualClock clock;
    platform::runtime::TimerScheduler scheduler{clock};
    std::vector<std::unique_ptr<Timer>> held;  // after the scheduler: stopped before it goes

    Token add(Action onWalk) {
        held.push_back(std::make_unique<Timer>(scheduler, 0));  // no delay: due on every advance
        held.back()->addEventListener(platform::runtime::TimerEvent::TIMER,
                                      [onWalk = std::move(onWalk)](platform::events::Event&) { onWalk(); });
        held.back()->start();
        return held.back().get();
    }
    // Stopping takes the timer off the scheduler while held still owns it, so a timer can stop
    // itself from its own callback without being destroyed under it.
    void remove(Token token) { token->stop(); }
    void clear() {
        // Goes through all timers ever added, including those already stopped.
        for (const auto& timer : held) timer->stop();
    }
    void walk() { scheduler.advance(); }
};

struct TimerManagerUser {
    using Token = std::shared_ptr<core::timer::ITickTimer>;
    static constexpr bool kNests = true;
    static constexpr bool kClearFinishesTheWalk = false;
    // Built before manager, which takes the runtime's stage, and destroyed after it. The clock is
    // a manual one, so time does not move by itself between frames.
    std::unique_ptr<platform::runtime::Runtime> runtime = [] {
        platform::runtime::Runtime::Services services;
        services.clock = std::make_unique<platform::time::ManualClock>(1000);
        return std::make_unique<platform::runtime::Runtime>(std::move(services));
    }();
    core::timer::TimerManager manager{runtime->stage()};
    std::vector<Token> listed;

    Token add(Action onWalk) {
        auto timer = std::make_shared<core::timer::TickTimer>(false);
        manager.addTimer(timer, std::move(onWalk));
        listed.push_back(timer);
        return timer;
    }
    void remove(const Token& token) {
        const auto it = std::find(listed.begin(), listed.end(), token);
        // A token that is no longer listed is ignored, so the manager is asked to remove each
        // timer at most once.
        if (it == listed.end()) return;
        listed.erase(it);
        manager.removeTimer(token);
    }
    void clear() {
        // Works on a copy because remove() erases from listed, which would invalidate the
        // iterators of a loop over it.
        const auto all = listed;
        for (const auto& timer : all) remove(timer);
    }
    // The manager was built on this stage, so one enter-frame event makes it run through its
    // timers once.
    void walk() { runtime->stage().sendEnterFrame(); }
};

// Runs the same tests over each user type. addAll lists entries that log their name and then look
// up an action under it, and once() plants such an action for a single call. A test plants a
// change, walks, and compares the log with the expected order; most then walk again to see what
// the change left behind.
template <class User>
class Reentrancy : public ::testing::Test {
protected:
    /// Entries log their name when walked, then run their action, if any.
    void addAll(std::initializer_list<std::string> names) {
        for (const auto& name : names) {
            // The name is captured by copy, since the initializer list does not outlive the call.
            // The token is stored under the same name for a later remove().
            tokens[name] = user.add([this, name] {
                log.push_back(name);
                // Looked up when the entry runs and not when it is added, so a test can plant the
                // action after addAll().
                const auto it = actions.find(name);
                if (it == actions.end() || !it->second) return;
                const Action action = it->second;  // may reset itself
                action();
                returned.push_back(name);  // reads the closure after the action: it must still be there
            });
        }
    }
    // Clears the log first, so it gives the names of this walk alone. An action that walks from
    // inside a walk has to call user.walk() instead, or it would wipe what the outer walk has
    // logged so far.
    Names walk() {
        log.clear();
        user.walk();
        return log;
    }
    void once(const std::string& name, Action action) {
        actions[name] = [this, name, action = std::move(action)] {
            // Erased before the action runs, so neither a nested walk nor an exception leaves it
            // in place for a second call. This destroys the function in the map; the copy made by
            // the entry is the one running, and it keeps name and action alive.
            actions.erase(name);
            action();
        };
    }

    User user;
    Names log;
    // Entries whose action came back normally. Those without an action, or whose action threw, do
    // not appear.
    Names returned;
    std::map<std::string, Action> actions;
    std::map<std::string, typename User::Token> tokens;
};

using Users = ::testing::Types<RegistryUser, BusDisplayUser, JugglerUser, WorldClockUser, TweenUser, TimerSchedulerUser,
                               TimerManagerUser>;

// Gives the typed tests readable names in GoogleTest's output. A type added to Users needs a
// branch here too, or it shows up as "?".
class UserNames {
public:
    template <class T>
    static std::string GetName(int) {
        if constexpr (std::is_same_v<T, RegistryUser>) return "ListenerRegistry";
        if constexpr (std::is_same_v<T, BusDisplayUser>) return "BusDisplayChannel";
        if constexpr (std::is_same_v<T, JugglerUser>) return "Juggler";
        if constexpr (std::is_same_v<T, WorldClockUser>) return "WorldClock";
        if constexpr (std::is_same_v<T, TweenUser>) return "TweenEngine";
        if constexpr (std::is_same_v<T, TimerSchedulerUser>) return "TimerScheduler";
        if constexpr (std::is_same_v<T, TimerManagerUser>) return "TimerManager";
        return "?";
    }
};

TYPED_TEST_SUITE(Reentrancy, Users, UserNames);

TYPED_TEST(Reentrancy, AnEntryAddedDuringAWalkWaitsForTheNext) {
    this->addAll({"A", "B", "C"});
    // D is added while A runs, at a point where the walk still has B and C ahead of it, so a walk
    // that read the end of the list anew would reach D as well.
    this->once("A", [this] { this->addAll({"D"}); });
    EXPECT_EQ(this->walk(), (Names{"A", "B", "C"}));
    EXPECT_EQ(this->walk(), (Names{"A", "B", "C", "D"}));
}

TYPED_TEST(Reentrancy, AnotherEntryRemovedDuringAWalkIsSkipped) {
    this->addAll({"A", "B", "C"});
    // B is removed before its turn and must not run any more, even though it was listed when the
    // walk began.
    this->once("A", [this] { this->user.remove(this->tokens["B"]); });
    EXPECT_EQ(this->walk(), (Names{"A", "C"}));
    EXPECT_EQ(this->walk(), (Names{"A", "C"}));
}

TYPED_TEST(Reentrancy, AnEntryRemovingItselfFinishesItsCall) {
    this->addAll({"A", "B", "C"});
    this->once("B", [this] { this->user.remove(this->tokens["B"]); });
    EXPECT_EQ(this->walk(), (Names{"A", "B", "C"}));
    // B was removed in the middle of its own call, and still got as far as logging its return,
    // which reads the closure's captures. A and C have no action and so are not in this list.
    EXPECT_EQ(this->returned, Names{"B"});
    EXPECT_EQ(this->walk(), (Names{"A", "C"}));
}

TYPED_TEST(Reentrancy, TheNextEntryRemovedDuringAWalkIsSkipped) {
    this->addAll({"A", "B", "C"});
    // C is the last entry, so after B the walk has to find its end with only a removed entry
    // ahead.
    this->once("B", [this] { this->user.remove(this->tokens["C"]); });
    EXPECT_EQ(this->walk(), (Names{"A", "B"}));
    EXPECT_EQ(this->walk(), (Names{"A", "B"}));
}

TYPED_TEST(Reentrancy, ClearingDuringAWalk) {
    this->addAll({"A", "B", "C"});
    this->once("B", [this] { this->user.clear(); });
    // B has been logged when the clear happens; the flag decides whether C still follows.
    const Names expected = TypeParam::kClearFinishesTheWalk ? Names{"A", "B", "C"} : Names{"A", "B"};
    EXPECT_EQ(this->walk(), expected);
    EXPECT_EQ(this->walk(), Names{});
    // Clearing during a walk must not leave the list closed to new entries.
    this->addAll({"D"});
    EXPECT_EQ(this->walk(), Names{"D"});
}

TYPED_TEST(Reentrancy, AWalkFromInsideAWalk) {
    this->addAll({"A", "B", "C"});
    this->once("A", [this] { this->user.walk(); });
    // With nesting, A is logged, the inner walk logs A, B and C, and the outer one goes on with B
    // and C. The inner A does not walk again because once() has already erased its action.
    const Names expected = TypeParam::kNests ? Names{"A", "A", "B", "C", "B", "C"} : Names{"A", "B", "C"};
    EXPECT_EQ(this->walk(), expected);
    EXPECT_EQ(this->walk(), (Names{"A", "B", "C"}));
}

TYPED_TEST(Reentrancy, AThrowingEntryEndsTheWalkAndLeavesTheListWorking) {
    this->addAll({"A", "B", "C"});
    this->once("B", [this] {
        // A removal is pending when the exception leaves the walk, so the list has to settle it
        // although the walk did not end normally.
        this->user.remove(this->tokens["C"]);
        throw std::runtime_error("entry failed");
    });
    // Cleared by hand, because the walk below throws and so cannot go through the fixture's
    // walk(), which returns the log.
    this->log.clear();
    EXPECT_THROW(this->user.walk(), std::runtime_error);
    EXPECT_EQ(this->log, (Names{"A", "B"}));
    this->addAll({"D"});
    // B's action is gone, so this walk does not throw. It also shows that the list no longer takes
    // itself to be walking: a user that ignores nested walks would log nothing here.
    EXPECT_EQ(this->walk(), (Names{"A", "B", "D"}));
}

}  // namespace
