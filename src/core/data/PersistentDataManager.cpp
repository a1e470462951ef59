#include "core/data/PersistentDataManager.hpp"

#include <optional>
#include <utility>

#include "core/IApplicationContext.hpp"
#include "core/common/Logger.hpp"
#include "core/data/JsonText.hpp"
#include "core/storage/IStorageManager.hpp"

namespace core::data {

using platform::runtime::StoreValue;

PersistentDataManager::PersistentDataManager(std::shared_ptr<IApplicationContext> context)
    : _context(std::move(context)) {}

void PersistentDataManager::initialize() {
    if (_context) _storageManager = _context->getRealization<storage::IStorageManager>();
    if (!_storageManager)
        common::Logger::log(
            "PersistentDataManager.initialize: no IStorageManager in the context; records are not kept");
    _jsonMap.clear();
    _recordMap.clear();
    loadOnlineData();
}

void PersistentDataManager::loadOnlineData() {
    // The mirror is on only with a hosting page's communication manager; this product has none.
}

void PersistentDataManager::loadData(std::string_view dataKey,
                                     const std::shared_ptr<IPersistentData>& persistentDataObject) {
    if (!persistentDataObject) return;
    std::optional<StoreValue> stored;
    if (_storageManager) stored = _storageManager->loadData(dataKey);

    const auto* text = stored ? std::get_if<std::string>(&*stored) : nullptr;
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
        persistentDataObject->parseData(parsed);
    } catch (const nlohmann::json::exception& error) {
        rebuildCorrupt(dataKey, persistentDataObject, error.what());
        return;
    }
    _recordMap[std::string(dataKey)] = persistentDataObject;
    _jsonMap[std::string(dataKey)] = std::move(parsed);
}

void PersistentDataManager::rebuildCorrupt(std::string_view dataKey, const std::shared_ptr<IPersistentData>& record,
                                           const std::string& reason) {
    const std::string sideKey = std::string(dataKey) + std::string(CORRUPT_SUFFIX);
    if (auto stored = _storageManager->loadData(dataKey)) _storageManager->saveData(sideKey, std::move(*stored));
    common::Logger::log("PersistentDataManager.loadData: \"" + std::string(dataKey) +
                        "\" does not hold a readable record (" + reason + "); the stored value is kept under \"" +
                        sideKey + "\" and the defaults are rebuilt");
    record->buildDefault();
    saveData(dataKey, record);
}

void PersistentDataManager::storeText(std::string_view dataKey, std::string text) {
    if (_storageManager) _storageManager->saveData(dataKey, std::move(text));
}

void PersistentDataManager::saveData(std::string_view dataKey, const std::shared_ptr<IPersistentData>& value) {
    if (!value) return;
    storeText(dataKey, JsonText::write(value->toJson()));
    _jsonMap[std::string(dataKey)] = value;
}

void PersistentDataManager::saveData(std::string_view dataKey, const nlohmann::ordered_json& value) {
    storeText(dataKey, JsonText::write(value));
    _jsonMap[std::string(dataKey)] = value;
}

void PersistentDataManager::clearData() {
    if (_storageManager) _storageManager->clearData();
    _jsonMap.clear();
}

void PersistentDataManager::destroy() {
    _jsonMap.clear();
    _recordMap.clear();
    _storageManager.reset();
    _context.reset();
}

}  // namespace core::data
