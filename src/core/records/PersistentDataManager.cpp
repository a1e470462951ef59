/*
 * Keeps records as JSON text in a key-value store and sends the whole set to a mirror, if one is
 * active, after a save. Loading registers the record under its key, then parses the stored text; a
 * missing or unreadable text ends in defaults that are saved at once. recordMap_ holds the records
 * given to loadData, which a mirror answer may refill, while jsonMap_ holds what is sent to the
 * mirror. initialize() has to run first, because it fetches the store and the mirror.
 */
#include "core/records/PersistentDataManager.hpp"

#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/IApplicationContext.hpp"
#include "core/common/Logger.hpp"
#include "core/records/CorruptRecords.hpp"
#include "core/records/JsonText.hpp"
#include "core/storage/IStorageManager.hpp"

namespace core::records {

using platform::store::StoreValue;

namespace {

using Json = nlohmann::ordered_json;

// Searches depth first and stops at the first null; a scalar other than null ends the descent.
bool holdsNull(const Json& value) {
    if (value.is_null()) return true;
    if (!value.is_structured()) return false;
    for (const auto& member : value) {
        if (holdsNull(member)) return true;
    }
    return false;
}

/// Puts the default's number where `value` holds null and `defaults` a number, members and elements alike;
/// `where` is the JSON pointer of `value`, and `replaced` collects the pointers of what was replaced.
void replaceNullNumbers(Json& value, const Json& defaults, const std::string& where,
                        std::vector<std::string>& replaced) {
    // With value {"a":null,"b":[1,null]} and defaults {"a":5,"b":[0,7]}, the result is
    // {"a":5,"b":[1,7]} and the pointers are /a and /b/1. A null whose default is not a number
    // stays null.
    auto one = [&](Json& member, const Json& fallback, std::string_view token) {
        std::string at = where;
        at += '/';
        at += token;
        if (member.is_null() && fallback.is_number()) {
            member = fallback;
            replaced.push_back(std::move(at));
        } else {
            replaceNullNumbers(member, fallback, at, replaced);
        }
    };
    if (value.is_object() && defaults.is_object()) {
        for (auto& [key, member] : value.items()) {
            const auto fallback = defaults.find(key);
            if (fallback != defaults.end()) one(member, *fallback, key);
        }
    } else if (value.is_array() && defaults.is_array()) {
        // Elements beyond the end of the default array have no fallback and stay as they were
        // read.
        for (std::size_t i = 0; i < value.size() && i < defaults.size(); ++i)
            one(value[i], defaults[i], std::to_string(i));
    }
}

}  // namespace

PersistentDataManager::PersistentDataManager(std::shared_ptr<IApplicationContext> context)
    : context_(std::move(context)) {}

void PersistentDataManager::initialize() {
    if (context_) storageManager_ = context_->getRealization<storage::IStorageManager>();
    if (!storageManager_)
        common::Logger::log(
            "PersistentDataManager.initialize: no IStorageManager in the context; records are not kept");
    jsonMap_.clear();
    recordMap_.clear();
    if (mirror_) mirror_->stop();
    mirror_ = context_ ? context_->getRealization<IRecordsMirror>() : nullptr;
    // A new token expires the weak pointers of an earlier load. It has to exist before
    // loadOnlineData(), which hands it to the callback.
    alive_ = std::make_shared<PersistentDataManager*>(this);
    loadOnlineData();
}

void PersistentDataManager::loadOnlineData() {
    if (!mirror_ || !mirror_->isMirroring()) return;
    // The callback holds the token weakly instead of a bare this, so an answer that arrives after
    // the token is gone does nothing.
    std::weak_ptr<PersistentDataManager*> alive = alive_;
    mirror_->load([alive](const std::string& json) {
        if (const auto self = alive.lock()) (*self)->onlineDataLoaded(json);
    });
}

void PersistentDataManager::onlineDataLoaded(const std::string& json) {
    nlohmann::ordered_json parsed;
    try {
        parsed = JsonText::read(json);
    } catch (const std::exception& error) {
        common::Logger::log(std::string("PersistentDataManager: the online data is not JSON (") + error.what() +
                            "); no record changes");
        return;
    }
    if (!parsed.is_object()) {
        common::Logger::log("PersistentDataManager: the online data is not a JSON object; no record changes");
        return;
    }
    // Goes through the known records, not the members of the answer: a member without a loaded
    // record is ignored, and a record without a member is left alone.
    for (const auto& [key, record] : recordMap_) {
        const auto part = parsed.find(key);
        if (part == parsed.end()) continue;
        // parseData may throw with some fields already changed, so the values are captured first
        // and read back on failure; if that fails too, the defaults are the last resort.
        const nlohmann::ordered_json before = record->toJson();
        try {
            record->parseData(*part);
        } catch (...) {
            common::Logger::log("PersistentDataManager: the online data of \"" + key +
                                "\" cannot be read; the record keeps its values");
            try {
                record->parseData(before);
            } catch (...) {
                record->buildDefault();
            }
            continue;
        }
        // storeJson is used instead of saveData so that the mirror gets one message after the
        // loop, not one per record.
        if (storeJson(key, record->toJson())) jsonMap_[key] = record;
    }
    saveOnline();
}

void PersistentDataManager::saveOnline() {
    if (!mirror_ || !mirror_->isMirroring()) return;
    // Starting from an object makes an empty set go out as {} and not as null.
    nlohmann::ordered_json all = nlohmann::ordered_json::object();
    for (const auto& [key, entry] : jsonMap_) {
        // A held record is asked for its current values, so changes made since its last save are
        // sent too; a plain JSON entry goes out as it was saved.
        if (const auto* record = std::get_if<std::shared_ptr<IPersistentData>>(&entry))
            all[key] = (*record)->toJson();
        else
            all[key] = std::get<nlohmann::ordered_json>(entry);
    }
    try {
        mirror_->save(JsonText::write(all));
    } catch (const std::exception& error) {
        common::Logger::log(std::string("PersistentDataManager: the records are not sent online: ") + error.what());
    }
}

void PersistentDataManager::loadData(std::string_view dataKey,
                                     const std::shared_ptr<IPersistentData>& persistentDataObject) {
    if (!persistentDataObject) return;
    // Known from here on, defaults or not: the online copy may fill it.
    recordMap_[std::string(dataKey)] = persistentDataObject;
    std::optional<StoreValue> stored;
    if (storageManager_) stored = storageManager_->loadData(dataKey);

    const auto* text = stored ? std::get_if<std::string>(&*stored) : nullptr;
    // No entry, an empty variant and an empty text all count as never saved, so the defaults are
    // built without a side copy.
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
    // Any error of the reading, the record's own included, sets the stored text aside.
    std::optional<std::string> problem;
    nlohmann::ordered_json parsed;
    try {
        auto read = JsonText::readRecord(*text);
        parsed = std::move(read.value);
        if (!read.tooDeep.empty() && parsed.is_object()) {
            // The stored text is not rewritten here, but the record's next save will lack the
            // dropped members, so the full text is copied first.
            const std::string sideKey = CorruptRecords::keepAside(*storageManager_, dataKey);
            for (const auto& member : read.tooDeep)
                common::Logger::log("PersistentDataManager.loadData: \"" + std::string(dataKey) + "\" member \"" +
                                    member + "\" is nested deeper than " + std::to_string(JsonText::kMaxDepth) +
                                    " levels and is dropped; the stored value is kept under \"" + sideKey + "\"");
        }
        if (parsed.is_object()) {
            // Has to come before parseData: it may reset the record to its defaults, which would
            // wipe values already read.
            defaultNullNumbers(dataKey, parsed, *persistentDataObject);
            persistentDataObject->parseData(parsed);
        } else {
            problem = "the stored JSON is not an object";
        }
    } catch (const std::exception& error) {
        problem = error.what();
    } catch (...) {
        problem = "the record could not read it";
    }
    // A failed parseData may leave the record half filled; the rebuild overwrites it with
    // defaults.
    if (problem) {
        rebuildCorrupt(dataKey, persistentDataObject, *problem);
        return;
    }
    // The parsed JSON is kept, not the record, so the mirror gets the values as loaded until the
    // first save under this key puts the record in its place.
    jsonMap_[std::string(dataKey)] = std::move(parsed);
}

void PersistentDataManager::defaultNullNumbers(std::string_view dataKey, nlohmann::ordered_json& parsed,
                                               IPersistentData& record) {
    // A number with no JSON form (NaN, an infinity) was stored as null.
    if (!holdsNull(parsed)) return;
    // The record itself serves as the source of the defaults, so its current values are lost here
    // and the caller has to parse into it afterwards.
    record.buildDefault();
    std::vector<std::string> replaced;
    replaceNullNumbers(parsed, record.toJson(), "", replaced);
    if (replaced.empty()) return;
    std::string where;
    for (const auto& at : replaced) where += (where.empty() ? "\"" : ", \"") + at + "\"";
    common::Logger::log("PersistentDataManager.loadData: \"" + std::string(dataKey) +
                        "\" holds null where a number belongs (" + where + "); the default is read there");
}

void PersistentDataManager::rebuildCorrupt(std::string_view dataKey, const std::shared_ptr<IPersistentData>& record,
                                           const std::string& reason) {
    // The copy has to precede saveData below, which overwrites the same key. This is reached only
    // after the store returned a value, so storageManager_ is set.
    const std::string sideKey = CorruptRecords::keepAside(*storageManager_, dataKey);
    common::Logger::log("PersistentDataManager.loadData: \"" + std::string(dataKey) +
                        "\" does not hold a readable record (" + reason + "); the stored value is kept under \"" +
                        sideKey + "\" and the defaults are rebuilt");
    record->buildDefault();
    saveData(dataKey, record);
}

bool PersistentDataManager::storeJson(std::string_view dataKey, const nlohmann::ordered_json& value) {
    std::string text;
    try {
        // The text is complete before the store is touched, so a value nested too deep leaves the
        // earlier text in place.
        text = JsonText::write(value);
    } catch (const std::exception& error) {
        common::Logger::log("PersistentDataManager.saveData: \"" + std::string(dataKey) +
                            "\" is not saved: " + error.what());
        return false;
    }
    // Without a store the result is still true, so the callers go on to update jsonMap_ and the
    // mirror.
    if (storageManager_) storageManager_->saveData(dataKey, std::move(text));
    return true;
}

void PersistentDataManager::saveData(std::string_view dataKey, const std::shared_ptr<IPersistentData>& value) {
    if (!value) return;
    if (!storeJson(dataKey, value->toJson())) return;
    // Holds the record itself, so later sends see its changes; the JSON overload keeps a copy.
    jsonMap_[std::string(dataKey)] = value;
    saveOnline();
}

void PersistentDataManager::saveData(std::string_view dataKey, const nlohmann::ordered_json& value) {
    if (!storeJson(dataKey, value)) return;
    jsonMap_[std::string(dataKey)] = value;
    saveOnline();
}

// recordMap_ is kept, so records loaded earlier can still be filled by a mirror answer.
void PersistentDataManager::clearData() {
    if (storageManager_) storageManager_->clearData();
    jsonMap_.clear();
}

// The mirror is told to drop its callback while it is still held, and resetting the token then
// silences an answer already under way. A second call finds nothing left to release.
void PersistentDataManager::destroy() {
    if (mirror_) mirror_->stop();
    mirror_.reset();
    alive_.reset();
    jsonMap_.clear();
    recordMap_.clear();
    storageManager_.reset();
    context_.reset();
}

}  // namespace core::records
