/*
 * Keeps free objects in a vector used as a stack, with a set of their raw pointers beside it for
 * quick duplicate checks. The two must always change together. Objects are made only when one is
 * asked for and none is free.
 */
#include "core/poolmanager/Pool.hpp"

#include <stdexcept>

#include "core/poolmanager/DuplicateItemInPoolError.hpp"

namespace core::poolmanager {

std::string Pool::idFor(const std::string& objectType, const std::optional<std::string>& objectInfo) {
    // "Ball" with "red" gives "Ball_red", with an empty info "Ball_", and without info "Ball".
    return objectInfo ? objectType + "_" + *objectInfo : objectType;
}

Pool::Pool(std::string objectType, std::optional<std::string> objectInfo, std::shared_ptr<IObjectFactory> factory,
           std::int32_t initialCapacity, std::int32_t incrementValue)
    : objectType_(std::move(objectType)),
      objectInfo_(std::move(objectInfo)),
      objectFactory_(std::move(factory)),
      initialCapacity_(initialCapacity),
      incrementValue_(incrementValue) {}

std::shared_ptr<IPoolable> Pool::getObject() {
    // With an increment of 5, an empty pool makes five objects, hands out one and keeps four free.
    if (pool_.empty()) {
        // Make the whole batch first, so that a failing factory leaves the pool untouched.
        const std::int32_t count = incrementValue_ < 1 ? 1 : incrementValue_;
        std::vector<std::shared_ptr<IPoolable>> made;
        made.reserve(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i) {
            auto object = objectFactory_ ? objectFactory_->createObject(objectType_, objectInfo_) : nullptr;
            if (!object) throw std::runtime_error("Object factory gave no object for pool " + id());
            made.push_back(std::move(object));
        }
        for (auto& object : made) {
            // Must come before the move, which leaves `object` null.
            duplicationChecker_.insert(object.get());
            pool_.push_back(std::move(object));
        }
    }
    std::shared_ptr<IPoolable> object = std::move(pool_.back());
    pool_.pop_back();
    // Once forgotten here, the object can be returned later without counting as a duplicate.
    duplicationChecker_.erase(object.get());
    object->onGetFromPool();
    return object;
}

void Pool::returnObject(const std::shared_ptr<IPoolable>& object) {
    if (!object) throw std::invalid_argument("Pool " + id() + " cannot take back a null object");
    object->onReturnToPool();
    // The set is searched by address, so equal but distinct objects do not clash.
    if (duplicationChecker_.count(object.get()) != 0)
        throw DuplicateItemInPoolError("Instance already in pool. Duplication detected!");
    pool_.push_back(object);
    duplicationChecker_.insert(object.get());
}

void Pool::clear() {
    // Objects still handed out are untouched and can be returned afterwards.
    pool_.clear();
    duplicationChecker_.clear();
}

}  // namespace core::poolmanager
