// The events of tick timers and of their manager; a plain runtime event, owned by whoever sends it.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/events/Event.hpp"

namespace core::timer {

class TickTimerEvent : public platform::events::Event {
public:
    static constexpr std::string_view UPDATE = "tte.update";
    static constexpr std::string_view TICK = "tte.tick";
    static constexpr std::string_view COMPLETE = "tte.complete";
    static constexpr std::string_view SET = "tte.set";

    explicit TickTimerEvent(std::string type, bool bubbles = false, bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable) {}

    /// Same type, bubbles and cancelable.
    [[nodiscard]] std::shared_ptr<platform::events::Event> clone() const override;
    /// [TickTimerEvent type="..." bubbles=false cancelable=false eventPhase=2]
    [[nodiscard]] std::string toString() const;
    /// Ready to be sent again by a sender that keeps the event (dispatch state cleared).
    void rearm() noexcept { resetDispatchState(); }
};

}  // namespace core::timer
