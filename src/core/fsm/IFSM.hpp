// A named state machine; its creator owns it, it shares its states with its configuration.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/fsm/IFSMConfiguration.hpp"
#include "core/fsm/IState.hpp"

namespace core::fsm {

class IFSM {
public:
    virtual ~IFSM() = default;
    /// Checks the configuration (its error reaches the caller) and takes it; called once, by the factory.
    virtual void initialaize(const std::shared_ptr<IFSMConfiguration>& configuration) = 0;
    [[nodiscard]] virtual const std::string& getName() const = 0;
    [[nodiscard]] virtual std::shared_ptr<IState> getCurrentState() const = 0;
    /// Changes along a configured transition and returns the new current state.
    virtual std::shared_ptr<IState> goToState(std::string_view stateName) = 0;
    /// Null when the machine has no state of that name.
    [[nodiscard]] virtual std::shared_ptr<IState> getStateByName(std::string_view stateName) const = 0;
};

}  // namespace core::fsm
