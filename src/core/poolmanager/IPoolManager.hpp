// Object pools by type name and info text; the manager owns its pools, a pool its free objects.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/QualifiedName.hpp"
#include "core/poolmanager/IObjectFactory.hpp"
#include "core/poolmanager/IPoolable.hpp"

namespace core::poolmanager {

class IPoolManager {
public:
    static constexpr std::string_view kQualifiedName = "core.poolmanager::IPoolManager";
    virtual ~IPoolManager() = default;

    /// A new empty pool under the id; one already there is replaced in its place and loses its free objects.
    virtual void registerObjectPool(const std::string& objectType, const std::optional<std::string>& objectInfo,
                                    std::shared_ptr<IObjectFactory> factory, std::int32_t initialCapacity = 0,
                                    std::int32_t incrementValue = 1) = 0;
    /// One pool per (type, info), types in the outer loop; an info without a value counts as none.
    virtual void registerObjectPoolMulti(const std::vector<std::string>& objectTypes,
                                         const std::vector<std::optional<std::string>>& objectInfos,
                                         std::shared_ptr<IObjectFactory> factory, std::int32_t initialCapacity = 0,
                                         std::int32_t incrementValue = 1) = 0;
    [[nodiscard]] virtual bool isObjectPoolRegistered(const std::string& objectType,
                                                      const std::optional<std::string>& objectInfo) const = 0;
    [[nodiscard]] virtual std::string getObjectTypeForObject(const IPoolable& object) const = 0;
    /// Throws PoolNotRegistredError for an unknown id.
    [[nodiscard]] virtual std::shared_ptr<IPoolable> getObject(
        const std::string& objectType, const std::optional<std::string>& objectInfo = std::nullopt) = 0;
    /// Back to the pool of the object's own type and info. Throws PoolNotRegistredError or DuplicateItemInPoolError.
    virtual void returnObject(const std::shared_ptr<IPoolable>& object) = 0;

    /// Typed helpers: the concrete type's qualified name stands for the type.
    template <class T>
    void registerObjectPoolFor(const std::optional<std::string>& objectInfo, std::shared_ptr<IObjectFactory> factory,
                               std::int32_t initialCapacity = 0, std::int32_t incrementValue = 1) {
        registerObjectPool(core::common::qualifiedNameOf(typeid(T)), objectInfo, std::move(factory), initialCapacity,
                           incrementValue);
    }
    template <class T>
    [[nodiscard]] std::shared_ptr<T> getObjectFor(const std::optional<std::string>& objectInfo = std::nullopt) {
        return std::dynamic_pointer_cast<T>(getObject(core::common::qualifiedNameOf(typeid(T)), objectInfo));
    }
};

}  // namespace core::poolmanager
