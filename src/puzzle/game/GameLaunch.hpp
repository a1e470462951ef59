// How the game opens at start: the level asked for in place of the intro, the seed of every draw of the game
// screens, and the makers of the level's pieces.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "puzzle/engine/panel/GamePanelParts.hpp"

namespace puzzle::game {

struct GameLaunch {
    /// A level type of the catalogue ("Stage", "Tutorial", "DailyChallenge"); none: the intro opens first.
    std::optional<std::string> levelType;
    std::int32_t levelIndex = 0;
    /// Replaces every seed the game screens draw or take; none: drawn from the runtime's random source.
    std::optional<std::uint32_t> seed;
    engine::panel::GamePanelParts parts;
};

}  // namespace puzzle::game
