/*
 * Sorts one flat list of arguments into three descriptive fields and a single board-facing record
 * that holds everything else, so boardMove() can hand out a reference without converting anything.
 */
#include "puzzle/tutorial/fue/FUESweetMove.hpp"

#include <utility>

namespace puzzle::tutorial::fue {

FUESweetMove::FUESweetMove(bool doShowOpeningHeader, std::int32_t index, std::string name, Cell tileLoc,
                           std::optional<Cell> otherTileLoc, std::optional<std::vector<Step>> path,
                           bool doShowPathWhenDraggingTile, bool doShowPathWhenNotDraggingTile,
                           std::optional<Cell> futureTileLoc, std::optional<Cell> futureTileGridSize)
    : doShowOpeningHeader_(doShowOpeningHeader), index_(index), name_(std::move(name)) {
    boardMove_.tileLoc = tileLoc;
    boardMove_.otherTileLoc = otherTileLoc;
    // Moved, because the path is the one board field here that may own a heap-allocated list.
    boardMove_.path = std::move(path);
    boardMove_.doShowPathWhenDraggingTile = doShowPathWhenDraggingTile;
    boardMove_.doShowPathWhenNotDraggingTile = doShowPathWhenNotDraggingTile;
    boardMove_.futureTileLoc = futureTileLoc;
    boardMove_.futureTileGridSize = futureTileGridSize;
}

}  // namespace puzzle::tutorial::fue
