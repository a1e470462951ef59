// The native stage's "enterFrame": a runtime event that carries the time since the previous frame.
#pragma once

#include <memory>

#include "platform/events/Event.hpp"

namespace platform::native {

class EnterFrameEvent : public events::Event {
public:
    explicit EnterFrameEvent(double passedTime = 0) : Event(std::string(ENTER_FRAME)), passedTime(passedTime) {}
    [[nodiscard]] std::shared_ptr<events::Event> clone() const override;

    /// Seconds since the previous frame (the first frame counts from the runtime's start).
    double passedTime;
};

}  // namespace platform::native
