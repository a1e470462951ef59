// Setting a stored record that cannot be read whole aside, under its key + ".corrupt", before the key is written
// again; static.
#pragma once

#include <string>
#include <string_view>

namespace core::storage {
class IStorageManager;
}

namespace core::records {

class CorruptRecords {
public:
    static constexpr std::string_view SUFFIX = ".corrupt";

    /// Copies the value stored under `key` to key + SUFFIX (an older copy there is replaced) and returns that key;
    /// nothing is copied when the key holds nothing.
    static std::string keepAside(storage::IStorageManager& store, std::string_view key);
};

}  // namespace core::records
