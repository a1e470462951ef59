/*
 * Clears a pooled change event between uses, releasing its states, and makes copies that start
 * with fresh dispatch state.
 */
#include "core/fsm/FSMEvent.hpp"

namespace core::fsm {

void FSMEvent::onReturnToPool() {
    fsmName.clear();
    fromState.reset();
    toState.reset();
    resetDispatchState();
}

std::shared_ptr<platform::events::Event> FSMEvent::clone() const {
    auto copy = std::make_shared<FSMEvent>(*this);
    copy->resetDispatchState();
    return copy;
}

}  // namespace core::fsm
