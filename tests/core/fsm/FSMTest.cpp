// State machines: the configuration check and its messages, the change events and their order, the module.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ApplicationContext.hpp"
#include "core/eventbus/EventBusModule.hpp"
#include "core/eventbus/IVelEventBus.hpp"
#include "core/fsm/BaseFSMConfiguration.hpp"
#include "core/fsm/DefaultFSM.hpp"
#include "core/fsm/DefaultFSMFactory.hpp"
#include "core/fsm/FSMEvent.hpp"
#include "core/fsm/FSMModule.hpp"
#include "core/fsm/IFSMFactory.hpp"
#include "core/fsm/State.hpp"
#include "core/fsm/StateNotFoundError.hpp"
#include "core/fsm/Transition.hpp"
#include "core/fsm/WrongStateError.hpp"
#include "core/modules/Parameters.hpp"
#include "core/poolmanager/DefaultPoolManagerImplementation.hpp"
#include "core/poolmanager/PoolManagerModule.hpp"
#include "platform/trace/Trace.hpp"

namespace {

using namespace core::fsm;
using core::eventbus::IVelEventBus;
using platform::events::Event;
using platform::trace::Trace;
using platform::trace::TraceCapture;

// A global, because the states are made by helpers and table rows that know nothing of the
// fixture. It is null outside the Machines tests, which is why the states check it before writing.
std::vector<std::string>* journal = nullptr;

// Writes its enter() and exit() calls to the journal; may be told to throw.
class LoggedState : public State {
public:
    using State::State;
    // The line is written before the throw, so the journal shows an attempted enter() even when it
    // fails.
    void enter() override {
        if (journal != nullptr) journal->push_back("enter " + name_);
        if (throwOnEnter) throw std::runtime_error("enter failed");
    }
    void exit() override {
        if (journal != nullptr) journal->push_back("exit " + name_);
        if (throwOnExit) throw std::runtime_error("exit failed");
    }
    // Set after the configuration is built, by casting a state from getStates() back to this
    // class.
    bool throwOnEnter = false;
    bool throwOnExit = false;
};

// A state that is not a State.
class ForeignState : public IState {
public:
    // The methods do the bare minimum to satisfy the interface and ignore what they are given; the
    // case that uses this class ends at validate(), before a machine is involved.
    [[nodiscard]] const std::string& name() const override { return name_; }
    void enter() override {}
    void exit() override {}
    [[nodiscard]] const std::any& data() const override { return data_; }
    void setData(std::any) override {}
    [[nodiscard]] IFSM* fsm() const override { return nullptr; }
    void setFsm(IFSM*) override {}
    void dispose() override {}
    [[nodiscard]] std::string toString() const override { return "[object ForeignState]"; }

private:
    std::string name_ = "foreign";
    std::any data_;
};

// A configuration filled from outside (the protected fill operations made reachable for the tests).
class Configuration : public BaseFSMConfiguration {
public:
    // Returns the very object that was added. Transitions have to be linked with it, because
    // validate() looks for the object and not for a state of the same name.
    std::shared_ptr<IState> state(const std::string& name) {
        auto s = std::make_shared<LoggedState>(name);
        addState(s);
        return s;
    }
    // Takes null and foreign states as well, so a test can build a faulty list and leave the
    // refusal to validate().
    void add(std::shared_ptr<IState> s) { addState(std::move(s)); }
    // Either end may be null here; that too is reported later, by validate().
    void link(const std::shared_ptr<IState>& from, const std::shared_ptr<IState>& to) {
        addTransition(std::make_shared<Transition>(from, to));
    }
    void addRaw(std::shared_ptr<ITransition> t) { addTransition(std::move(t)); }
    void initial(const std::shared_ptr<IState>& s) { setInitialState(s); }
};

// a -> b -> c, b -> a, initial a.
std::shared_ptr<Configuration> abc() {
    // The order of adding is relied upon: tests reach a, b and c through getStates()[0], [1] and
    // [2]. There is no link from a to c, which serves as the refused change.
    auto c = std::make_shared<Configuration>();
    auto a = c->state("a");
    auto b = c->state("b");
    auto s = c->state("c");
    c->link(a, b);
    c->link(b, s);
    c->link(b, a);
    c->initial(a);
    return c;
}

// make is a function, so a row's configuration is built when its test runs rather than when the
// table is.
struct CheckRow {
    const char* label;
    std::function<std::shared_ptr<Configuration>()> make;
    bool stateNotFound;  // else WrongStateError
    std::string message;
};

class ValidationTable : public ::testing::TestWithParam<CheckRow> {};

// The catch clause that is reached tells the error's type, and the flag must agree with it. An
// error of another type escapes and fails the test.
TEST_P(ValidationTable, RefusesWithTheTypedErrorAndItsMessage) {
    const auto& row = GetParam();
    // Outside the try block on purpose of the check: filling a faulty configuration must not
    // throw, the errors belong to validate().
    const auto configuration = row.make();
    try {
        configuration->validate();
        FAIL() << "no error";
    } catch (const StateNotFoundError& e) {
        EXPECT_TRUE(row.stateNotFound);
        EXPECT_EQ(e.what(), row.message);
    } catch (const WrongStateError& e) {
        EXPECT_FALSE(row.stateNotFound);
        EXPECT_EQ(e.what(), row.message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    FSM, ValidationTable,
    ::testing::Values(CheckRow{"NoState", [] { return std::make_shared<Configuration>(); }, true,
                               "You need to add at least 2 states"},
                      CheckRow{"OneState",
                               [] {
                                   // Has a transition, so the number of states is the one thing
                                   // missing; the link from a to itself does not make up for it.
                                   auto c = std::make_shared<Configuration>();
                                   auto a = c->state("a");
                                   c->link(a, a);
                                   return c;
                               },
                               true, "You need to add at least 2 states"},
                      CheckRow{"NullState",
                               [] {
                                   // The null entry counts towards the two states needed, so the
                                   // check gets past the number and stops at the entry. That no
                                   // transition exists is not reported yet, which shows the order
                                   // of the checks.
                                   auto c = std::make_shared<Configuration>();
                                   c->state("a");
                                   c->add(nullptr);
                                   return c;
                               },
                               false, "State can't be null!"},
                      CheckRow{"NotAState",
                               [] {
                                   // A non-null object that does not derive from State gets the
                                   // same message as a null one.
                                   auto c = std::make_shared<Configuration>();
                                   c->state("a");
                                   c->add(std::make_shared<ForeignState>());
                                   return c;
                               },
                               false, "State can't be null!"},
                      CheckRow{"DuplicateName",
                               [] {
                                   // Three states but two names. The missing transitions again go
                                   // unreported, because the names are checked earlier.
                                   auto c = std::make_shared<Configuration>();
                                   c->state("a");
                                   c->state("b");
                                   c->state("a");
                                   return c;
                               },
                               false, "Duplication of state a"},
                      CheckRow{"NoTransition",
                               [] {
                                   auto c = std::make_shared<Configuration>();
                                   c->state("a");
                                   c->state("b");
                                   return c;
                               },
                               false, "You need to add at least one transition"},
                      CheckRow{"NullEnd",
                               [] {
                                   // The first transition is valid, so the check has to go on to
                                   // the second to find the null end.
                                   auto c = std::make_shared<Configuration>();
                                   auto a = c->state("a");
                                   auto b = c->state("b");
                                   c->link(a, b);
                                   c->link(a, nullptr);
                                   return c;
                               },
                               false, "Transition can't contain null as states"},
                      CheckRow{"NullTransition",
                               [] {
                                   // A null transition gets the same message as one with a null
                                   // end.
                                   auto c = std::make_shared<Configuration>();
                                   auto a = c->state("a");
                                   c->state("b");
                                   c->addRaw(nullptr);
                                   return c;
                               },
                               false, "Transition can't contain null as states"},
                      // A state object outside the list counts as unknown even when a listed state has its name.
                      CheckRow{"UnknownTo",
                               [] {
                                   auto c = std::make_shared<Configuration>();
                                   auto a = c->state("a");
                                   c->state("b");
                                   c->link(a, std::make_shared<LoggedState>("b"));
                                   return c;
                               },
                               false, "Transition from a state to b state contains unknown 'to'[object LoggedState]"},
                      CheckRow{"UnknownFrom",
                               [] {
                                   // The reverse case: the start of the transition is the object
                                   // that was not added, so the message says 'from'.
                                   auto c = std::make_shared<Configuration>();
                                   auto a = c->state("a");
                                   c->state("b");
                                   c->link(std::make_shared<State>("x"), a);
                                   return c;
                               },
                               false, "Transition from x state to a state contains unknown 'from'[object LoggedState]"},
                      CheckRow{"UnknownBoth",
                               [] {
                                   // With both ends unknown the 'from' end is the one reported;
                                   // 'to' is not mentioned.
                                   auto c = std::make_shared<Configuration>();
                                   c->state("a");
                                   c->state("b");
                                   c->link(std::make_shared<State>("x"), std::make_shared<State>("y"));
                                   return c;
                               },
                               false,
                               "Transition from x state to y state contains unknown 'from'[object LoggedState]"}),
    [](const auto& test) { return std::string(test.param.label); });

// Passing validate() does not prove that the initial state is in the list, nor that transitions
// are unique; code that relies on either has to check it itself.
TEST(FSMConfiguration, TheInitialStateAndRepeatedTransitionsAreNotChecked) {
    auto c = std::make_shared<Configuration>();
    auto a = c->state("a");
    auto b = c->state("b");
    c->link(a, b);
    c->link(a, b);
    c->initial(std::make_shared<State>("elsewhere"));
    EXPECT_NO_THROW(c->validate());
}

// A bus, a pool manager (or none) and a factory; listeners on the plain channel write to the journal.
class Machines : public ::testing::Test {
protected:
    // The journal must point at the log before a machine is created, since creation already enters
    // the initial state and writes there.
    void SetUp() override {
        journal = &log;
        context = std::make_shared<core::ApplicationContext>();
        // Pooling is requested in each test of this fixture. Whether the bus really returns events
        // depends on a pool manager being present when the bus module is initialized, which
        // start() controls.
        params = std::make_shared<core::modules::Parameters>();
        (*params)[std::string(core::eventbus::EventBusModule::PARAM_USE_POOLMANAGER)] = true;
    }
    // The log dies with the fixture. Left set, the pointer would dangle, and logged states used by
    // later tests without this fixture would write through it.
    void TearDown() override { journal = nullptr; }

    // Modules in the order given; the pool module first lets the bus return the events to their pools.
    void start(bool withPools, bool poolsBeforeBus = false) {
        // At most one of the two conditions holds, so the pool module is added once, on either
        // side of the bus module. Added after it, the FSM module still finds the pool manager
        // while the bus works without one.
        if (withPools && poolsBeforeBus) context->addModule(std::make_shared<core::poolmanager::PoolManagerModule>());
        context->addModule(std::make_shared<core::eventbus::EventBusModule>());
        if (withPools && !poolsBeforeBus) context->addModule(std::make_shared<core::poolmanager::PoolManagerModule>());
        fsmModule = std::make_shared<FSMModule>();
        context->addModule(fsmModule);
        // The realizations fetched below exist after this call, not before.
        context->initialize(params);
        bus = context->getRealization<IVelEventBus>();
        factory = context->getRealization<IFSMFactory>();
        // Two event types times two topics make four listeners. Those for "panels" prefix their
        // lines, so the log shows which topic an event was sent to.
        for (const auto type : {FSMEvent::BEFORE_STATE_CHANGE, FSMEvent::AFTER_STATE_CHANGE}) {
            for (const std::string topic : {"", "panels"}) {
                bus->addEventListener(
                    type,
                    [this, topic](Event& e) {
                        // Casting to a reference throws on an event of another class, which would
                        // fail the test.
                        auto& event = dynamic_cast<FSMEvent&>(e);
                        events.push_back(&event);
                        // The entry before an after-change event is the before-change event of the
                        // same change. Its name is read at this very moment: still "m" if the
                        // event was left alone, empty if the bus has already reset it.
                        if (event.type() == FSMEvent::AFTER_STATE_CHANGE && events.size() >= 2) {
                            beforeSeenByAfter.push_back(events[events.size() - 2]->fsmName);
                        }
                        // Reads the machine member, so a test must store its machine there before
                        // changing its state. Creation sends no events, so the member is not read
                        // while it is still null.
                        log.push_back((topic.empty() ? "" : topic + ":") + event.type() + " " + event.fsmName + " " +
                                      event.fromState->name() + ">" + event.toState->name() + " current " +
                                      machine->getCurrentState()->name());
                    },
                    false, topic);
            }
        }
    }

    std::vector<std::string> log;
    // Addresses without ownership, kept to tell whether two changes used the same event object.
    std::vector<const FSMEvent*> events;
    std::vector<std::string> beforeSeenByAfter;  // the before-change event's fsmName while the after one runs
    std::shared_ptr<core::ApplicationContext> context;
    core::modules::ParametersPtr params;
    std::shared_ptr<FSMModule> fsmModule;
    std::shared_ptr<IVelEventBus> bus;
    std::shared_ptr<IFSMFactory> factory;
    std::shared_ptr<IFSM> machine;
};

// The initial state is entered directly, without passing through a change, so no events are sent.
// State c knows its machine though it was not entered, and an unknown name gives null here, while
// goToState() throws for one.
TEST_F(Machines, CreationEntersTheInitialStateOnceAndSendsNothing) {
    start(true);
    machine = factory->createFSM("m", abc());
    EXPECT_EQ(log, (std::vector<std::string>{"enter a"}));
    EXPECT_EQ(machine->getCurrentState()->name(), "a");
    EXPECT_EQ(machine->getName(), "m");
    EXPECT_EQ(machine->getStateByName("c")->fsm(), machine.get());
    EXPECT_EQ(machine->getStateByName("z"), nullptr);
}

// The current state switches between exit() and the after-change event: the first event still
// reports a, the second already b. Listeners of the second event therefore run before enter() of
// the new state has done its work.
TEST_F(Machines, AChangeSendsBothEventsAroundExitAndBeforeEnter) {
    start(true);
    machine = factory->createFSM("m", abc());
    log.clear();
    EXPECT_EQ(machine->goToState("b")->name(), "b");
    EXPECT_EQ(log, (std::vector<std::string>{"fsm.beforeStateChange m a>b current a", "exit a",
                                             "fsm.afterStateChange m a>b current b", "enter b"}));
}

// Staying in place is a change like the others. From a to a there is no transition, so it is
// refused; b has one to itself and goes through both events, exit and enter.
TEST_F(Machines, AChangeToItselfNeedsItsOwnTransition) {
    start(true);
    auto c = std::make_shared<Configuration>();
    auto a = c->state("a");
    auto b = c->state("b");
    c->link(a, b);
    c->link(b, b);
    c->initial(a);
    machine = factory->createFSM("self", c);
    try {
        machine->goToState("a");
        FAIL();
    } catch (const WrongStateError& e) {
        EXPECT_STREQ(e.what(), "Wrong transition from state a to state a in FSM(self)");
    }
    machine->goToState("b");
    log.clear();
    machine->goToState("b");
    EXPECT_EQ(log, (std::vector<std::string>{"fsm.beforeStateChange self b>b current b", "exit b",
                                             "fsm.afterStateChange self b>b current b", "enter b"}));
}

// Both checks come before the first event and before exit(), so a refusal has no side effects. An
// unknown name and a known state without a transition give different errors; c can be reached
// through b but not straight from a.
TEST_F(Machines, ARefusedChangeSendsNothingAndKeepsTheState) {
    start(true);
    machine = factory->createFSM("m", abc());
    log.clear();
    try {
        machine->goToState("nowhere");
        FAIL();
    } catch (const StateNotFoundError& e) {
        EXPECT_STREQ(e.what(), "State nowhere didn't registred in FSM(m)");
    }
    try {
        machine->goToState("c");
        FAIL();
    } catch (const WrongStateError& e) {
        EXPECT_STREQ(e.what(), "Wrong transition from state a to state c in FSM(m)");
    }
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(machine->getCurrentState()->name(), "a");
}

// createFSM() checks the configuration and lets the error pass through. The cast to void discards
// the result on purpose.
TEST_F(Machines, ABadConfigurationReachesTheCallerOfCreate) {
    start(true);
    EXPECT_THROW((void)factory->createFSM("m", std::make_shared<Configuration>()), StateNotFoundError);
}

// There is no rollback. An error in exit() comes before the switch and leaves the machine in a; an
// error in enter() comes after it, so the machine stays in b although entering failed.
TEST_F(Machines, ErrorsOfExitAndEnterLeaveTheStepsAlreadyDone) {
    start(true);
    auto c = abc();
    machine = factory->createFSM("m", c);
    // The machine works with the configuration's own state objects, so a flag set here affects the
    // running machine.
    std::dynamic_pointer_cast<LoggedState>(c->getStates()[0])->throwOnExit = true;
    EXPECT_THROW(machine->goToState("b"), std::runtime_error);
    EXPECT_EQ(machine->getCurrentState()->name(), "a");

    std::dynamic_pointer_cast<LoggedState>(c->getStates()[0])->throwOnExit = false;
    std::dynamic_pointer_cast<LoggedState>(c->getStates()[1])->throwOnEnter = true;
    log.clear();
    EXPECT_THROW(machine->goToState("b"), std::runtime_error);
    EXPECT_EQ(machine->getCurrentState()->name(), "b");
    EXPECT_EQ(log.back(), "enter b");
}

// The machine's topic goes with its events: each line appears once with the prefix, and the
// listeners without a topic stay silent.
TEST_F(Machines, ATopicKeepsTheEventsFromListenersWithoutIt) {
    start(true);
    machine = factory->createFSM("m", abc(), "panels");
    log.clear();
    machine->goToState("b");
    EXPECT_EQ(log, (std::vector<std::string>{"panels:fsm.beforeStateChange m a>b current a", "exit a",
                                             "panels:fsm.afterStateChange m a>b current b", "enter b"}));
}

TEST_F(Machines, WithoutAPoolManagerTheLineIsWrittenOnceAndEveryChangeMakesTwoEvents) {
    // Created before start(), so that a line written during start-up would be captured as well.
    TraceCapture trace;
    start(false);
    machine = factory->createFSM("m", abc());
    EXPECT_EQ(std::count(trace.lines().begin(), trace.lines().end(), "---- Info. FSM doesn't use PoolManager ----"), 1);
    // Clearing separates set-up from use: the two changes below must not write the line again.
    trace.clear();
    machine->goToState("b");
    machine->goToState("a");
    EXPECT_TRUE(trace.lines().empty());
    // Two changes with two events each. Identity is compared within a change, since the address of
    // a freed event could turn up again in a later one.
    ASSERT_EQ(events.size(), 4U);
    EXPECT_NE(events[0], events[1]);
    EXPECT_NE(events[2], events[3]);
    // Nothing went back to a pool: the before-change event keeps its fields through the change.
    EXPECT_EQ(beforeSeenByAfter, (std::vector<std::string>{"m", "m"}));
}

// With the pool module before the bus, the bus gives the events back: later changes reuse the same two.
TEST_F(Machines, PooledEventsComeBackClearedAndAreHandedOutAgain) {
    TraceCapture trace;
    // The pool module goes first, so the bus finds the pool manager and returns each event as its
    // dispatch ends.
    start(true, true);
    machine = factory->createFSM("m", abc());
    EXPECT_TRUE(trace.lines().empty() ||
                std::find(trace.lines().begin(), trace.lines().end(), "---- Info. FSM doesn't use PoolManager ----") ==
                    trace.lines().end());
    machine->goToState("b");
    ASSERT_EQ(events.size(), 2U);
    // When the after-change listener runs, the before-change event has already been returned and
    // cleared; without pools the same reading gives "m". A listener must therefore copy what it
    // wants to keep.
    EXPECT_EQ(beforeSeenByAfter, (std::vector<std::string>{""}));
    // Both events are cleared once goToState() has returned, the state pointers included.
    EXPECT_TRUE(events[0]->fsmName.empty());
    EXPECT_EQ(events[0]->fromState, nullptr);
    EXPECT_EQ(events[1]->toState, nullptr);
    machine->goToState("a");
    ASSERT_EQ(events.size(), 4U);
    // The second change gets the same two objects, each in its former role, because the two event
    // types have separate pools.
    EXPECT_EQ(events[2], events[0]);
    EXPECT_EQ(events[3], events[1]);
}

TEST_F(Machines, TheModuleRegistersTheTwoEventPoolsAndDestroyKeepsMachinesWorking) {
    start(true);
    const auto pools = context->getRealization<core::poolmanager::IPoolManager>();
    // Both pools share one class name and are told apart by the object info, which is the event
    // type.
    for (const auto info : {FSMEvent::BEFORE_STATE_CHANGE, FSMEvent::AFTER_STATE_CHANGE}) {
        EXPECT_TRUE(pools->isObjectPoolRegistered("core.fsm::FSMEvent", std::string(info)));
    }
    machine = factory->createFSM("m", abc());
    // After destroy() the module gives out no factory, but the machine made earlier still changes
    // state; the fixture itself also keeps the bus and the factory alive.
    fsmModule->destroy();
    EXPECT_FALSE(fsmModule->getRealization(FSMModule::INTERFACE_FSMFACTORY).has_value());
    EXPECT_EQ(machine->goToState("b")->name(), "b");
}

// The bus is listed as a dependency, the pool manager is not, in line with machines working
// without one. Before initialize() the interface is announced but has no realization.
TEST(FSMModule, Description) {
    FSMModule module;
    EXPECT_EQ(module.getModuleInfo()->getName(), "FSMModule");
    EXPECT_EQ(module.getModuleInfo()->getVersion(), "1.0.2");
    EXPECT_EQ(module.getModuleInfo()->getDependencies(), (std::vector<std::string>{"EventBusModule"}));
    EXPECT_EQ(module.getInterfaces(), (std::vector<std::string>{"core.fsm::IFSMFactory"}));
    EXPECT_FALSE(module.getRealization("core.fsm::IFSMFactory").has_value());
}

// Making events needs neither bus nor pool manager, so both may be null here. The class name and
// the info must both match; another info, another class or no info gives null instead of an error.
TEST(DefaultFSMFactory, MakesOnlyTheTwoChangeEvents) {
    const auto factory = DefaultFSMFactory::create(nullptr, nullptr);
    const std::string type = "core.fsm::FSMEvent";
    auto after = std::dynamic_pointer_cast<FSMEvent>(factory->createObject(type, "fsm.afterStateChange"));
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->type(), "fsm.afterStateChange");
    // The object info equals the event type, the same text the event pools are registered under.
    EXPECT_EQ(after->getObjectInfo(), "fsm.afterStateChange");
    auto before = std::dynamic_pointer_cast<FSMEvent>(factory->createObject(type, "fsm.beforeStateChange"));
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(before->type(), "fsm.beforeStateChange");
    EXPECT_EQ(factory->createObject(type, "fsm.other"), nullptr);
    EXPECT_EQ(factory->createObject("Other", "fsm.afterStateChange"), nullptr);
    EXPECT_EQ(factory->createObject(type, std::nullopt), nullptr);
}

// The pools must not keep the factory (and through it the bus, which may hold the pool manager) alive.
TEST(DefaultFSMFactory, ThePoolsDoNotOwnTheFactory) {
    const auto pools = std::make_shared<core::poolmanager::DefaultPoolManagerImplementation>();
    // Observes the factory without holding it. The pools outlive the inner block, so a shared
    // pointer kept in a registration would stop this one from expiring.
    std::weak_ptr<DefaultFSMFactory> weak;
    {
        const auto factory = DefaultFSMFactory::create(nullptr, pools);
        weak = factory;
        // Confirms that a registration exists; without one the expiry below would prove nothing.
        EXPECT_TRUE(pools->isObjectPoolRegistered("core.fsm::FSMEvent", std::string("fsm.beforeStateChange")));
    }
    EXPECT_TRUE(weak.expired());
}

TEST(DefaultFSM, DisposeDisposesEveryStateAndAGoneMachineLeavesNoPointerInItsStates) {
    auto c = abc();
    c->getStates()[0]->setData(5);
    {
        TraceCapture trace;
        DefaultFSM machine("m", nullptr, nullptr);
        machine.initialaize(c);
        // Checked on b, which is not the initial state: the machine links itself into states it
        // has not entered.
        EXPECT_EQ(c->getStates()[1]->fsm(), &machine);
        // Disposing clears the link to the machine and the data; the value set on a at the start
        // makes the second effect visible.
        machine.dispose();
        EXPECT_EQ(c->getStates()[0]->fsm(), nullptr);
        EXPECT_FALSE(c->getStates()[0]->data().has_value());
    }
    {
        // The same configuration serves a second machine after the first was disposed. This one is
        // destroyed without dispose(), so its destructor has to clear the links: the configuration
        // still holds the states, and their pointers would dangle.
        auto machine = std::make_unique<DefaultFSM>("n", nullptr, nullptr);
        machine->initialaize(c);
        machine.reset();
        EXPECT_EQ(c->getStates()[2]->fsm(), nullptr);
    }
}

}  // namespace
