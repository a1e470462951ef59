#include "core/timer/TickTimerEvent.hpp"

namespace core::timer {

std::shared_ptr<platform::events::Event> TickTimerEvent::clone() const {
    return std::make_shared<TickTimerEvent>(type(), bubbles(), cancelable());
}

std::string TickTimerEvent::toString() const {
    // Runtime events reach their listeners at the target: phase 2.
    return "[TickTimerEvent type=\"" + type() + "\" bubbles=" + (bubbles() ? "true" : "false") +
           " cancelable=" + (cancelable() ? "true" : "false") + " eventPhase=2]";
}

}  // namespace core::timer
