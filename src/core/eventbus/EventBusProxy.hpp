// The realization of IVelEventBus: owns the platform bus, the display registry and the callables in it.
#pragma once

#include <memory>
#include <string>

#include "core/IApplicationContext.hpp"
#include "core/eventbus/IVelEventBus.hpp"
#include "core/modules/Parameters.hpp"
#include "core/poolmanager/IPoolManager.hpp"
#include "platform/display/Event.hpp"
#include "platform/events/EventBus.hpp"
#include "platform/events/ListenerRegistry.hpp"

namespace core::eventbus {

/// Display channel: a listener registry keyed by (type, topic key), with its rules for changes made during a
/// dispatch (see ListenerRegistry). Removing all listeners swaps in a fresh registry, so a running dispatch
/// finishes the list it started with.
///
/// Plain channel: everything goes to the platform bus. A shared event that realizes IPoolable goes back to the
/// pool manager after a completed dispatch when pooling is on (see the constructor).
class EventBusProxy : public IVelEventBus {
public:
    /// With a parameter dictionary, asks the context once for the pool manager (null when none is registered
    /// yet; never asked again) and turns pooling on only for the Boolean true under
    /// "param.EventBusModule.usePoolManager". Without one, no pool manager and no pooling.
    EventBusProxy(const IApplicationContext& context, modules::ParametersPtr params);

    // Plain channel.
    platform::events::ListenerId addEventListener(std::string_view type, EventListener listener,
                                                  bool useWeakReference = false, std::string_view topic = {}) override;
    platform::events::ListenerId addEventListener(std::string_view type, Callback callback,
                                                  bool useWeakReference = false, std::string_view topic = {}) override;
    [[nodiscard]] platform::events::Subscription subscribe(std::string_view type, EventListener listener,
                                                           std::string_view topic = {}) override;
    [[nodiscard]] platform::events::Subscription subscribe(std::string_view type, Callback callback,
                                                           std::string_view topic = {}) override;
    bool removeEventListener(std::string_view type, const platform::events::ListenerIdentity& identity,
                             std::string_view topic = {}) override;
    bool removeEventListener(platform::events::ListenerId id) override;
    [[nodiscard]] bool hasEventListener(std::string_view type, std::string_view topic = {}) const override;
    [[nodiscard]] std::size_t listenerCount(std::string_view type, std::string_view topic = {}) const override;
    void removeAllListenersOfTopic(std::string_view topic) override;
    platform::events::ListenerId addInterceptor(Interceptor interceptor) override;
    platform::events::ListenerId addInterceptor(std::string_view type, Interceptor interceptor) override;
    [[nodiscard]] platform::events::Subscription subscribeInterceptor(Interceptor interceptor) override;
    [[nodiscard]] platform::events::Subscription subscribeInterceptor(std::string_view type,
                                                                      Interceptor interceptor) override;
    bool removeInterceptor(platform::events::ListenerId id) override;
    [[nodiscard]] std::size_t interceptorCount() const override;
    [[nodiscard]] std::size_t interceptorCount(std::string_view type) const override;
    platform::events::ListenerId addPostProcessor(PostProcessor postProcessor) override;
    platform::events::ListenerId addPostProcessor(std::string_view type, PostProcessor postProcessor) override;
    [[nodiscard]] platform::events::Subscription subscribePostProcessor(PostProcessor postProcessor) override;
    [[nodiscard]] platform::events::Subscription subscribePostProcessor(std::string_view type,
                                                                        PostProcessor postProcessor) override;
    bool removePostProcessor(platform::events::ListenerId id) override;
    [[nodiscard]] std::size_t postProcessorCount() const override;
    [[nodiscard]] std::size_t postProcessorCount(std::string_view type) const override;
    void clear() override;
    /// Never hands the event to a pool.
    bool dispatchEvent(platform::events::Event& event, std::string_view topic = {}) override;
    /// Hands a poolable event back to its pool after the dispatch when pooling is in force.
    bool dispatchEvent(const std::shared_ptr<platform::events::Event>& event, std::string_view topic = {}) override;
    bool dispatchType(std::string_view type, std::string_view topic = {}) override;

    // Display channel.
    platform::events::ListenerId addDisplayEventListener(std::string_view type, DisplayListener listener,
                                                         const Topic& topic = {}) override;
    platform::events::ListenerId addDisplayEventListener(std::string_view type, DisplayCallback callback,
                                                         const Topic& topic = {}) override;
    /// Held to the registry it was made in: after removeAllDisplayEventListeners it removes nothing new.
    [[nodiscard]] platform::events::Subscription subscribeDisplay(std::string_view type, DisplayListener listener,
                                                                  const Topic& topic = {}) override;
    [[nodiscard]] platform::events::Subscription subscribeDisplay(std::string_view type, DisplayCallback callback,
                                                                  const Topic& topic = {}) override;
    void removeDisplayEventListener(std::string_view type, const platform::events::ListenerIdentity& identity,
                                    const Topic& topic = {}) override;
    void removeDisplayEventListener(std::string_view type, const DisplayListener& listener,
                                    const Topic& topic = {}) override;
    void removeDisplayEventListener(platform::events::ListenerId id) override;
    void removeAllDisplayEventListeners() override;
    void dispatchDisplayEvent(platform::display::Event& event, const Topic& topic = {}) override;
    void dispatchDisplayEventWith(std::string_view type, std::any data = {}, const Topic& topic = {}) override;

    [[nodiscard]] bool usesPoolManager() const noexcept { return usePoolManager_ && poolManager_ != nullptr; }
    /// Live display listeners of (type, topic).
    [[nodiscard]] std::size_t displayListenerCount(std::string_view type, const Topic& topic = {}) const;
    /// Display listeners of (type, topic) still held, those removed during a running dispatch included.
    [[nodiscard]] std::size_t displayEntryCount(std::string_view type, const Topic& topic = {}) const;

private:
    using DisplayRegistry = platform::events::ListenerRegistry<platform::display::Event>;

    /// Registry key of (type, topic); no event type contains a NUL.
    [[nodiscard]] static std::string displayKey(std::string_view type, const Topic& topic);

    platform::events::EventBus bus_;
    std::shared_ptr<poolmanager::IPoolManager> poolManager_;
    modules::ParametersPtr params_;
    bool usePoolManager_ = false;
    std::shared_ptr<DisplayRegistry> display_ = std::make_shared<DisplayRegistry>();
};

}  // namespace core::eventbus
