// The split-test manager: loads or creates the player's record; it owns the record and shares the services it is
// given.
#pragma once

#include <memory>
#include <optional>

#include "services/splittest/ISplitTestManager.hpp"

namespace core {
class IApplicationContext;
}
namespace core::assets::fileManager {
class IFileManager;
}

namespace services::splittest {

class SplitTestData;

/// Assignment and overrides read CONFIG_FILE from the file manager; while it is not loaded (it is not packaged)
/// both log and do nothing. Group draws come from the shared random source.
class SplitTestManager final : public ISplitTestManager {
public:
    static constexpr std::string_view CONFIG_FILE = "assets/config/splitTest.xml";

    /// Keeps the context; nothing else happens until initialize().
    explicit SplitTestManager(std::shared_ptr<core::IApplicationContext> context);
    ~SplitTestManager() override;

    void initialize(std::shared_ptr<core::records::IPersistentDataManager> persistentDataManager) override;
    void assignToGroup() override;
    void runConfigOverrides(std::string_view configName, pugi::xml_node configToChange) override;
    void destroy() override;

    /// -1 and "" without a record.
    [[nodiscard]] double currentVersion() const override;
    [[nodiscard]] std::string currentGroupID() const override;

private:
    /// The configuration's document, or nothing (logged by `caller`) when the file is not loaded or not XML.
    [[nodiscard]] std::optional<pugi::xml_document> readConfig(std::string_view caller) const;

    std::shared_ptr<core::IApplicationContext> context_;
    std::shared_ptr<core::assets::fileManager::IFileManager> fileManager_;
    std::shared_ptr<core::records::IPersistentDataManager> persistentDataManager_;
    std::shared_ptr<SplitTestData> data_;
};

}  // namespace services::splittest
