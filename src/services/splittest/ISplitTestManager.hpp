// The player's split-test group record, loaded through the persistent-data manager.
#pragma once

#include <memory>
#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace core::records {
class IPersistentDataManager;
}

namespace services::splittest {

class ISplitTestManager {
public:
    static constexpr std::string_view kQualifiedName = "core.splittest::ISplitTestManager";
    /// The storage key of the record.
    static constexpr std::string_view SAVE_KEY = "SplitTest";
    virtual ~ISplitTestManager() = default;

    /// Loads the record, or stores the default one when none is kept.
    virtual void initialize(std::shared_ptr<core::records::IPersistentDataManager> persistentDataManager) = 0;
    /// Assigns a group from the split-test configuration when it is newer than the record, then stores the record.
    virtual void assignToGroup() = 0;
    /// Applies the current group's overrides for `configName` to `configToChange`, which the caller keeps.
    virtual void runConfigOverrides(std::string_view configName, pugi::xml_node configToChange) = 0;
    virtual void destroy() = 0;

    [[nodiscard]] virtual double currentVersion() const = 0;
    [[nodiscard]] virtual std::string currentGroupID() const = 0;
};

}  // namespace services::splittest
