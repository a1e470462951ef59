// The SDK's repeating timer on the runtime's service delays, so that no screen change stops it. Borrows the
// timer scheduler, which must outlive it; owns the action until dispose().
#pragma once

#include <functional>
#include <memory>

#include "platform/runtime/ServiceDelays.hpp"
#include "services/analytics/sdk/IDisposable.hpp"
#include "services/analytics/sdk/ITimer.hpp"

namespace services::analytics::sdk {

/// The next tick comes one full period after the action ended; an action's error is swallowed and the timer
/// goes on. Nothing runs after dispose() or destruction.
class AnalyticsTimer final : public ITimer, public IDisposable {
public:
    explicit AnalyticsTimer(platform::runtime::TimerScheduler& timers);
    explicit AnalyticsTimer(platform::runtime::TimerScheduler&&) = delete;
    ~AnalyticsTimer() override;
    AnalyticsTimer(const AnalyticsTimer&) = delete;
    AnalyticsTimer& operator=(const AnalyticsTimer&) = delete;

    /// A second init replaces the action and the period.
    void init(std::function<void()> action, TimeSpan period) override;
    void dispose() override;

    [[nodiscard]] bool running() const { return delays_.isWaiting(kKey); }

private:
    static constexpr std::string_view kKey = "analytics.timer";
    void schedule();
    void tick();

    platform::runtime::ServiceDelays delays_;
    std::function<void()> action_;
    double periodMs_ = 0;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace services::analytics::sdk
