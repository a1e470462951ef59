// One scripted move of the tutorial overlay: which tile is dragged, along which path, into which footprint.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "puzzle/engine/board/IBoardHost.hpp"

namespace puzzle::tutorial::fue {

/// Immutable once built; the board's view of it is owned by the record and lives as long as it.
class FUESweetMove {
public:
    /// (column, row), or (columns, rows) for a size.
    using Cell = std::array<int, 2>;
    /// [dx, dy] in cells: one swap of the drag.
    using Step = std::array<int, 2>;

    FUESweetMove(bool doShowOpeningHeader, std::int32_t index, std::string name, Cell tileLoc,
                 std::optional<Cell> otherTileLoc, std::optional<std::vector<Step>> path,
                 bool doShowPathWhenDraggingTile, bool doShowPathWhenNotDraggingTile, std::optional<Cell> futureTileLoc,
                 std::optional<Cell> futureTileGridSize);

    // Descriptive only: nothing in the game reads these three.
    [[nodiscard]] bool doShowOpeningHeader() const { return doShowOpeningHeader_; }
    [[nodiscard]] std::int32_t index() const { return index_; }
    [[nodiscard]] const std::string& name() const { return name_; }

    [[nodiscard]] const Cell& tileLoc() const { return boardMove_.tileLoc; }
    [[nodiscard]] const std::optional<Cell>& otherTileLoc() const { return boardMove_.otherTileLoc; }
    /// None: the drag has no forced path.
    [[nodiscard]] const std::optional<std::vector<Step>>& path() const { return boardMove_.path; }
    [[nodiscard]] bool doShowPathWhenDraggingTile() const { return boardMove_.doShowPathWhenDraggingTile; }
    [[nodiscard]] bool doShowPathWhenNotDraggingTile() const { return boardMove_.doShowPathWhenNotDraggingTile; }
    /// Top-left cell of the tile the move forms.
    [[nodiscard]] const std::optional<Cell>& futureTileLoc() const { return boardMove_.futureTileLoc; }
    [[nodiscard]] const std::optional<Cell>& futureTileGridSize() const { return boardMove_.futureTileGridSize; }

    /// The move as the board reads it: cells, path, flags and future footprint.
    [[nodiscard]] const engine::board::SweetMove& boardMove() const { return boardMove_; }

private:
    bool doShowOpeningHeader_;
    std::int32_t index_;
    std::string name_;
    engine::board::SweetMove boardMove_;
};

}  // namespace puzzle::tutorial::fue
