/*
 * Builds a repeating timer from single delays: init() schedules the first one, and each tick runs
 * the action before it schedules the next.
 */
#include "services/analytics/sdk/AnalyticsTimer.hpp"

namespace services::analytics::sdk {

AnalyticsTimer::AnalyticsTimer(platform::runtime::TimerScheduler& timers) : delays_(timers) {}

AnalyticsTimer::~AnalyticsTimer() {
    dispose();
}

void AnalyticsTimer::init(std::function<void()> action, TimeSpan period) {
    action_ = std::move(action);
    periodMs_ = static_cast<double>(period.totalMilliseconds());
    schedule();
}

void AnalyticsTimer::dispose() {
    delays_.cancelAll();
    action_ = nullptr;
}

void AnalyticsTimer::schedule() {
    delays_.call(std::string(kKey), periodMs_, alive_, [this] { tick(); });
}

void AnalyticsTimer::tick() {
    if (!action_) return;
    // The action may dispose this timer; keep it alive through the call.
    auto action = action_;
    try {
        action();
    } catch (...) {
    }
    // An action that called dispose() leaves action_ empty, and one that called init() has its new
    // delay waiting already; neither is scheduled again here.
    if (action_ && !delays_.isWaiting(kKey)) schedule();
}

}  // namespace services::analytics::sdk
