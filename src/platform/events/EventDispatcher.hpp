// The plain runtime dispatcher: listeners by type, removal by id, identity or owner, snapshot dispatch.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/events/Event.hpp"
#include "platform/events/ListenerRegistry.hpp"
#include "platform/events/Subscription.hpp"

namespace platform::events {

/// Listeners added during a dispatch are not called by it; listeners removed during it are skipped.
/// A listener that throws ends that dispatch; the exception reaches the dispatching code and the
/// dispatcher stays consistent.
class EventDispatcher {
public:
    using Callback = std::function<void(Event&)>;
    using EventListener = Listener<void(Event&)>;

    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    virtual ~EventDispatcher() = default;

    /// Adds a listener; returns its id. `owner` lets removeEventListenersOf drop it later.
    ListenerId addEventListener(std::string_view type, Callback callback, const void* owner = nullptr);
    /// Adds a listener with an identity; the same identity under the same type is added once
    /// (the id of the existing registration is returned).
    ListenerId addEventListener(std::string_view type, EventListener listener);
    /// As addEventListener; the listener stays while the returned Subscription does.
    [[nodiscard]] Subscription subscribe(std::string_view type, Callback callback, const void* owner = nullptr);
    [[nodiscard]] Subscription subscribe(std::string_view type, EventListener listener);

    /// Removes by id; false when no such live listener exists.
    bool removeEventListener(ListenerId id);
    /// Removes the listener of that identity under that type.
    bool removeEventListener(std::string_view type, const ListenerIdentity& identity);
    void removeEventListenersOf(const void* owner);
    void removeEventListeners(std::string_view type);
    void removeAllEventListeners();

    [[nodiscard]] bool hasEventListener(std::string_view type) const;
    [[nodiscard]] std::size_t listenerCount(std::string_view type) const;

    /// Sends the event to this dispatcher's listeners; returns false when a listener prevented its default.
    virtual bool dispatchEvent(Event& event);
    bool dispatchEvent(const std::shared_ptr<Event>& event) { return dispatchEvent(*event); }
    /// Convenience: a plain Event of that type.
    bool dispatchEventType(std::string_view type);

protected:
    /// Calls this dispatcher's own listeners for the event.
    void invokeListeners(Event& event);

private:
    ListenerRegistry<Event> listeners_;
};

}  // namespace platform::events
