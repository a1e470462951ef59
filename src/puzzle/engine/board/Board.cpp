/*
 * Runs one level's grid from set-up to teardown, routing most calls to parts that share one
 * context and one drag state. The expected order is initialize, onStartNewGame, then an update per
 * tick with touches in between, and finally onGameEnd and destroy. Touches go to the drag, while
 * each tick advances the cascade, then the tiles, the particles and the pictures. Until a level
 * has been accepted, starting, updating and ending a game return at once.
 */
#include "puzzle/engine/board/Board.hpp"

#include <algorithm>
#include <cmath>

#include "core/common/Logger.hpp"
#include "core/eventbus/IVelEventBus.hpp"
#include "platform/events/TaskQueue.hpp"
#include "platform/tween/TweenEngine.hpp"
#include "puzzle/data/DataManager.hpp"
#include "puzzle/data/LevelData.hpp"
#include "puzzle/engine/board/LevelMaker.hpp"
#include "puzzle/events/GameEvent.hpp"
#include "puzzle/events/GameFlowEvent.hpp"

namespace puzzle::engine::board {

using events::GameEvent;

using core::common::BigInt;
using pieces::Tile;

// Members are constructed in the order the class declares them. The cascade receives the tutorial
// hooks before those are constructed, so its constructor may keep the reference but must not call
// through it.
Board::Board(BoardServices services)
    : context_(std::move(services)),
      undo_(context_),
      cascade_(context_, dragState_, tutorial_, undo_),
      tutorial_(context_, dragState_, cascade_),
      drag_(context_, dragState_, cascade_, tutorial_, undo_) {
    // The parts refer to tiles by raw pointer while the core owns them. This hook lets the drag
    // state, the tutorial and the cascade drop a tile that is leaving, so that none of them is
    // left with a dangling pointer. A new part that remembers tiles needs a line here too.
    context_.core.setTileLeaving([this](Tile* tile) {
        dragState_.forget(tile);
        tutorial_.forget(tile);
        cascade_.forget(tile);
    });
}

// The parts are still alive in the destructor's body, so the teardown can use them. After an
// earlier destroy() this does nothing.
Board::~Board() {
    destroy();
}

// ---- lifecycle ----

std::optional<std::string> Board::initialize(std::shared_ptr<data::LevelData> level) {
    context_.level = std::move(level);
    auto& core = context_.core;
    auto& pictures = context_.pictures;
    const auto& layers = core.layers();
    const auto& levelData = context_.level;
    // Has to come first: the reference `layers` taken above names the core's own record, and the
    // art makers and addChild below read the layers from it.
    core.makeLayers(*this);
    pictures.gridBacking = core.art().makeGridBacking(layers);
    pictures.frame = core.art().makeBoardFrame(layers);
    pictures.particles = core.art().makeParticles(layers);
    addChild(layers.tileLayer);
    // True for a tutorial and for stage index 0 however often they are played, and for stage
    // indexes 1 and 2 only while no rounds have been played. Index 2 with 0 rounds gives true,
    // with 1 round false, and index 3 is false either way. Without a level it is false.
    pictures.hasIllegalSwapSilhouette =
        levelData && (levelData->isTutorial() || (levelData->isStage() && levelData->index() == 0) ||
                      (levelData->isStage() && levelData->index() < 3 && levelData->numCumulativeRoundsPlayed() == 0));
    addChild(layers.glassLayer);

    std::optional<std::string> refused;
    if (!levelData) {
        refused = "no level";
    } else {
        refused = LevelMaker::makeLayoutAndTiles(*this, *levelData);
    }
    if (refused) {
        core::common::Logger::log("Board: level refused", levelData ? levelData->name() : std::string("none"),
                                  *refused);
        // Drops whatever the level maker had placed before it refused. The early return below also
        // skips setBuilt and subscribe, so the board stays inert and does not hear the undo
        // button.
        core.clear();
        // On a later turn: the panel that builds this board is still opening.
        std::weak_ptr<core::eventbus::IVelEventBus> bus = context_.services.eventBus;
        // The task captures only a weak reference to the bus and nothing of the board, so it can
        // run after the board is gone, and it does nothing if the bus has gone too.
        auto send = [bus] {
            if (auto events = bus.lock()) {
                events::GameFlowEvent event(events::GameFlowEvent::OPEN_LEVEL_SELECT_PANEL);
                events->dispatchDisplayEvent(event);
            }
        };
        if (context_.services.tasks != nullptr) {
            context_.services.tasks->post(std::move(send));
        } else {
            send();
        }
        return refused;
    }
    // Opens the gate that onStartNewGame, update and onGameEnd check, so it must wait until the
    // layout has been accepted.
    core.setBuilt(true);
    const auto& props = core.props();
    // One record per cell, so the grid's size must be known by now: 7 columns by 8 rows ask for
    // 56.
    undo_.allocate(static_cast<std::size_t>(props.cols * props.rows));
    pictures.overlays = core.art().makeBoardOverlays(layers, pictures.hasIllegalSwapSilhouette);
    // The backing was made before the level had cells, so it is drawn only now that the grid is
    // filled.
    if (pictures.gridBacking) pictures.gridBacking->redraw(core.grid());
    if (pictures.overlays) pictures.overlays->redrawMergeHighlights(core.grid());
    // Pieces are placed relative to their layer, so moving the two layers to the grid's origin
    // puts every tile and pane in its place at once.
    layers.tileLayer->x = props.gridX;
    layers.tileLayer->y = props.gridY;
    layers.glassLayer->x = props.gridX;
    layers.glassLayer->y = props.gridY;
    addChild(layers.particleLayer);
    core.generateStats();
    // Comes last, so that an undo press or a tutorial event cannot reach a half-built board.
    subscribe();
    return std::nullopt;
}

// Clears what the drag, the tutorial hooks and the cascade remember before the new game's numbers
// are set. The opening score is the cascade's count over the starting tiles, not simply zero.
void Board::onStartNewGame(bool doDelayAnimatingIn) {
    if (!context_.core.isBuilt()) return;
    drag_.reset();
    tutorial_.reset();
    cascade_.reset();
    setIsUndoAvailable(false);
    auto& dm = dataManager();
    dm.setNumMovesAllowed(context_.level->numMovesAllowed());
    dm.setScore(BigInt());
    dm.setScore(processScoreBasedOnTiles());
    const double d = doDelayAnimatingIn ? 1.4 : 0.5;
    auto& pictures = context_.pictures;
    if (pictures.frame) pictures.frame->intro(d);
    if (pictures.gridBacking) pictures.gridBacking->intro(d);
    for (auto& tile : context_.core.tiles()) tile->picture().animateInInitialBoard(d);
    // With d at 0.5 the intro event comes after 1.5 seconds and input opens after 2.8; with d at
    // 1.4 these are 2.4 and 3.7. Both calls capture a raw `this` and are registered under it,
    // which is what lets destroy() cancel them.
    if (const auto& tweens = context_.services.tweens) {
        tweens->delayedCall(
            d + 1,
            [this] {
                GameEvent event(GameEvent::ON_COMPLETE_INTRO_ANIMATION);
                dispatchEvent(event);
            },
            this);
        tweens->delayedCall(
            d + 2.3, [this] { enableInteractivity(); }, this);
    }
}

void Board::enableInteractivity() {
    drag_.setAllowInput(true);
    setIsUndoAvailable(false);
}

// The order matters: both parts begin their frame before the cascade's time advances, and the
// cascade's pictures are refreshed last, so they show the state in which the tick ends.
void Board::update(double /*currentTime*/, double elapsedTime) {
    if (!context_.core.isBuilt()) return;
    cascade_.beginFrame();
    drag_.beginFrame();
    cascade_.advance(elapsedTime);
    // A tile's update must not add or remove tiles directly, since changing the list would
    // invalidate this loop.
    for (auto& tile : context_.core.tiles()) tile->update(elapsedTime);
    if (context_.pictures.particles) context_.pictures.particles->update(elapsedTime);
    cascade_.updatePictures();
}

// The backing and frame take an offset from their resting place, while the layers take an absolute
// position because they rest at gridY. With gridY 100 and targetY 40 the first two get -60 and the
// layers 40.
void Board::tweenBoardToPositionY(double targetY, double duration, double delay) {
    const auto& props = context_.core.props();
    auto& pictures = context_.pictures;
    if (pictures.gridBacking) pictures.gridBacking->tweenToY(targetY - props.gridY, duration, delay);
    if (pictures.frame) pictures.frame->tweenToY(targetY - props.gridY, duration, delay);
    const auto& tweens = context_.services.tweens;
    if (!tweens) return;
    platform::tween::TweenVars vars;
    vars.delay = delay;
    vars.ease = platform::tween::Ease::QuartInOut;
    const auto& layers = context_.core.layers();
    for (const auto& layer : {layers.tileLayer, layers.glassLayer}) {
        if (layer) tweens->to(layer, duration, {platform::tween::prop<&platform::display::Sprite::y>(targetY)}, vars);
    }
}

void Board::onGameEnd() {
    if (!context_.core.isBuilt()) return;
    // Sliding to gridY itself gives the backing and frame an offset of 0, so an earlier slide is
    // taken back.
    tweenBoardToPositionY(context_.core.props().gridY, 0.7, 0.1);
    // Sorts a separate list of borrowed pointers, so the core's own tile order stays as it is.
    std::vector<Tile*> order;
    order.reserve(tiles().size());
    for (const auto& tile : tiles()) order.push_back(tile.get());
    std::stable_sort(order.begin(), order.end(), [](const Tile* a, const Tile* b) {
        return a->col() != b->col() ? a->col() < b->col() : a->row() < b->row();
    });
    // Tiles vanish column by column from the left, and by row within a column, 0.02 seconds apart:
    // the first after 0.3 seconds, the tenth after 0.48.
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i]->picture().disappear(0.3 + static_cast<double>(i) * 0.02);
    }
    auto& pictures = context_.pictures;
    if (pictures.frame) pictures.frame->disappear(0.4);
    if (pictures.gridBacking) pictures.gridBacking->disappear(0.5);
}

// Runs once, however often it is called. Listeners and timed calls are cut off first, so that
// nothing calls back into the board while its parts and pieces are being taken down.
void Board::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    unsubscribe();
    const auto& tweens = context_.services.tweens;
    const auto& layers = context_.core.layers();
    // The delayed calls hold a raw pointer to the board and the tweens move its layers, so both
    // must end before these are torn down.
    if (tweens) {
        tweens->killDelayedCallsTo(this);
        if (layers.tileLayer) tweens->killTweensOf(layers.tileLayer.get());
        if (layers.glassLayer) tweens->killTweensOf(layers.glassLayer.get());
    }
    drag_.destroy();
    tutorial_.reset();
    cascade_.destroy();
    context_.core.destroyPieces();
    context_.pictures.destroy();
    undo_.clear();
    removeChildren(true);
    if (parent() != nullptr) removeFromParent();
}

// The callback captures a raw `this`, so the subscription must not outlive the board;
// undoListener_ holds it until unsubscribe() resets it. Without a bus the undo button is not
// heard, but the tutorial hooks still subscribe.
void Board::subscribe() {
    if (context_.services.eventBus) {
        undoListener_ = context_.services.eventBus->subscribeDisplay(
            GameEvent::UNDO_BUTTON_CLICKED,
            core::eventbus::IVelEventBus::DisplayCallback([this](platform::display::Event&) { undoLastMove(); }));
    }
    tutorial_.subscribe();
}

void Board::unsubscribe() {
    undoListener_.reset();
    tutorial_.unsubscribe();
}

// ---- play ----

bool Board::checkForMatches(bool actuallyMergeTiles) {
    return cascade_.checkForMatches(actuallyMergeTiles);
}

// The limit itself still counts as in range: 1000000 passes and 1000000.5 does not. NaN and
// infinities fail the finite test.
bool Board::isTouchInRange(double touchX, double touchY) {
    return std::isfinite(touchX) && std::isfinite(touchY) && std::abs(touchX) <= kMaxTouchDistance &&
           std::abs(touchY) <= kMaxTouchDistance;
}

void Board::onInputDown(double touchX, double touchY) {
    if (isTouchInRange(touchX, touchY)) drag_.onInputDown(touchX, touchY);
}

void Board::onInputMove(double touchX, double touchY) {
    if (isTouchInRange(touchX, touchY)) drag_.onInputMove(touchX, touchY);
}

void Board::onInputUp(double touchX, double touchY) {
    if (isTouchInRange(touchX, touchY)) drag_.onInputUp(touchX, touchY);
}

void Board::cancelDrag() {
    drag_.cancelDrag();
}

void Board::undoLastMove() {
    // Only a settled board is restored: clears or a wall removal still pending would act on the old tiles.
    if (!undo_.isAvailable() || !isSettled()) return;
    // The tiles must be back before the rest runs: the score is counted afresh from the restored
    // tiles, and the check for highest values then looks at that same board.
    undo_.restore();
    cascade_.onMergingSequenceFinish();
    dataManager().setScore(cascade_.processScoreBasedOnTiles());
    cascade_.checkForHighestValues();
}

void Board::setIsUndoAvailable(bool available) {
    undo_.setAvailable(available);
}

// A held tile makes the board unsettled even when the cascade is idle, so undo is refused in the
// middle of a drag.
bool Board::isSettled() const {
    return cascade_.isIdle() && dragState_.tileDragging == nullptr;
}

// ---- placing and queries ----

Tile* Board::addTile(int col, int row, int colourId, int size, bool isVertical, std::optional<BigInt> value,
                     bool isMovable, int numToxins) {
    // The core owns the tile; the returned pointer is borrowed and lasts only until the tile
    // leaves the board.
    return context_.core.addTile(col, row, colourId, size, isVertical, std::move(value), isMovable, numToxins);
}

Tile* Board::addDestructibleWallTile(int col, int row, int size, bool isVertical, int strength) {
    return context_.core.addDestructibleWallTile(col, row, size, isVertical, strength);
}

Tile* Board::addDivisibleTile(int col, int row, int size, bool isVertical) {
    return context_.core.addDivisibleTile(col, row, size, isVertical);
}

pieces::GlassSpace* Board::addGlassSpace(int col, int row, int strength) {
    return context_.core.addGlassSpace(col, row, strength);
}

bool Board::fits(int col, int row, int size, bool isVertical, bool free) const {
    return context_.core.fits(col, row, size, isVertical, free);
}

// Replaces the whole grid, so pointers obtained earlier from getGridSpaceAt belong to the old
// cells and must not be used afterwards.
void Board::setGridSpaces(BoardGrid grid) {
    context_.core.setGrid(std::move(grid));
}

Tile* Board::getTileAt(int col, int row) const {
    return context_.core.getTileAt(col, row);
}

int Board::getTileColorFromGridSpace(int col, int row) const {
    return context_.core.getTileColorFromGridSpace(col, row);
}

int Board::getTileSizeFromGridSpace(int col, int row) const {
    return context_.core.getTileSizeFromGridSpace(col, row);
}

int Board::randomCol() const {
    return context_.core.randomCol();
}

int Board::randomRow() const {
    return context_.core.randomRow();
}

int Board::randomTileColor() const {
    return context_.core.randomTileColor();
}

void Board::generateStats() {
    context_.core.generateStats();
}

// Hands back the total for the caller to store, as onStartNewGame does by passing it to the data
// manager.
BigInt Board::processScoreBasedOnTiles() {
    return cascade_.processScoreBasedOnTiles();
}

// ---- tutorial ----

void Board::FUELogic_forceSweetMoveTileToDrag() {
    tutorial_.FUELogic_forceSweetMoveTileToDrag();
}

void Board::FUE_calloutSweetMoveTiles(bool doShowBorder, bool doMoveTilesToOverFUELayer, bool doCallOutOtherTile) {
    tutorial_.FUE_calloutSweetMoveTiles(doShowBorder, doMoveTilesToOverFUELayer, doCallOutOtherTile);
}

void Board::FUE_removeAllTileCalloutBorders() {
    tutorial_.FUE_removeAllTileCalloutBorders();
}

void Board::FUE_removeAllTileCalloutHighlights() {
    tutorial_.FUE_removeAllTileCalloutHighlights();
}

void Board::FUE_moveTileAtOverFUELayer(int col, int row) {
    tutorial_.FUE_moveTileAtOverFUELayer(col, row);
}

void Board::FUE_returnAllTilesToTheirDepthLayer() {
    tutorial_.FUE_returnAllTilesToTheirDepthLayer();
}

void Board::onFUENextButtonClicked(int currentFUESection, int currentFUEStep) {
    tutorial_.onFUENextButtonClicked(currentFUESection, currentFUEStep);
}

// The list is the caller's own copy, but the tiles in it are borrowed and it does not follow later
// additions or removals.
std::vector<Tile*> Board::getAllColoredTilesAsAnArray() const {
    return context_.core.getAllColoredTiles();
}

bool Board::FUE_isTileForcedToDragGoingToMatchInDesiredLocation() const {
    return tutorial_.FUE_isTileForcedToDragGoingToMatchInDesiredLocation();
}

// The data is type-erased, so the value stored in it must have exactly the type that the command's
// handler casts to.
void Board::onTutorialCommand(std::string_view type, const std::any& data) {
    tutorial_.onTutorialCommand(type, data);
}

void Board::forceTileDrag(int col, int row, int color, int size) {
    tutorial_.forceTileDrag(col, row, color, size);
}

void Board::replaceTile(int col, int row, int colourId, int size, bool isVertical, std::optional<BigInt> value,
                        bool isMovable, int numToxins) {
    tutorial_.replaceTile(col, row, colourId, size, isVertical, std::move(value), isMovable, numToxins);
}

void Board::replaceAllTilesWithColorlessTiles() {
    tutorial_.replaceAllTilesWithColorlessTiles();
}

void Board::FUEEvent_addSize1TilesIfNecessary() {
    tutorial_.FUEEvent_addSize1TilesIfNecessary();
}

void Board::FUELogic1_addSpecificValueTiles() {
    tutorial_.FUELogic1_addSpecificValueTiles();
}

}  // namespace puzzle::engine::board
