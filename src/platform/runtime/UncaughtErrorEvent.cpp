/*
 * Copies an error event with its texts and clears the copy's dispatch state.
 */
#include "platform/runtime/UncaughtErrorEvent.hpp"

namespace platform::runtime {

std::shared_ptr<events::Event> UncaughtErrorEvent::clone() const {
    auto copy = std::make_shared<UncaughtErrorEvent>(*this);
    copy->resetDispatchState();
    return copy;
}

}  // namespace platform::runtime
