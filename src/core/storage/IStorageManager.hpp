// The device's one key-value store, one key per persistent value; values are handed out as copies.
#pragma once

#include <optional>
#include <string_view>

#include "platform/store/SharedObject.hpp"

namespace core::storage {

/// Values keep their kind (text, int, number, Boolean, bytes, null): a value is read back as it was saved.
class IStorageManager {
public:
    static constexpr std::string_view kQualifiedName = "core.storage::IStorageManager";
    virtual ~IStorageManager() = default;

    /// Stores the value under the key and writes the store to the device before returning; trouble goes to the
    /// debug log, and the value stays readable until the application ends.
    virtual void saveData(std::string_view dataName, platform::store::StoreValue value) = 0;
    /// The value under the key; none when the key is absent.
    [[nodiscard]] virtual std::optional<platform::store::StoreValue> loadData(std::string_view dataName) const = 0;
    /// The stored value; when the key holds none (absent or null), saves the default and returns it.
    virtual platform::store::StoreValue loadOrSetDefaultData(std::string_view dataName,
                                                             platform::store::StoreValue dataDefaultValue) = 0;
    /// Removes every key of the store, every component's.
    virtual void clearData() = 0;
    /// Drops the store; the manager is inert afterwards.
    virtual void destroy() = 0;
};

}  // namespace core::storage
