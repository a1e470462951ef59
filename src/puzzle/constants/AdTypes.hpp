// The kinds of advert, the indexes of the player record's last-watched times.
#pragma once

#include <cstdint>

namespace puzzle::constants {

struct AdTypes {
    static constexpr std::int32_t OPT_IN = 0;
    static constexpr std::int32_t INTERSTITIAL = 1;
    static constexpr std::int32_t RESCUE_MOVES = 2;
};

}  // namespace puzzle::constants
