#include "core/poolmanager/Pool.hpp"

#include <stdexcept>

#include "core/poolmanager/DuplicateItemInPoolError.hpp"

namespace core::poolmanager {

std::string Pool::idFor(const std::string& objectType, const std::optional<std::string>& objectInfo) {
    return objectInfo ? objectType + "_" + *objectInfo : objectType;
}

Pool::Pool(std::string objectType, std::optional<std::string> objectInfo, std::shared_ptr<IObjectFactory> factory,
           std::int32_t initialCapacity, std::int32_t incrementValue)
    : _objectType(std::move(objectType)),
      _objectInfo(std::move(objectInfo)),
      _objectFactory(std::move(factory)),
      _initialCapacity(initialCapacity),
      _incrementValue(incrementValue) {}

std::shared_ptr<IPoolable> Pool::getObject() {
    if (_pool.empty()) {
        // Make the whole batch first, so that a failing factory leaves the pool untouched.
        const std::int32_t count = _incrementValue < 1 ? 1 : _incrementValue;
        std::vector<std::shared_ptr<IPoolable>> made;
        made.reserve(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i) {
            auto object = _objectFactory ? _objectFactory->createObject(_objectType, _objectInfo) : nullptr;
            if (!object) throw std::runtime_error("Object factory gave no object for pool " + id());
            made.push_back(std::move(object));
        }
        for (auto& object : made) {
            _duplicationChecker.insert(object.get());
            _pool.push_back(std::move(object));
        }
    }
    std::shared_ptr<IPoolable> object = std::move(_pool.back());
    _pool.pop_back();
    _duplicationChecker.erase(object.get());
    object->onGetFromPool();
    return object;
}

void Pool::returnObject(const std::shared_ptr<IPoolable>& object) {
    if (!object) throw std::invalid_argument("Pool " + id() + " cannot take back a null object");
    object->onReturnToPool();
    if (_duplicationChecker.count(object.get()) != 0)
        throw DuplicateItemInPoolError("Instance already in pool. Duplication detected!");
    _pool.push_back(object);
    _duplicationChecker.insert(object.get());
}

void Pool::clear() {
    _pool.clear();
    _duplicationChecker.clear();
}

}  // namespace core::poolmanager
