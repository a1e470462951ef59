// Advances its tick timers once per native frame; it shares the timers and never owns the stage or the clock.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/timer/ITimerManager.hpp"
#include "core/timer/TickTimer.hpp"
#include "core/timer/TickTimerEvent.hpp"
#include "platform/containers/DeferredList.hpp"
#include "platform/events/SubscriptionSet.hpp"
#include "platform/native/NativeStage.hpp"

namespace core::timer {

/// Each "enterFrame" of the stage, unless paused: every listed timer advances by the real time since the last
/// frame times its speed times the manager's speed, then the manager's own running clock; the clock's
/// "tte.tick" and "tte.update" are sent on by the manager as events of its own (kept and reused). Time while paused is
/// dropped. Warnings are plain debug lines ("timers ..."); the manager throws nothing of its own. Timers added during a
/// frame wait for the next one; a timer removed during it is not advanced. A callback may destroy the manager:
/// the frame then ends at once.
class TimerManager : public ITimerManager {
public:
    /// Listens to the stage's frames and reads its runtime's clock; holds the stage weakly.
    explicit TimerManager(platform::native::NativeStage& stage);
    ~TimerManager() override;
    TimerManager(const TimerManager&) = delete;
    TimerManager& operator=(const TimerManager&) = delete;

    /// Appends the timer (also when it is listed already). With a callback, subscribes exactly the given
    /// event types and replaces the timer's callback record; always subscribes the completion rule.
    std::shared_ptr<ITickTimer> addTimer(const std::shared_ptr<ITickTimer>& timer, Callback onUpdate = {},
                                         Callback onTick = {}, Callback onComplete = {},
                                         bool autoRemove = true) override;
    std::shared_ptr<ITickTimer> addNamedTimer(const std::string& timerName, const std::shared_ptr<ITickTimer>& timer,
                                              Callback onUpdate = {}, Callback onTick = {}, Callback onComplete = {},
                                              bool autoRemove = true) override;
    /// The timer held under the name, also after it has left the list.
    [[nodiscard]] std::shared_ptr<ITickTimer> findTimer(const std::string& timerName) const override;
    /// Takes out the first occurrence and the manager's subscriptions and record; the name stays.
    void removeTimer(const std::shared_ptr<ITickTimer>& timer) override;
    /// Drops the name, then removeTimer.
    void removeTimerByName(const std::string& timerName) override;
    [[nodiscard]] double elapsedTime() const override { return elapsedTime_; }
    [[nodiscard]] bool paused() const override { return paused_; }
    void setPaused(bool paused) override { paused_ = paused; }
    [[nodiscard]] double speed() const override { return speed_; }
    void setSpeed(double speed) override { speed_ = speed; }
    /// Ends the frame and clock subscriptions, drops the timers, the maps and the clock; times to 0.
    void destroy() override;

private:
    using CallbackRecord = std::map<std::string, Callback, std::less<>>;

    void onEnterFrame();
    void dispatchCallback(const ITickTimer* timer, const platform::events::Event& event);
    void onTimerComplete(const std::weak_ptr<ITickTimer>& timer);
    /// Sends the clock's event on as the manager's; a copy when one is already on its way.
    void forwardClockEvent(const platform::events::Event& event);
    [[nodiscard]] double now() const;

    using TimerList = platform::containers::DeferredList<std::shared_ptr<ITickTimer>>;

    TimerList timerList_;
    /// The entries of each listed timer, oldest first.
    std::unordered_map<const ITickTimer*, std::vector<TimerList::Handle>> listed_;
    std::map<std::string, std::shared_ptr<ITickTimer>> timerMap_;
    std::map<const ITickTimer*, CallbackRecord> callbackMap_;
    /// The listeners on each listed timer; they call back into this manager.
    std::map<const ITickTimer*, platform::events::SubscriptionSet> subscriptions_;
    std::shared_ptr<TickTimer> gameTimer_;
    /// The events the clock's are sent on as; shared, so that one on its way outlives a manager that a listener
    /// destroys.
    struct Forwarded {
        TickTimerEvent update{std::string(TickTimerEvent::UPDATE)};
        TickTimerEvent tick{std::string(TickTimerEvent::TICK)};
        int depth = 0;  ///< forwards on their way (a listener may advance the clock again)
    };
    std::shared_ptr<Forwarded> forwarded_ = std::make_shared<Forwarded>();
    std::weak_ptr<platform::native::NativeStage> stage_;
    platform::events::Subscription frameListener_;
    double lastTime_ = 0;
    double elapsedTime_ = 0;
    bool paused_ = false;
    double speed_ = 1;
    /// Expires with the manager: code that called out checks it before it goes on.
    std::shared_ptr<char> lifetime_ = std::make_shared<char>();
};

}  // namespace core::timer
