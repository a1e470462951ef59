// A timer that counts milliseconds when advanced; a runtime event dispatcher, shared by its holders.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/events/EventDispatcher.hpp"

namespace core::timer {

// Separates a timer from whoever drives it: time passes when the driver calls update(), and
// listeners hear of it through events dispatched by the timer itself. The loop counters and
// autoRemove let a manager decide, when a timer completes, whether to let it go.
class ITickTimer : public platform::events::EventDispatcher {
public:
    // dT comes with the speed already applied: TimerManager multiplies by speed() before the call,
    // so an implementation that scaled again would count it twice.
    virtual void update(double dT) = 0;
    virtual void subtractTime(double time) = 0;
    virtual void addTime(double time) = 0;
    virtual void setTime(double time) = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void resume() = 0;
    virtual void start() = 0;
    [[nodiscard]] virtual const std::optional<std::string>& timerName() const = 0;
    virtual void setTimerName(std::optional<std::string> name) = 0;
    [[nodiscard]] virtual double elapsed() const = 0;
    [[nodiscard]] virtual double timeLeft() const = 0;
    [[nodiscard]] virtual double displayTime() const = 0;
    [[nodiscard]] virtual int direction() const = 0;
    [[nodiscard]] virtual bool paused() const = 0;
    virtual void setPaused(bool paused) = 0;
    [[nodiscard]] virtual bool running() const = 0;
    // With -1, TimerManager keeps the timer on completion whatever autoRemove() says.
    [[nodiscard]] virtual std::int32_t numLoops() const = 0;
    [[nodiscard]] virtual std::int32_t loop() const = 0;
    [[nodiscard]] virtual bool autoRemove() const = 0;
    virtual void setAutoRemove(bool autoRemove) = 0;
    [[nodiscard]] virtual double speed() const = 0;
    virtual void setSpeed(double speed) = 0;
};

}  // namespace core::timer
