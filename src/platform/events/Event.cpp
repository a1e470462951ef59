/*
 * Builds events and copies them for sending again.
 */
#include "platform/events/Event.hpp"

namespace platform::events {

Event::Event(std::string type, bool bubbles, bool cancelable)
    : type_(std::move(type)), bubbles_(bubbles), cancelable_(cancelable) {}

std::shared_ptr<Event> Event::clone() const {
    // Only the Event part is copied, so a subclass must override clone to keep its type and data.
    auto copy = std::make_shared<Event>(*this);
    copy->resetDispatchState();
    return copy;
}

void Event::resetDispatchState() noexcept {
    defaultPrevented_ = false;
    stopped_ = false;
    target_ = nullptr;
    currentTarget_ = nullptr;
}

}  // namespace platform::events
