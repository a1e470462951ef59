/*
 * Saves the loaded value as it is under the longer key; the entry under the original key stays
 * until a caller overwrites it.
 */
#include "core/records/CorruptRecords.hpp"

#include <utility>

#include "core/storage/IStorageManager.hpp"

namespace core::records {

std::string CorruptRecords::keepAside(storage::IStorageManager& store, std::string_view key) {
    std::string sideKey = std::string(key) + std::string(SUFFIX);
    if (auto stored = store.loadData(key)) store.saveData(sideKey, std::move(*stored));
    return sideKey;
}

}  // namespace core::records
