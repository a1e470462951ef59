/*
 * Carries a list of touches and filters it by target, phase and id. The queries read through one
 * pointer, which leads either to the event's own list or to a borrowed one, so they work the same
 * for both.
 */
#include "platform/display/TouchEvent.hpp"

namespace platform::display {

TouchEvent::TouchEvent(std::vector<Touch> touches, double timestamp, bool shiftKey, bool ctrlKey)
    : Event(std::string(TOUCH), true),
      shiftKey(shiftKey),
      ctrlKey(ctrlKey),
      own_(std::move(touches)),
      touches_(&own_),
      timestamp_(timestamp) {}

TouchEvent::TouchEvent(Borrow, const std::vector<Touch>& touches, double timestamp)
    : Event(std::string(TOUCH), true), shiftKey(false), ctrlKey(false), touches_(&touches), timestamp_(timestamp) {}

// Copies no touches, so the given list must outlive the event; a copy of the event has its own
// list.
TouchEvent TouchEvent::borrowing(const std::vector<Touch>& touches, double timestamp) {
    return {Borrow{}, touches, timestamp};
}

// The pointer must lead to this object's own list; copying it would leave it tied to the other
// event's storage.
TouchEvent::TouchEvent(const TouchEvent& other)
    : Event(other),
      shiftKey(other.shiftKey),
      ctrlKey(other.ctrlKey),
      own_(*other.touches_),
      touches_(&own_),
      timestamp_(other.timestamp_) {}

TouchEvent& TouchEvent::operator=(const TouchEvent& other) {
    if (this == &other) return *this;
    Event::operator=(other);
    shiftKey = other.shiftKey;
    ctrlKey = other.ctrlKey;
    own_ = *other.touches_;
    touches_ = &own_;
    timestamp_ = other.timestamp_;
    return *this;
}

// The pointers lead into the event's list and last only as long as its elements. A null target
// matches nothing.
std::vector<const Touch*> TouchEvent::getTouches(const DisplayObject* target, std::optional<TouchPhase> phase) const {
    std::vector<const Touch*> found;
    for (const Touch& touch : *touches_)
        if ((!phase || touch.phase == *phase) && touch.isTouching(target)) found.push_back(&touch);
    return found;
}

// Returns the first match in list order; a negative id accepts every touch id.
const Touch* TouchEvent::getTouch(const DisplayObject* target, std::optional<TouchPhase> phase, int id) const {
    for (const Touch& touch : *touches_)
        if ((!phase || touch.phase == *phase) && (id < 0 || touch.id == id) && touch.isTouching(target)) return &touch;
    return nullptr;
}

bool TouchEvent::interactsWith(const DisplayObject* target) const {
    return getTouch(target) != nullptr;
}

}  // namespace platform::display
