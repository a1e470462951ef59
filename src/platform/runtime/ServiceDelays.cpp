#include "platform/runtime/ServiceDelays.hpp"

namespace platform::runtime {

// Each waiting call has its own endless timer, stopped at its first tick. Endless, because a timer may then be
// destroyed by its own tick's listener: after that listener it touches nothing (a last tick would go on to send
// "timerComplete").
struct ServiceDelays::Waiting {
    Waiting(TimerScheduler& timers, double delayMs) : timer(timers, delayMs, 0) {}
    Timer timer;
    std::weak_ptr<const void> target;
    std::function<void()> call;
};

ServiceDelays::ServiceDelays(TimerScheduler& timers) : timers_(timers) {}

ServiceDelays::~ServiceDelays() = default;

void ServiceDelays::call(std::string key, double delayMs, std::weak_ptr<const void> target,
                         std::function<void()> call) {
    cancel(key);
    if (!call) return;
    auto waiting = std::make_unique<Waiting>(timers_, delayMs);
    waiting->target = std::move(target);
    waiting->call = std::move(call);
    Waiting* raw = waiting.get();
    raw->timer.addEventListener(TimerEvent::TIMER, [this, raw, key](events::Event&) {
        const auto it = waiting_.find(key);
        if (it == waiting_.end() || it->second.get() != raw) return;
        // Out of the map before the call runs, so that the call may arm its own key again, or destroy us.
        std::unique_ptr<Waiting> fired = std::move(it->second);
        waiting_.erase(it);
        fired->timer.stop();
        std::function<void()> run = std::move(fired->call);
        const std::shared_ptr<const void> alive = fired->target.lock();
        fired.reset();
        if (alive) run();
    });
    waiting_.insert_or_assign(std::move(key), std::move(waiting));
    raw->timer.start();
}

void ServiceDelays::cancel(std::string_view key) {
    const auto it = waiting_.find(key);
    if (it == waiting_.end()) return;
    it->second->timer.stop();
    waiting_.erase(it);
}

void ServiceDelays::cancelAll() {
    for (auto& [key, waiting] : waiting_) waiting->timer.stop();
    waiting_.clear();
}

bool ServiceDelays::isWaiting(std::string_view key) const {
    return waiting_.find(key) != waiting_.end();
}

}  // namespace platform::runtime
