/*
 * Clones key and touch events by copy construction, so a field added to either class is carried
 * over without changes here.
 */
#include "platform/events/InputEvents.hpp"

namespace platform::events {

std::shared_ptr<Event> KeyboardEvent::clone() const {
    auto copy = std::make_shared<KeyboardEvent>(*this);
    copy->resetDispatchState();
    return copy;
}

std::shared_ptr<Event> TouchEvent::clone() const {
    auto copy = std::make_shared<TouchEvent>(*this);
    copy->resetDispatchState();
    return copy;
}

}  // namespace platform::events
