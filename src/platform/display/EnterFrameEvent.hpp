// The display tree's "enterFrame": a non-bubbling event that carries the time since the previous frame.
#pragma once

#include "platform/display/Event.hpp"

namespace platform::display {

/// The framework reuses one instance and resets it before every broadcast.
class EnterFrameEvent : public Event {
public:
    explicit EnterFrameEvent(double passedTime = 0) : Event(std::string(ENTER_FRAME)), passedTime_(passedTime) {}

    /// Seconds since the previous frame.
    [[nodiscard]] double passedTime() const noexcept { return passedTime_; }
    /// Back to the pre-dispatch state (no target, no stop flags) with a new passed time.
    void reset(double passedTime) noexcept {
        resetDispatchState();
        passedTime_ = passedTime;
    }

private:
    double passedTime_;
};

}  // namespace platform::display
