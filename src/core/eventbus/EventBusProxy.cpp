#include "core/eventbus/EventBusProxy.hpp"

#include <algorithm>

#include "core/eventbus/EventBusModule.hpp"

namespace core::eventbus {

using platform::events::kNoListener;
using platform::events::ListenerId;
using platform::events::ListenerIdentity;

EventBusProxy::EventBusProxy(const IApplicationContext& context, modules::ParametersPtr params) {
    if (!params) return;
    poolManager_ = context.getRealization<poolmanager::IPoolManager>();
    params_ = std::move(params);
    const bool* flag = modules::parameterAs<bool>(params_.get(), EventBusModule::PARAM_USE_POOLMANAGER);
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

void EventBusProxy::removeAllListenersOfTopic(std::string_view topic) {
    bus_.removeAllListenersOfTopic(topic);
}

ListenerId EventBusProxy::addInterceptor(Interceptor interceptor) {
    return bus_.addInterceptor(std::move(interceptor));
}

ListenerId EventBusProxy::addInterceptor(std::string_view type, Interceptor interceptor) {
    return bus_.addInterceptor(type, std::move(interceptor));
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

bool EventBusProxy::removePostProcessor(ListenerId id) {
    return bus_.removePostProcessor(id);
}
std::size_t EventBusProxy::postProcessorCount() const {
    return bus_.postProcessorCount();
}
std::size_t EventBusProxy::postProcessorCount(std::string_view type) const {
    return bus_.postProcessorCount(type);
}

void EventBusProxy::clear() {
    bus_.clear();
}

bool EventBusProxy::dispatchEvent(platform::events::Event& event, std::string_view topic) {
    return bus_.dispatchEvent(event, topic);
}

bool EventBusProxy::dispatchEvent(const std::shared_ptr<platform::events::Event>& event, std::string_view topic) {
    if (!event) return false;
    const bool result = bus_.dispatchEvent(*event, topic);
    if (usePoolManager_ && poolManager_) {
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

std::shared_ptr<EventBusProxy::HolderList> EventBusProxy::findList(std::string_view type,
                                                                   const std::string& topicKey) const {
    const auto table = registry_.find(std::string(type));
    if (table == registry_.end()) return nullptr;
    const auto list = table->second.find(topicKey);
    if (list == table->second.end()) return nullptr;
    return list->second;
}

ListenerId EventBusProxy::addDisplayEventListener(std::string_view type, DisplayListener listener, const Topic& topic) {
    if (!listener.callback) return kNoListener;
    std::shared_ptr<HolderList>& list = registry_[std::string(type)][topic.key()];
    if (!list) list = std::make_shared<HolderList>(HolderList{std::string(type), topic.key(), {}});
    if (listener.identity.set) {
        for (const auto& holder : list->entries)
            if (!holder->isRemoved && holder->identity.matches(listener.identity)) return holder->id;
    }
    auto holder = std::make_shared<ListenerHolder>();
    holder->id = nextId_++;
    holder->callback = std::move(listener.callback);
    holder->identity = listener.identity;
    list->entries.push_back(holder);
    return holder->id;
}

ListenerId EventBusProxy::addDisplayEventListener(std::string_view type, DisplayCallback callback, const Topic& topic) {
    DisplayListener listener;
    listener.callback = std::move(callback);
    return addDisplayEventListener(type, std::move(listener), topic);
}

void EventBusProxy::noteForCompaction(const std::shared_ptr<HolderList>& list) {
    if (std::find(awaitingCompaction_.begin(), awaitingCompaction_.end(), list) == awaitingCompaction_.end())
        awaitingCompaction_.push_back(list);
}

void EventBusProxy::removeDisplayEventListener(std::string_view type, const ListenerIdentity& identity,
                                               const Topic& topic) {
    if (!identity.set) return;
    const auto list = findList(type, topic.key());
    if (!list) return;
    bool marked = false;
    for (const auto& holder : list->entries)
        if (holder->identity.matches(identity)) {
            holder->isRemoved = true;
            marked = true;
        }
    if (marked) noteForCompaction(list);
}

void EventBusProxy::removeDisplayEventListener(std::string_view type, const DisplayListener& listener,
                                               const Topic& topic) {
    removeDisplayEventListener(type, listener.identity, topic);
}

void EventBusProxy::removeDisplayEventListener(ListenerId id) {
    if (id == kNoListener) return;
    for (auto& [type, table] : registry_)
        for (auto& [key, list] : table)
            for (const auto& holder : list->entries)
                if (holder->id == id) {
                    holder->isRemoved = true;
                    noteForCompaction(list);
                    return;
                }
}

void EventBusProxy::removeAllDisplayEventListeners() {
    registry_.clear();
}

void EventBusProxy::dispatchDisplayEvent(platform::display::Event& event, const Topic& topic) {
    // Held here, so that the list outlives removeAllDisplayEventListeners called by a listener.
    const std::shared_ptr<HolderList> list = findList(event.type(), topic.key());
    DispatchScope scope(*this);
    if (!list) return;
    const std::size_t noted = list->entries.size();
    for (std::size_t i = 0; i < noted && i < list->entries.size(); ++i) {
        const std::shared_ptr<ListenerHolder> holder = list->entries[i];  // alive while it runs
        if (!holder->isRemoved) holder->callback(event);
    }
}

void EventBusProxy::dispatchDisplayEventWith(std::string_view type, std::any data, const Topic& topic) {
    std::unique_ptr<platform::display::Event> event =
        platform::display::Event::fromPool(std::string(type), false, std::move(data));
    try {
        dispatchDisplayEvent(*event, topic);
    } catch (...) {
        platform::display::Event::toPool(std::move(event));
        throw;
    }
    platform::display::Event::toPool(std::move(event));
}

void EventBusProxy::commitRemovingOfDisplayEventListeners() noexcept {
    if (depth_ > 0 || awaitingCompaction_.empty()) return;
    for (const auto& list : awaitingCompaction_) {
        std::erase_if(list->entries, [](const auto& holder) { return holder->isRemoved; });
        if (!list->entries.empty()) continue;
        // An emptied list leaves the registry, unless the registry was replaced since.
        const auto table = registry_.find(list->type);
        if (table == registry_.end()) continue;
        const auto entry = table->second.find(list->topicKey);
        if (entry != table->second.end() && entry->second == list) table->second.erase(entry);
        if (table->second.empty()) registry_.erase(table);
    }
    awaitingCompaction_.clear();
}

std::size_t EventBusProxy::displayListenerCount(std::string_view type, const Topic& topic) const {
    const auto list = findList(type, topic.key());
    if (!list) return 0;
    return static_cast<std::size_t>(std::count_if(list->entries.begin(), list->entries.end(),
                                                  [](const auto& holder) { return !holder->isRemoved; }));
}

std::size_t EventBusProxy::displayEntryCount(std::string_view type, const Topic& topic) const {
    const auto list = findList(type, topic.key());
    return list ? list->entries.size() : 0;
}

}  // namespace core::eventbus
