// The board's side of the tutorial: its commands, forced tile and path, right-place test and scripted fills,
// and the board's subscriptions.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/common/util/RandomSeed.hpp"
#include "core/common/util/SharedRandomSource.hpp"
#include "core/eventbus/IVelEventBus.hpp"
#include "puzzle/data/DataManager.hpp"
#include "puzzle/engine/board/Board.hpp"
#include "puzzle/engine/board/GameEvent.hpp"
#include "puzzle/engine/board/TutorialCommands.hpp"
#include "puzzle/events/GameMessagingEvent.hpp"
#include "puzzle/events/MessagingScrimEvent.hpp"

namespace puzzle::engine::board {

using core::common::BigInt;
using events::GameMessagingEvent;
using pieces::Tile;

namespace {
/// The runtime's source, not the level's seeded generator.
double unseededRandom() {
    return core::common::util::SharedRandomSource::next();
}

constexpr std::string_view kColoredTiles = "coloredTiles";

// The commands the board listens for on the tutorial script; subscribe() appends one more. A new
// command needs both an entry here and a branch in onTutorialCommand, as a type without a branch
// is silently ignored.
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
}  // namespace

// Each source is optional and skipped when absent. The callbacks capture the board itself, so the
// handles kept in listeners_ must be released before the board goes.
void Board::subscribe() {
    if (services_.eventBus) {
        listeners_.add(services_.eventBus->subscribeDisplay(
            GameEvent::UNDO_BUTTON_CLICKED,
            core::eventbus::IVelEventBus::DisplayCallback([this](platform::display::Event&) { undoLastMove(); })));
    }
    if (auto* script = services_.host->tutorialScript()) {
        auto commands = std::vector<std::string_view>(kScriptCommands.begin(), kScriptCommands.end());
        commands.push_back(GameMessagingEvent::POPULATE_BOARD_WITH_MOSTLY1X1S);
        for (const auto type : commands) {
            listeners_.add(script->subscribe(
                type, [this](platform::display::Event& event) { onTutorialCommand(event.type(), event.data()); }));
        }
    }
    // The overlay can send just this one command, which ends in the same method as the script's
    // command of that name.
    if (auto* overlay = services_.host->tutorialOverlay()) {
        listeners_.add(overlay->subscribe(GameMessagingEvent::ADD1X1_TILES_IF_NECESSARY,
                                          [this](platform::display::Event&) { FUEEvent_addSize1TilesIfNecessary(); }));
    }
}

void Board::unsubscribe() {
    listeners_.clear();
}

// Runs the one branch that matches the type. Only the forced drag and the arrow read the data, and
// both use the pointer form of any_cast, which gives null on a wrong or empty payload instead of
// throwing.
void Board::onTutorialCommand(std::string_view type, const std::any& data) {
    if (type == kColoredTiles) {
        services_.host->liftAboveScrim(getAllColoredTilesAsAnArray());
    } else if (type == GameMessagingEvent::ADD_VERY_FIRST_TWO_TILES) {
        replaceTile(1, 0, 2, 1, false, BigInt());
        // The tile is looked up again because replaceTile returns nothing and leaves the board as
        // it was where the new tile does not fit.
        if (Tile* t = getTileAt(1, 0)) t->picture().animateIn(0.03, 1);
        replaceTile(3, 3, 2, 1, false, BigInt());
        if (Tile* t = getTileAt(3, 3)) t->picture().animateIn(0.06, 1);
    } else if (type == GameMessagingEvent::ADD_FIRST_TWO_TILES_WITH_SCORE) {
        replaceAllTilesWithColorlessTiles();
        replaceTile(4, 1, 2, 1, false, BigInt(4));
        if (Tile* t = getTileAt(4, 1)) t->picture().animateIn(0.03, 1);
        replaceTile(0, 3, 2, 1, false, BigInt(10));
        if (Tile* t = getTileAt(0, 3)) t->picture().animateIn(0.06, 1);
        updateTileShadows();
    } else if (type == GameMessagingEvent::ADD1X1_TILES_IF_NECESSARY) {
        FUEEvent_addSize1TilesIfNecessary();
    } else if (type == GameMessagingEvent::ADD_RANDOM_VALUE_SIZE1_TILES) {
        FUELogic1_addSpecificValueTiles();
    } else if (type == GameMessagingEvent::FORCE_TILE_DRAG) {
        const auto* fields = std::any_cast<ForceTileDragData>(&data);
        if (fields == nullptr) return;
        if (fields->nullifyForcedTile) {
            fueTileForcedToDrag_ = nullptr;
        } else {
            // A field left out becomes -1, which forceTileDrag takes as "any value".
            forceTileDrag(fields->col.value_or(-1), fields->row.value_or(-1), fields->color.value_or(-1),
                          fields->size.value_or(-1));
        }
    } else if (type == GameMessagingEvent::POINT_ARROW_AT_DRAGGABLE_TILE) {
        services_.host->showCalloutArrowAtTile(fueTileForcedToDrag_);
        // The arrow is shown with or without offsets. Fractions are cut toward zero, so 12.7
        // becomes 12 and -12.7 becomes -12.
        if (const auto* offsets = std::any_cast<PointArrowData>(&data)) {
            services_.host->offsetCalloutArrow(static_cast<int>(std::trunc(offsets->xOffset.value_or(0))),
                                               static_cast<int>(std::trunc(offsets->yOffset.value_or(0))),
                                               std::numbers::pi);
        }
    } else if (type == GameMessagingEvent::POPULATE_BOARD_WITH_MOSTLY1X1S) {
        // Two tiles each of colour ids 1, 2 and 3. A cell qualifies if it holds a colourless tile
        // and none of its four neighbours has the mapped colour, so the fill itself puts no equal
        // colours side by side.
        static constexpr std::array<int, 6> kColours{1, 1, 2, 2, 3, 3};
        for (std::size_t k = 0; k < kColours.size(); ++k) {
            const int colour = kColours[k];
            const auto cell = findCell([&](int c, int r) {
                const Tile* t = getTileAt(c, r);
                if (t == nullptr || t->myColor() != 0) return false;
                const int mapped = props_.colorFromColorId(colour);
                return getTileColorFromGridSpace(c - 1, r) != mapped && getTileColorFromGridSpace(c + 1, r) != mapped &&
                       getTileColorFromGridSpace(c, r - 1) != mapped && getTileColorFromGridSpace(c, r + 1) != mapped;
            });
            // A colour with no fitting cell is passed over, so fewer than six tiles may appear.
            if (!cell) continue;
            replaceTile(cell->col, cell->row, colour, 1, false, BigInt());
            if (Tile* t = getTileAt(cell->col, cell->row)) t->picture().animateIn(0.03 * static_cast<double>(k), 1);
        }
    } else if (type == GameMessagingEvent::POPULATE_BOARD_WITH_THREE1X1S) {
        for (int k = 0; k < 3; ++k) {
            std::optional<Point> found;
            // Accepts colourless tiles off the outer ring only: on a board 6 columns wide, columns
            // 1 to 4.
            const auto inner = [&](int c, int r) {
                const Tile* t = getTileAt(c, r);
                return c >= 1 && c <= props_.cols - 2 && r >= 1 && r <= props_.rows - 2 && t != nullptr &&
                       t->myColor() == 0;
            };
            // Random draws come first, then a scan column by column if they all miss. The size
            // test keeps the draws off boards without inner cells. With 6 columns and a draw of
            // 0.5, c is 1 + 2 = 3.
            for (int tries = 0; tries < kRandomCellTries && !found && props_.cols > 2 && props_.rows > 2; ++tries) {
                const int c = 1 + static_cast<int>(unseededRandom() * (props_.cols - 2));
                const int r = 1 + static_cast<int>(unseededRandom() * (props_.rows - 2));
                if (inner(c, r)) found = Point{c, r};
            }
            for (int c = 0; c < props_.cols && !found; ++c) {
                for (int r = 0; r < props_.rows && !found; ++r) {
                    if (inner(c, r)) found = Point{c, r};
                }
            }
            if (!found) continue;
            replaceTile(found->col, found->row, k + 1, 1, false, BigInt());
            if (Tile* t = getTileAt(found->col, found->row)) t->picture().animateIn(0.03 * k, 1);
        }
    } else if (type == GameMessagingEvent::REPLACE_BOARD_WITH_SPECIFIC_LAYOUT) {
        replaceAllTilesWithColorlessTiles();
        // Each entry is column, row and colour id; all are placed as vertical tiles of size 2 over
        // the colourless fill made just before.
        static constexpr std::array<std::array<int, 3>, 5> kVerticals{
            {{0, 0, 1}, {0, 3, 2}, {2, 2, 3}, {3, 1, 3}, {4, 0, 2}}};
        for (const auto& v : kVerticals) {
            if (fits(v[0], v[1], 2, true, false)) replaceTile(v[0], v[1], v[2], 2, true, BigInt());
        }
    } else if (type == GameMessagingEvent::ADD_HAS_BEEN_MOVED_ICONS_TO_ALL_COLORED_TILES) {
        for (auto& tile : tiles_) {
            // The forced tile goes without the icon, as do colourless tiles.
            if (tile->myColor() > 0 && tile.get() != fueTileForcedToDrag_) tile->picture().addHasBeenMovedIcon();
        }
        sendUnmovedNotice();
    } else if (type == GameMessagingEvent::REMOVE_HAS_BEEN_MOVED_ICONS_FROM_ALL_TILES) {
        for (auto& tile : tiles_) tile->picture().destroyHasBeenMovedIcon();
    } else if (type == GameMessagingEvent::REMOVE_TILE_HIGHLIGHTS) {
        FUE_removeAllTileCalloutHighlights();
    }
}

// Takes the first tile in list order that meets every given condition, with -1 matching anything;
// four times -1 therefore picks the first tile on the board. If none matches, the tile forced
// before stays forced.
void Board::forceTileDrag(int col, int row, int color, int size) {
    for (auto& tile : tiles_) {
        if ((col == -1 || tile->col() == col) && (row == -1 || tile->row() == row) &&
            (color == -1 || tile->myColor() == color) && (size == -1 || tile->size() == size)) {
            fueTileForcedToDrag_ = tile.get();
            tile->picture().addFUECalloutHighlight();
            return;
        }
    }
}

void Board::replaceTile(int col, int row, int colourId, int size, bool isVertical, std::optional<BigInt> value,
                        bool isMovable, int numToxins) {
    // Tested before the removal, so a refused replacement leaves the old tile in place.
    if (!fits(col, row, size, isVertical, false)) return;
    if (Tile* old = getTileAt(col, row)) removeTile(old);
    addTile(col, row, colourId, size, isVertical, std::move(value), isMovable, numToxins);
}

void Board::replaceAllTilesWithColorlessTiles() {
    for (int c = 0; c < props_.cols; ++c) {
        for (int r = 0; r < props_.rows; ++r) {
            const GridSpace* cell = grid_.at(c, r);
            if (!cell->isPlayableSpace()) continue;
            const Tile* t = cell->myTile();
            // Cells with a colourless tile are left alone. The null case also covers cells that a
            // larger tile gave up when it was removed at an earlier cell of this same loop.
            if (t == nullptr || t->myColor() != 0) replaceTile(c, r, 0, 1, false, BigInt());
        }
    }
}

// Tries random cells up to a fixed number of times, then scans column by column, so a qualifying
// cell is found whenever one exists; otherwise the result is empty. The predicate may see the same
// cell more than once, which matters if it keeps a count.
template <class Pred>
std::optional<Board::Point> Board::findCell(Pred qualifies) {
    for (int tries = 0; tries < kRandomCellTries; ++tries) {
        const int c = randomCol();
        const int r = randomRow();
        if (qualifies(c, r)) return Point{c, r};
    }
    for (int c = 0; c < props_.cols; ++c) {
        for (int r = 0; r < props_.rows; ++r) {
            if (qualifies(c, r)) return Point{c, r};
        }
    }
    return std::nullopt;
}

void Board::FUEEvent_addSize1TilesIfNecessary() {
    if (!dataManager().isFUELevel()) return;
    // The tests below read stats_, so it has to be brought up to date first.
    generateStats();
    // Help is given only when the board has no size 1 tile, fewer than two of size 3, and fewer
    // than two tiles in either direction.
    if (stats_.numTilesOfSize[1] > 0 || stats_.numTilesOfSize[3] >= 2 || stats_.numHorizontalTiles >= 2 ||
        stats_.numVerticalTiles >= 2) {
        return;
    }
    const bool fewPoints = BigInt::compare(dataManager().score(), 4) <= 0;
    // Four tiles if exactly one size 3 tile exists and the score is 4 or less, otherwise two.
    const int n = stats_.numTilesOfSize[3] == 1 && fewPoints ? 4 : 2;
    for (int k = 0; k < n; ++k) {
        const auto cell = findCell([&](int c, int r) {
            const Tile* t = getTileAt(c, r);
            if (t == nullptr || t->myColor() != 0) return false;
            // Stricter than the other fills: no neighbour may be coloured at all. Tiles placed in
            // earlier rounds count as well, because the board is read anew each time. Neighbours
            // can lie off the grid, as c - 1 is -1 in the first column, so the look-up has to cope
            // with that.
            return getTileColorFromGridSpace(c - 1, r) <= 0 && getTileColorFromGridSpace(c + 1, r) <= 0 &&
                   getTileColorFromGridSpace(c, r - 1) <= 0 && getTileColorFromGridSpace(c, r + 1) <= 0;
        });
        if (!cell) continue;
        // The values rise by 9 with each tile: 5, 14, 23, 32.
        replaceTile(cell->col, cell->row, 2, 1, false, BigInt(5 + 9 * k));
        if (Tile* t = getTileAt(cell->col, cell->row)) t->picture().animateIn(0.06 * k, 1);
    }
}

// Adds ten size 1 tiles, the first six of colour id 1 and the last four of colour id 2, each in
// place of a colourless one.
void Board::FUELogic1_addSpecificValueTiles() {
    if (!dataManager().isFUELevel()) return;
    for (int k = 0; k < 10; ++k) {
        const int colour = k < 6 ? 1 : 2;
        const int mapped = props_.colorFromColorId(colour);
        // Counts the colourless cells seen for this tile, repeats included. The first 39 must have
        // no neighbour of the same colour; the 40th is taken regardless, so a crowded board still
        // gets its tile.
        int colourlessDrawn = 0;
        const auto cell = findCell([&](int c, int r) {
            const Tile* t = getTileAt(c, r);
            if (t == nullptr || t->myColor() != 0) return false;
            ++colourlessDrawn;
            if (colourlessDrawn >= 40) return true;
            return getTileColorFromGridSpace(c - 1, r) != mapped && getTileColorFromGridSpace(c + 1, r) != mapped &&
                   getTileColorFromGridSpace(c, r - 1) != mapped && getTileColorFromGridSpace(c, r + 1) != mapped;
        });
        if (!cell) continue;
        // For a draw from 0 up to but not including 1, the value runs from 3 to 42.
        replaceTile(cell->col, cell->row, colour, 1, false, BigInt(3 + static_cast<int>(unseededRandom() * 40)));
        if (Tile* t = getTileAt(cell->col, cell->row)) t->picture().animateIn(0.03 * k, 1);
    }
    // The 40th-cell rule can put equal colours side by side, so matches are looked for once all
    // ten tiles have been tried.
    checkForMatches(true);
}

// Arms the forced drag from the host's current sweet move. The path stored here decides how the
// right-place test judges the drag: by number of steps if there is one, by target area if not. An
// empty cell at the move's start leaves no tile forced.
void Board::FUELogic_forceSweetMoveTileToDrag() {
    const SweetMove* sweet = services_.host->currentSweetMove();
    if (sweet == nullptr) return;
    fueCurrentTilePath_ = sweet->path;
    fueTileForcedToDrag_ = getTileAt(sweet->tileLoc[0], sweet->tileLoc[1]);
}

void Board::FUE_calloutSweetMoveTiles(bool doShowBorder, bool doMoveTilesToOverFUELayer, bool doCallOutOtherTile) {
    const SweetMove* sweet = services_.host->currentSweetMove();
    if (sweet == nullptr) return;
    const auto callOut = [&](int c, int r) {
        Tile* t = getTileAt(c, r);
        if (t == nullptr) return;
        t->picture().addFUECalloutHighlight();
        if (doShowBorder) t->picture().addFUECalloutBorder();
        // Without the lift the tile is put back into its own depth layer, so a repeated call can
        // also lower a tile lifted before.
        if (doMoveTilesToOverFUELayer) {
            t->picture().moveOverTutorialLayer();
        } else {
            putIntoDepthLayer(*t);
        }
    };
    callOut(sweet->tileLoc[0], sweet->tileLoc[1]);
    if (sweet->otherTileLoc && doCallOutOtherTile) callOut((*sweet->otherTileLoc)[0], (*sweet->otherTileLoc)[1]);
}

void Board::FUE_removeAllTileCalloutBorders() {
    for (auto& tile : tiles_) tile->picture().removeFUECalloutBorder();
}

void Board::FUE_removeAllTileCalloutHighlights() {
    for (auto& tile : tiles_) tile->picture().removeFUECalloutHighlight();
}

void Board::FUE_moveTileAtOverFUELayer(int col, int row) {
    if (Tile* t = getTileAt(col, row)) t->picture().moveOverTutorialLayer();
}

void Board::FUE_returnAllTilesToTheirDepthLayer() {
    for (auto& tile : tiles_) putIntoDepthLayer(*tile);
}

// Acts on tutorial level 1 only. The first case places the same two tiles as the command for the
// first two tiles with score, but does not turn the rest of the board colourless beforehand.
void Board::onFUENextButtonClicked(int currentFUESection, int currentFUEStep) {
    if (dataManager().fueLevelID() != 1) return;
    if (currentFUESection == 0 && currentFUEStep == 1) {
        replaceTile(4, 1, 2, 1, false, BigInt(4));
        if (Tile* t = getTileAt(4, 1)) t->picture().animateIn(0.03, 1);
        replaceTile(0, 3, 2, 1, false, BigInt(10));
        if (Tile* t = getTileAt(0, 3)) t->picture().animateIn(0.06, 1);
    } else if (currentFUESection == 1 && currentFUEStep == 0) {
        FUELogic1_addSpecificValueTiles();
    }
}

// The pointers are borrowed from tiles_ and must not be kept past a tile's removal. Colourless
// tiles, with colour 0, are left out.
std::vector<Tile*> Board::getAllColoredTilesAsAnArray() const {
    std::vector<Tile*> coloured;
    for (const auto& tile : tiles_) {
        if (tile->myColor() > 0) coloured.push_back(tile.get());
    }
    return coloured;
}

// Decides whether release() lets a forced drag stand. The tests go from special to general: a
// fixed goal on level 5, then the length of the path, then the sweet move's target area. With no
// forced tile or no target area, anything goes.
bool Board::FUE_isTileForcedToDragGoingToMatchInDesiredLocation() const {
    const auto& dm = *services_.dataManager;
    if (dm.fueLevelID() == 5 && dm.mamaMatchesMade() == 2) {
        // After two mama matches on level 5 the drag must take exactly two steps and end in column
        // 0, at row 1 or 3.
        return movesMadeThisTileDrag_ == 2 && tileDragging_ != nullptr && tileDragging_->col() == 0 &&
               (tileDragging_->row() == 1 || tileDragging_->row() == 3);
    }
    // Compares only the number of steps with the path's length, not the cells passed.
    if (fueCurrentTilePath_) return movesMadeThisTileDrag_ == static_cast<int>(fueCurrentTilePath_->size());
    const SweetMove* sweet = services_.host->currentSweetMove();
    const Tile* forced = fueTileForcedToDrag_;
    if (forced == nullptr || sweet == nullptr || !sweet->futureTileLoc || !sweet->futureTileGridSize) return true;
    std::vector<const Tile*> met;
    const auto [fc, fr] = *sweet->futureTileLoc;
    const auto [fw, fh] = *sweet->futureTileGridSize;
    // Every cell of the area must hold a tile, and all tiles met must share the forced tile's
    // colour, size and direction. An area at column 1, row 2, 3 wide and 1 high checks columns 1,
    // 2 and 3 of row 2.
    for (int c = fc; c < fc + fw; ++c) {
        for (int r = fr; r < fr + fh; ++r) {
            const Tile* t = getTileAt(c, r);
            if (t == nullptr) return false;
            // A tile covering several cells is met several times but counted once.
            if (std::find(met.begin(), met.end(), t) != met.end()) continue;
            // Tested before the tile is added, so with a match size of 3 the fourth distinct tile
            // fails.
            if (static_cast<int>(met.size()) >= props_.matchSize()) return false;
            if (t != forced && (t->myColor() != forced->myColor() || t->size() != forced->size() ||
                                t->isVertical() != forced->isVertical())) {
                return false;
            }
            met.push_back(t);
        }
    }
    return true;
}

void Board::FUELogic_onReleaseForcedTileDraggingInCorrectPlace() {
    // The host is told while the path and the forced tile are still set; clearing them afterwards
    // frees the following drags.
    services_.host->onReleaseForcedTileDraggingInCorrectPlace();
    fueCurrentTilePath_.reset();
    fueTileForcedToDrag_ = nullptr;
}

// Gives the scripted colour id for a cell, or 0 where nothing is scripted. The meaning of state
// depends on the caller: moves made for level 2, mama matches made for level 5; level 1 ignores
// it.
int Board::tutorialColourAt(int level, int state, int col, int row) const {
    const auto is = [&](std::initializer_list<std::array<int, 2>> cells) {
        return std::any_of(cells.begin(), cells.end(), [&](const auto& c) { return c[0] == col && c[1] == row; });
    };
    // A checkerboard: cell (0, 0) gets 2, (1, 0) gets 1 and (1, 1) gets 2 again, so no two direct
    // neighbours are equal.
    if (level == 1) return (col + row) % 2 == 0 ? 2 : 1;
    if (level == 2) {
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

// Fills only playable cells that are empty. The running number starts at 1, goes down each column
// in turn and skips no number for cells passed over.
void Board::FUELogic_addSpecificTilesAfterMamaMatch(int level, int state) {
    int n = 0;
    for (int c = 0; c < props_.cols; ++c) {
        for (int r = 0; r < props_.rows; ++r) {
            const GridSpace* cell = grid_.at(c, r);
            if (!cell->isPlayableSpace() || cell->myTile() != nullptr) continue;
            addBabyTileFromMamaMatch(c, r, tutorialColourAt(level, state, c, r), ++n);
        }
    }
}

void Board::FUELogic_onClearMatchedTiles() {
    const auto& dm = dataManager();
    const int level = dm.fueLevelID();
    const int mamas = dm.mamaMatchesMade();
    if (level == 1 && services_.host->currentFUESection() == 0 && mamas == 1) {
        FUELogic_addSpecificTilesAfterMamaMatch(1, 0);
    } else if (level == 2 && (mamas == 1 || mamas == 2)) {
        // Gated by the mama matches but keyed by the moves made, so a player on the third move
        // gets state 3, for which the script gives colour 0.
        FUELogic_addSpecificTilesAfterMamaMatch(2, dm.numMovesMade());
    } else if (level == 5 && mamas <= 3) {
        FUELogic_addSpecificTilesAfterMamaMatch(5, mamas);
    }
}

// Opens the larger board in the first section of level 2, once exactly two horizontal tiles and
// two tiles of colour id 2 are left. It reads stats_ without refreshing it, so the caller must
// have done that.
void Board::FUELogic_onMergingSequenceFinish() {
    const auto& dm = dataManager();
    if (dm.fueLevelID() != 2 || services_.host->currentFUESection() != 0) return;
    if (stats_.numHorizontalTiles == 2 &&
        stats_.numTilesOfColor[static_cast<std::size_t>(props_.colorFromColorId(2))] == 2) {
        FUELogic2_expandBoard1();
    }
}

void Board::FUELogic2_expandBoard1() {
    // The code below touches column 5 and row 6, which exist only on a grid of at least 6 by 7.
    if (props_.cols < 6 || props_.rows < 7) return;
    // The cells are made playable first, as the backing and the highlights are redrawn from the
    // grid and the new tiles need somewhere to go.
    for (int c = 4; c <= 5; ++c) {
        for (int r = 0; r <= 6; ++r) grid_.at(c, r)->setIsPlayableSpace(true);
    }
    if (gridBacking_) gridBacking_->redraw(grid_);
    if (overlays_) overlays_->redrawMergeHighlights(grid_);
    addTile(4, 5, 2, 3, false, std::nullopt, true, 0);
    addTile(5, 2, 2, 2, true, std::nullopt, true, 0);
    // Runs after the two fixed tiles, so it fills only what they leave, and before the colour
    // total changes, so the new total applies to later fills only.
    addTilesInEmptySpaces();
    props_.totalTileColors = 3;
}

}  // namespace puzzle::engine::board
