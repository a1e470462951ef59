// The data of a mama match's tile, shown where the merged tile would stand; it is no tile of the board.
#pragma once

#include "core/common/BigInt.hpp"

namespace puzzle::engine::pieces {

struct MamaMatchTile {
    int col = 0;
    int row = 0;
    int myColor = 0;
    int size = 1;
    bool isVertical = false;
    bool isFromVerticalMerge = false;
    core::common::BigInt generation;
    bool isMovable = true;
    int numToxins = 0;
    int gridWidth = 1;
    int gridHeight = 1;
};

}  // namespace puzzle::engine::pieces
