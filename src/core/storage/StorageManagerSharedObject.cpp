/*
 * Keeps key-value data in a shared object of the device's store, or in a map in memory once that
 * store cannot be used. At most one of sharedObject_ and memory_ is set: falling back copies the
 * values over and drops the object, and nothing switches back. Calls look at memory_ first. With
 * neither set, after destroy(), loads find nothing and saves do nothing.
 */
#include "core/storage/StorageManagerSharedObject.hpp"

#include <exception>
#include <utility>

#include "core/common/Logger.hpp"

namespace core::storage {

using platform::store::FlushStatus;
using platform::store::NetStatusEvent;
using platform::store::StoreValue;

StorageManagerSharedObject::StorageManagerSharedObject(platform::store::ISharedObjectStore* store,
                                                       const std::optional<std::string>& sharedObjectName,
                                                       const std::optional<std::string>& path)
    : name_(sharedObjectName.value_or(std::string())) {
    // The optional is tested rather than name_, which is empty both for a missing name and for an
    // empty one; an empty name still goes to the store.
    if (store == nullptr || !sharedObjectName) {
        fallBackToMemory(store == nullptr ? "there is no device store" : "no store name was given");
        return;
    }
    try {
        sharedObject_ = store->getLocal(*sharedObjectName, path);
        // Flushing at once shows a store that cannot be written before any value is saved. A
        // pending flush may still fail later, which arrives as an event, so a listener is set for
        // it.
        if (sharedObject_->flush() == FlushStatus::Pending) watchStatus();
    } catch (const std::exception& e) {
        // The game plays on without saving.
        fallBackToMemory(e.what());
    }
}

// The shared object may outlive us: our listener goes with us.
StorageManagerSharedObject::~StorageManagerSharedObject() = default;

void StorageManagerSharedObject::watchStatus() {
    statusListener_ = sharedObject_->subscribe(
        NetStatusEvent::NET_STATUS, [this](platform::events::Event& event) { onNetStatus(event); }, this);
}

// Only a failed flush matters; other events and status codes change nothing.
void StorageManagerSharedObject::onNetStatus(platform::events::Event& event) {
    const auto* status = event.as<NetStatusEvent>();
    if (status != nullptr && status->code == NetStatusEvent::FLUSH_FAILED)
        fallBackToMemory("a save that waited for the device failed");
}

void StorageManagerSharedObject::fallBackToMemory(const std::string& cause) {
    const std::string store = name_.empty() ? std::string("a store without a name") : "\"" + name_ + "\"";
    common::Logger::log("StorageManager: " + store + " is kept in memory for the rest of this run (" + cause +
                        "); its values are not written to the device");
    Record values;
    // There is no object yet when the store was missing or getLocal() threw, and memory then
    // starts empty. Otherwise the values are copied before the object is let go.
    if (sharedObject_) {
        for (const auto& [key, value] : sharedObject_->values()) values.emplace(key, value);
        statusListener_.reset();
        sharedObject_.reset();
    }
    // Setting memory_, even to an empty record, is what sends later calls to memory.
    memory_ = std::move(values);
}

void StorageManagerSharedObject::saveData(std::string_view dataName, StoreValue value) {
    if (memory_) {
        (*memory_)[std::string(dataName)] = std::move(value);
        return;
    }
    if (!sharedObject_) return;  // destroyed
    // A failure report during the flush may drop our reference: keep the object alive until we are done.
    const auto sharedObject = sharedObject_;
    // The value is set before the flush, so that a fall-back during the flush copies it along with
    // the rest.
    sharedObject->set(dataName, std::move(value));
    try {
        if (sharedObject->flush() == FlushStatus::Pending) {
            common::Logger::log("Warning! Not enough space to save data");
            // A pending flush means another writer held the store past the wait.
            common::Logger::log(
                "The save store is locked by another process; the save is kept and written once it is free");
        } else {
            common::Logger::log("Saving data successful");
        }
    } catch (const std::exception&) {
        common::Logger::log("Error saving shared object data.");
    }
}

std::optional<StoreValue> StorageManagerSharedObject::loadData(std::string_view dataName) const {
    if (memory_) {
        const auto it = memory_->find(dataName);
        if (it == memory_->end()) return std::nullopt;
        return it->second;
    }
    if (!sharedObject_) return std::nullopt;
    const StoreValue* value = sharedObject_->get(dataName);
    if (value == nullptr) return std::nullopt;
    // Returned as a copy, so the caller holds no pointer into the shared object.
    return *value;
}

StoreValue StorageManagerSharedObject::loadOrSetDefaultData(std::string_view dataName, StoreValue dataDefaultValue) {
    auto value = loadData(dataName);
    // A stored null counts as no value and is replaced by the default; false, 0 and empty text are
    // values and are returned.
    if (value && !std::holds_alternative<std::monostate>(*value)) return std::move(*value);
    // Saves a copy, as the default is still needed for the return. The caller gets it even when
    // writing to the device fails.
    saveData(dataName, dataDefaultValue);
    return dataDefaultValue;
}

void StorageManagerSharedObject::clearData() {
    if (memory_) {
        // Puts an empty record in place and so stays in memory mode; a reset() would leave the
        // manager inert, as after destroy().
        memory_.emplace();
        return;
    }
    if (!sharedObject_) return;
    // As in saveData(), the extra reference keeps the object alive if a failure report drops ours
    // during the call.
    const auto sharedObject = sharedObject_;
    try {
        sharedObject->clear();
    } catch (const std::exception&) {
        // The store is left as it was, on the device and in memory.
        common::Logger::log("Error clearing shared object data.");
    }
}

void StorageManagerSharedObject::destroy() {
    // The listener goes first, so no status event can start a fall-back and set memory_ again.
    statusListener_.reset();
    sharedObject_.reset();
    memory_.reset();
}

}  // namespace core::storage
