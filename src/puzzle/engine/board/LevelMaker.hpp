// Builds one level into a board from its typed description: rules, geometry, cells, glass, tiles and starting
// values, all drawn from the seeded generator in a fixed order. Keeps nothing between calls.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/common/BigInt.hpp"

namespace puzzle::data {
class LevelData;
}

namespace puzzle::engine::board {

class Board;

class LevelMaker {
public:
    /// The value shares of a starting total over n cells with the level's variance (draws from the seeded
    /// generator); none for a total of 0.
    [[nodiscard]] static std::vector<core::common::BigInt> makeValueShares(const core::common::BigInt& total, int n,
                                                                           double variance);
    /// Builds the level into the board. The reason when the level is refused (nothing is placed then).
    [[nodiscard]] static std::optional<std::string> makeLayoutAndTiles(Board& board, const data::LevelData& level);

    static constexpr int kMaxColumns = 12;
    static constexpr int kSpecificTileTries = 99;
    static constexpr int kMaxColourRedraws = 42;
};

}  // namespace puzzle::engine::board
