/*
 * Keeps running timers in the scheduler's list and fires the due ones on each advance. start()
 * enters a timer with its due time, fire() moves that on before it dispatches, and stop() takes
 * the timer out.
 */
#include "platform/runtime/Timer.hpp"

#include <algorithm>
#include <string>

namespace platform::runtime {

std::shared_ptr<events::Event> TimerEvent::clone() const {
    auto copy = std::make_shared<TimerEvent>(*this);
    copy->resetDispatchState();
    return copy;
}

TimerScheduler::~TimerScheduler() {
    // The timers may be destroyed later: with the flag down, their stop() returns before it
    // touches this scheduler.
    timers_.forEach([](Timer* t) { t->running_ = false; });
}

std::size_t TimerScheduler::runningCount() const {
    return timers_.size();
}

void TimerScheduler::advance() {
    const double now = clock_.nowMs();
    timers_.forEach([now](Timer* t) {
        if (t->nextFireMs_ <= now) t->fire(now);
    });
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
    entry_ = scheduler_.timers_.add(this);
}

void Timer::stop() {
    if (!running_) return;
    running_ = false;
    scheduler_.timers_.remove(entry_);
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
    // Due at 100 with delay 50: at 120 the next is 150, at 170 it is 220.
    if (nextFireMs_ <= now) nextFireMs_ = now + delayMs_;
    // Before the events, so a listener's reset() and start() are not undone.
    if (last) stop();
    TimerEvent tick{std::string(TimerEvent::TIMER)};
    dispatchEvent(tick);
    if (last) {
        TimerEvent done{std::string(TimerEvent::TIMER_COMPLETE)};
        dispatchEvent(done);
    }
}

}  // namespace platform::runtime
