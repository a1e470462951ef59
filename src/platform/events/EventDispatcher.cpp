/*
 * Keeps listeners in one registry and hands an event to those of its type. Adding, removing and
 * counting go straight to that registry, while dispatchEvent marks the event with this dispatcher
 * and lets invokeListeners walk the listeners until one stops it.
 */
#include "platform/events/EventDispatcher.hpp"

namespace platform::events {

ListenerId EventDispatcher::addEventListener(std::string_view type, Callback callback, const void* owner) {
    EventListener listener;
    listener.callback = std::move(callback);
    listener.owner = owner;
    return listeners_.add(type, std::move(listener));
}

ListenerId EventDispatcher::addEventListener(std::string_view type, EventListener listener) {
    return listeners_.add(type, std::move(listener));
}

Subscription EventDispatcher::subscribe(std::string_view type, Callback callback, const void* owner) {
    return listeners_.subscription(addEventListener(type, std::move(callback), owner));
}

Subscription EventDispatcher::subscribe(std::string_view type, EventListener listener) {
    return listeners_.subscription(addEventListener(type, std::move(listener)));
}

bool EventDispatcher::removeEventListener(ListenerId id) {
    return listeners_.remove(id);
}

bool EventDispatcher::removeEventListener(std::string_view type, const ListenerIdentity& identity) {
    return listeners_.remove(type, identity);
}

void EventDispatcher::removeEventListenersOf(const void* owner) {
    listeners_.removeOwner(owner);
}
void EventDispatcher::removeEventListeners(std::string_view type) {
    listeners_.removeType(type);
}
void EventDispatcher::removeAllEventListeners() {
    listeners_.removeAll();
}

bool EventDispatcher::hasEventListener(std::string_view type) const {
    return listeners_.count(type) > 0;
}
std::size_t EventDispatcher::listenerCount(std::string_view type) const {
    return listeners_.count(type);
}

bool EventDispatcher::dispatchEvent(Event& event) {
    event.target_ = this;
    // Lets an event that was stopped in an earlier dispatch be sent again. A prevented default is
    // not cleared, so such an event returns false again.
    event.stopped_ = false;
    invokeListeners(event);
    return !event.isDefaultPrevented();
}

bool EventDispatcher::dispatchEventType(std::string_view type) {
    // A plain Event is not cancelable, so a listener's preventDefault has no effect on it.
    Event event{std::string(type)};
    return dispatchEvent(event);
}

// Sets just the current target and leaves target_ and the stop flag as they are, which
// dispatchEvent sets beforehand.
void EventDispatcher::invokeListeners(Event& event) {
    event.currentTarget_ = this;
    listeners_.invoke(event.type(), event, [](const Event& e) { return e.isStopped(); });
}

}  // namespace platform::events
