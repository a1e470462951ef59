/*
 * Compares the current time with the manager's last event time at each timer tick and sends "Idle"
 * with the timeout in seconds when the gap is too long.
 */
#include "services/analytics/sdk/IdleDetectionWorker.hpp"

namespace services::analytics::sdk {

IdleDetectionWorker::IdleDetectionWorker(std::int32_t idleTimeoutMs, std::unique_ptr<ITimer> timer,
                                         std::function<double()> nowEpochMs)
    : idleTimeout_(TimeSpan::createFromMilliseconds(idleTimeoutMs)),
      timer_(std::move(timer)),
      nowEpochMs_(std::move(nowEpochMs)) {}

void IdleDetectionWorker::initialize(std::shared_ptr<IComponentTarget> trackingManager) {
    manager_ = std::move(trackingManager);
    if (idleTimeout_.totalMilliseconds() == 0 || !timer_) return;
    timer_->init([this] { beat(); }, TimeSpan(kCheckPeriodMs));
}

void IdleDetectionWorker::dispose() {
    if (timer_) timer_->dispose();
    // With the timer gone the worker cannot be started again: a later initialize would only store
    // the manager.
    timer_.reset();
    manager_.reset();
}

void IdleDetectionWorker::beat() {
    if (!manager_) return;
    const double idleMs = nowEpochMs_() - manager_->lastEventTime();
    // A gap equal to the timeout is not idle yet: with 60000 ms, 60000 returns here and 60001
    // reports.
    if (idleMs <= static_cast<double>(idleTimeout_.totalMilliseconds())) return;
    nlohmann::ordered_json payload = nlohmann::ordered_json::object();
    payload["IdleTimeout"] = idleTimeout_.totalSeconds();
    manager_->customEvent("Idle", payload, true);
}

}  // namespace services::analytics::sdk
