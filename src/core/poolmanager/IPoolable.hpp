// What a pooled object offers: its pool's info and the two pool hooks.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace core::poolmanager {

class IPoolable {
public:
    virtual ~IPoolable() = default;
    /// The info part of the object's pool; none when that pool has no info.
    [[nodiscard]] virtual std::optional<std::string> getObjectInfo() const = 0;
    /// Resets the object; called on every return.
    virtual void onReturnToPool() = 0;
    /// Called each time the object is handed out.
    virtual void onGetFromPool() = 0;
};

}  // namespace core::poolmanager
