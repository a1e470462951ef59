#include "core/storage/StorageManagerSharedObject.hpp"

#include <exception>
#include <utility>

#include "core/common/Logger.hpp"

namespace core::storage {

using platform::runtime::FlushStatus;
using platform::runtime::NetStatusEvent;
using platform::runtime::StoreValue;

StorageManagerSharedObject::StorageManagerSharedObject(platform::runtime::ISharedObjectStore* store,
                                                       const std::optional<std::string>& sharedObjectName,
                                                       const std::optional<std::string>& path) {
    if (store == nullptr || !sharedObjectName) {
        _memory.emplace();
        return;
    }
    try {
        _sharedObject = store->getLocal(*sharedObjectName, path);
        if (_sharedObject->flush() == FlushStatus::Pending) watchStatus();
    } catch (const std::exception&) {
        fallBackToMemory();
    }
}

StorageManagerSharedObject::~StorageManagerSharedObject() {
    // The shared object may outlive us: our listener must go with us.
    if (_sharedObject && _statusListener != platform::runtime::kNoListener)
        _sharedObject->removeEventListener(_statusListener);
}

void StorageManagerSharedObject::watchStatus() {
    _statusListener = _sharedObject->addEventListener(
        NetStatusEvent::NET_STATUS, [this](platform::runtime::Event& event) { onNetStatus(event); }, this);
}

void StorageManagerSharedObject::onNetStatus(platform::runtime::Event& event) {
    const auto* status = event.as<NetStatusEvent>();
    if (status != nullptr && status->code == NetStatusEvent::FLUSH_FAILED) fallBackToMemory();
}

void StorageManagerSharedObject::fallBackToMemory() {
    Record values;
    if (_sharedObject) {
        for (const auto& [key, value] : _sharedObject->values()) values.emplace(key, value);
        if (_statusListener != platform::runtime::kNoListener) _sharedObject->removeEventListener(_statusListener);
        _statusListener = platform::runtime::kNoListener;
        _sharedObject.reset();
    }
    _memory = std::move(values);
}

void StorageManagerSharedObject::saveData(std::string_view dataName, StoreValue value) {
    if (_memory) {
        (*_memory)[std::string(dataName)] = std::move(value);
        return;
    }
    if (!_sharedObject) return;  // destroyed
    // A failure report during the flush may drop our reference: keep the object alive until we are done.
    const auto sharedObject = _sharedObject;
    sharedObject->set(dataName, std::move(value));
    try {
        if (sharedObject->flush() == FlushStatus::Pending)
            common::Logger::log("Warning! Not enough space to save data");
        else
            common::Logger::log("Saving data successful");
    } catch (const std::exception&) {
        common::Logger::log("Error saving shared object data.");
    }
}

std::optional<StoreValue> StorageManagerSharedObject::loadData(std::string_view dataName) const {
    if (_memory) {
        const auto it = _memory->find(dataName);
        if (it == _memory->end()) return std::nullopt;
        return it->second;
    }
    if (!_sharedObject) return std::nullopt;
    const StoreValue* value = _sharedObject->get(dataName);
    if (value == nullptr) return std::nullopt;
    return *value;
}

StoreValue StorageManagerSharedObject::loadOrSetDefaultData(std::string_view dataName, StoreValue dataDefaultValue) {
    auto value = loadData(dataName);
    if (value && !std::holds_alternative<std::monostate>(*value)) return std::move(*value);
    saveData(dataName, dataDefaultValue);
    return dataDefaultValue;
}

void StorageManagerSharedObject::clearData() {
    if (_memory) {
        _memory.emplace();
        return;
    }
    if (!_sharedObject) return;
    const auto sharedObject = _sharedObject;
    try {
        sharedObject->clear();
    } catch (const std::exception&) {
        // The store is left as it was, on the device and in memory.
        common::Logger::log("Error clearing shared object data.");
    }
}

void StorageManagerSharedObject::destroy() {
    if (_sharedObject && _statusListener != platform::runtime::kNoListener)
        _sharedObject->removeEventListener(_statusListener);
    _statusListener = platform::runtime::kNoListener;
    _sharedObject.reset();
    _memory.reset();
}

}  // namespace core::storage
