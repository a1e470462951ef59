// A machine's configuration: ordered states and transitions and the initial state; it owns its lists.
#pragma once

#include <memory>
#include <vector>

#include "core/fsm/IState.hpp"
#include "core/fsm/ITransition.hpp"

namespace core::fsm {

class IFSMConfiguration {
public:
    virtual ~IFSMConfiguration() = default;
    /// The lists themselves, not copies.
    [[nodiscard]] virtual const std::vector<std::shared_ptr<IState>>& getStates() const = 0;
    [[nodiscard]] virtual const std::vector<std::shared_ptr<ITransition>>& getTransitions() const = 0;
    [[nodiscard]] virtual std::shared_ptr<IState> getInitialState() const = 0;
    /// Returns normally or throws StateNotFoundError / WrongStateError.
    virtual void validate() const = 0;
};

}  // namespace core::fsm
