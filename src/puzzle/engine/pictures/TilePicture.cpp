/*
 * Connects a board tile to the view that draws it. The constructor turns the tile's data into a
 * look and the grid into measures, then builds a wall view or a plain one; later calls from the
 * board are forwarded to that view, with the current time factor where the animation takes it.
 * Where the view sits on screen is decided by the depth layer or tutorial layer it is added to.
 * After destroy() the view is null, and the forwarding methods then do nothing.
 */
#include "puzzle/engine/pictures/TilePicture.hpp"

#include <algorithm>

#include "puzzle/data/DataManager.hpp"
#include "puzzle/data/GoalCriteria.hpp"
#include "puzzle/data/LevelData.hpp"
#include "puzzle/engine/pictures/WallView.hpp"
#include "puzzle/engine/pieces/DestructibleTile.hpp"
#include "puzzle/engine/pieces/GridProperties.hpp"
#include "puzzle/engine/pieces/Tile.hpp"
#include "puzzle/locator/GameServices.hpp"

namespace puzzle::engine::pictures {

namespace {

using core::common::BigInt;
using pieces::TileKind;

}  // namespace

int TilePicture::colorIndexOf(data::DataManager* data, int color) {
    // Colourless tiles keep the sand shades in every level.
    if (color == 0) return 0;
    // With alternate colours, colour 2 becomes 5; without them, or with no level loaded, it stays
    // 2. The early return above keeps 0 from becoming 3.
    const auto level = data != nullptr ? data->currentLevelData() : nullptr;
    return level && level->isUsingAlternateColors() ? color + 3 : color;
}

bool TilePicture::meetsTileGoal(const data::DataManager* data, const BigInt& number,
                                const pieces::GridProperties* grid) {
    const auto& goals = data != nullptr ? data->goalCriteria() : nullptr;
    if (!goals || grid == nullptr) return false;
    // Equality satisfies both kinds of goal. With a threshold of 64, a "lower" goal accepts 32 and
    // 64 but not 128, and a "higher" goal accepts 64 and 128.
    const int order = BigInt::compare(number, grid->thresholdValueForGoals);
    return (goals->areAllTilesScoreHigher() && order >= 0) || (goals->areAllTilesScoreLower() && order <= 0);
}

TileMeasures TilePicture::measuresOf(const pieces::BoardLayers& layers) {
    TileMeasures measures;
    // Without a grid, or before its unit size is set, the defaults of TileMeasures stand, so a
    // zero cell size does not reach the views.
    if (layers.grid != nullptr && layers.grid->unitSize > 0) {
        measures.unit = layers.grid->unitSize;
        measures.gameScale = layers.grid->gameScale();
        measures.matchSize = layers.grid->matchSize();
    }
    return measures;
}

// Takes a snapshot: later changes to the tile do not reach the look, and the static form lets it
// be computed without a picture.
TileLook TilePicture::lookOf(const pieces::Tile& tile, const pieces::BoardLayers& layers,
                             const locator::GameServices& services, data::DataManager* data) {
    TileLook look;
    look.col = tile.col();
    look.row = tile.row();
    look.color = tile.myColor();
    look.colorIndex = colorIndexOf(data, tile.myColor());
    look.size = tile.size();
    look.isVertical = tile.isVertical();
    look.isFromVerticalMerge = tile.isFromVerticalMerge();
    look.generation = tile.generation();
    look.isMovable = tile.isMovable();
    // The tile's toxins come as pictures of their own.
    look.numToxins = 0;
    look.gridWidth = tile.gridWidth();
    look.gridHeight = tile.gridHeight();
    look.isDivisible = tile.kind() == TileKind::Divisible;
    look.meetsTileGoal = meetsTileGoal(data, tile.generation(), layers.grid);
    const std::string delimiter = services.text("utility_bigNumber_delimiter");
    look.delimiter = delimiter;
    return look;
}

TilePicture::TilePicture(const pieces::Tile& tile, const pieces::BoardLayers& layers,
                         std::function<double()> timeFactorSource, platform::display::Sprite* tutorialLayer,
                         const std::shared_ptr<locator::GameServices>& services, data::DataManager* data)
    : tile_(tile), layers_(layers), timeFactor_(std::move(timeFactorSource)), tutorialLayer_(tutorialLayer) {
    // The services are dereferenced here, so they must not be null, whereas data may be.
    const TileLook look = lookOf(tile, layers, *services, data);
    const TileMeasures measures = measuresOf(layers);
    if (tile.kind() == TileKind::Destructible) {
        auto wall = std::make_shared<WallView>(services);
        // The cast is unchecked and rests on the kind test above: a tile that reports Destructible
        // must really be a DestructibleTile.
        const auto& destructible = static_cast<const pieces::DestructibleTile&>(tile);
        wall->buildWall(look, measures, destructible.numDestructibleWallLeft());
        view_ = wall;
    } else {
        view_ = std::make_shared<TileView>(services);
        view_->build(look, measures, this->timeFactor());
    }
    // The callback captures the tile and not this picture, so a view still referenced elsewhere
    // can ask for its cell after the picture is gone. It reads column and row at each call, which
    // lets the view follow a moved tile, and it needs the tile to outlive the view.
    const pieces::Tile* source = &tile_;
    view_->setCellSource([source] { return std::pair<int, int>(source->col(), source->row()); });
}

TilePicture::~TilePicture() {
    // The class is final, so this virtual call runs the version below; it does nothing if
    // destroy() was called earlier.
    destroy();
}

double TilePicture::timeFactor() const {
    // A negative factor is raised to 0, and a missing source counts as normal speed.
    return timeFactor_ ? std::max(0.0, timeFactor_()) : 1;
}

void TilePicture::putIntoDepthLayer(int layerIndex) {
    if (!view_) return;
    // Out-of-range indices land in the nearest layer: -1 goes to the first, too large a number to
    // the last.
    const int index = std::clamp(layerIndex, 0, pieces::BoardLayers::kNumDepthLayers - 1);
    const auto& layer = layers_.depthLayers[static_cast<std::size_t>(index)];
    if (!layer) return;
    // Index 0 makes the view the first child, ahead of those already in the layer.
    layer->addChildAt(view_, 0);
}

void TilePicture::moveOverTutorialLayer() {
    if (!view_ || tutorialLayer_ == nullptr) return;
    // A view that is already lifted keeps its place among the layer's children.
    if (view_->parent() == tutorialLayer_) return;
    tutorialLayer_->addChild(view_);
}

void TilePicture::onStartDraggingMe() {
    if (view_) view_->showDragHighlight();
}

void TilePicture::onStopDraggingMe() {
    if (view_) view_->hideDragHighlight();
}

void TilePicture::easeToNewLocation() {
    if (view_) view_->easeToCell();
}

void TilePicture::placeAtCell() {
    if (view_) view_->placeAtCell();
}

void TilePicture::onMoveTileInDirectionFail(bool isThisTileDragging) {
    if (!view_) return;
    // The dragged tile glides back to its cell, while other tiles are put there at once.
    if (isThisTileDragging) {
        view_->glideToCell();
    } else {
        view_->placeAtCell();
    }
}

void TilePicture::shakeMeFromPreventingTileDraggingMove(int directionX, int directionY) {
    if (view_) view_->shake(directionX, directionY);
}

void TilePicture::updateShadowFromMe(const pieces::Tile* tileAboveL, const pieces::Tile* tileAboveR) {
    // A missing neighbour is passed on as size 0, so the view needs no tile pointers.
    if (!view_) return;
    view_->updateShadows(tileAboveL != nullptr ? tileAboveL->size() : 0,
                         tileAboveR != nullptr ? tileAboveR->size() : 0);
}

void TilePicture::onMatch(double mergeX, double mergeY) {
    if (view_) view_->slideIntoMerge(mergeX, mergeY, timeFactor());
}

void TilePicture::animateIn(double delay, double /*duration*/) {
    // The requested duration is ignored; the view gets the delay and the current time factor.
    if (view_) view_->animateIn(delay, timeFactor());
}

void TilePicture::animateInInitialBoard(double baseDelay) {
    // No time factor is passed here, unlike in animateIn(), so a factor of 0 while the level is
    // being built does not reach this animation.
    if (view_) view_->animateInInitialBoard(baseDelay);
}

void TilePicture::disappear(double delay) {
    if (view_) view_->disappear(delay, timeFactor());
}

void TilePicture::checkHighestValueTiles(const core::common::BigInt& highestOnBoard, double threshold) {
    // A threshold of 0 or less switches the check off. Otherwise the highest number must exceed
    // it: with a threshold of 100, a highest number of 100 does nothing and 101 is passed to the
    // view.
    if (!view_ || threshold <= 0) return;
    if (BigInt::compare(highestOnBoard, BigInt(threshold)) <= 0) return;
    view_->checkHighestValue(highestOnBoard);
}

void TilePicture::onTakeDamage(int hitsLeft) {
    // The cast gives null both for a plain tile's view and after destroy(), so damage is then
    // ignored.
    if (auto* wall = dynamic_cast<WallView*>(view_.get())) wall->showHit(hitsLeft);
}

void TilePicture::updateMovedMarker(bool hasBeenMoved) {
    if (view_) view_->setHasBeenMoved(hasBeenMoved);
}

void TilePicture::addHasBeenMovedIcon() {
    if (view_) view_->addHasBeenMovedIcon();
}

void TilePicture::destroyHasBeenMovedIcon() {
    if (view_) view_->destroyHasBeenMovedIcon();
}

bool TilePicture::hasBeenMovedIconExists() const {
    return view_ && view_->hasBeenMovedIconExists();
}

void TilePicture::addFUECalloutBorder() {
    if (view_) view_->addCalloutBorder();
}

void TilePicture::removeFUECalloutBorder() {
    if (view_) view_->removeCalloutBorder();
}

void TilePicture::addFUECalloutHighlight() {
    if (view_) view_->addCalloutHighlight();
}

void TilePicture::removeFUECalloutHighlight() {
    if (view_) view_->removeCalloutHighlight();
}

// The picture has no work of its own per frame.
void TilePicture::update(double /*elapsedTime*/) {}

void TilePicture::destroy() {
    if (!view_) return;
    // The member is emptied before the teardown, so a call that comes back into this picture
    // meanwhile finds no view and returns. The local reference keeps the view alive until its
    // teardown has finished.
    const auto view = std::move(view_);
    view_.reset();
    // A WallView is also a TileView, so the wall has to be recognised first to get its own
    // teardown.
    if (auto* wall = dynamic_cast<WallView*>(view.get())) {
        wall->destroyWall();
    } else {
        view->destroy();
    }
}

}  // namespace puzzle::engine::pictures
