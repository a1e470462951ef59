/*
 * Routes each request to a Pool found by an id built from type and info. Taking an object uses the
 * caller's type and info, but returning one derives the id from the object itself. The type name
 * used at registration must therefore equal the name getObjectTypeForObject gives, or returns will
 * not find the pool.
 */
#include "core/poolmanager/DefaultPoolManagerImplementation.hpp"

#include <stdexcept>

#include "core/common/QualifiedName.hpp"
#include "core/poolmanager/PoolNotRegistredError.hpp"

namespace core::poolmanager {

void DefaultPoolManagerImplementation::registerObjectPool(const std::string& objectType,
                                                          const std::optional<std::string>& objectInfo,
                                                          std::shared_ptr<IObjectFactory> factory,
                                                          std::int32_t initialCapacity, std::int32_t incrementValue) {
    pools_.put(Pool::idFor(objectType, objectInfo),
               std::make_shared<Pool>(objectType, objectInfo, std::move(factory), initialCapacity, incrementValue));
}

void DefaultPoolManagerImplementation::registerObjectPoolMulti(
    const std::vector<std::string>& objectTypes, const std::vector<std::optional<std::string>>& objectInfos,
    std::shared_ptr<IObjectFactory> factory, std::int32_t initialCapacity, std::int32_t incrementValue) {
    // Every pool shares the one factory. Two types and three infos give six pools; an empty info
    // list registers nothing, so pass one nullopt for pools without info.
    for (const auto& type : objectTypes)
        for (const auto& info : objectInfos) registerObjectPool(type, info, factory, initialCapacity, incrementValue);
}

bool DefaultPoolManagerImplementation::isObjectPoolRegistered(const std::string& objectType,
                                                              const std::optional<std::string>& objectInfo) const {
    return pools_.find(Pool::idFor(objectType, objectInfo)) != nullptr;
}

std::string DefaultPoolManagerImplementation::getObjectTypeForObject(const IPoolable& object) const {
    return core::common::qualifiedNameOfObject(object);
}

Pool& DefaultPoolManagerImplementation::poolFor(const std::string& id) {
    auto* pool = pools_.find(id);
    // find() yields a pointer to the stored shared_ptr, so both a missing entry and a null pool
    // are ruled out before the double dereference.
    if (pool == nullptr || !*pool) throw PoolNotRegistredError("Pool with id=" + id + " was not registred");
    return **pool;
}

std::shared_ptr<IPoolable> DefaultPoolManagerImplementation::getObject(const std::string& objectType,
                                                                       const std::optional<std::string>& objectInfo) {
    return poolFor(Pool::idFor(objectType, objectInfo)).getObject();
}

void DefaultPoolManagerImplementation::returnObject(const std::shared_ptr<IPoolable>& object) {
    // Checked here because the next line dereferences the object to work out its id, before Pool
    // can make its own check.
    if (!object) throw std::invalid_argument("Cannot return a null object to a pool");
    // An object of type "Ball" with info "red" goes to "Ball_red"; its info must not change while
    // it is out.
    poolFor(Pool::idFor(getObjectTypeForObject(*object), object->getObjectInfo())).returnObject(object);
}

void DefaultPoolManagerImplementation::clear() {
    for (const auto& pool : pools_.values())
        if (pool) pool->clear();
}

}  // namespace core::poolmanager
