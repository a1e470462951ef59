/*
 * Keeps one copy of the board's tiles and glass in fixed pools of records and rebuilds the board
 * from it. The pools must be allocated before a snapshot is taken, and each snapshot overwrites
 * the last. Restoring withdraws the offer of an undo, removes all current pieces and adds the
 * recorded ones again through the board's core.
 */
#include "puzzle/engine/board/BoardUndo.hpp"

#include <algorithm>

#include "puzzle/data/DataManager.hpp"
#include "puzzle/engine/board/Board.hpp"
#include "puzzle/engine/board/BoardContext.hpp"
#include "puzzle/events/AchievementEvent.hpp"

namespace puzzle::engine::board {

using events::AchievementEvent;

using pieces::TileKind;

void BoardUndo::allocate(std::size_t cells) {
    // A grid of 42 cells still gets 100 records; one of 150 gets 150.
    const auto records = std::max<std::size_t>(100, cells);
    tileInfoHolders_.assign(records, TileInfoHolder());
    glassSpaceInfoHolders_.assign(records, GlassSpaceInfoHolder());
}

// With the pools empty a snapshot records nothing, and a restore would clear the board and add
// nothing back.
void BoardUndo::clear() {
    tileInfoHolders_.clear();
    glassSpaceInfoHolders_.clear();
}

void BoardUndo::setAvailable(bool available) {
    isAvailable_ = available;
    context_.host().setUndoButtonEnabled(available);
}

void BoardUndo::takeSnapshot() {
    const auto& tiles = context_.core.tiles();
    const auto& glass = context_.core.glass();
    for (std::size_t i = 0; i < tileInfoHolders_.size(); ++i) {
        tileInfoHolders_[i].setInfoByTile(i < tiles.size() ? tiles[i].get() : nullptr);
    }
    for (std::size_t i = 0; i < glassSpaceInfoHolders_.size(); ++i) {
        glassSpaceInfoHolders_[i].setInfoByGlassSpace(i < glass.size() ? glass[i].get() : nullptr);
    }
}

// Does not check isAvailable() itself, so the caller must, and must also wait until the board has
// settled.
void BoardUndo::restore() {
    auto& core = context_.core;
    setAvailable(false);
    auto& dm = context_.dataManager();
    dm.setNumMovesMade(dm.numMovesMade() - 1);
    context_.host().onUndoLastMove();
    context_.sendAchievement(AchievementEvent::ON_UNDO, {});
    dm.setNumDestructibleWallsLeft(0);
    while (!core.tiles().empty()) core.removeTile(core.tiles().back().get());
    while (!core.glass().empty()) core.removeGlassSpaceAt(core.glass().back()->col(), core.glass().back()->row());
    Board::TTDS = 0;
    for (const auto& record : tileInfoHolders_) {
        // Records are filled from the front without gaps, so the first one without a tile ends the
        // list.
        if (!record.doesTileExist) break;
        if (record.type == TileKind::Destructible) {
            core.addDestructibleWallTile(record.col, record.row, record.size, record.isVertical,
                                         record.numDestructibleWallLeft);
        } else if (record.type == TileKind::Divisible) {
            core.addDivisibleTile(record.col, record.row, record.size, record.isVertical);
        } else {
            core.addTile(record.col, record.row, core.props().getColorIdFromColor(record.myColor), record.size,
                         record.isVertical, record.generation, record.isMovable, record.numToxins);
        }
    }
    for (const auto& record : glassSpaceInfoHolders_) {
        if (!record.doesGlassSpaceExist) break;
        core.addGlassSpace(record.col, record.row, record.numGlassLeft);
    }
    Board::TTDS = 1;
}

}  // namespace puzzle::engine::board
