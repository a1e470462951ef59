// The key-value store over one runtime shared object, or over an in-memory record once the device failed.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/storage/IStorageManager.hpp"
#include "platform/events/Subscription.hpp"
#include "platform/store/SharedObject.hpp"

namespace core::storage {

/// Holds either the open shared object or the in-memory record, never both. It moves from the device to memory
/// when the store cannot be opened or written at opening, or when a pending write of a store whose first write
/// went pending fails; the memory record then starts with the values the store held. The move is logged once,
/// with the store's name and the cause.
class StorageManagerSharedObject final : public IStorageManager {
public:
    /// Opens `sharedObjectName` under `path` (none: the store's default place) in `store`. No store, no name or
    /// any error while opening leaves the manager on an empty in-memory record. `store` is used only here.
    explicit StorageManagerSharedObject(platform::store::ISharedObjectStore* store,
                                        const std::optional<std::string>& sharedObjectName,
                                        const std::optional<std::string>& path = std::string("/"));
    ~StorageManagerSharedObject() override;
    StorageManagerSharedObject(const StorageManagerSharedObject&) = delete;
    StorageManagerSharedObject& operator=(const StorageManagerSharedObject&) = delete;

    void saveData(std::string_view dataName, platform::store::StoreValue value) override;
    [[nodiscard]] std::optional<platform::store::StoreValue> loadData(std::string_view dataName) const override;
    platform::store::StoreValue loadOrSetDefaultData(std::string_view dataName,
                                                     platform::store::StoreValue dataDefaultValue) override;
    void clearData() override;
    void destroy() override;

private:
    using Record = std::map<std::string, platform::store::StoreValue, std::less<>>;

    void watchStatus();
    void onNetStatus(platform::events::Event& event);
    /// Logs the move, drops the shared object; the memory record starts with the values it held.
    void fallBackToMemory(const std::string& cause);

    std::string name_;
    std::shared_ptr<platform::store::SharedObject> sharedObject_;
    std::optional<Record> memory_;
    platform::events::Subscription statusListener_;
};

}  // namespace core::storage
