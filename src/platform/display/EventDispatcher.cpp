#include "platform/display/EventDispatcher.hpp"

#include <vector>

namespace platform::display {

ListenerId EventDispatcher::addEventListener(std::string_view type, Callback callback, const void* owner) {
    EventListener listener;
    listener.callback = std::move(callback);
    listener.owner = owner;
    return listeners_.add(type, std::move(listener));
}

ListenerId EventDispatcher::addEventListener(std::string_view type, EventListener listener) {
    return listeners_.add(type, std::move(listener));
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
    if (type.empty())
        listeners_.removeAll();
    else
        listeners_.removeType(type);
}

bool EventDispatcher::hasEventListener(std::string_view type) const {
    return listeners_.count(type) > 0;
}

bool EventDispatcher::hasBubbleListener(std::string_view type) const {
    for (const EventDispatcher* d = this; d != nullptr; d = d->bubbleParent())
        if (d->hasEventListener(type)) return true;
    return false;
}

void EventDispatcher::invokeListeners(Event& event) {
    event.currentTarget_ = this;
    listeners_.invoke(event.type(), event, [](const Event& e) { return e.stopsImmediatePropagation(); });
}

void EventDispatcher::dispatchEvent(Event& event) {
    EventDispatcher* const previousTarget = event.target_;
    event.target_ = this;
    if (!event.bubbles()) {
        invokeListeners(event);
    } else if (hasBubbleListener(event.type())) {
        // The chain is fixed before any listener runs: a listener that moves objects does not change it.
        std::vector<EventDispatcher*> chain;
        for (EventDispatcher* d = this; d != nullptr; d = d->bubbleParent()) chain.push_back(d);
        for (EventDispatcher* d : chain) {
            d->invokeListeners(event);
            if (event.stopsPropagation()) break;
        }
    }
    if (previousTarget != nullptr) event.target_ = previousTarget;
}

void EventDispatcher::dispatchEventWith(std::string_view type, bool bubbles, std::any data) {
    auto event = Event::fromPool(std::string(type), bubbles, std::move(data));
    struct Return {
        std::unique_ptr<Event>& e;
        ~Return() { Event::toPool(std::move(e)); }
    } giveBack{event};
    dispatchEvent(*event);
}

}  // namespace platform::display
