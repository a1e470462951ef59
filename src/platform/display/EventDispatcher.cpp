/*
 * Delivers events to listeners kept per type and carries bubbling events from a target up through
 * its ancestors. The public dispatch calls meet in two routines: one walks the live parent links,
 * the other takes a chain fixed by the caller. Both settle who will be reached before the first
 * listener runs, then hand each object to invokeListeners. An optional visited list, shared
 * between several dispatches, keeps an object from being reached twice. The event itself carries
 * the target and current target, which are rewritten as it travels.
 */
#include "platform/display/EventDispatcher.hpp"

#include <algorithm>
#include <vector>

#include "platform/containers/ScratchVector.hpp"

namespace platform::display {

namespace {
/// One dispatcher of a bubble chain, kept alive while the event travels.
struct ChainLink {
    EventDispatcher* dispatcher;
    // Null when lockSelf() gives no strong reference; such a dispatcher must outlive the dispatch
    // by other means.
    std::shared_ptr<EventDispatcher> keep;
};
}  // namespace

events::ListenerId EventDispatcher::addEventListener(std::string_view type, Callback callback, const void* owner) {
    EventListener listener;
    listener.callback = std::move(callback);
    listener.owner = owner;
    return listeners_.add(type, std::move(listener));
}

events::ListenerId EventDispatcher::addEventListener(std::string_view type, EventListener listener) {
    return listeners_.add(type, std::move(listener));
}

events::Subscription EventDispatcher::subscribe(std::string_view type, Callback callback, const void* owner) {
    return listeners_.subscription(addEventListener(type, std::move(callback), owner));
}

events::Subscription EventDispatcher::subscribe(std::string_view type, EventListener listener) {
    return listeners_.subscription(addEventListener(type, std::move(listener)));
}

bool EventDispatcher::removeEventListener(events::ListenerId id) {
    return listeners_.remove(id);
}

bool EventDispatcher::removeEventListener(std::string_view type, const events::ListenerIdentity& identity) {
    return listeners_.remove(type, identity);
}

void EventDispatcher::removeEventListenersOf(const void* owner) {
    listeners_.removeOwner(owner);
}

// An empty type, the default argument, clears the listeners of every type.
void EventDispatcher::removeEventListeners(std::string_view type) {
    if (type.empty())
        listeners_.removeAll();
    else
        listeners_.removeType(type);
}

bool EventDispatcher::hasEventListener(std::string_view type) const {
    return listeners_.count(type) > 0;
}

// Walks the present parents and stops at the first object that listens, so it allocates nothing.
bool EventDispatcher::hasBubbleListener(std::string_view type) const {
    for (const EventDispatcher* d = this; d != nullptr; d = d->bubbleParent())
        if (d->hasEventListener(type)) return true;
    return false;
}

void EventDispatcher::invokeListeners(Event& event) {
    // Set afresh for each object before its listeners run, so that they can tell the object now
    // being served from the original target.
    event.currentTarget_ = this;
    listeners_.invoke(event.type(), event, [](const Event& e) { return e.stopsImmediatePropagation(); });
}

void EventDispatcher::dispatchEvent(Event& event) {
    dispatchAlongChain(event, nullptr);
}

void EventDispatcher::dispatchEvent(Event& event, std::vector<const EventDispatcher*>& visited) {
    dispatchAlongChain(event, &visited);
}

void EventDispatcher::dispatchAlongChain(Event& event, std::vector<const EventDispatcher*>* visited) {
    // Without a visited list nothing counts as seen, and the whole chain is served.
    const auto seen = [visited](const EventDispatcher* d) {
        return visited != nullptr && std::find(visited->begin(), visited->end(), d) != visited->end();
    };
    // A listener may send on an event that is already under way. The outer target is remembered
    // here and put back at the end, so that the outer dispatch goes on with its own target.
    EventDispatcher* const previousTarget = event.target_;
    event.target_ = this;
    if (!event.bubbles()) {
        if (!seen(this)) {
            // Marked before the listeners run, so a nested dispatch with the same list does not
            // come back here.
            if (visited != nullptr) visited->push_back(this);
            const auto keep = lockSelf();
            invokeListeners(event);
        }
    } else if (hasBubbleListener(event.type())) {
        // The chain is fixed before any listener runs: a listener that moves objects does not change it,
        // and one that drops an object of the chain does not free it under us.
        containers::ScratchVector<ChainLink> chain;
        for (EventDispatcher* d = this; d != nullptr; d = d->bubbleParent())
            if (!seen(d)) chain->push_back({d, d->lockSelf()});
        // The whole chain is marked up front, including ancestors that a listener may later keep
        // the event from reaching by stopping propagation.
        if (visited != nullptr)
            for (const ChainLink& link : *chain) visited->push_back(link.dispatcher);
        for (const ChainLink& link : *chain) {
            link.dispatcher->invokeListeners(event);
            // Looked at only between objects: stopping propagation does not by itself cut off the
            // other listeners of the current object.
            if (event.stopsPropagation()) break;
        }
    }
    if (previousTarget != nullptr) event.target_ = previousTarget;
}

void EventDispatcher::dispatchAlong(Event& event, std::span<EventDispatcher* const> chain,
                                    std::vector<const EventDispatcher*>& visited) {
    if (chain.empty()) return;
    // An event that does not bubble concerns the target alone; if that was visited already, nobody
    // is called.
    if (!event.bubbles()) chain = chain.first(1);
    containers::ScratchVector<EventDispatcher*> reached;
    // With chain A, B, C and B visited, reached becomes A, C and visited becomes B, A, C. Since
    // each object is marked at once, one listed twice in the chain is also served once.
    for (EventDispatcher* d : chain) {
        if (std::find(visited.begin(), visited.end(), d) != visited.end()) continue;
        reached->push_back(d);
        visited.push_back(d);
    }
    EventDispatcher* const previousTarget = event.target_;
    // The target is the head of the chain even when that object itself was skipped as visited.
    event.target_ = chain.front();
    for (EventDispatcher* d : *reached) {
        d->invokeListeners(event);
        if (event.stopsPropagation()) break;
    }
    if (previousTarget != nullptr) event.target_ = previousTarget;
}

void EventDispatcher::dispatchEventWith(std::string_view type, bool bubbles, std::any data) {
    dispatchPooled(Event::fromPool(type, bubbles, std::move(data)));
}

void EventDispatcher::dispatchPooled(std::unique_ptr<Event> event) {
    // Refers to the parameter instead of owning the event, so the destructor hands it back to the
    // pool on a normal return and during unwinding alike.
    struct Return {
        std::unique_ptr<Event>& e;
        ~Return() { Event::toPool(std::move(e)); }
    } giveBack{event};
    dispatchEvent(*event);
}

}  // namespace platform::display
