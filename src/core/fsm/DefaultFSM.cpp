/*
 * Runs a state machine from a configuration: initialaize fills the lookup tables and enters the
 * first state, then goToState moves along the registered transitions. Each change checks first,
 * then announces, leaves the old state, switches, announces again and enters the new one.
 */
#include "core/fsm/DefaultFSM.hpp"

#include "core/common/QualifiedName.hpp"
#include "core/fsm/StateNotFoundError.hpp"
#include "core/fsm/WrongStateError.hpp"
#include "platform/trace/Trace.hpp"

namespace core::fsm {

DefaultFSM::DefaultFSM(std::string name, std::shared_ptr<eventbus::IVelEventBus> eventBus,
                       std::shared_ptr<poolmanager::IPoolManager> poolManager, std::optional<std::string> eventsTopic)
    : name_(std::move(name)),
      eventBus_(std::move(eventBus)),
      poolManager_(std::move(poolManager)),
      eventsTopic_(std::move(eventsTopic)) {
    if (!poolManager_) platform::trace::Trace::write("---- Info. FSM doesn't use PoolManager ----");
}

DefaultFSM::~DefaultFSM() {
    // States may outlive the machine (their configuration shares them): leave none pointing here.
    for (const auto& state : stateOrder_) {
        // A state that has since been given to another machine keeps that link.
        if (state->fsm() == this) state->setFsm(nullptr);
    }
}

const std::string& DefaultFSM::eventPoolType() {
    static const std::string type = core::common::qualifiedNameOf(typeid(FSMEvent));
    return type;
}

std::string DefaultFSM::transitionKey(const std::string& from, const std::string& to) {
    return "from " + from + " to " + to;
}

void DefaultFSM::initialaize(const std::shared_ptr<IFSMConfiguration>& configuration) {
    // Validation comes before any table is touched, so a refused configuration leaves the machine
    // as it was.
    configuration->validate();
    for (const auto& state : configuration->getStates()) {
        states_[state->name()] = state;
        stateOrder_.push_back(state);
        // Linked before enter() below, so the initial state can already reach its machine.
        state->setFsm(this);
    }
    for (const auto& transition : configuration->getTransitions()) {
        transitions_[transitionKey(transition->from()->name(), transition->to()->name())] = transition;
    }
    initialState_ = configuration->getInitialState();
    currentState_ = initialState_;
    // An unset initial state leaves the machine without a current state; no change leads out of it.
    if (currentState_) currentState_->enter();
}

std::shared_ptr<IState> DefaultFSM::getStateByName(std::string_view stateName) const {
    const auto it = states_.find(std::string(stateName));
    return it == states_.end() ? nullptr : it->second;
}

std::shared_ptr<FSMEvent> DefaultFSM::takeEvent(std::string_view type) const {
    if (poolManager_) {
        if (auto pooled =
                std::dynamic_pointer_cast<FSMEvent>(poolManager_->getObject(eventPoolType(), std::string(type)))) {
            // A null result or an object of another type falls through to a fresh event.
            return pooled;
        }
    }
    return std::make_shared<FSMEvent>(std::string(type));
}

void DefaultFSM::send(const std::shared_ptr<FSMEvent>& event) const {
    // Without a bus the change goes on silently. The shared pointer selects the overload that may
    // return the event to its pool, so fields are filled before sending and each announcement
    // takes its own event.
    if (eventBus_) eventBus_->dispatchEvent(std::shared_ptr<platform::events::Event>(event), eventsTopic_.value_or(""));
}

std::shared_ptr<IState> DefaultFSM::goToState(std::string_view stateName) {
    auto target = getStateByName(stateName);
    if (!target) {
        throw StateNotFoundError("State " + std::string(stateName) + " didn't registred in FSM(" + name_ + ")");
    }
    const std::string currentName = currentState_ ? currentState_->name() : "null";
    // The pair is directed: a transition from "A" to "B" does not permit "B" to "A".
    if (!currentState_ || transitions_.find(transitionKey(currentName, target->name())) == transitions_.end()) {
        throw WrongStateError("Wrong transition from state " + currentName + " to state " + target->name() +
                              " in FSM(" + name_ + ")");
    }

    auto before = takeEvent(FSMEvent::BEFORE_STATE_CHANGE);
    before->fromState = currentState_;
    before->toState = target;
    before->fsmName = name_;
    send(before);

    const auto left = currentState_;
    left->exit();
    // Switched between exit() and the second event: a throwing exit() keeps the old state, while
    // listeners of the second event already see the new one as current.
    currentState_ = target;

    auto after = takeEvent(FSMEvent::AFTER_STATE_CHANGE);
    after->fromState = left;
    after->toState = currentState_;
    after->fsmName = name_;
    send(after);

    currentState_->enter();
    // If enter() itself changed state again, this is the later state and not the requested target.
    return currentState_;
}

void DefaultFSM::dispose() {
    // States are disposed while the bus and pool manager are still set.
    for (const auto& state : stateOrder_) state->dispose();
    eventBus_.reset();
    poolManager_.reset();
    eventsTopic_.reset();
}

}  // namespace core::fsm
