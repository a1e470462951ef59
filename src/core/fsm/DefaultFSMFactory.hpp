// The factory of DefaultFSM machines and of their pooled change events; shares the bus with every machine.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/eventbus/IVelEventBus.hpp"
#include "core/fsm/IFSMFactory.hpp"
#include "core/poolmanager/IObjectFactory.hpp"
#include "core/poolmanager/IPoolManager.hpp"

namespace core::fsm {

/// The pools reach it through a weak forwarder, so that factory, bus, pool manager and pools form no cycle
/// (the bus may hold the pool manager); each machine it makes holds the bus and the pool manager.
class DefaultFSMFactory : public IFSMFactory,
                          public poolmanager::IObjectFactory,
                          public std::enable_shared_from_this<DefaultFSMFactory> {
public:
    /// Made and, with a pool manager, registered with it: pools (FSMEvent type, "fsm.beforeStateChange") and
    /// (FSMEvent type, "fsm.afterStateChange"), in this order, capacity 20, increment 2, this as their factory.
    [[nodiscard]] static std::shared_ptr<DefaultFSMFactory> create(
        std::shared_ptr<eventbus::IVelEventBus> eventBus,
        const std::shared_ptr<poolmanager::IPoolManager>& poolManager);

    /// Use create(): the pools can be registered only once the factory is shared.
    DefaultFSMFactory(std::shared_ptr<eventbus::IVelEventBus> eventBus,
                      std::shared_ptr<poolmanager::IPoolManager> poolManager);

    [[nodiscard]] std::shared_ptr<IFSM> createFSM(const std::string& name,
                                                  const std::shared_ptr<IFSMConfiguration>& configuration,
                                                  const std::optional<std::string>& eventTopic = std::nullopt) override;
    /// A new before- or after-change event for the FSMEvent type and its info; null for anything else.
    [[nodiscard]] std::shared_ptr<poolmanager::IPoolable> createObject(const std::string& objectType,
                                                                       const std::optional<std::string>& info) override;

private:
    void registerEventPools();

    std::shared_ptr<eventbus::IVelEventBus> eventBus_;
    std::shared_ptr<poolmanager::IPoolManager> poolManager_;
};

}  // namespace core::fsm
