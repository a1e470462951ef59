// The one-step undo: the snapshot of the tiles and glass taken at a drag's first step, whether an undo is
// offered now, and the restore. Owned by the board.
#pragma once

#include <cstddef>
#include <vector>

#include "puzzle/engine/board/SnapshotRecords.hpp"

namespace puzzle::engine::board {

struct BoardContext;

class BoardUndo {
public:
    explicit BoardUndo(BoardContext& context) : context_(context) {}

    /// Pools of records for a grid of `cells` cells (at least 100).
    void allocate(std::size_t cells);
    void clear();
    /// Records the board as it stands.
    void takeSnapshot();
    /// The board of the snapshot back, without animation; one move less, the host and the bus told. The caller
    /// ends the sequence and rescores.
    void restore();

    [[nodiscard]] bool isAvailable() const { return isAvailable_; }
    /// Also enables or disables the host's undo button.
    void setAvailable(bool available);
    [[nodiscard]] std::size_t capacity() const { return tileInfoHolders_.size(); }

private:
    BoardContext& context_;
    std::vector<TileInfoHolder> tileInfoHolders_;
    std::vector<GlassSpaceInfoHolder> glassSpaceInfoHolders_;
    bool isAvailable_ = false;
};

}  // namespace puzzle::engine::board
