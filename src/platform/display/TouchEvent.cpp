#include "platform/display/TouchEvent.hpp"

namespace platform::display {

TouchEvent::TouchEvent(std::vector<Touch> touches, double timestamp, bool shiftKey, bool ctrlKey)
    : Event(std::string(TOUCH), true),
      shiftKey(shiftKey),
      ctrlKey(ctrlKey),
      touches_(std::move(touches)),
      timestamp_(timestamp) {}

std::vector<const Touch*> TouchEvent::getTouches(const DisplayObject* target, std::optional<TouchPhase> phase) const {
    std::vector<const Touch*> found;
    for (const Touch& touch : touches_)
        if ((!phase || touch.phase == *phase) && touch.isTouching(target)) found.push_back(&touch);
    return found;
}

const Touch* TouchEvent::getTouch(const DisplayObject* target, std::optional<TouchPhase> phase, int id) const {
    for (const Touch& touch : touches_)
        if ((!phase || touch.phase == *phase) && (id < 0 || touch.id == id) && touch.isTouching(target)) return &touch;
    return nullptr;
}

bool TouchEvent::interactsWith(const DisplayObject* target) const {
    return getTouch(target) != nullptr;
}

}  // namespace platform::display
