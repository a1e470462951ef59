/*
 * Loads records from the storage manager as JSON text and writes them back the same way.
 * loadData() fills the record it is given from the stored text, or with defaults that are saved at
 * once. saveData() passes the text to storage and remembers the value in jsonMap_. initialize()
 * must run first, since it fetches the storage manager; without one the maps still work but
 * nothing is stored.
 */
#include "core/data/PersistentDataManager.hpp"

#include <optional>
#include <utility>

#include "core/IApplicationContext.hpp"
#include "core/common/Logger.hpp"
#include "core/data/JsonText.hpp"
#include "core/storage/IStorageManager.hpp"

namespace core::data {

using platform::store::StoreValue;

PersistentDataManager::PersistentDataManager(std::shared_ptr<IApplicationContext> context)
    : context_(std::move(context)) {}

void PersistentDataManager::initialize() {
    if (context_) storageManager_ = context_->getRealization<storage::IStorageManager>();
    if (!storageManager_)
        common::Logger::log(
            "PersistentDataManager.initialize: no IStorageManager in the context; records are not kept");
    jsonMap_.clear();
    recordMap_.clear();
    loadOnlineData();
}

void PersistentDataManager::loadOnlineData() {
    // The mirror is on only with a hosting page's communication manager; this product has none.
}

void PersistentDataManager::loadData(std::string_view dataKey,
                                     const std::shared_ptr<IPersistentData>& persistentDataObject) {
    if (!persistentDataObject) return;
    std::optional<StoreValue> stored;
    if (storageManager_) stored = storageManager_->loadData(dataKey);

    // Points into stored, so stored must stay unchanged while text is in use.
    const auto* text = stored ? std::get_if<std::string>(&*stored) : nullptr;
    // No entry, an entry without a value and an empty text all count as no record, not as a
    // damaged one.
    const bool missing =
        !stored || std::holds_alternative<std::monostate>(*stored) || (text != nullptr && text->empty());
    if (missing) {
        persistentDataObject->buildDefault();
        saveData(dataKey, persistentDataObject);
        return;
    }
    if (text == nullptr) {
        rebuildCorrupt(dataKey, persistentDataObject, "the stored value is not text");
        return;
    }
    nlohmann::ordered_json parsed;
    try {
        parsed = nlohmann::ordered_json::parse(*text);
        if (!parsed.is_object()) {
            rebuildCorrupt(dataKey, persistentDataObject, "the stored JSON is not an object");
            return;
        }
        // Inside the try as well, so a JSON exception from a wrongly shaped field also ends in
        // defaults; buildDefault() then runs on a record that may be half filled.
        persistentDataObject->parseData(parsed);
    } catch (const nlohmann::json::exception& error) {
        rebuildCorrupt(dataKey, persistentDataObject, error.what());
        return;
    }
    recordMap_[std::string(dataKey)] = persistentDataObject;
    // After a load the map gets the parsed JSON, after a record's saveData() the record pointer
    // itself.
    jsonMap_[std::string(dataKey)] = std::move(parsed);
}

void PersistentDataManager::rebuildCorrupt(std::string_view dataKey, const std::shared_ptr<IPersistentData>& record,
                                           const std::string& reason) {
    const std::string sideKey = std::string(dataKey) + std::string(CORRUPT_SUFFIX);
    // The copy must come before the saveData() below, which replaces the original. storageManager_
    // needs no test: a damaged value can only have come from it.
    if (auto stored = storageManager_->loadData(dataKey)) storageManager_->saveData(sideKey, std::move(*stored));
    common::Logger::log("PersistentDataManager.loadData: \"" + std::string(dataKey) +
                        "\" does not hold a readable record (" + reason + "); the stored value is kept under \"" +
                        sideKey + "\" and the defaults are rebuilt");
    record->buildDefault();
    saveData(dataKey, record);
}

void PersistentDataManager::storeText(std::string_view dataKey, std::string text) {
    // Without storage the text is dropped, and the callers still update jsonMap_.
    if (storageManager_) storageManager_->saveData(dataKey, std::move(text));
}

void PersistentDataManager::saveData(std::string_view dataKey, const std::shared_ptr<IPersistentData>& value) {
    if (!value) return;
    storeText(dataKey, JsonText::write(value->toJson()));
    jsonMap_[std::string(dataKey)] = value;
}

void PersistentDataManager::saveData(std::string_view dataKey, const nlohmann::ordered_json& value) {
    storeText(dataKey, JsonText::write(value));
    jsonMap_[std::string(dataKey)] = value;
}

void PersistentDataManager::clearData() {
    if (storageManager_) storageManager_->clearData();
    jsonMap_.clear();
}

// From here on loadData() can only build defaults, and saveData() reaches no storage.
void PersistentDataManager::destroy() {
    jsonMap_.clear();
    recordMap_.clear();
    storageManager_.reset();
    context_.reset();
}

}  // namespace core::data
