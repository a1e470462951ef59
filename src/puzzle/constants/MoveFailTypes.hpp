// The reasons why the board refuses one step of a drag, and the blocked-move bubble's reasons.
#pragma once

#include <string_view>

namespace puzzle::constants {

struct MoveFailTypes {
    static constexpr std::string_view TOO_SMALL = "tooSmall";
    static constexpr std::string_view TOO_MANY_TILES = "tooManyTiles";
    static constexpr std::string_view TOO_MANY_MOVES_WITHOUT_MATCHING = "tooManyMovesWithoutMatching";
    static constexpr std::string_view NOT_IN_BOARD = "notInBoard";
    static constexpr std::string_view IMMOVABLE_TILE = "immovableTile";
    static constexpr std::string_view DESTRUCTIBLE_TILE = "destructibleTile";
};

}  // namespace puzzle::constants
