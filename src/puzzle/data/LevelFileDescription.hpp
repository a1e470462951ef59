// What one Level element tells the board builder, typed: the rules, the character grids, the specific tiles and
// the goal. Made once per level by LevelFile's readers and held by the level's LevelData; it holds no XML.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/common/BigInt.hpp"

namespace puzzle::data {

/// Each field holds the value the file gives, or the value used when the element or attribute is absent (or not
/// readable as its type). Values outside their ranges are listed in `outOfRange`, for the builder to refuse.
struct LevelFileDescription {
    /// One child element of `SpecificTiles`, whatever its name.
    struct SpecificTile {
        /// The origin cell; -1 in either asks for a random place.
        std::int32_t col = -1;
        std::int32_t row = -1;
        /// A colour id; -1 asks for a random colour drawn avoiding neighbours.
        std::int32_t color = -1;
        std::int32_t size = 1;
        bool isVertical = false;
        bool isDivisibleTile = false;
        bool isImmovable = false;
        /// None: the tile's default value.
        std::optional<core::common::BigInt> generation;
        std::int32_t numToxins = 0;
    };

    /// The conditions the `GoalCriteria` element lists; none when it is absent.
    struct Goal {
        double scoreRequired = 0;
        bool isTotalScoreHigher = false;
        bool isTotalScoreLower = false;
        bool areAllTilesScoreHigher = false;
        bool areAllTilesScoreLower = false;
        bool doClearWalls = false;
    };

    /// The tutorial overlay's script id; -1 for a level without one.
    std::int32_t fueLevelID = -1;
    std::int32_t matchSize = 2;
    std::int32_t maxTileSize = 3;
    std::int32_t tileColors = 3;
    /// The `TileColors` value when absent.
    std::int32_t tileSpawnColors = 3;
    double percentTileScoreVariance = 0;
    double thresholdForHilightingHighestValue = 0;
    bool randomizeColors = false;
    /// Every `GridLayout` as a character grid, in file order; empty when the level has none.
    std::vector<std::vector<std::string>> gridLayouts;
    /// The `_gGlassSpaces` grid; none when absent.
    std::optional<std::vector<std::string>> glassSpaces;
    std::vector<SpecificTile> specificTiles;
    Goal goal;
    /// The fields whose values lie outside their playable ranges (LevelFile::outOfRange); the builder refuses a
    /// level with any.
    std::vector<std::string> outOfRange;
};

}  // namespace puzzle::data
