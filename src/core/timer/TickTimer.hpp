// A timer that counts up: "tte.update" on every advance, "tte.tick" when the whole seconds change.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/timer/ITickTimer.hpp"

namespace core::timer {

/// Starts paused unless made with startsPaused false. It never completes and never counts loops; derived
/// timers fill in loop, numLoops, timeLeft, direction and "tte.complete".
class TickTimer : public ITickTimer {
public:
    explicit TickTimer(bool startsPaused = true) : _paused(startsPaused) {}

    /// Nothing while paused; else adds dT, calls preUpdate, sends "tte.update", sends "tte.tick" once when the
    /// count of whole seconds (truncated toward zero) changed, calls postUpdate.
    void update(double dT) override;
    // None of these sends an event.
    void subtractTime(double time) override { _elapsed -= time; }
    void addTime(double time) override { _elapsed += time; }
    void setTime(double time) override { _elapsed = time; }
    void pause() override { _paused = true; }
    void stop() override { _paused = true; }
    void resume() override { _paused = false; }
    void start() override { _paused = false; }
    [[nodiscard]] const std::optional<std::string>& timerName() const override { return _name; }
    void setTimerName(std::optional<std::string> name) override { _name = std::move(name); }
    [[nodiscard]] double elapsed() const override { return _elapsed; }
    [[nodiscard]] double timeLeft() const override { return 0; }
    [[nodiscard]] double displayTime() const override { return _elapsed; }
    [[nodiscard]] int direction() const override { return 1; }
    [[nodiscard]] bool paused() const override { return _paused; }
    void setPaused(bool paused) override { _paused = paused; }
    [[nodiscard]] bool running() const override { return !_paused; }
    [[nodiscard]] std::int32_t numLoops() const override { return _numLoops; }
    [[nodiscard]] std::int32_t loop() const override { return _loop; }
    [[nodiscard]] bool autoRemove() const override { return _autoRemove; }
    void setAutoRemove(bool autoRemove) override { _autoRemove = autoRemove; }
    [[nodiscard]] double speed() const override { return _speed; }
    void setSpeed(double speed) override { _speed = speed; }

protected:
    virtual void preUpdate(double /*dT*/) {}
    virtual void postUpdate(double /*dT*/) {}

    std::int32_t _loop = 0;
    std::int32_t _numLoops = 0;

private:
    std::optional<std::string> _name;
    double _speed = 1;
    bool _paused;
    double _elapsed = 0;
    bool _autoRemove = false;
};

}  // namespace core::timer
