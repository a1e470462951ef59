// The action returned in silent mode: the work never runs. A plain value shared with the caller.
#pragma once

#include "services/analytics/sdk/IAsyncAction.hpp"

namespace services::analytics::sdk {

class SilentModeAction final : public IAsyncAction {
public:
    /// Always Canceled.
    [[nodiscard]] const AsyncStatus& status() const override { return AsyncStatus::Canceled(); }
    [[nodiscard]] std::exception_ptr exception() const override { return nullptr; }
    void execute() override {}
    void cancel() override {}
    void destroy() override {}

    /// Calls the listener at once, without an event, and keeps nothing.
    void addCompleteListener(const std::function<void()>& listener) const {
        if (listener) listener();
    }
};

}  // namespace services::analytics::sdk
