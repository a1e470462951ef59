#include "platform/runtime/Timer.hpp"

#include <algorithm>

namespace platform::runtime {

std::shared_ptr<events::Event> TimerEvent::clone() const {
    auto copy = std::make_shared<TimerEvent>(*this);
    copy->resetDispatchState();
    return copy;
}

TimerScheduler::~TimerScheduler() {
    for (Timer* t : timers_)
        if (t != nullptr) t->running_ = false;
}

void TimerScheduler::add(Timer* timer) {
    timers_.push_back(timer);
}

void TimerScheduler::remove(Timer* timer) {
    auto it = std::find(timers_.begin(), timers_.end(), timer);
    if (it == timers_.end()) return;
    if (advancing_)
        *it = nullptr;
    else
        timers_.erase(it);
}

std::size_t TimerScheduler::runningCount() const {
    return static_cast<std::size_t>(
        std::count_if(timers_.begin(), timers_.end(), [](Timer* t) { return t != nullptr; }));
}

void TimerScheduler::advance() {
    const double now = clock_.nowMs();
    struct Flag {
        bool& f;
        ~Flag() { f = false; }
    } flag{advancing_};
    advancing_ = true;
    // Timers started during this advance are appended and wait for the next one.
    const std::size_t count = timers_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Timer* t = timers_[i];
        if (t != nullptr && t->nextFireMs_ <= now) t->fire(now);
    }
    std::erase(timers_, nullptr);
}

Timer::Timer(TimerScheduler& scheduler, double delayMs, int repeatCount)
    : scheduler_(scheduler), delayMs_(std::max(0.0, delayMs)), repeatCount_(repeatCount) {}

Timer::~Timer() {
    stop();
}

void Timer::start() {
    if (running_) return;
    if (repeatCount_ > 0 && currentCount_ >= repeatCount_) return;
    running_ = true;
    nextFireMs_ = scheduler_.clock().nowMs() + delayMs_;
    scheduler_.add(this);
}

void Timer::stop() {
    if (!running_) return;
    running_ = false;
    scheduler_.remove(this);
}

void Timer::reset() {
    stop();
    currentCount_ = 0;
}

void Timer::setDelay(double delayMs) {
    delayMs_ = std::max(0.0, delayMs);
    if (running_) nextFireMs_ = scheduler_.clock().nowMs() + delayMs_;
}

void Timer::fire(double now) {
    ++currentCount_;
    const bool last = repeatCount_ > 0 && currentCount_ >= repeatCount_;
    nextFireMs_ += delayMs_;
    if (nextFireMs_ <= now) nextFireMs_ = now + delayMs_;
    if (last) stop();
    TimerEvent tick{std::string(TimerEvent::TIMER)};
    dispatchEvent(tick);
    if (last) {
        TimerEvent done{std::string(TimerEvent::TIMER_COMPLETE)};
        dispatchEvent(done);
    }
}

}  // namespace platform::runtime
