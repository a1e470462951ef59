// The display framework's dispatcher: listeners by type, bubbling along the parent chain.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/display/Event.hpp"
#include "platform/events/ListenerRegistry.hpp"
#include "platform/events/Subscription.hpp"

namespace platform::display {

using platform::events::ListenerId;
using platform::events::ListenerIdentity;

/// The bubble chain of an event is built before the first listener runs.
class EventDispatcher {
public:
    using Callback = std::function<void(Event&)>;
    using EventListener = platform::events::Listener<void(Event&)>;

    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    virtual ~EventDispatcher() = default;

    events::ListenerId addEventListener(std::string_view type, Callback callback, const void* owner = nullptr);
    events::ListenerId addEventListener(std::string_view type, EventListener listener);
    /// As addEventListener; the listener stays while the returned Subscription does.
    [[nodiscard]] events::Subscription subscribe(std::string_view type, Callback callback, const void* owner = nullptr);
    [[nodiscard]] events::Subscription subscribe(std::string_view type, EventListener listener);
    bool removeEventListener(events::ListenerId id);
    bool removeEventListener(std::string_view type, const events::ListenerIdentity& identity);
    void removeEventListenersOf(const void* owner);
    void removeEventListeners(std::string_view type = {});
    [[nodiscard]] bool hasEventListener(std::string_view type) const;

    /// Sends the event to this object, then (when it bubbles) to each ancestor in turn. Objects of the
    /// chain are kept alive until the dispatch ends, so a listener may remove and drop any of them.
    void dispatchEvent(Event& event);
    /// As dispatchEvent, but skips the objects in `visited` and adds those it reaches: several dispatches
    /// of one event to different targets then reach a shared ancestor once.
    void dispatchEvent(Event& event, std::vector<const EventDispatcher*>& visited);
    /// As dispatchEvent with `visited`, along a chain fixed by the caller (its first object is the target,
    /// the rest stand for the ancestors) instead of the present parents. The caller keeps the chain's
    /// objects alive while it runs.
    static void dispatchAlong(Event& event, std::span<EventDispatcher* const> chain,
                              std::vector<const EventDispatcher*>& visited);
    /// A pooled event of that type with the data, dispatched and given back.
    void dispatchEventWith(std::string_view type, bool bubbles = false, std::any data = {});
    /// As dispatchEventWith, the event lending `data` instead of holding a copy (see Event::lendData): nothing is
    /// allocated once the event pool is warm.
    template <class T>
    void dispatchEventLending(std::string_view type, bool bubbles, const T& data) {
        dispatchPooled(Event::fromPoolLending(type, bubbles, data));
    }
    template <class T>
    void dispatchEventLending(std::string_view, bool, const T&&) = delete;

protected:
    /// The next object up the bubble chain (the parent for display objects); null at the top.
    [[nodiscard]] virtual EventDispatcher* bubbleParent() const { return nullptr; }
    /// A strong reference to this object when it is shared-owned (display objects), else null.
    [[nodiscard]] virtual std::shared_ptr<EventDispatcher> lockSelf() { return nullptr; }
    /// Whether this object or an ancestor listens for the type (skips building chains for nothing).
    [[nodiscard]] bool hasBubbleListener(std::string_view type) const;

private:
    /// Dispatches the pooled event and gives it back, also when a listener throws.
    void dispatchPooled(std::unique_ptr<Event> event);
    void invokeListeners(Event& event);
    void dispatchAlongChain(Event& event, std::vector<const EventDispatcher*>* visited);
    platform::events::ListenerRegistry<Event> listeners_;
};

}  // namespace platform::display
