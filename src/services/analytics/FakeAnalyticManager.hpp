// The analytics manager that the module's fake switch serves: records nothing, starts no SDK, and returns one
// shared FakeAsyncAction from every report; keeps the page-view and custom-event log lines.
#pragma once

#include <memory>

#include "services/analytics/EmptyAnalyticsManager.hpp"
#include "services/analytics/FakeAsyncAction.hpp"

namespace services::analytics {

/// Owns its one action, shared with every caller.
class FakeAnalyticManager final : public EmptyAnalyticsManager {
protected:
    [[nodiscard]] Action answer() const override { return action_; }

private:
    std::shared_ptr<FakeAsyncAction> action_ = std::make_shared<FakeAsyncAction>();
};

}  // namespace services::analytics
