/*
 * Checks a new state by range alone; the order of transitions is unchecked.
 */
#include "core/modules/ModuleState.hpp"

namespace core::modules {

void ModuleState::setState(int value) noexcept {
    if (value < STATE_CREATED || value > STATE_UNREGISTRED) return;
    state_ = value;
}

}  // namespace core::modules
