/*
 * Runs two separate listener channels behind one object. Plain calls pass straight to bus_, while
 * display calls go to the registry behind display_, filed under one key made of event type and
 * topic. Adding, removing, counting and dispatching must all form that key alike, or they miss
 * each other's entries. The plain dispatch of a shared event has one step of its own: with pooling
 * on, the event goes to the pool manager once the bus is done.
 */
#include "core/eventbus/EventBusProxy.hpp"

#include <algorithm>
#include <array>

#include "core/eventbus/EventBusModule.hpp"

namespace core::eventbus {

using platform::events::kNoListener;
using platform::events::ListenerId;
using platform::events::ListenerIdentity;
using platform::events::Subscription;

EventBusProxy::EventBusProxy(const IApplicationContext& context, modules::ParametersPtr params) {
    if (!params) return;
    poolManager_ = context.getRealization<poolmanager::IPoolManager>();
    params_ = std::move(params);
    // Looks in params_, since params was moved from on the line before.
    const bool* flag = modules::parameterAs<bool>(params_.get(), EventBusModule::PARAM_USE_POOLMANAGER);
    // A null flag counts as off, so the pointer is tested before it is read.
    usePoolManager_ = flag != nullptr && *flag;
}

// ---- Plain channel: the platform bus does the work.

ListenerId EventBusProxy::addEventListener(std::string_view type, EventListener listener, bool useWeakReference,
                                           std::string_view topic) {
    return bus_.addEventListener(type, std::move(listener), useWeakReference, topic);
}

ListenerId EventBusProxy::addEventListener(std::string_view type, Callback callback, bool useWeakReference,
                                           std::string_view topic) {
    return bus_.addEventListener(type, std::move(callback), useWeakReference, topic);
}

// The Subscription comes from bus_, so it has no tie to display_ and is not touched when that
// registry is swapped.
Subscription EventBusProxy::subscribe(std::string_view type, EventListener listener, std::string_view topic) {
    return bus_.subscribe(type, std::move(listener), topic);
}

Subscription EventBusProxy::subscribe(std::string_view type, Callback callback, std::string_view topic) {
    return bus_.subscribe(type, std::move(callback), topic);
}

bool EventBusProxy::removeEventListener(std::string_view type, const ListenerIdentity& identity,
                                        std::string_view topic) {
    return bus_.removeEventListener(type, identity, topic);
}

bool EventBusProxy::removeEventListener(ListenerId id) {
    return bus_.removeEventListener(id);
}

bool EventBusProxy::hasEventListener(std::string_view type, std::string_view topic) const {
    return bus_.hasEventListener(type, topic);
}

std::size_t EventBusProxy::listenerCount(std::string_view type, std::string_view topic) const {
    return bus_.listenerCount(type, topic);
}

// Plain listeners only: display listeners filed under the same topic text stay registered.
void EventBusProxy::removeAllListenersOfTopic(std::string_view topic) {
    bus_.removeAllListenersOfTopic(topic);
}

ListenerId EventBusProxy::addInterceptor(Interceptor interceptor) {
    return bus_.addInterceptor(std::move(interceptor));
}

ListenerId EventBusProxy::addInterceptor(std::string_view type, Interceptor interceptor) {
    return bus_.addInterceptor(type, std::move(interceptor));
}

Subscription EventBusProxy::subscribeInterceptor(Interceptor interceptor) {
    return bus_.subscribeInterceptor(std::move(interceptor));
}

Subscription EventBusProxy::subscribeInterceptor(std::string_view type, Interceptor interceptor) {
    return bus_.subscribeInterceptor(type, std::move(interceptor));
}

bool EventBusProxy::removeInterceptor(ListenerId id) {
    return bus_.removeInterceptor(id);
}
std::size_t EventBusProxy::interceptorCount() const {
    return bus_.interceptorCount();
}
std::size_t EventBusProxy::interceptorCount(std::string_view type) const {
    return bus_.interceptorCount(type);
}

ListenerId EventBusProxy::addPostProcessor(PostProcessor postProcessor) {
    return bus_.addPostProcessor(std::move(postProcessor));
}

ListenerId EventBusProxy::addPostProcessor(std::string_view type, PostProcessor postProcessor) {
    return bus_.addPostProcessor(type, std::move(postProcessor));
}

Subscription EventBusProxy::subscribePostProcessor(PostProcessor postProcessor) {
    return bus_.subscribePostProcessor(std::move(postProcessor));
}

Subscription EventBusProxy::subscribePostProcessor(std::string_view type, PostProcessor postProcessor) {
    return bus_.subscribePostProcessor(type, std::move(postProcessor));
}

bool EventBusProxy::removePostProcessor(ListenerId id) {
    return bus_.removePostProcessor(id);
}
std::size_t EventBusProxy::postProcessorCount() const {
    return bus_.postProcessorCount();
}
std::size_t EventBusProxy::postProcessorCount(std::string_view type) const {
    return bus_.postProcessorCount(type);
}

// Leaves the display registry as it is; emptying that takes removeAllDisplayEventListeners.
void EventBusProxy::clear() {
    bus_.clear();
}

// A plain reference carries no shared ownership that could be passed to the pool manager, so
// pooling is left to the overload below.
bool EventBusProxy::dispatchEvent(platform::events::Event& event, std::string_view topic) {
    return bus_.dispatchEvent(event, topic);
}

bool EventBusProxy::dispatchEvent(const std::shared_ptr<platform::events::Event>& event, std::string_view topic) {
    // A null event never reaches the bus and reports false.
    if (!event) return false;
    // The dispatch has to finish before the event is returned, because a returned object may be
    // handed out again. If the bus throws, the return is skipped and the event stays with its
    // shared owners.
    const bool result = bus_.dispatchEvent(*event, topic);
    if (usePoolManager_ && poolManager_) {
        // The cast yields null for an event that is not an IPoolable, which is then simply left
        // alone. Code that still holds the pointer after a return should not count on the event's
        // contents.
        if (auto poolable = std::dynamic_pointer_cast<poolmanager::IPoolable>(event)) {
            poolManager_->returnObject(poolable);
        }
    }
    return result;
}

bool EventBusProxy::dispatchType(std::string_view type, std::string_view topic) {
    return bus_.dispatchType(type, topic);
}

// ---- Display channel.

std::string EventBusProxy::displayKey(std::string_view type, const Topic& topic) {
    // The NUL keeps the two parts apart: type "ab" with topic "c" and type "a" with topic "bc"
    // would both read "abc" without it. No topic still leaves the trailing NUL, so "ab" alone is
    // filed as "ab" plus NUL. The reserve covers both parts and the separator.
    std::string key;
    key.reserve(type.size() + 1 + topic.key().size());
    key.append(type).push_back('\0');
    key.append(topic.key());
    return key;
}

ListenerId EventBusProxy::addDisplayEventListener(std::string_view type, DisplayListener listener, const Topic& topic) {
    return display_->add(displayKey(type, topic), std::move(listener));
}

ListenerId EventBusProxy::addDisplayEventListener(std::string_view type, DisplayCallback callback, const Topic& topic) {
    DisplayListener listener;
    // Only the callback is set, so the listener has no identity, and removal needs the id returned
    // here.
    listener.callback = std::move(callback);
    // Passing a DisplayListener selects the other overload, so this is no recursion.
    return addDisplayEventListener(type, std::move(listener), topic);
}

Subscription EventBusProxy::subscribeDisplay(std::string_view type, DisplayListener listener, const Topic& topic) {
    // The id and the Subscription must come from the same registry, which is why both calls go
    // through display_ with no step between them.
    return display_->subscription(display_->add(displayKey(type, topic), std::move(listener)));
}

Subscription EventBusProxy::subscribeDisplay(std::string_view type, DisplayCallback callback, const Topic& topic) {
    DisplayListener listener;
    listener.callback = std::move(callback);
    return subscribeDisplay(type, std::move(listener), topic);
}

void EventBusProxy::removeDisplayEventListener(std::string_view type, const ListenerIdentity& identity,
                                               const Topic& topic) {
    // An identity that is not set, as with a plain callback, removes nothing.
    if (identity.set) display_->remove(displayKey(type, topic), identity);
}

void EventBusProxy::removeDisplayEventListener(std::string_view type, const DisplayListener& listener,
                                               const Topic& topic) {
    removeDisplayEventListener(type, listener.identity, topic);
}

void EventBusProxy::removeDisplayEventListener(ListenerId id) {
    // kNoListener is what an add with an empty callback returns, so passing that result back here
    // is harmless.
    if (id != kNoListener) display_->remove(id);
}

void EventBusProxy::removeAllDisplayEventListeners() {
    // The new registry takes over the id count of the old one. If the next id was 8, numbering
    // goes on from 8, so an old id such as 3 cannot hit a listener added later. The old registry
    // lives on while a running dispatch holds it.
    display_ = std::make_shared<DisplayRegistry>(display_->nextId());
}

void EventBusProxy::dispatchDisplayEvent(platform::display::Event& event, const Topic& topic) {
    // Held here, so that the registry outlives removeAllDisplayEventListeners called by a listener.
    const std::shared_ptr<DisplayRegistry> registry = display_;
    // Answers false for each event, so nothing in the event's state influences the call of the
    // listeners.
    const auto never = [](const platform::display::Event&) { return false; };
    // The key of a short type and topic is put together on the stack: a dispatch allocates nothing.
    const std::string_view type = event.type();
    const std::string_view subject = topic.key();
    std::array<char, 96> room{};
    // The 1 is for the NUL. A type of 60 characters and a topic of 35 make 96 and still fit; a
    // topic of 36 makes 97 and takes the heap path. The temporary string there lives until invoke
    // returns.
    if (type.size() + 1 + subject.size() > room.size()) {
        registry->invoke(displayKey(type, topic), event, never);
        return;
    }
    // Must lay down the same bytes as displayKey: type, NUL, topic key. Otherwise registered
    // listeners would not be found.
    char* end = std::copy(type.begin(), type.end(), room.data());
    *end++ = '\0';
    end = std::copy(subject.begin(), subject.end(), end);
    // The view ends at the last character written, leaving out the unused rest of the array. A
    // dispatch started by a listener has an array of its own, so it cannot overwrite this key.
    registry->invoke(std::string_view(room.data(), static_cast<std::size_t>(end - room.data())), event, never);
}

void EventBusProxy::dispatchDisplayEventWith(std::string_view type, std::any data, const Topic& topic) {
    // Taken outside the try block: if this throws, there is no event to give back yet.
    std::unique_ptr<platform::display::Event> event = platform::display::Event::fromPool(type, false, std::move(data));
    try {
        dispatchDisplayEvent(*event, topic);
    } catch (...) {
        // Gives the event back before rethrowing; the bare throw passes on the listener's own
        // exception unchanged.
        platform::display::Event::toPool(std::move(event));
        throw;
    }
    platform::display::Event::toPool(std::move(event));
}

std::size_t EventBusProxy::displayListenerCount(std::string_view type, const Topic& topic) const {
    return display_->count(displayKey(type, topic));
}

std::size_t EventBusProxy::displayEntryCount(std::string_view type, const Topic& topic) const {
    return display_->heldCount(displayKey(type, topic));
}

}  // namespace core::eventbus
