// The game's fixed numbers, shared read-only by the whole program.
#pragma once

#include <array>
#include <cstdint>

namespace puzzle::engine::board {

struct GameProperties {
    static constexpr int NUM_STAGES = 5;
    static constexpr int NUM_DAILY_CHALLENGES = 7;
    static constexpr double ASSET_SCALE = 0.33;
    static constexpr std::int64_t AD_INTERVAL_INTERSTITIAL = 420000;
    static constexpr std::int64_t AD_INTERVAL_OPT_IN = 1800000;
    static constexpr std::array<int, 3> EXTRA_MOVES_PACK_SIZES{1, 2, 3};
    // Defined; nothing depends on them.
    static constexpr bool IS_ENDLESS_MODE = true;
    static constexpr bool IS_CLASSIC_SCORE_SYSTEM = true;
    static constexpr int TOXIN_VALUE = 100;
    static constexpr int EXTRA_MOVES_EARN_FOR_WATCHING_RESCUE_AD = 2;
    static constexpr bool ALLOW_CHEATS = false;
    static constexpr std::array<int, 5> TILE_SCORE_VALUE{0, 10, 20, 100, 400};
};

}  // namespace puzzle::engine::board
