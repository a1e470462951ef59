// Repeating and one-shot timers ("timer" and "timerComplete" events), driven by a TimerScheduler.
#pragma once

#include <cstdint>

#include "platform/containers/DeferredList.hpp"
#include "platform/events/EventDispatcher.hpp"
#include "platform/time/Clock.hpp"

namespace platform::runtime {

class TimerEvent : public events::Event {
public:
    static constexpr std::string_view TIMER = "timer";
    static constexpr std::string_view TIMER_COMPLETE = "timerComplete";
    using events::Event::Event;
    [[nodiscard]] std::shared_ptr<events::Event> clone() const override;
};

class Timer;

/// Fires due timers from the frame pump. A timer fires at most once per advance: a late timer
/// does not burst, it is rescheduled one delay after now. Timers started during an advance wait for the
/// next one; timers stopped during it do not fire. It borrows its timers.
class TimerScheduler {
public:
    explicit TimerScheduler(const time::IClock& clock) : clock_(clock) {}
    explicit TimerScheduler(const time::IClock&&) = delete;  // the clock is borrowed, never a temporary
    TimerScheduler(const TimerScheduler&) = delete;
    TimerScheduler& operator=(const TimerScheduler&) = delete;
    ~TimerScheduler();

    void advance();
    [[nodiscard]] const time::IClock& clock() const { return clock_; }
    [[nodiscard]] std::size_t runningCount() const;

private:
    friend class Timer;
    using List = containers::DeferredList<Timer*>;

    const time::IClock& clock_;
    List timers_;
};

/// A runtime timer: `delayMs` between ticks, `repeatCount` ticks (0 = endless).
/// The scheduler must outlive the timer; destroying a running timer stops it.
class Timer : public events::EventDispatcher {
public:
    Timer(TimerScheduler& scheduler, double delayMs, int repeatCount = 0);
    ~Timer() override;

    void start();
    void stop();
    /// Stops and sets the tick count back to 0.
    void reset();

    [[nodiscard]] bool running() const { return running_; }
    [[nodiscard]] int currentCount() const { return currentCount_; }
    [[nodiscard]] int repeatCount() const { return repeatCount_; }
    void setRepeatCount(int count) { repeatCount_ = count; }
    [[nodiscard]] double delay() const { return delayMs_; }
    void setDelay(double delayMs);

private:
    friend class TimerScheduler;
    void fire(double now);

    TimerScheduler& scheduler_;
    double delayMs_;
    int repeatCount_;
    int currentCount_ = 0;
    bool running_ = false;
    double nextFireMs_ = 0;
    TimerScheduler::List::Handle entry_;
};

}  // namespace platform::runtime
