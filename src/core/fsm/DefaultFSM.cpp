#include "core/fsm/DefaultFSM.hpp"

#include "core/fsm/StateNotFoundError.hpp"
#include "core/fsm/WrongStateError.hpp"
#include "platform/runtime/Trace.hpp"
#include "util/QualifiedName.hpp"

namespace core::fsm {

DefaultFSM::DefaultFSM(std::string name, std::shared_ptr<eventbus::IVelEventBus> eventBus,
                       std::shared_ptr<poolmanager::IPoolManager> poolManager, std::optional<std::string> eventsTopic)
    : _name(std::move(name)),
      _eventBus(std::move(eventBus)),
      _poolManager(std::move(poolManager)),
      _eventsTopic(std::move(eventsTopic)) {
    if (!_poolManager) platform::runtime::Trace::write("---- Info. FSM doesn't use PoolManager ----");
}

DefaultFSM::~DefaultFSM() {
    // States may outlive the machine (their configuration shares them): leave none pointing here.
    for (const auto& state : _stateOrder) {
        if (state->fsm() == this) state->setFsm(nullptr);
    }
}

const std::string& DefaultFSM::eventPoolType() {
    static const std::string type = util::qualifiedNameOf(typeid(FSMEvent));
    return type;
}

std::string DefaultFSM::transitionKey(const std::string& from, const std::string& to) {
    return "from " + from + " to " + to;
}

void DefaultFSM::initialaize(const std::shared_ptr<IFSMConfiguration>& configuration) {
    configuration->validate();
    for (const auto& state : configuration->getStates()) {
        _states[state->name()] = state;
        _stateOrder.push_back(state);
        state->setFsm(this);
    }
    for (const auto& transition : configuration->getTransitions()) {
        _transitions[transitionKey(transition->from()->name(), transition->to()->name())] = transition;
    }
    _initialState = configuration->getInitialState();
    _currentState = _initialState;
    // An unset initial state leaves the machine without a current state; no change leads out of it.
    if (_currentState) _currentState->enter();
}

std::shared_ptr<IState> DefaultFSM::getStateByName(std::string_view stateName) const {
    const auto it = _states.find(std::string(stateName));
    return it == _states.end() ? nullptr : it->second;
}

std::shared_ptr<FSMEvent> DefaultFSM::takeEvent(std::string_view type) const {
    if (_poolManager) {
        if (auto pooled =
                std::dynamic_pointer_cast<FSMEvent>(_poolManager->getObject(eventPoolType(), std::string(type)))) {
            return pooled;
        }
    }
    return std::make_shared<FSMEvent>(std::string(type));
}

void DefaultFSM::send(const std::shared_ptr<FSMEvent>& event) const {
    if (_eventBus)
        _eventBus->dispatchEvent(std::shared_ptr<platform::runtime::Event>(event), _eventsTopic.value_or(""));
}

std::shared_ptr<IState> DefaultFSM::goToState(std::string_view stateName) {
    auto target = getStateByName(stateName);
    if (!target) {
        throw StateNotFoundError("State " + std::string(stateName) + " didn't registred in FSM(" + _name + ")");
    }
    const std::string currentName = _currentState ? _currentState->name() : "null";
    if (!_currentState || _transitions.find(transitionKey(currentName, target->name())) == _transitions.end()) {
        throw WrongStateError("Wrong transition from state " + currentName + " to state " + target->name() +
                              " in FSM(" + _name + ")");
    }

    auto before = takeEvent(FSMEvent::BEFORE_STATE_CHANGE);
    before->fromState = _currentState;
    before->toState = target;
    before->fsmName = _name;
    send(before);

    const auto left = _currentState;
    left->exit();
    _currentState = target;

    auto after = takeEvent(FSMEvent::AFTER_STATE_CHANGE);
    after->fromState = left;
    after->toState = _currentState;
    after->fsmName = _name;
    send(after);

    _currentState->enter();
    return _currentState;
}

void DefaultFSM::dispose() {
    for (const auto& state : _stateOrder) state->dispose();
    _eventBus.reset();
    _poolManager.reset();
    _eventsTopic.reset();
}

}  // namespace core::fsm
