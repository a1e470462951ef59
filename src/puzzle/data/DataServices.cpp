/*
 * Uses the injected clock when there is one, otherwise one shared system clock made on first need.
 */
#include "puzzle/data/DataServices.hpp"

#include "platform/time/Clock.hpp"

namespace puzzle::data {

const platform::time::IClock& DataServices::clockOrSystem() const {
    if (clock != nullptr) return *clock;
    static const platform::time::SystemClock systemClock;
    return systemClock;
}

}  // namespace puzzle::data
