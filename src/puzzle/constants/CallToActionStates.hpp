// The states of the one-time request to rate the game, as the player record stores them.
#pragma once

#include <cstdint>

namespace puzzle::constants {

struct CallToActionStates {
    static constexpr std::int32_t NOT_SEEN = 0;
    static constexpr std::int32_t SEEN = 1;
    static constexpr std::int32_t USED = 2;
};

}  // namespace puzzle::constants
