/*
 * Keeps three registries of callbacks and runs each event through them in dispatchEvent:
 * interceptors, which can stop it, then the listeners of its type and topic, then post-processors.
 * Interceptors and post-processors are stored under the bare type or kAllEvents and take no
 * account of the topic, while listeners are stored under a key made of both. keysOfTopic_ is
 * filled alongside listeners_ so that a whole topic can be dropped at once.
 */
#include "platform/events/EventBus.hpp"

namespace platform::events {

// The NUL keeps pairs apart: without it, type "ab" with topic "c" and type "a" with topic "bc"
// would both give "abc". An empty topic is a key of its own, so an event sent without a topic
// reaches just the listeners added without one.
std::string EventBus::listenerKey(std::string_view type, std::string_view topic) {
    std::string key;
    key.reserve(type.size() + 1 + topic.size());
    key.append(type).push_back('\0');
    key.append(topic);
    return key;
}

// The weak-reference flag has no effect. A listener without a callback is turned away before it
// leaves a key in keysOfTopic_.
ListenerId EventBus::addEventListener(std::string_view type, EventListener listener, bool /*useWeakReference*/,
                                      std::string_view topic) {
    if (!listener.callback) return kNoListener;
    std::string key = listenerKey(type, topic);
    const ListenerId id = listeners_.add(key, std::move(listener));
    auto it = keysOfTopic_.find(topic);
    if (it == keysOfTopic_.end()) it = keysOfTopic_.emplace(std::string(topic), std::set<std::string>{}).first;
    // The key is moved away only after add has used it; a key the set already holds changes
    // nothing.
    it->second.insert(std::move(key));
    return id;
}

ListenerId EventBus::addEventListener(std::string_view type, Callback callback, bool useWeakReference,
                                      std::string_view topic) {
    EventListener listener;
    listener.callback = std::move(callback);
    return addEventListener(type, std::move(listener), useWeakReference, topic);
}

Subscription EventBus::subscribe(std::string_view type, EventListener listener, std::string_view topic) {
    // The qualified call skips virtual dispatch, so the id comes from this class's own listeners_,
    // the registry that makes the Subscription.
    return listeners_.subscription(EventBus::addEventListener(type, std::move(listener), false, topic));
}

Subscription EventBus::subscribe(std::string_view type, Callback callback, std::string_view topic) {
    return listeners_.subscription(EventBus::addEventListener(type, std::move(callback), false, topic));
}

bool EventBus::removeEventListener(std::string_view type, const ListenerIdentity& identity, std::string_view topic) {
    return listeners_.remove(listenerKey(type, topic), identity);
}

bool EventBus::removeEventListener(ListenerId id) {
    return listeners_.remove(id);
}

bool EventBus::hasEventListener(std::string_view type, std::string_view topic) const {
    return listenerCount(type, topic) > 0;
}

std::size_t EventBus::listenerCount(std::string_view type, std::string_view topic) const {
    return listeners_.count(listenerKey(type, topic));
}

void EventBus::removeAllListenersOfTopic(std::string_view topic) {
    auto it = keysOfTopic_.find(topic);
    if (it == keysOfTopic_.end()) return;
    // The set is taken over and its entry erased first, so the loop walks a local set that no
    // other bus call can change.
    const std::set<std::string> keys = std::move(it->second);
    keysOfTopic_.erase(it);
    for (const auto& key : keys) listeners_.removeType(key);
}

ListenerId EventBus::addInterceptorUnder(std::string_view key, Interceptor interceptor) {
    // This check has to come before the wrapping, because the lambda is a non-empty callback even
    // around an empty interceptor.
    if (!interceptor) return kNoListener;
    Listener<void(Gate&)> entry;
    entry.callback = [fn = std::move(interceptor)](Gate& gate) {
        // An interceptor that returns false stops the event; the gate carries that answer out of
        // the registry walk.
        if (!fn(gate.event)) gate.stopped = true;
    };
    return interceptors_.add(key, std::move(entry));
}

ListenerId EventBus::addInterceptor(Interceptor interceptor) {
    return addInterceptorUnder(kAllEvents, std::move(interceptor));
}

ListenerId EventBus::addInterceptor(std::string_view type, Interceptor interceptor) {
    return addInterceptorUnder(type, std::move(interceptor));
}

Subscription EventBus::subscribeInterceptor(Interceptor interceptor) {
    return interceptors_.subscription(EventBus::addInterceptor(std::move(interceptor)));
}

Subscription EventBus::subscribeInterceptor(std::string_view type, Interceptor interceptor) {
    return interceptors_.subscription(EventBus::addInterceptor(type, std::move(interceptor)));
}

bool EventBus::removeInterceptor(ListenerId id) {
    return interceptors_.remove(id);
}
std::size_t EventBus::interceptorCount() const {
    return interceptors_.count(kAllEvents);
}
// Interceptors added for all events are not part of this figure, although they run for this type
// too.
std::size_t EventBus::interceptorCount(std::string_view type) const {
    return interceptors_.count(type);
}

ListenerId EventBus::addPostProcessorUnder(std::string_view key, PostProcessor postProcessor) {
    EventListener entry;
    entry.callback = std::move(postProcessor);
    return postProcessors_.add(key, std::move(entry));
}

ListenerId EventBus::addPostProcessor(PostProcessor postProcessor) {
    return addPostProcessorUnder(kAllEvents, std::move(postProcessor));
}

ListenerId EventBus::addPostProcessor(std::string_view type, PostProcessor postProcessor) {
    return addPostProcessorUnder(type, std::move(postProcessor));
}

Subscription EventBus::subscribePostProcessor(PostProcessor postProcessor) {
    return postProcessors_.subscription(EventBus::addPostProcessor(std::move(postProcessor)));
}

Subscription EventBus::subscribePostProcessor(std::string_view type, PostProcessor postProcessor) {
    return postProcessors_.subscription(EventBus::addPostProcessor(type, std::move(postProcessor)));
}

bool EventBus::removePostProcessor(ListenerId id) {
    return postProcessors_.remove(id);
}
std::size_t EventBus::postProcessorCount() const {
    return postProcessors_.count(kAllEvents);
}
std::size_t EventBus::postProcessorCount(std::string_view type) const {
    return postProcessors_.count(type);
}

void EventBus::clear() {
    listeners_.removeAll();
    interceptors_.removeAll();
    postProcessors_.removeAll();
    // The topic index goes together with the listeners whose keys it names.
    keysOfTopic_.clear();
}

bool EventBus::dispatchEvent(Event& event, std::string_view topic) {
    const auto stopped = [](const Gate& gate) { return gate.stopped; };
    // With this test a walk is not cut short: stopImmediatePropagation does not keep later
    // listeners or post-processors of the bus from running.
    const auto never = [](const Event&) { return false; };
    // The type is copied: a listener may change a pooled event it was handed.
    const std::string type = event.type();

    Gate gate{event};
    interceptors_.invoke(kAllEvents, gate, stopped);
    // Both walks share one gate, so a stop by an all-events interceptor also skips those of the
    // type.
    if (!gate.stopped) interceptors_.invoke(type, gate, stopped);
    // A stopped event reaches neither listeners nor post-processors. The caller gets false, the
    // same answer as for a prevented default.
    if (gate.stopped) return false;

    listeners_.invoke(listenerKey(type, topic), event, never);
    postProcessors_.invoke(kAllEvents, event, never);
    postProcessors_.invoke(type, event, never);
    return !event.isDefaultPrevented();
}

bool EventBus::dispatchEvent(const std::shared_ptr<Event>& event, std::string_view topic) {
    if (!event) return false;
    return dispatchEvent(*event, topic);
}

bool EventBus::dispatchType(std::string_view type, std::string_view topic) {
    // This event is not cancelable, so preventDefault does nothing to it and a false result means
    // that an interceptor stopped it.
    Event event{std::string(type)};
    return dispatchEvent(event, topic);
}

}  // namespace platform::events
