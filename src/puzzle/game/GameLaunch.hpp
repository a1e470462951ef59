// How the game opens at start: the level to play and the seed of its draws, and the makers of the level's pieces.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "puzzle/engine/panel/GamePanelParts.hpp"

namespace puzzle::game {

struct GameLaunch {
    /// A level type of the catalogue ("Stage", "Tutorial", "DailyChallenge"); none: the first stage.
    std::optional<std::string> levelType;
    std::int32_t levelIndex = 0;
    /// The seed of every draw of the level; none: one taken from the clock.
    std::optional<std::uint32_t> seed;
    engine::panel::GamePanelParts parts;
};

}  // namespace puzzle::game
