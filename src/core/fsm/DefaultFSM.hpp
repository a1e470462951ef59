// The state machine the factory makes; it shares the bus, the pool manager and the configuration's states.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/eventbus/IVelEventBus.hpp"
#include "core/fsm/FSMEvent.hpp"
#include "core/fsm/IFSM.hpp"
#include "core/poolmanager/IPoolManager.hpp"

namespace core::fsm {

/// Each change sends "fsm.beforeStateChange" (before the old state's exit()) and "fsm.afterStateChange"
/// (before the new state's enter()) on the bus's plain channel under the machine's topic. The events come from
/// the pool manager when there is one and are not given back by the machine.
class DefaultFSM : public IFSM {
public:
    /// Without a pool manager writes "---- Info. FSM doesn't use PoolManager ----" and makes fresh events.
    DefaultFSM(std::string name, std::shared_ptr<eventbus::IVelEventBus> eventBus,
               std::shared_ptr<poolmanager::IPoolManager> poolManager,
               std::optional<std::string> eventsTopic = std::nullopt);
    ~DefaultFSM() override;
    DefaultFSM(const DefaultFSM&) = delete;
    DefaultFSM& operator=(const DefaultFSM&) = delete;

    void initialaize(const std::shared_ptr<IFSMConfiguration>& configuration) override;
    [[nodiscard]] const std::string& getName() const override { return name_; }
    [[nodiscard]] std::shared_ptr<IState> getCurrentState() const override { return currentState_; }
    /// Throws StateNotFoundError for an unknown name and WrongStateError without a transition; a refused change
    /// sends nothing. An error from exit() or enter() reaches the caller with the steps before it done.
    std::shared_ptr<IState> goToState(std::string_view stateName) override;
    [[nodiscard]] std::shared_ptr<IState> getStateByName(std::string_view stateName) const override;

    /// Disposes every state, then drops the bus, the pool manager and the topic.
    void dispose();

    /// "from <from-name> to <to-name>".
    [[nodiscard]] static std::string transitionKey(const std::string& from, const std::string& to);
    /// The pool type of the change events (FSMEvent's qualified name).
    [[nodiscard]] static const std::string& eventPoolType();

private:
    [[nodiscard]] std::shared_ptr<FSMEvent> takeEvent(std::string_view type) const;
    void send(const std::shared_ptr<FSMEvent>& event) const;

    std::string name_;
    std::shared_ptr<IState> currentState_;
    std::shared_ptr<IState> initialState_;
    std::unordered_map<std::string, std::shared_ptr<IState>> states_;
    std::vector<std::shared_ptr<IState>> stateOrder_;  // as listed, for dispose()
    std::unordered_map<std::string, std::shared_ptr<ITransition>> transitions_;
    std::shared_ptr<eventbus::IVelEventBus> eventBus_;
    std::shared_ptr<poolmanager::IPoolManager> poolManager_;
    std::optional<std::string> eventsTopic_;
};

}  // namespace core::fsm
