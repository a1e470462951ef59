/*
 * Each machine comes out sharing this factory's bus and pool manager, and the change events those
 * machines send are built here on request from the pools. Creation has two steps: the factory must
 * first be owned by a shared_ptr, and only then can its two event pools be registered. The pools
 * then call back through a forwarder into createObject, which picks the event by the pool's type
 * and info strings.
 */
#include "core/fsm/DefaultFSMFactory.hpp"

#include "core/fsm/DefaultFSM.hpp"
#include "core/fsm/FSMEvent.hpp"

namespace core::fsm {

namespace {
// What the pools hold in place of the factory: it forwards while the factory lives, else makes nothing.
class WeakFactory : public poolmanager::IObjectFactory {
public:
    explicit WeakFactory(std::weak_ptr<poolmanager::IObjectFactory> target) : target_(std::move(target)) {}
    [[nodiscard]] std::shared_ptr<poolmanager::IPoolable> createObject(
        const std::string& objectType, const std::optional<std::string>& info) override {
        // The locked pointer keeps the factory alive until createObject returns, even if its last
        // other owner lets go meanwhile.
        const auto target = target_.lock();
        return target ? target->createObject(objectType, info) : nullptr;
    }

private:
    std::weak_ptr<poolmanager::IObjectFactory> target_;
};
}  // namespace

std::shared_ptr<DefaultFSMFactory> DefaultFSMFactory::create(
    std::shared_ptr<eventbus::IVelEventBus> eventBus, const std::shared_ptr<poolmanager::IPoolManager>& poolManager) {
    auto factory = std::make_shared<DefaultFSMFactory>(std::move(eventBus), poolManager);
    // This cannot move into the constructor: shared_from_this() throws std::bad_weak_ptr until a
    // shared_ptr owns the object.
    factory->registerEventPools();
    return factory;
}

DefaultFSMFactory::DefaultFSMFactory(std::shared_ptr<eventbus::IVelEventBus> eventBus,
                                     std::shared_ptr<poolmanager::IPoolManager> poolManager)
    : eventBus_(std::move(eventBus)), poolManager_(std::move(poolManager)) {}

void DefaultFSMFactory::registerEventPools() {
    if (!poolManager_) return;
    // Both pools share this one forwarder. Registering the factory itself would give the pool
    // manager, which the factory holds, a strong reference back to it.
    const auto self =
        std::make_shared<WeakFactory>(std::static_pointer_cast<poolmanager::IObjectFactory>(shared_from_this()));
    poolManager_->registerObjectPool(DefaultFSM::eventPoolType(), std::string(FSMEvent::BEFORE_STATE_CHANGE), self, 20,
                                     2);
    poolManager_->registerObjectPool(DefaultFSM::eventPoolType(), std::string(FSMEvent::AFTER_STATE_CHANGE), self, 20,
                                     2);
}

std::shared_ptr<IFSM> DefaultFSMFactory::createFSM(const std::string& name,
                                                   const std::shared_ptr<IFSMConfiguration>& configuration,
                                                   const std::optional<std::string>& eventTopic) {
    auto machine = std::make_shared<DefaultFSM>(name, eventBus_, poolManager_, eventTopic);
    machine->initialaize(configuration);
    return machine;
}

std::shared_ptr<poolmanager::IPoolable> DefaultFSMFactory::createObject(const std::string& objectType,
                                                                        const std::optional<std::string>& info) {
    // The test of info comes before it is dereferenced below. The info string becomes the event's
    // type, which getObjectInfo() returns, so an event made for "fsm.afterStateChange" names that
    // same pool.
    if (objectType != DefaultFSM::eventPoolType() || !info) return nullptr;
    if (*info == FSMEvent::AFTER_STATE_CHANGE || *info == FSMEvent::BEFORE_STATE_CHANGE) {
        return std::make_shared<FSMEvent>(*info);
    }
    return nullptr;
}

}  // namespace core::fsm
