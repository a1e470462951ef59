// The event store's files: values stored under names in one working folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/amf/Amf3.hpp"
#include "services/analytics/sdk/IPersistentQueue.hpp"

namespace services::analytics::sdk {

/// Every change reports whether it reached the disk; failures are logged by the realization, never thrown.
class IFileSystem {
public:
    static constexpr std::string_view kQualifiedName = "analytics.sdk::IFileSystem";

    virtual ~IFileSystem() = default;
    /// Sets the working folder when none was given at creation.
    virtual void initialize(std::string folder) = 0;
    /// Every event message stored in the working folder, in a new list. Throws std::runtime_error when the
    /// folder cannot be listed.
    [[nodiscard]] virtual std::vector<EventMessagePtr> loadStorage() = 0;
    /// Replaces the value stored under the name.
    [[nodiscard]] virtual bool saveData(std::string_view name, const platform::amf::Value& value) = 0;
    /// Adds the value after those stored under the name.
    [[nodiscard]] virtual bool addData(std::string_view name, const platform::amf::Value& value) = 0;
    /// The first value stored under the name; none when there is none or it cannot be read.
    [[nodiscard]] virtual std::optional<platform::amf::Value> loadData(std::string_view name) = 0;
    /// Deletes what is stored under the name, or the whole working folder without a name. A missing file is
    /// not an error.
    virtual bool clearData(std::optional<std::string_view> name) = 0;
    /// The stored value; the default, stored under the name, when there is none.
    [[nodiscard]] virtual platform::amf::Value loadOrSetDefaultData(std::string_view name,
                                                                    const platform::amf::Value& defaultValue) = 0;
    /// clearData without a name.
    virtual void clear() = 0;
};

}  // namespace services::analytics::sdk
