// An allowed change between two states; it shares its states with the configuration.
#pragma once

#include <memory>

#include "core/fsm/IState.hpp"

namespace core::fsm {

class ITransition {
public:
    virtual ~ITransition() = default;
    [[nodiscard]] virtual const std::shared_ptr<IState>& from() const = 0;
    [[nodiscard]] virtual const std::shared_ptr<IState>& to() const = 0;
};

}  // namespace core::fsm
