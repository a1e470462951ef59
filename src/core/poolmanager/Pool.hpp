// One pool of reusable objects: owns its free objects (a stack); handed-out objects belong to their takers.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/poolmanager/IObjectFactory.hpp"
#include "core/poolmanager/IPoolable.hpp"

namespace core::poolmanager {

class Pool {
public:
    /// The pool id: the type, or the type, "_" and the info when an info is given (an empty one included).
    [[nodiscard]] static std::string idFor(const std::string& objectType, const std::optional<std::string>& objectInfo);

    /// Starts empty whatever the capacity; an increment below 1 counts as 1.
    Pool(std::string objectType, std::optional<std::string> objectInfo, std::shared_ptr<IObjectFactory> factory,
         std::int32_t initialCapacity = 0, std::int32_t incrementValue = 1);

    /// The last free object in; an empty pool first asks the factory for `incrementValue` objects.
    /// Throws std::runtime_error, leaving the pool as it was, when the factory gives no object.
    [[nodiscard]] std::shared_ptr<IPoolable> getObject();
    /// Resets the object and files it as free. Throws DuplicateItemInPoolError when it is free already
    /// (it has been reset all the same) and std::invalid_argument for null.
    void returnObject(const std::shared_ptr<IPoolable>& object);
    /// Drops every free object without resetting it.
    void clear();

    [[nodiscard]] std::string id() const { return idFor(objectType_, objectInfo_); }
    [[nodiscard]] std::size_t freeCount() const { return pool_.size(); }
    [[nodiscard]] std::int32_t initialCapacity() const { return initialCapacity_; }
    [[nodiscard]] std::int32_t incrementValue() const { return incrementValue_; }

private:
    std::vector<std::shared_ptr<IPoolable>> pool_;
    std::unordered_set<const IPoolable*> duplicationChecker_;
    std::string objectType_;
    std::optional<std::string> objectInfo_;
    std::shared_ptr<IObjectFactory> objectFactory_;
    std::int32_t initialCapacity_;
    std::int32_t incrementValue_;
};

}  // namespace core::poolmanager
