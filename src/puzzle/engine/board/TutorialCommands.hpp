// The data records of the tutorial script's board commands.
#pragma once

#include <optional>
#include <string>

namespace puzzle::engine::board {

/// "forceTileDrag": with nullifyForcedTile the forced tile goes; else the fields pick it (absent or -1: any).
struct ForceTileDragData {
    bool nullifyForcedTile = false;
    std::optional<int> col;
    std::optional<int> row;
    std::optional<int> color;
    std::optional<int> size;
};

/// "pointArrowAtDraggableTile" with data.
struct PointArrowData {
    std::optional<double> xOffset;
    std::optional<double> yOffset;
};

/// "replaceBoardWithSpecificLayout".
struct SpecificLayoutData {
    std::string layoutName;
};

/// "fueNextButtonClicked".
struct FueNextButtonData {
    int currentFUESection = 0;
    int currentFUEStep = 0;
};

}  // namespace puzzle::engine::board
