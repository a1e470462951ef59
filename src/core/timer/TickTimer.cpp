/*
 * Advances the elapsed time and tells listeners about it, with the hooks for derived timers placed
 * around the events.
 */
#include "core/timer/TickTimer.hpp"

#include "core/common/util/NumberConversion.hpp"
#include "core/timer/TickTimerEvent.hpp"

namespace core::timer {

void TickTimer::update(double dT) {
    if (paused_) return;
    using common::util::NumberConversion;
    // Going from 990 to 1010 ms changes 0 to 1 and ticks; one jump from 0 to 3500 ms also ticks
    // just once.
    const std::int32_t secondsBefore = NumberConversion::toInt32(elapsed_ * 0.001);
    elapsed_ += dT;
    const std::int32_t secondsAfter = NumberConversion::toInt32(elapsed_ * 0.001);
    preUpdate(dT);
    TickTimerEvent updated{std::string(TickTimerEvent::UPDATE)};
    dispatchEvent(updated);
    if (secondsBefore != secondsAfter) {
        TickTimerEvent tick{std::string(TickTimerEvent::TICK)};
        dispatchEvent(tick);
    }
    postUpdate(dT);
}

}  // namespace core::timer
