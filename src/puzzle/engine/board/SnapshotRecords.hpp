// The records of the one-step undo snapshot: one tile and one glass pane each; the board owns its pools.
#pragma once

#include <string_view>

#include "core/common/BigInt.hpp"
#include "puzzle/engine/pieces/DestructibleTile.hpp"
#include "puzzle/engine/pieces/GlassSpace.hpp"
#include "puzzle/engine/pieces/Tile.hpp"

namespace puzzle::engine::board {

// Holds copies of the tile's values instead of a pointer, so the record can be read after the tile
// is gone. Check doesTileExist first, because the other fields may stem from an earlier tile.
class TileInfoHolder {
public:
    /// Null marks the record empty and keeps the other fields.
    void setInfoByTile(const pieces::Tile* tile) {
        if (tile == nullptr) {
            doesTileExist = false;
            return;
        }
        doesTileExist = true;
        type = tile->kind();
        myColor = tile->myColor();
        col = tile->col();
        row = tile->row();
        size = tile->size();
        generation = tile->generation();
        isMovable = tile->isMovable();
        isVertical = tile->isVertical();
        numToxins = tile->numToxins();
        // Only this kind has the count, and the kind test is what makes the cast valid. For other
        // kinds the field keeps its previous value, so read it only when type is Destructible.
        if (tile->kind() == pieces::TileKind::Destructible) {
            numDestructibleWallLeft = static_cast<const pieces::DestructibleTile*>(tile)->numDestructibleWallLeft();
        }
    }

    bool doesTileExist = false;
    int myColor = 0;
    int col = 0;
    int row = 0;
    int size = 1;
    core::common::BigInt generation;
    bool isMovable = false;
    bool isVertical = false;
    int numToxins = 0;
    pieces::TileKind type = pieces::TileKind::Regular;
    // Stays -1 until a destructible tile is recorded.
    int numDestructibleWallLeft = -1;
};

// The same scheme for glass: values are copied, and doesGlassSpaceExist decides whether they
// count.
class GlassSpaceInfoHolder {
public:
    // Null clears only the flag; position and glass count stay as they were.
    void setInfoByGlassSpace(const pieces::GlassSpace* glass) {
        if (glass == nullptr) {
            doesGlassSpaceExist = false;
            return;
        }
        doesGlassSpaceExist = true;
        col = glass->col();
        row = glass->row();
        numGlassLeft = glass->numGlassLeft();
    }

    int col = 0;
    int row = 0;
    int numGlassLeft = 0;
    bool doesGlassSpaceExist = false;
};

}  // namespace puzzle::engine::board
