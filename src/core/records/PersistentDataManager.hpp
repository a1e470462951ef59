// Persistent records over the context's IStorageManager; it shares the records and the context it is given.
#pragma once

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <variant>

#include "core/records/CorruptRecords.hpp"
#include "core/records/IPersistentDataManager.hpp"
#include "core/records/IRecordsMirror.hpp"

namespace core {
class IApplicationContext;
}

namespace core::storage {
class IStorageManager;
}

namespace core::records {

/// A stored text that is not a JSON object the record can read (bad JSON, or any error the record's parseData
/// raises) is kept under the key + CORRUPT_SUFFIX, logged, and the record's defaults are rebuilt and saved. A
/// member nested deeper than JsonText allows is dropped on its own (logged, the text kept aside the same way) and
/// the rest is read. A null where the record's defaults hold a number (a NaN or an infinity was
/// saved as null) is read as that default; the record's defaults are built first for that, then parseData runs.
/// A value that cannot be written as JSON text is logged and not saved; the stored text stays as it was.
/// With a records mirror in the context that mirrors, initialize() asks it for the remote copy and every save
/// sends it the JSON text of all records. A loaded copy that is not a JSON object changes nothing; a record that
/// cannot read its part keeps its values. This product registers no mirror: every operation touches the
/// key-value store alone.
class PersistentDataManager final : public IPersistentDataManager {
public:
    static constexpr std::string_view CORRUPT_SUFFIX = CorruptRecords::SUFFIX;

    /// Keeps the context; nothing else happens until initialize().
    explicit PersistentDataManager(std::shared_ptr<IApplicationContext> context);

    void initialize() override;
    void loadOnlineData() override;
    void loadData(std::string_view dataKey, const std::shared_ptr<IPersistentData>& persistentDataObject) override;
    void saveData(std::string_view dataKey, const std::shared_ptr<IPersistentData>& value) override;
    void saveData(std::string_view dataKey, const nlohmann::ordered_json& value) override;
    void clearData() override;
    void destroy() override;

private:
    /// The object last saved or parsed under a key: a record is held, so its current values count.
    using JsonEntry = std::variant<nlohmann::ordered_json, std::shared_ptr<IPersistentData>>;

    /// Stores the JSON text of the value; false (logged) when it has none.
    bool storeJson(std::string_view dataKey, const nlohmann::ordered_json& value);
    void defaultNullNumbers(std::string_view dataKey, nlohmann::ordered_json& parsed, IPersistentData& record);
    /// Lets the known records read their parts of the mirror's copy, stores them and sends all back.
    void onlineDataLoaded(const std::string& json);
    /// Sends the JSON text of every record to the mirror, when it mirrors.
    void saveOnline();
    void rebuildCorrupt(std::string_view dataKey, const std::shared_ptr<IPersistentData>& record,
                        const std::string& reason);

    std::shared_ptr<IApplicationContext> context_;
    std::shared_ptr<storage::IStorageManager> storageManager_;
    std::shared_ptr<IRecordsMirror> mirror_;
    /// Lets a late mirror answer reach the manager only until destroy().
    std::shared_ptr<PersistentDataManager*> alive_;
    std::map<std::string, JsonEntry, std::less<>> jsonMap_;
    std::map<std::string, std::shared_ptr<IPersistentData>, std::less<>> recordMap_;
};

}  // namespace core::records
