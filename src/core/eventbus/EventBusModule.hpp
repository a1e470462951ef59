// The module that creates the application's one event bus and serves it as IVelEventBus; it shares the bus.
#pragma once

#include <any>
#include <memory>
#include <string_view>

#include "core/eventbus/EventBusProxy.hpp"
#include "core/eventbus/IVelEventBus.hpp"
#include "core/modules/BaseModule.hpp"

namespace core::eventbus {

/// initialize() creates the bus and reports ready before it returns; destroy() keeps the bus and its listeners.
class EventBusModule : public modules::BaseModule {
public:
    static constexpr std::string_view MODULE_NAME = "EventBusModule";
    /// Boolean; only the value true turns on the return of poolable plain events to their pools.
    static constexpr std::string_view PARAM_USE_POOLMANAGER = "param.EventBusModule.usePoolManager";
    static constexpr std::string_view INTERFACE_IVELEVENTBUS = IVelEventBus::kQualifiedName;

    EventBusModule();

    void initialize(IApplicationContext& context, const modules::ParametersPtr& params) override;
    /// A std::shared_ptr<IVelEventBus> for INTERFACE_IVELEVENTBUS once initialised; empty otherwise.
    [[nodiscard]] std::any getRealization(std::string_view interfaceName) const override;
    void destroy() override {}

private:
    std::shared_ptr<EventBusProxy> bus_;
};

}  // namespace core::eventbus
