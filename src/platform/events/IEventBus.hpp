// The contract of the platform's event bus: runtime events by type and topic, interceptors and post-processors.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/events/Event.hpp"
#include "platform/events/Listener.hpp"
#include "platform/events/Subscription.hpp"

namespace platform::events {

/// Topics are texts here: the empty text is "no topic". Layers above turn their topic values into these keys.
///
/// Listeners are kept by (type, topic). A listener with an identity (see memberListener) is registered once per
/// (type, topic); one without an identity (a plain lambda) is a new registration every time and is removed by
/// the ListenerId that addEventListener returned. The bus never owns a listener's object: whoever added a
/// listener that captures an object removes it before the object goes.
///
/// Dispatch order: interceptors for all events, interceptors of the event's type, the listeners of
/// (type, topic), post-processors for all events, post-processors of the type. Each group is walked as it was
/// when its turn came: entries added meanwhile wait for the next dispatch, entries removed meanwhile are
/// skipped. The event's propagation flags are not consulted. An exception from any of them ends the dispatch
/// and reaches the caller; the bus stays consistent.
class IEventBus {
public:
    static constexpr std::string_view kQualifiedName = "platform.events::IEventBus";

    using Callback = std::function<void(Event&)>;
    using EventListener = Listener<void(Event&)>;
    /// Returns false to stop the event: no later interceptor, listener or post-processor hears it.
    using Interceptor = std::function<bool(Event&)>;
    using PostProcessor = std::function<void(Event&)>;

    IEventBus() = default;
    IEventBus(const IEventBus&) = delete;
    IEventBus& operator=(const IEventBus&) = delete;
    virtual ~IEventBus() = default;

    /// Adds a listener of (type, topic). Returns its id (true as a Boolean); for an identity already registered
    /// under (type, topic), the id of that registration; kNoListener (false) for an empty callback.
    /// `useWeakReference` is accepted for the contract; the bus never keeps a listener's object alive anyway.
    virtual ListenerId addEventListener(std::string_view type, EventListener listener, bool useWeakReference = false,
                                        std::string_view topic = {}) = 0;
    virtual ListenerId addEventListener(std::string_view type, Callback callback, bool useWeakReference = false,
                                        std::string_view topic = {}) = 0;
    /// As addEventListener; the listener stays while the returned Subscription does.
    [[nodiscard]] virtual Subscription subscribe(std::string_view type, EventListener listener,
                                                 std::string_view topic = {}) = 0;
    [[nodiscard]] virtual Subscription subscribe(std::string_view type, Callback callback,
                                                 std::string_view topic = {}) = 0;
    /// Removes the listener of that identity from (type, topic); false when it was not there.
    virtual bool removeEventListener(std::string_view type, const ListenerIdentity& identity,
                                     std::string_view topic = {}) = 0;
    /// Removes the listener registered under that id, whatever its type and topic.
    virtual bool removeEventListener(ListenerId id) = 0;
    [[nodiscard]] virtual bool hasEventListener(std::string_view type, std::string_view topic = {}) const = 0;
    [[nodiscard]] virtual std::size_t listenerCount(std::string_view type, std::string_view topic = {}) const = 0;
    /// Removes every listener of every type under the topic ("" is the listeners without a topic).
    virtual void removeAllListenersOfTopic(std::string_view topic) = 0;

    /// Interceptors and post-processors for all events, or for one event type. Removal by the returned id, or
    /// with the Subscription the subscribe... forms return.
    virtual ListenerId addInterceptor(Interceptor interceptor) = 0;
    virtual ListenerId addInterceptor(std::string_view type, Interceptor interceptor) = 0;
    [[nodiscard]] virtual Subscription subscribeInterceptor(Interceptor interceptor) = 0;
    [[nodiscard]] virtual Subscription subscribeInterceptor(std::string_view type, Interceptor interceptor) = 0;
    virtual bool removeInterceptor(ListenerId id) = 0;
    [[nodiscard]] virtual std::size_t interceptorCount() const = 0;
    [[nodiscard]] virtual std::size_t interceptorCount(std::string_view type) const = 0;
    virtual ListenerId addPostProcessor(PostProcessor postProcessor) = 0;
    virtual ListenerId addPostProcessor(std::string_view type, PostProcessor postProcessor) = 0;
    [[nodiscard]] virtual Subscription subscribePostProcessor(PostProcessor postProcessor) = 0;
    [[nodiscard]] virtual Subscription subscribePostProcessor(std::string_view type, PostProcessor postProcessor) = 0;
    virtual bool removePostProcessor(ListenerId id) = 0;
    [[nodiscard]] virtual std::size_t postProcessorCount() const = 0;
    [[nodiscard]] virtual std::size_t postProcessorCount(std::string_view type) const = 0;

    /// Drops every listener, interceptor and post-processor.
    virtual void clear() = 0;

    /// Sends the event under the topic. False when an interceptor stopped it or a listener prevented its default.
    virtual bool dispatchEvent(Event& event, std::string_view topic = {}) = 0;
    /// As above; a null event is ignored (false). Realizations may do more with a shared event (pooling).
    virtual bool dispatchEvent(const std::shared_ptr<Event>& event, std::string_view topic = {}) = 0;
    /// Sends a plain Event of that type.
    virtual bool dispatchType(std::string_view type, std::string_view topic = {}) = 0;
};

}  // namespace platform::events
