// The base of every configuration: a derived one fills the lists while it is constructed; it owns them.
#pragma once

#include <memory>
#include <vector>

#include "core/fsm/IFSMConfiguration.hpp"

namespace core::fsm {

class BaseFSMConfiguration : public IFSMConfiguration {
public:
    [[nodiscard]] const std::vector<std::shared_ptr<IState>>& getStates() const override { return states_; }
    [[nodiscard]] const std::vector<std::shared_ptr<ITransition>>& getTransitions() const override {
        return transitions_;
    }
    [[nodiscard]] std::shared_ptr<IState> getInitialState() const override { return initialState_; }
    /// At least two states, each a State with its own name; at least one transition, each between two of the
    /// listed state objects (by identity). The first rule broken throws; the initial state is not looked at.
    void validate() const override;

protected:
    void addState(std::shared_ptr<IState> state) { states_.push_back(std::move(state)); }
    void addTransition(std::shared_ptr<ITransition> transition) { transitions_.push_back(std::move(transition)); }
    void setInitialState(std::shared_ptr<IState> state) { initialState_ = std::move(state); }

    std::vector<std::shared_ptr<IState>> states_;
    std::vector<std::shared_ptr<ITransition>> transitions_;
    std::shared_ptr<IState> initialState_;
};

}  // namespace core::fsm
