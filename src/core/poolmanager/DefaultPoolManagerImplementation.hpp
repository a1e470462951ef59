// The pool manager: owns its pools, kept in registration order under their ids.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/common/SimpleMap.hpp"
#include "core/poolmanager/IPoolManager.hpp"
#include "core/poolmanager/Pool.hpp"

namespace core::poolmanager {

// Maps ids to pools and leaves creation, stacking and duplicate checks to Pool. It keeps no record
// of handed-out objects.
class DefaultPoolManagerImplementation : public IPoolManager {
public:
    // Registering an id again swaps in a new Pool, so objects still out from the old one return to
    // the new one.
    void registerObjectPool(const std::string& objectType, const std::optional<std::string>& objectInfo,
                            std::shared_ptr<IObjectFactory> factory, std::int32_t initialCapacity = 0,
                            std::int32_t incrementValue = 1) override;
    void registerObjectPoolMulti(const std::vector<std::string>& objectTypes,
                                 const std::vector<std::optional<std::string>>& objectInfos,
                                 std::shared_ptr<IObjectFactory> factory, std::int32_t initialCapacity = 0,
                                 std::int32_t incrementValue = 1) override;
    // Tells only whether the id is registered; a pool with no free objects still counts.
    [[nodiscard]] bool isObjectPoolRegistered(const std::string& objectType,
                                              const std::optional<std::string>& objectInfo) const override;
    // Supplies the type half of the id that returnObject() looks up.
    [[nodiscard]] std::string getObjectTypeForObject(const IPoolable& object) const override;
    // Not const, since an empty pool is refilled here; an exception from a failing factory passes
    // through to the caller.
    [[nodiscard]] std::shared_ptr<IPoolable> getObject(
        const std::string& objectType, const std::optional<std::string>& objectInfo = std::nullopt) override;
    /// Throws std::invalid_argument for null.
    void returnObject(const std::shared_ptr<IPoolable>& object) override;

    /// Empties every pool in registration order; the pools stay registered.
    void clear();

    /// The ids in registration order.
    [[nodiscard]] const std::vector<std::string>& poolIds() const { return pools_.keys(); }

private:
    // Throws instead of returning null, so callers use the reference directly.
    [[nodiscard]] Pool& poolFor(const std::string& id);

    // Keyed by Pool::idFor().
    core::common::SimpleMap<std::shared_ptr<Pool>> pools_;
};

}  // namespace core::poolmanager
