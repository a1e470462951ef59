/*
 * Drives periodic flushing: initialize stores the manager and starts the timer, each tick asks the
 * manager to flush, and dispose stops both.
 */
#include "services/analytics/sdk/EventsFlushWorker.hpp"

#include "core/common/Logger.hpp"

namespace services::analytics::sdk {

EventsFlushWorker::EventsFlushWorker(platform::runtime::TimerScheduler& timers, const Settings& settings)
    : timer_(timers), flushTimeMs_(settings.flushTime) {}

void EventsFlushWorker::initialize(std::shared_ptr<IComponentTarget> trackingManager) {
    manager_ = std::move(trackingManager);
    timer_.init([this] { tick(); }, TimeSpan(static_cast<double>(flushTimeMs_)));
}

void EventsFlushWorker::dispose() {
    timer_.dispose();
    manager_.reset();
}

void EventsFlushWorker::tick() {
    if (!manager_) return;
    // Caught here so that a failed flush does not escape into the timer that called the tick.
    try {
        manager_->flushEvents();
    } catch (const std::exception& e) {
        core::common::Logger::log(std::string("Events => autoFlushEvents :: ") + e.what());
    }
}

}  // namespace services::analytics::sdk
