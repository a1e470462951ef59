// The player's split-test group record, loaded through the persistent-data manager.
#pragma once

#include <memory>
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

    virtual void initialize(std::shared_ptr<core::records::IPersistentDataManager> persistentDataManager) = 0;
    virtual void destroy() = 0;
};

}  // namespace services::splittest
