// Advances its tick timers once per native frame; it shares the timers and never owns the stage or the clock.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/timer/ITimerManager.hpp"
#include "core/timer/TickTimer.hpp"
#include "platform/runtime/Listener.hpp"
#include "platform/runtime/NativeStage.hpp"

namespace core::timer {

/// Each "enterFrame" of the stage, unless paused: every listed timer advances by the real time since the last
/// frame times its speed times the manager's speed, then the manager's own running clock; the clock's
/// "tte.tick" and "tte.update" are sent on as copies by the manager. Time while paused is dropped.
/// Warnings are plain debug lines ("timers ..."); the manager throws nothing of its own.
class TimerManager : public ITimerManager {
public:
    /// Listens to the stage's frames and reads its runtime's clock; holds the stage weakly.
    explicit TimerManager(platform::runtime::NativeStage& stage);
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
    [[nodiscard]] double elapsedTime() const override { return _elapsedTime; }
    [[nodiscard]] bool paused() const override { return _paused; }
    void setPaused(bool paused) override { _paused = paused; }
    [[nodiscard]] double speed() const override { return _speed; }
    void setSpeed(double speed) override { _speed = speed; }
    /// Ends the frame and clock subscriptions, drops the timers, the maps and the clock; times to 0.
    void destroy() override;

private:
    using CallbackRecord = std::map<std::string, Callback, std::less<>>;
    struct Subscriptions {
        std::vector<platform::runtime::ListenerId> ids;
    };

    void onEnterFrame();
    void dispatchCallback(const ITickTimer* timer, const platform::runtime::Event& event);
    void onTimerComplete(const std::weak_ptr<ITickTimer>& timer);
    [[nodiscard]] double now() const;

    std::vector<std::shared_ptr<ITickTimer>> _timerList;
    std::map<std::string, std::shared_ptr<ITickTimer>> _timerMap;
    std::map<const ITickTimer*, CallbackRecord> _callbackMap;
    std::map<const ITickTimer*, Subscriptions> _subscriptions;
    std::shared_ptr<TickTimer> _gameTimer;
    std::weak_ptr<platform::runtime::NativeStage> _stage;
    platform::runtime::ListenerId _frameListener = platform::runtime::kNoListener;
    double _lastTime = 0;
    double _elapsedTime = 0;
    bool _paused = false;
    double _speed = 1;
};

}  // namespace core::timer
