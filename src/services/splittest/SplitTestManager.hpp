// The split-test manager as far as this game uses it: it keeps the context and the records' manager.
#pragma once

#include <memory>

#include "services/splittest/ISplitTestManager.hpp"

namespace core {
class IApplicationContext;
}

namespace services::splittest {

/// No split test runs in this game yet, so no group record is read or written; the manager only keeps what it is
/// given until destroy().
class SplitTestManager final : public ISplitTestManager {
public:
    explicit SplitTestManager(std::shared_ptr<core::IApplicationContext> context) : context_(std::move(context)) {}

    void initialize(std::shared_ptr<core::records::IPersistentDataManager> persistentDataManager) override {
        persistentDataManager_ = std::move(persistentDataManager);
    }
    void destroy() override {
        persistentDataManager_.reset();
        context_.reset();
    }

private:
    std::shared_ptr<core::IApplicationContext> context_;
    std::shared_ptr<core::records::IPersistentDataManager> persistentDataManager_;
};

}  // namespace services::splittest
