/*
 * Carries out the tutorial's wishes on the board. Script commands arrive through subscribe(), are
 * checked for the form of their data and are then dispatched by onTutorialCommand(); the other
 * methods offer the same kind of help to direct callers. Most tile changes go through
 * replaceTile(), often on a cell picked by findCell(). The forced tile and the path it should
 * follow are the state shared between calls: they are set by a command or from the host's sweet
 * move, and judged when the drag is checked. The forced tile is a plain pointer into the board's
 * tiles, so forget() has to be told of a tile that goes away.
 */
#include "puzzle/engine/board/TutorialHooks.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <typeinfo>

#include "core/common/Logger.hpp"
#include "core/common/util/RandomSeed.hpp"
#include "core/common/util/SharedRandomSource.hpp"
#include "core/eventbus/IVelEventBus.hpp"
#include "puzzle/data/DataManager.hpp"
#include "puzzle/engine/board/BoardCascade.hpp"
#include "puzzle/engine/board/BoardContext.hpp"
#include "puzzle/engine/board/DragState.hpp"
#include "puzzle/events/GameMessagingEvent.hpp"
#include "puzzle/events/MessagingScrimEvent.hpp"

namespace puzzle::engine::board {

using core::common::BigInt;
using events::ForceTileDragData;
using events::GameMessagingEvent;
using events::PointArrowData;
using events::SpecificLayoutData;
using pieces::Tile;

namespace {
/// The runtime's source, not the level's seeded generator.
double unseededRandom() {
    return core::common::util::SharedRandomSource::next();
}

constexpr std::string_view kColoredTiles = "coloredTiles";

// A new command needs an entry here, a branch in onTutorialCommand() and, if it carries data, a
// line in hasItsForm(). subscribe() adds one more type to this list.
constexpr std::array<std::string_view, 12> kScriptCommands{
    kColoredTiles,
    GameMessagingEvent::ADD1X1_TILES_IF_NECESSARY,
    GameMessagingEvent::ADD_FIRST_TWO_TILES_WITH_SCORE,
    GameMessagingEvent::ADD_HAS_BEEN_MOVED_ICONS_TO_ALL_COLORED_TILES,
    GameMessagingEvent::ADD_RANDOM_VALUE_SIZE1_TILES,
    GameMessagingEvent::ADD_VERY_FIRST_TWO_TILES,
    GameMessagingEvent::FORCE_TILE_DRAG,
    GameMessagingEvent::POINT_ARROW_AT_DRAGGABLE_TILE,
    GameMessagingEvent::POPULATE_BOARD_WITH_THREE1X1S,
    GameMessagingEvent::REMOVE_HAS_BEEN_MOVED_ICONS_FROM_ALL_TILES,
    GameMessagingEvent::REMOVE_TILE_HIGHLIGHTS,
    GameMessagingEvent::REPLACE_BOARD_WITH_SPECIFIC_LAYOUT,
};

/// Whether a command's data has the form of its type: its record, or nothing where the type carries none.
bool hasItsForm(std::string_view type, const std::any& data) {
    // Compares the exact type. An empty any reports void, so it does not pass as a record.
    const auto holds = [&data](const std::type_info& record) { return data.type() == record; };
    // The record is required here, since the dispatch dereferences the cast result without a test.
    if (type == GameMessagingEvent::FORCE_TILE_DRAG) return holds(typeid(ForceTileDragData));
    if (type == GameMessagingEvent::POINT_ARROW_AT_DRAGGABLE_TILE)
        return !data.has_value() || holds(typeid(PointArrowData));
    if (type == GameMessagingEvent::REPLACE_BOARD_WITH_SPECIFIC_LAYOUT)
        return !data.has_value() || holds(typeid(SpecificLayoutData));
    // The remaining commands take no data and are refused if they bring some.
    return !data.has_value();
}
}  // namespace

TutorialHooks::TutorialHooks(BoardContext& context, const DragState& drag, BoardCascade& cascade)
    : context_(context), core_(context.core), drag_(drag), cascade_(cascade) {}

pieces::GridProperties& TutorialHooks::props() const {
    return core_.props();
}

// The script and the overlay may each be absent. The handlers capture this, so the subscriptions
// must not outlive the object; listeners_ holds them for unsubscribe().
void TutorialHooks::subscribe() {
    if (auto* script = context_.host().tutorialScript()) {
        auto commands = std::vector<std::string_view>(kScriptCommands.begin(), kScriptCommands.end());
        commands.push_back(GameMessagingEvent::POPULATE_BOARD_WITH_MOSTLY1X1S);
        for (const auto type : commands) {
            listeners_.add(script->subscribe(
                type, [this](platform::display::Event& event) { onTutorialCommand(event.type(), event.data()); }));
        }
    }
    // The overlay's event goes straight to its method, without the check of its data.
    if (auto* overlay = context_.host().tutorialOverlay()) {
        listeners_.add(overlay->subscribe(GameMessagingEvent::ADD1X1_TILES_IF_NECESSARY,
                                          [this](platform::display::Event&) { FUEEvent_addSize1TilesIfNecessary(); }));
    }
}

void TutorialHooks::unsubscribe() {
    listeners_.clear();
}

void TutorialHooks::reset() {
    fueTileForcedToDrag_ = nullptr;
    fueCurrentTilePath_.reset();
}

// Compares addresses only, so the tile is not read. Without this call the forced tile would dangle
// and a later drag check would read it.
void TutorialHooks::forget(const Tile* tile) {
    if (tile == fueTileForcedToDrag_) fueTileForcedToDrag_ = nullptr;
}

// Does nothing without an event bus. The notice lists every tile on the board, coloured or not, as
// copied values.
void TutorialHooks::sendUnmovedNotice() {
    if (!context_.services.eventBus) return;
    events::UnmovedRelevantTilesData notice;
    notice.tiles.reserve(core_.tiles().size());
    for (const auto& tile : core_.tiles())
        notice.tiles.push_back({tile->col(), tile->row(), tile->hasBeenMovedIconExists(), tile->hasBeenMoved()});
    context_.services.eventBus->dispatchDisplayEventWith(GameMessagingEvent::ON_UPDATE_NUM_UNMOVED_RELEVANT_TILES,
                                                         std::move(notice));
}

// A command with wrong data is logged and dropped before anything changes. A type without a branch
// has no effect.
void TutorialHooks::onTutorialCommand(std::string_view type, const std::any& data) {
    if (!hasItsForm(type, data)) {
        core::common::Logger::log("Board: the tutorial command " + std::string(type) +
                                  " is refused: its data is not of the form of its type");
        return;
    }
    if (type == kColoredTiles) {
        context_.host().liftAboveScrim(core_.getAllColoredTiles());
    } else if (type == GameMessagingEvent::ADD_VERY_FIRST_TWO_TILES) {
        replaceTile(1, 0, 2, 1, false, BigInt());
        // replaceTile() reports nothing and may have left the cell alone, so the tile is looked up
        // again and tested before it is animated. The other branches do the same.
        if (Tile* t = core_.getTileAt(1, 0)) t->picture().animateIn(0.03, 1);
        replaceTile(3, 3, 2, 1, false, BigInt());
        if (Tile* t = core_.getTileAt(3, 3)) t->picture().animateIn(0.06, 1);
    } else if (type == GameMessagingEvent::ADD_FIRST_TWO_TILES_WITH_SCORE) {
        // Clears the colours first, so the tiles worth 4 and 10 land on a colourless board.
        replaceAllTilesWithColorlessTiles();
        replaceTile(4, 1, 2, 1, false, BigInt(4));
        if (Tile* t = core_.getTileAt(4, 1)) t->picture().animateIn(0.03, 1);
        replaceTile(0, 3, 2, 1, false, BigInt(10));
        if (Tile* t = core_.getTileAt(0, 3)) t->picture().animateIn(0.06, 1);
        core_.updateTileShadows();
    } else if (type == GameMessagingEvent::ADD1X1_TILES_IF_NECESSARY) {
        FUEEvent_addSize1TilesIfNecessary();
    } else if (type == GameMessagingEvent::ADD_RANDOM_VALUE_SIZE1_TILES) {
        FUELogic1_addSpecificValueTiles();
    } else if (type == GameMessagingEvent::FORCE_TILE_DRAG) {
        const auto* fields = std::any_cast<ForceTileDragData>(&data);
        if (fields->nullifyForcedTile) {
            // Only the pointer is dropped; a highlight already on the tile stays until it is
            // removed separately.
            fueTileForcedToDrag_ = nullptr;
        } else {
            forceTileDrag(fields->col.value_or(-1), fields->row.value_or(-1), fields->color.value_or(-1),
                          fields->size.value_or(-1));
        }
    } else if (type == GameMessagingEvent::POINT_ARROW_AT_DRAGGABLE_TILE) {
        context_.host().showCalloutArrowAtTile(fueTileForcedToDrag_);
        // With no data the cast gives null and the arrow keeps the place the host chose. Given
        // offsets are cut toward zero, so 7.9 becomes 7 and -7.9 becomes -7.
        if (const auto* offsets = std::any_cast<PointArrowData>(&data)) {
            context_.host().offsetCalloutArrow(static_cast<int>(std::trunc(offsets->xOffset.value_or(0))),
                                               static_cast<int>(std::trunc(offsets->yOffset.value_or(0))),
                                               std::numbers::pi);
        }
    } else if (type == GameMessagingEvent::POPULATE_BOARD_WITH_MOSTLY1X1S) {
        // Two single tiles of each colour id, laid one after another so that each sees those
        // before it.
        static constexpr std::array<int, 6> kColours{1, 1, 2, 2, 3, 3};
        for (std::size_t k = 0; k < kColours.size(); ++k) {
            const int colour = kColours[k];
            // Looks for a colourless tile with no neighbour of the new colour, so that the new
            // tile does not touch one of its own colour.
            const auto cell = findCell([&](int c, int r) {
                const Tile* t = core_.getTileAt(c, r);
                if (t == nullptr || t->myColor() != 0) return false;
                // Tiles hold mapped colours, so the id must be mapped before it is compared.
                // replaceTile() is still given the id.
                const int mapped = props().colorFromColorId(colour);
                return core_.getTileColorFromGridSpace(c - 1, r) != mapped &&
                       core_.getTileColorFromGridSpace(c + 1, r) != mapped &&
                       core_.getTileColorFromGridSpace(c, r - 1) != mapped &&
                       core_.getTileColorFromGridSpace(c, r + 1) != mapped;
            });
            // Without a suitable cell this tile is left out and the next colour is tried.
            if (!cell) continue;
            replaceTile(cell->col, cell->row, colour, 1, false, BigInt());
            if (Tile* t = core_.getTileAt(cell->col, cell->row))
                t->picture().animateIn(0.03 * static_cast<double>(k), 1);
        }
    } else if (type == GameMessagingEvent::POPULATE_BOARD_WITH_THREE1X1S) {
        for (int k = 0; k < 3; ++k) {
            std::optional<GridPoint> found;
            // Accepts a colourless tile that is not on the edge of the grid. Neighbouring colours
            // are not considered.
            const auto inner = [&](int c, int r) {
                const Tile* t = core_.getTileAt(c, r);
                return c >= 1 && c <= props().cols - 2 && r >= 1 && r <= props().rows - 2 && t != nullptr &&
                       t->myColor() == 0;
            };
            // A grid of two columns or rows has no inner cell, so no draw is made. With 5 columns
            // the draw gives 1 to 3.
            for (int tries = 0; tries < kRandomCellTries && !found && props().cols > 2 && props().rows > 2; ++tries) {
                const int c = 1 + static_cast<int>(unseededRandom() * (props().cols - 2));
                const int r = 1 + static_cast<int>(unseededRandom() * (props().rows - 2));
                if (inner(c, r)) found = GridPoint{c, r};
            }
            // If the draws miss, a scan by columns finds an inner cell whenever there is one.
            for (int c = 0; c < props().cols && !found; ++c) {
                for (int r = 0; r < props().rows && !found; ++r) {
                    if (inner(c, r)) found = GridPoint{c, r};
                }
            }
            if (!found) continue;
            replaceTile(found->col, found->row, k + 1, 1, false, BigInt());
            if (Tile* t = core_.getTileAt(found->col, found->row)) t->picture().animateIn(0.03 * k, 1);
        }
    } else if (type == GameMessagingEvent::REPLACE_BOARD_WITH_SPECIFIC_LAYOUT) {
        replaceAllTilesWithColorlessTiles();
        // Each entry is column, row and colour id of a vertical two-cell tile: {0, 3, 2} covers
        // rows 3 and 4 of column 0 in colour 2. Entries that do not fit the grid are skipped.
        static constexpr std::array<std::array<int, 3>, 5> kVerticals{
            {{0, 0, 1}, {0, 3, 2}, {2, 2, 3}, {3, 1, 3}, {4, 0, 2}}};
        for (const auto& v : kVerticals) {
            if (core_.fits(v[0], v[1], 2, true, false)) replaceTile(v[0], v[1], v[2], 2, true, BigInt());
        }
    } else if (type == GameMessagingEvent::ADD_HAS_BEEN_MOVED_ICONS_TO_ALL_COLORED_TILES) {
        for (auto& tile : core_.tiles()) {
            // Colourless tiles and the tile the player is made to drag get no icon.
            if (tile->myColor() > 0 && tile.get() != fueTileForcedToDrag_) tile->picture().addHasBeenMovedIcon();
        }
        // Sent after the loop because the notice reports which tiles have an icon.
        sendUnmovedNotice();
    } else if (type == GameMessagingEvent::REMOVE_HAS_BEEN_MOVED_ICONS_FROM_ALL_TILES) {
        for (auto& tile : core_.tiles()) tile->picture().destroyHasBeenMovedIcon();
    } else if (type == GameMessagingEvent::REMOVE_TILE_HIGHLIGHTS) {
        FUE_removeAllTileCalloutHighlights();
    }
}

// Takes the first tile in the board's order that meets every given field; -1 leaves a field open.
// With -1, -1, 2, 1 that is the first tile of colour 2 and size 1. If none matches, the former
// forced tile stays.
void TutorialHooks::forceTileDrag(int col, int row, int color, int size) {
    for (auto& tile : core_.tiles()) {
        if ((col == -1 || tile->col() == col) && (row == -1 || tile->row() == row) &&
            (color == -1 || tile->myColor() == color) && (size == -1 || tile->size() == size)) {
            fueTileForcedToDrag_ = tile.get();
            tile->picture().addFUECalloutHighlight();
            return;
        }
    }
}

// The fit is tested before the old tile is removed, so a placement that fails leaves the board as
// it was.
void TutorialHooks::replaceTile(int col, int row, int colourId, int size, bool isVertical, std::optional<BigInt> value,
                                bool isMovable, int numToxins) {
    if (!core_.fits(col, row, size, isVertical, false)) return;
    if (Tile* old = core_.getTileAt(col, row)) core_.removeTile(old);
    core_.addTile(col, row, colourId, size, isVertical, std::move(value), isMovable, numToxins);
}

// Colourless tiles already there are kept. When a larger coloured tile is replaced at its first
// cell by a single one, its other cells are found empty later in the scan and filled by the null
// case.
void TutorialHooks::replaceAllTilesWithColorlessTiles() {
    for (int c = 0; c < props().cols; ++c) {
        for (int r = 0; r < props().rows; ++r) {
            const GridSpace* cell = core_.grid().at(c, r);
            if (!cell->isPlayableSpace()) continue;
            const Tile* t = cell->myTile();
            if (t == nullptr || t->myColor() != 0) replaceTile(c, r, 0, 1, false, BigInt());
        }
    }
}

// Random tries come first to vary the place; the scan afterwards makes sure that no result means
// no cell qualified. The predicate may be asked about the same cell more than once, which matters
// if it keeps a count.
template <class Pred>
std::optional<GridPoint> TutorialHooks::findCell(Pred qualifies) {
    for (int tries = 0; tries < kRandomCellTries; ++tries) {
        const int c = core_.randomCol();
        const int r = core_.randomRow();
        if (qualifies(c, r)) return GridPoint{c, r};
    }
    for (int c = 0; c < props().cols; ++c) {
        for (int r = 0; r < props().rows; ++r) {
            if (qualifies(c, r)) return GridPoint{c, r};
        }
    }
    return std::nullopt;
}

void TutorialHooks::FUEEvent_addSize1TilesIfNecessary() {
    if (!context_.dataManager().isFUELevel()) return;
    // The conditions below read the stats, so they are brought up to date first.
    core_.generateStats();
    const auto& stats = core_.stats();
    // Any of these counts is enough to leave the board alone.
    if (stats.numTilesOfSize[1] > 0 || stats.numTilesOfSize[3] >= 2 || stats.numHorizontalTiles >= 2 ||
        stats.numVerticalTiles >= 2) {
        return;
    }
    const bool fewPoints = BigInt::compare(context_.dataManager().score(), 4) <= 0;
    // Four tiles are added when there is exactly one of size 3 and the score is at most 4,
    // otherwise two.
    const int n = stats.numTilesOfSize[3] == 1 && fewPoints ? 4 : 2;
    for (int k = 0; k < n; ++k) {
        const auto cell = findCell([&](int c, int r) {
            const Tile* t = core_.getTileAt(c, r);
            if (t == nullptr || t->myColor() != 0) return false;
            // Stricter than in the other searches: no neighbour may have any colour, not just the
            // same one.
            return core_.getTileColorFromGridSpace(c - 1, r) <= 0 && core_.getTileColorFromGridSpace(c + 1, r) <= 0 &&
                   core_.getTileColorFromGridSpace(c, r - 1) <= 0 && core_.getTileColorFromGridSpace(c, r + 1) <= 0;
        });
        if (!cell) continue;
        // The values rise by 9, so four tiles get 5, 14, 23 and 32.
        replaceTile(cell->col, cell->row, 2, 1, false, BigInt(5 + 9 * k));
        if (Tile* t = core_.getTileAt(cell->col, cell->row)) t->picture().animateIn(0.06 * k, 1);
    }
}

// Adds up to six tiles of colour id 1 and then four of id 2, on tutorial levels only.
void TutorialHooks::FUELogic1_addSpecificValueTiles() {
    if (!context_.dataManager().isFUELevel()) return;
    for (int k = 0; k < 10; ++k) {
        const int colour = k < 6 ? 1 : 2;
        const int mapped = props().colorFromColorId(colour);
        // Starts again for each tile. From the fortieth colourless cell examined, neighbours no
        // longer matter, so a crowded board still gets its tile.
        int colourlessDrawn = 0;
        const auto cell = findCell([&](int c, int r) {
            const Tile* t = core_.getTileAt(c, r);
            if (t == nullptr || t->myColor() != 0) return false;
            ++colourlessDrawn;
            if (colourlessDrawn >= 40) return true;
            return core_.getTileColorFromGridSpace(c - 1, r) != mapped &&
                   core_.getTileColorFromGridSpace(c + 1, r) != mapped &&
                   core_.getTileColorFromGridSpace(c, r - 1) != mapped &&
                   core_.getTileColorFromGridSpace(c, r + 1) != mapped;
        });
        if (!cell) continue;
        // The value is 3 plus a whole number below 40; a draw of 0.5 gives 23.
        replaceTile(cell->col, cell->row, colour, 1, false, BigInt(3 + static_cast<int>(unseededRandom() * 40)));
        if (Tile* t = core_.getTileAt(cell->col, cell->row)) t->picture().animateIn(0.03 * k, 1);
    }
    // Checked once, after the last tile, so that no merge changes the board while cells are still
    // being chosen.
    cascade_.checkForMatches(true);
}

// Without a sweet move the earlier path and tile stay. Otherwise both are set together, and the
// path then decides the drag check.
void TutorialHooks::FUELogic_forceSweetMoveTileToDrag() {
    const SweetMove* sweet = context_.host().currentSweetMove();
    if (sweet == nullptr) return;
    fueCurrentTilePath_ = sweet->path;
    fueTileForcedToDrag_ = core_.getTileAt(sweet->tileLoc[0], sweet->tileLoc[1]);
}

void TutorialHooks::FUE_calloutSweetMoveTiles(bool doShowBorder, bool doMoveTilesToOverFUELayer,
                                              bool doCallOutOtherTile) {
    const SweetMove* sweet = context_.host().currentSweetMove();
    if (sweet == nullptr) return;
    // Skips an empty cell. A tile that is not to be lifted is put into its depth layer, which also
    // takes back an earlier lift.
    const auto callOut = [&](int c, int r) {
        Tile* t = core_.getTileAt(c, r);
        if (t == nullptr) return;
        t->picture().addFUECalloutHighlight();
        if (doShowBorder) t->picture().addFUECalloutBorder();
        if (doMoveTilesToOverFUELayer) {
            t->picture().moveOverTutorialLayer();
        } else {
            core_.putIntoDepthLayer(*t);
        }
    };
    callOut(sweet->tileLoc[0], sweet->tileLoc[1]);
    // The second tile is called out only if the move has one and the caller asks for it.
    if (sweet->otherTileLoc && doCallOutOtherTile) callOut((*sweet->otherTileLoc)[0], (*sweet->otherTileLoc)[1]);
}

void TutorialHooks::FUE_removeAllTileCalloutBorders() {
    for (auto& tile : core_.tiles()) tile->picture().removeFUECalloutBorder();
}

void TutorialHooks::FUE_removeAllTileCalloutHighlights() {
    for (auto& tile : core_.tiles()) tile->picture().removeFUECalloutHighlight();
}

void TutorialHooks::FUE_moveTileAtOverFUELayer(int col, int row) {
    if (Tile* t = core_.getTileAt(col, row)) t->picture().moveOverTutorialLayer();
}

void TutorialHooks::FUE_returnAllTilesToTheirDepthLayer() {
    for (auto& tile : core_.tiles()) core_.putIntoDepthLayer(*tile);
}

// Acts on tutorial level 1 alone. Section 0, step 1 adds the tiles worth 4 and 10 without clearing
// the board; section 1, step 0 adds the set of valued tiles.
void TutorialHooks::onFUENextButtonClicked(int currentFUESection, int currentFUEStep) {
    if (context_.dataManager().fueLevelID() != 1) return;
    if (currentFUESection == 0 && currentFUEStep == 1) {
        replaceTile(4, 1, 2, 1, false, BigInt(4));
        if (Tile* t = core_.getTileAt(4, 1)) t->picture().animateIn(0.03, 1);
        replaceTile(0, 3, 2, 1, false, BigInt(10));
        if (Tile* t = core_.getTileAt(0, 3)) t->picture().animateIn(0.06, 1);
    } else if (currentFUESection == 1 && currentFUEStep == 0) {
        FUELogic1_addSpecificValueTiles();
    }
}

// Tries three rules in order, and the first that applies decides: a fixed target on level 5, the
// length of the stored path, then the cells of the sweet move's future tile.
bool TutorialHooks::FUE_isTileForcedToDragGoingToMatchInDesiredLocation() const {
    const auto& dm = context_.dataManager();
    if (dm.fueLevelID() == 5 && dm.mamaMatchesMade() == 2) {
        return drag_.movesMadeThisTileDrag == 2 && drag_.tileDragging != nullptr && drag_.tileDragging->col() == 0 &&
               (drag_.tileDragging->row() == 1 || drag_.tileDragging->row() == 3);
    }
    // Only the number of moves is compared, so a path of two entries asks for exactly two moves.
    if (fueCurrentTilePath_) return drag_.movesMadeThisTileDrag == static_cast<int>(fueCurrentTilePath_->size());
    const SweetMove* sweet = context_.host().currentSweetMove();
    const Tile* forced = fueTileForcedToDrag_;
    // With no forced tile or no known target there is nothing to compare, and the drag is
    // accepted.
    if (forced == nullptr || sweet == nullptr || !sweet->futureTileLoc || !sweet->futureTileGridSize) return true;
    std::vector<const Tile*> met;
    const auto [fc, fr] = *sweet->futureTileLoc;
    const auto [fw, fh] = *sweet->futureTileGridSize;
    // Walks the target rectangle: place (2, 1) and size 3 by 1 cover (2, 1), (3, 1) and (4, 1). An
    // empty cell in it fails the check.
    for (int c = fc; c < fc + fw; ++c) {
        for (int r = fr; r < fr + fh; ++r) {
            const Tile* t = core_.getTileAt(c, r);
            if (t == nullptr) return false;
            // A larger tile covers several cells but counts once.
            if (std::find(met.begin(), met.end(), t) != met.end()) continue;
            // Tested before the tile is added, so with a match size of 3 a fourth different tile
            // fails.
            if (static_cast<int>(met.size()) >= props().matchSize()) return false;
            // Tiles must agree with the forced one in colour, size and direction to count as its
            // match.
            if (t != forced && (t->myColor() != forced->myColor() || t->size() != forced->size() ||
                                t->isVertical() != forced->isVertical())) {
                return false;
            }
            met.push_back(t);
        }
    }
    return true;
}

// The host is told first, while the forced tile and path are still set, and they are cleared
// afterwards.
void TutorialHooks::FUELogic_onReleaseForcedTileDraggingInCorrectPlace() {
    context_.host().onReleaseForcedTileDraggingInCorrectPlace();
    fueCurrentTilePath_.reset();
    fueTileForcedToDrag_ = nullptr;
}

// Looks up the scripted colour of a cell. What state means depends on the level: the caller passes
// the moves made for level 2 and the mama matches made for level 5. Combinations not listed give
// 0.
int TutorialHooks::tutorialColourAt(int level, int state, int col, int row) const {
    const auto is = [&](std::initializer_list<std::array<int, 2>> cells) {
        return std::any_of(cells.begin(), cells.end(), [&](const auto& c) { return c[0] == col && c[1] == row; });
    };
    // A checkerboard: (0, 0) has an even sum and gives 2, (0, 1) gives 1.
    if (level == 1) return (col + row) % 2 == 0 ? 2 : 1;
    if (level == 2) {
        // Listed cells get their own colour and the last value serves for all others, so (4, 1)
        // gives 1, (4, 2) gives 2 and (0, 0) gives 3.
        if (state == 1) return is({{4, 1}}) ? 1 : (is({{4, 2}}) ? 2 : 3);
        if (state == 2) return is({{1, 2}}) ? 1 : (is({{2, 1}}) ? 3 : 2);
        return 0;
    }
    if (level == 5) {
        if (state == 1) return is({{3, 3}, {2, 4}, {3, 4}, {3, 6}}) ? 2 : (is({{2, 3}, {2, 5}}) ? 1 : 3);
        if (state == 2) return is({{2, 2}, {2, 3}, {3, 2}, {2, 5}}) ? 3 : (is({{3, 3}, {3, 4}}) ? 1 : 2);
        if (state == 3) return is({{0, 3}, {0, 4}, {1, 3}}) ? 1 : 2;
        return 0;
    }
    return 0;
}

// Fills the empty playable cells column by column. n counts only cells that get a tile, so the
// first one receives 1 whatever was skipped before it.
void TutorialHooks::FUELogic_addSpecificTilesAfterMamaMatch(int level, int state) {
    int n = 0;
    for (int c = 0; c < props().cols; ++c) {
        for (int r = 0; r < props().rows; ++r) {
            const GridSpace* cell = core_.grid().at(c, r);
            if (!cell->isPlayableSpace() || cell->myTile() != nullptr) continue;
            cascade_.addBabyTileFromMamaMatch(c, r, tutorialColourAt(level, state, c, r), ++n);
        }
    }
}

// Does nothing outside the listed tutorial moments.
void TutorialHooks::FUELogic_onClearMatchedTiles() {
    const auto& dm = context_.dataManager();
    const int level = dm.fueLevelID();
    const int mamas = dm.mamaMatchesMade();
    if (level == 1 && context_.host().currentFUESection() == 0 && mamas == 1) {
        FUELogic_addSpecificTilesAfterMamaMatch(1, 0);
    } else if (level == 2 && (mamas == 1 || mamas == 2)) {
        // The moves made choose the colours here, not the matches, so any count other than 1 or 2
        // gives colour 0.
        FUELogic_addSpecificTilesAfterMamaMatch(2, dm.numMovesMade());
    } else if (level == 5 && mamas <= 3) {
        FUELogic_addSpecificTilesAfterMamaMatch(5, mamas);
    }
}

// Reads the stats as they stand and does not regenerate them, so they must be current when this is
// called.
void TutorialHooks::FUELogic_onMergingSequenceFinish() {
    const auto& dm = context_.dataManager();
    if (dm.fueLevelID() != 2 || context_.host().currentFUESection() != 0) return;
    // The colour count is indexed by mapped colour, so id 2 is mapped first.
    if (core_.stats().numHorizontalTiles == 2 &&
        core_.stats().numTilesOfColor[static_cast<std::size_t>(props().colorFromColorId(2))] == 2) {
        FUELogic2_expandBoard1();
    }
}

// Opens columns 4 and 5 over rows 0 to 6, which is why a grid under 6 by 7 is left untouched.
void TutorialHooks::FUELogic2_expandBoard1() {
    if (props().cols < 6 || props().rows < 7) return;
    for (int c = 4; c <= 5; ++c) {
        for (int r = 0; r <= 6; ++r) core_.grid().at(c, r)->setIsPlayableSpace(true);
    }
    auto& pictures = context_.pictures;
    // Redrawn after the cells are opened, since both pictures are drawn from the grid. Either
    // picture may be absent.
    if (pictures.gridBacking) pictures.gridBacking->redraw(core_.grid());
    if (pictures.overlays) pictures.overlays->redrawMergeHighlights(core_.grid());
    // These two tiles go in before the general fill, which would otherwise take their cells.
    core_.addTile(4, 5, 2, 3, false, std::nullopt, true, 0);
    core_.addTile(5, 2, 2, 2, true, std::nullopt, true, 0);
    cascade_.addTilesInEmptySpaces();
    // Raised last, so the fill above still runs with the former number of colours.
    props().totalTileColors = 3;
}

}  // namespace puzzle::engine::board
