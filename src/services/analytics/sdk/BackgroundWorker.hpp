// Runs the tracking operations' work later, a few pieces per tick under a time budget, oldest first. Borrows the
// runtime, which must outlive it; owns its waiting actions (shared with their callers).
#pragma once

#include <deque>
#include <functional>
#include <memory>

#include "platform/events/Subscription.hpp"
#include "platform/runtime/ServiceDelays.hpp"
#include "services/analytics/sdk/BackgroundAction.hpp"
#include "services/analytics/sdk/IDispatcher.hpp"

namespace platform::runtime {
class Runtime;
}

namespace services::analytics::sdk {

/// A tick runs at least one waiting action and stops once more than the budget has passed on the runtime clock.
/// When the runtime stage sends "deactivate", every waiting action runs at once. Nothing runs after destroy().
class BackgroundWorker final : public IDispatcher {
public:
    static constexpr double kDefaultBudgetMs = 30;
    static constexpr double kDefaultTickMs = 100;

    /// `beforeTick`, when given, runs at the start of every tick (the store's write retry).
    explicit BackgroundWorker(platform::runtime::Runtime& runtime, bool debug = false,
                              double budgetMs = kDefaultBudgetMs, double tickMs = kDefaultTickMs,
                              std::function<void()> beforeTick = {});
    ~BackgroundWorker() override;
    BackgroundWorker(const BackgroundWorker&) = delete;
    BackgroundWorker& operator=(const BackgroundWorker&) = delete;

    /// Queues the work; in debug mode runs it at once and rethrows its error.
    [[nodiscard]] std::shared_ptr<IAsyncAction> invoke(std::function<void()> function) override;
    /// Stops the ticks and drops the waiting actions unrun.
    void destroy();
    /// Runs every waiting action now, oldest first, then stops as destroy(); for shutdown.
    void finish();

    [[nodiscard]] std::size_t waitingCount() const { return waiting_.size(); }

private:
    static constexpr std::string_view kKey = "analytics.background";
    void schedule();
    void tick();
    void runAll();
    void runOne();

    platform::runtime::Runtime& runtime_;
    bool debug_;
    double budgetMs_;
    double tickMs_;
    std::function<void()> beforeTick_;
    /// Oldest first.
    std::deque<std::shared_ptr<BackgroundAction>> waiting_;
    platform::runtime::ServiceDelays delays_;
    platform::events::Subscription deactivate_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    bool destroyed_ = false;
};

}  // namespace services::analytics::sdk
