// The action of one piece of work queued on the background worker; shared by the worker and the caller.
#pragma once

#include <functional>
#include <vector>

#include "services/analytics/sdk/IAsyncAction.hpp"

namespace services::analytics::sdk {

class BackgroundAction final : public IAsyncAction {
public:
    explicit BackgroundAction(std::function<void()> function) : function_(std::move(function)) {}

    [[nodiscard]] const AsyncStatus& status() const override { return *status_; }
    [[nodiscard]] std::exception_ptr exception() const override { return exception_; }
    /// Runs the work once: Completed, or Exception with its error kept; nothing after destroy().
    void execute() override;
    void cancel() override;
    void destroy() override;

    /// A "complete" listener, told once; told at once when the action has already ended.
    void addCompleteListener(Callback listener);

private:
    void notify();

    std::function<void()> function_;
    const AsyncStatus* status_ = &AsyncStatus::Started();
    std::exception_ptr exception_;
    std::vector<platform::events::ListenerId> listeners_;
};

}  // namespace services::analytics::sdk
