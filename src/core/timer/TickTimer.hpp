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
    explicit TickTimer(bool startsPaused = true) : paused_(startsPaused) {}

    /// Nothing while paused; else adds dT, calls preUpdate, sends "tte.update", sends "tte.tick" once when the
    /// count of whole seconds (truncated toward zero) changed, calls postUpdate.
    void update(double dT) override;
    // None of these sends an event.
    void subtractTime(double time) override { elapsed_ -= time; }
    void addTime(double time) override { elapsed_ += time; }
    void setTime(double time) override { elapsed_ = time; }
    void pause() override { paused_ = true; }
    void stop() override { paused_ = true; }
    void resume() override { paused_ = false; }
    void start() override { paused_ = false; }
    [[nodiscard]] const std::optional<std::string>& timerName() const override { return name_; }
    void setTimerName(std::optional<std::string> name) override { name_ = std::move(name); }
    [[nodiscard]] double elapsed() const override { return elapsed_; }
    [[nodiscard]] double timeLeft() const override { return 0; }
    [[nodiscard]] double displayTime() const override { return elapsed_; }
    [[nodiscard]] int direction() const override { return 1; }
    [[nodiscard]] bool paused() const override { return paused_; }
    void setPaused(bool paused) override { paused_ = paused; }
    [[nodiscard]] bool running() const override { return !paused_; }
    [[nodiscard]] std::int32_t numLoops() const override { return numLoops_; }
    [[nodiscard]] std::int32_t loop() const override { return loop_; }
    [[nodiscard]] bool autoRemove() const override { return autoRemove_; }
    void setAutoRemove(bool autoRemove) override { autoRemove_ = autoRemove; }
    [[nodiscard]] double speed() const override { return speed_; }
    void setSpeed(double speed) override { speed_ = speed; }

protected:
    virtual void preUpdate(double /*dT*/) {}
    virtual void postUpdate(double /*dT*/) {}

    std::int32_t loop_ = 0;
    std::int32_t numLoops_ = 0;

private:
    std::optional<std::string> name_;
    double speed_ = 1;
    bool paused_;
    double elapsed_ = 0;
    bool autoRemove_ = false;
};

}  // namespace core::timer
