// Makes the objects of a pool.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/poolmanager/IPoolable.hpp"

namespace core::poolmanager {

class IObjectFactory {
public:
    virtual ~IObjectFactory() = default;
    /// A new object for the pool of that type and info.
    [[nodiscard]] virtual std::shared_ptr<IPoolable> createObject(const std::string& objectType,
                                                                  const std::optional<std::string>& info) = 0;
};

}  // namespace core::poolmanager
