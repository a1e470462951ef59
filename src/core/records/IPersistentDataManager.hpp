// Structured records kept as JSON text in the key-value store, one key per record; it shares the records it is given.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>

#include "core/records/IPersistentData.hpp"

namespace core::records {

/// Calling order: initialize(), then any loadData and saveData, then destroy().
class IPersistentDataManager {
public:
    static constexpr std::string_view kQualifiedName = "core.records::IPersistentDataManager";
    virtual ~IPersistentDataManager() = default;

    /// Takes the key-value store from the context.
    virtual void initialize() = 0;
    /// Asks the hosting page for its copy of the records when mirroring is on.
    virtual void loadOnlineData() = 0;
    /// Fills the record from the text stored under the key, or builds its defaults and saves them.
    virtual void loadData(std::string_view dataKey, const std::shared_ptr<IPersistentData>& persistentDataObject) = 0;
    /// Stores the record's JSON text under the key (written to the device at once).
    virtual void saveData(std::string_view dataKey, const std::shared_ptr<IPersistentData>& value) = 0;
    /// Stores the JSON text of the value under the key (written to the device at once).
    virtual void saveData(std::string_view dataKey, const nlohmann::ordered_json& value) = 0;
    /// Clears the whole key-value store, every component's keys included.
    virtual void clearData() = 0;
    /// Drops every reference; the manager is inert afterwards.
    virtual void destroy() = 0;
};

}  // namespace core::records
