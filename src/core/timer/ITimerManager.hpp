// A frame-driven manager of tick timers; it shares the timers it holds with whoever added them.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/common/IDestroyable.hpp"
#include "core/timer/ITickTimer.hpp"
#include "platform/events/EventDispatcher.hpp"

namespace core::timer {

// Advances a group of timers together and ties optional callbacks to their events. A timer is
// added with or without a name, and a name gives a second way to find and remove it. Pause and
// speed act on the whole group, on top of each timer's own settings.
class ITimerManager : public common::IDestroyable, public platform::events::EventDispatcher {
public:
    using Callback = std::function<void()>;

    // An empty callback means that event is not wanted. autoRemove overwrites the timer's own
    // setting, so leaving it out turns removal on completion on.
    virtual std::shared_ptr<ITickTimer> addTimer(const std::shared_ptr<ITickTimer>& timer, Callback onUpdate = {},
                                                 Callback onTick = {}, Callback onComplete = {},
                                                 bool autoRemove = true) = 0;
    /// Null, and nothing added, when the name is held already.
    virtual std::shared_ptr<ITickTimer> addNamedTimer(const std::string& timerName,
                                                      const std::shared_ptr<ITickTimer>& timer, Callback onUpdate = {},
                                                      Callback onTick = {}, Callback onComplete = {},
                                                      bool autoRemove = true) = 0;
    [[nodiscard]] virtual std::shared_ptr<ITickTimer> findTimer(const std::string& timerName) const = 0;
    // Takes the timer out by pointer; in TimerManager a name given to it stays taken until
    // removeTimerByName().
    virtual void removeTimer(const std::shared_ptr<ITickTimer>& timer) = 0;
    virtual void removeTimerByName(const std::string& timerName) = 0;
    [[nodiscard]] virtual double elapsedTime() const = 0;
    [[nodiscard]] virtual bool paused() const = 0;
    virtual void setPaused(bool paused) = 0;
    [[nodiscard]] virtual double speed() const = 0;
    virtual void setSpeed(double speed) = 0;
};

}  // namespace core::timer
