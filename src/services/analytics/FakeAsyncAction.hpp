// The action every report of the fake analytics manager returns: Completed from the start, never telling anyone.
#pragma once

#include "services/analytics/sdk/IAsyncAction.hpp"

namespace services::analytics {

/// Its status never changes; it dispatches nothing, so a listener added to it is never called.
class FakeAsyncAction final : public sdk::IAsyncAction {
public:
    [[nodiscard]] const sdk::AsyncStatus& status() const override { return sdk::AsyncStatus::Completed(); }
    [[nodiscard]] std::exception_ptr exception() const override { return nullptr; }
    void execute() override {}
    void cancel() override {}
    void destroy() override {}
    bool dispatchEvent(platform::events::Event& /*event*/) override { return false; }
};

}  // namespace services::analytics
