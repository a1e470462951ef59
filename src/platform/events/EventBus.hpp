// The platform's event bus: runtime events by type and topic; it owns the callables added to it.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

#include "platform/events/IEventBus.hpp"
#include "platform/events/ListenerRegistry.hpp"

namespace platform::events {

/// See IEventBus for the order of calls and the rules for changes made during a dispatch.
class EventBus : public IEventBus {
public:
    EventBus() = default;

    ListenerId addEventListener(std::string_view type, EventListener listener, bool useWeakReference = false,
                                std::string_view topic = {}) override;
    ListenerId addEventListener(std::string_view type, Callback callback, bool useWeakReference = false,
                                std::string_view topic = {}) override;
    [[nodiscard]] Subscription subscribe(std::string_view type, EventListener listener,
                                         std::string_view topic = {}) override;
    [[nodiscard]] Subscription subscribe(std::string_view type, Callback callback,
                                         std::string_view topic = {}) override;
    bool removeEventListener(std::string_view type, const ListenerIdentity& identity,
                             std::string_view topic = {}) override;
    bool removeEventListener(ListenerId id) override;
    [[nodiscard]] bool hasEventListener(std::string_view type, std::string_view topic = {}) const override;
    [[nodiscard]] std::size_t listenerCount(std::string_view type, std::string_view topic = {}) const override;
    void removeAllListenersOfTopic(std::string_view topic) override;

    ListenerId addInterceptor(Interceptor interceptor) override;
    ListenerId addInterceptor(std::string_view type, Interceptor interceptor) override;
    [[nodiscard]] Subscription subscribeInterceptor(Interceptor interceptor) override;
    [[nodiscard]] Subscription subscribeInterceptor(std::string_view type, Interceptor interceptor) override;
    bool removeInterceptor(ListenerId id) override;
    [[nodiscard]] std::size_t interceptorCount() const override;
    [[nodiscard]] std::size_t interceptorCount(std::string_view type) const override;
    ListenerId addPostProcessor(PostProcessor postProcessor) override;
    ListenerId addPostProcessor(std::string_view type, PostProcessor postProcessor) override;
    [[nodiscard]] Subscription subscribePostProcessor(PostProcessor postProcessor) override;
    [[nodiscard]] Subscription subscribePostProcessor(std::string_view type, PostProcessor postProcessor) override;
    bool removePostProcessor(ListenerId id) override;
    [[nodiscard]] std::size_t postProcessorCount() const override;
    [[nodiscard]] std::size_t postProcessorCount(std::string_view type) const override;

    void clear() override;

    bool dispatchEvent(Event& event, std::string_view topic = {}) override;
    bool dispatchEvent(const std::shared_ptr<Event>& event, std::string_view topic = {}) override;
    bool dispatchType(std::string_view type, std::string_view topic = {}) override;

private:
    /// What an interceptor walk passes along: the event and whether someone stopped it.
    struct Gate {
        Event& event;
        bool stopped = false;
    };

    /// Registry key of the interceptors and post-processors for all events; no event type contains a NUL.
    static constexpr std::string_view kAllEvents{"\0*", 2};

    /// Registry key of (type, topic).
    [[nodiscard]] static std::string listenerKey(std::string_view type, std::string_view topic);
    ListenerId addInterceptorUnder(std::string_view key, Interceptor interceptor);
    ListenerId addPostProcessorUnder(std::string_view key, PostProcessor postProcessor);

    ListenerRegistry<Event> listeners_;
    ListenerRegistry<Gate> interceptors_;
    ListenerRegistry<Event> postProcessors_;
    /// The listener keys ever used under each topic, for removeAllListenersOfTopic.
    std::map<std::string, std::set<std::string>, std::less<>> keysOfTopic_;
};

}  // namespace platform::events
