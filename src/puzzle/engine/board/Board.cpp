#include "puzzle/engine/board/Board.hpp"

#include <algorithm>
#include <cmath>

#include "core/common/Logger.hpp"
#include "core/common/util/RandomSeed.hpp"
#include "core/eventbus/IVelEventBus.hpp"
#include "platform/tween/TweenEngine.hpp"
#include "puzzle/data/DataManager.hpp"
#include "puzzle/data/LevelData.hpp"
#include "puzzle/engine/board/AchievementEvent.hpp"
#include "puzzle/engine/board/GameEvent.hpp"
#include "puzzle/engine/board/LevelMaker.hpp"
#include "puzzle/engine/pieces/NullPieceArt.hpp"
#include "puzzle/events/GameFlowEvent.hpp"
#include "puzzle/locator/GameServices.hpp"

namespace puzzle::engine::board {

using core::common::BigInt;
using core::common::util::RandomSeed;
using pieces::Tile;
using pieces::TileKind;

namespace {
IBoardHost& nullHost() {
    static IBoardHost host;
    return host;
}
}  // namespace

Board::Board(BoardServices services) : services_(std::move(services)) {
    art_ = services_.art ? services_.art : std::make_shared<pieces::NullPieceArt>();
    if (services_.host == nullptr) services_.host = &nullHost();
}

Board::~Board() {
    destroy();
}

void Board::makeLayers() {
    layers_.board = this;
    layers_.grid = &props_;
    layers_.tileLayer = std::make_shared<platform::display::Sprite>();
    for (auto& layer : layers_.depthLayers) {
        layer = std::make_shared<platform::display::Sprite>();
        layers_.tileLayer->addChild(layer);
    }
    layers_.glassLayer = std::make_shared<platform::display::Sprite>();
    layers_.particleLayer = std::make_shared<platform::display::Sprite>();
}

std::optional<std::string> Board::initialize(std::shared_ptr<data::LevelData> level) {
    level_ = std::move(level);
    makeLayers();
    gridBacking_ = art_->makeGridBacking(layers_);
    boardFrame_ = art_->makeBoardFrame(layers_);
    particles_ = art_->makeParticles(layers_);
    addChild(layers_.tileLayer);
    hasIllegalSwapSilhouette_ =
        level_ && (level_->isTutorial() || (level_->isStage() && level_->index() == 0) ||
                   (level_->isStage() && level_->index() < 3 && level_->numCumulativeRoundsPlayed() == 0));
    addChild(layers_.glassLayer);

    std::optional<std::string> refused;
    if (!level_) {
        refused = "no level";
    } else {
        refused = LevelMaker::makeLayoutAndTiles(*this, *level_);
    }
    if (refused) {
        core::common::Logger::log("Board: level refused", level_ ? level_->name() : std::string("none"), *refused);
        tiles_.clear();
        glass_.clear();
        grid_ = BoardGrid();
        if (services_.eventBus) {
            events::GameFlowEvent event(events::GameFlowEvent::OPEN_LEVEL_SELECT_PANEL);
            services_.eventBus->dispatchDisplayEvent(event);
        }
        return refused;
    }
    built_ = true;
    const auto records = std::max<std::size_t>(100, static_cast<std::size_t>(props_.cols * props_.rows));
    tileInfoHolders_.assign(records, TileInfoHolder());
    glassSpaceInfoHolders_.assign(records, GlassSpaceInfoHolder());
    overlays_ = art_->makeBoardOverlays(layers_, hasIllegalSwapSilhouette_);
    if (gridBacking_) gridBacking_->redraw(grid_);
    if (overlays_) overlays_->redrawMergeHighlights(grid_);
    layers_.tileLayer->x = props_.gridX;
    layers_.tileLayer->y = props_.gridY;
    layers_.glassLayer->x = props_.gridX;
    layers_.glassLayer->y = props_.gridY;
    addChild(layers_.particleLayer);
    generateStats();
    subscribe();
    return std::nullopt;
}

void Board::onStartNewGame(bool doDelayAnimatingIn) {
    if (!built_) return;
    allowInput_ = false;
    fueTileForcedToDrag_ = nullptr;
    fueCurrentTilePath_.reset();
    tileDragging_ = nullptr;
    minTimeBetweenCheckForMatches_ = MIN_TIME_BETWEEN_CHECK_FOR_MATCHES_REGULAR;
    timeUntilClearMatchedTiles_ = -1;
    timeUntilCheckForMatches_ = -1;
    setIsUndoAvailable(false);
    numWallAnimationsRunning_ = 0;
    auto& dm = dataManager();
    dm.setNumMovesAllowed(level_->numMovesAllowed());
    dm.setScore(BigInt());
    dm.setScore(processScoreBasedOnTiles());
    const double d = doDelayAnimatingIn ? 1.4 : 0.5;
    if (boardFrame_) boardFrame_->intro(d);
    if (gridBacking_) gridBacking_->intro(d);
    for (auto& tile : tiles_) tile->picture().animateInInitialBoard(d);
    if (services_.tweens) {
        services_.tweens->delayedCall(
            d + 1,
            [this] {
                GameEvent event(GameEvent::ON_COMPLETE_INTRO_ANIMATION);
                dispatchEvent(event);
            },
            this);
        services_.tweens->delayedCall(
            d + 2.3, [this] { enableInteractivity(); }, this);
    }
}

void Board::enableInteractivity() {
    allowInput_ = true;
    setIsUndoAvailable(false);
}

void Board::setIsUndoAvailable(bool available) {
    isUndoAvailable_ = available;
    services_.host->setUndoButtonEnabled(available);
}

bool Board::isSettled() const {
    return timeUntilClearMatchedTiles_ < 0 && timeUntilCheckForMatches_ < 0 && numWallAnimationsRunning_ == 0 &&
           tileDragging_ == nullptr;
}

void Board::update(double /*currentTime*/, double elapsedTime) {
    if (!built_) return;
    didPlayHitGlassSpaceSoundThisFrame_ = false;
    didPlayHitDestructibleTileSoundThisFrame_ = false;
    didPlayDestroyDestructibleTileSoundThisFrame_ = false;
    didPlayTileSwapFailSoundThisFrame_ = false;
    if (timeUntilClearMatchedTiles_ >= 0) {
        timeUntilClearMatchedTiles_ -= elapsedTime;
        if (timeUntilClearMatchedTiles_ <= 0) {
            timeUntilClearMatchedTiles_ = -1;
            onClearMatchedTiles();
        }
    } else if (timeUntilCheckForMatches_ >= 0) {
        timeUntilCheckForMatches_ -= elapsedTime;
        if (timeUntilCheckForMatches_ <= 0) {
            timeUntilCheckForMatches_ = -1;
            checkForMatches(true);
        }
    }
    for (auto& tile : tiles_) tile->update(elapsedTime);
    if (particles_) particles_->update(elapsedTime);
    std::erase_if(mamaPictures_, [](const auto& picture) {
        if (!picture || !picture->isFinished()) return false;
        picture->destroy();
        return true;
    });
}

// ---- placing ----

void Board::attachPicture(Tile& tile) {
    tile.setPicture(art_->makeTilePicture(tile, layers_));
    for (int i = 0; i < tile.numToxins(); ++i) {
        if (auto toxin = art_->makeToxinPicture(tile, i, layers_)) tile.addToxinPicture(std::move(toxin));
    }
}

Tile* Board::addTile(int col, int row, int colourId, int size, bool isVertical, std::optional<BigInt> value,
                     bool isMovable, int numToxins) {
    auto tile = std::make_unique<Tile>();
    tile->initialize(props_, col, row, props_.colorFromColorId(colourId), size, isVertical, false, std::move(value),
                     isMovable, numToxins);
    Tile* raw = tile.get();
    attachPicture(*tile);
    placeTile(std::move(tile));
    return raw;
}

Tile* Board::addDestructibleWallTile(int col, int row, int size, bool isVertical, int strength) {
    auto& dm = dataManager();
    dm.setNumDestructibleWallsLeft(dm.numDestructibleWallsLeft() + 1);
    auto wall = std::make_unique<pieces::DestructibleTile>();
    wall->initializeAsDestructibleTile(props_, col, row, size, isVertical, strength);
    Tile* raw = wall.get();
    attachPicture(*wall);
    placeTile(std::move(wall));
    return raw;
}

Tile* Board::addDivisibleTile(int col, int row, int size, bool isVertical) {
    auto tile = std::make_unique<pieces::DivisibleTile>();
    tile->initializeAsDivisibleTile(props_, col, row, size, isVertical);
    Tile* raw = tile.get();
    attachPicture(*tile);
    placeTile(std::move(tile));
    return raw;
}

bool Board::fits(int col, int row, int size, bool isVertical, bool free) const {
    const int w = props_.getTileGridWidthFromSize(size, isVertical);
    const int h = props_.getTileGridHeightFromSize(size, isVertical);
    if (w <= 0 || h <= 0) return false;
    for (int i = 0; i < w; ++i) {
        for (int j = 0; j < h; ++j) {
            const GridSpace* cell = grid_.at(col + i, row + j);
            if (cell == nullptr || !cell->isPlayableSpace()) return false;
            if (free && cell->myTile() != nullptr) return false;
        }
    }
    return true;
}

void Board::placeTile(std::unique_ptr<Tile> tile) {
    Tile* raw = tile.get();
    // The board takes only tiles wholly on playable cells; anything else is dropped and logged.
    if (!fits(raw->col(), raw->row(), raw->size(), raw->isVertical(), false)) {
        core::common::Logger::log("Board: tile off the grid dropped", raw->col(), raw->row(), raw->size());
        return;
    }
    tiles_.push_back(std::move(tile));
    for (const auto& rel : raw->relativeSpacesOccupied()) {
        GridSpace* cell = grid_.at(raw->col() + rel.col, raw->row() + rel.row);
        if (Tile* other = cell->myTile(); other != nullptr && other != raw) removeTile(other);
    }
    registerCells(raw);
    putIntoDepthLayer(*raw);
}

void Board::registerCells(Tile* tile) {
    for (const auto& rel : tile->relativeSpacesOccupied()) {
        if (GridSpace* cell = grid_.at(tile->col() + rel.col, tile->row() + rel.row)) cell->setMyTile(tile);
    }
}

void Board::unregisterCells(Tile* tile) {
    for (const auto& rel : tile->relativeSpacesOccupied()) {
        GridSpace* cell = grid_.at(tile->col() + rel.col, tile->row() + rel.row);
        if (cell != nullptr && cell->myTile() == tile) cell->setMyTile(nullptr);
    }
}

void Board::putIntoDepthLayer(Tile& tile) const {
    const int bottom = std::clamp(tile.row() + tile.gridHeight() - 1, 0, pieces::BoardLayers::kNumDepthLayers - 1);
    tile.picture().putIntoDepthLayer(bottom);
}

std::unique_ptr<Tile> Board::takeTile(Tile* tile) {
    unregisterCells(tile);
    if (tile == tileDragging_) tileDragging_ = nullptr;
    if (tile == fueTileForcedToDrag_) fueTileForcedToDrag_ = nullptr;
    std::erase(tilesToClear_, tile);
    const auto it = std::find_if(tiles_.begin(), tiles_.end(), [tile](const auto& t) { return t.get() == tile; });
    if (it == tiles_.end()) return nullptr;
    auto owned = std::move(*it);
    tiles_.erase(it);
    return owned;
}

void Board::removeTile(Tile* tile) {
    if (auto owned = takeTile(tile)) owned->destroy();
}

pieces::GlassSpace* Board::addGlassSpace(int col, int row, int strength) {
    GridSpace* cell = grid_.at(col, row);
    if (cell == nullptr) return nullptr;
    if (cell->myGlassSpace() != nullptr) removeGlassSpaceAt(col, row);
    auto glass = std::make_unique<pieces::GlassSpace>(col, row, strength);
    glass->setPicture(art_->makeGlassPicture(*glass, layers_));
    cell->setMyGlassSpace(glass.get());
    glass_.push_back(std::move(glass));
    return glass_.back().get();
}

void Board::removeGlassSpaceAt(int col, int row) {
    GridSpace* cell = grid_.at(col, row);
    if (cell == nullptr || cell->myGlassSpace() == nullptr) return;
    pieces::GlassSpace* glass = cell->myGlassSpace();
    cell->setMyGlassSpace(nullptr);
    const auto it = std::find_if(glass_.begin(), glass_.end(), [glass](const auto& g) { return g.get() == glass; });
    if (it != glass_.end()) {
        (*it)->destroy();
        glass_.erase(it);
    }
}

void Board::setGridSpaces(BoardGrid grid) {
    grid_ = std::move(grid);
}

Tile* Board::getTileAt(int col, int row) const {
    const GridSpace* cell = grid_.at(col, row);
    return cell == nullptr ? nullptr : cell->myTile();
}

int Board::getTileColorFromGridSpace(int col, int row) const {
    const Tile* tile = getTileAt(col, row);
    return tile == nullptr ? -1 : tile->myColor();
}

int Board::getTileSizeFromGridSpace(int col, int row) const {
    const Tile* tile = getTileAt(col, row);
    return tile == nullptr ? -1 : tile->size();
}

int Board::randomCol() const {
    return static_cast<int>(RandomSeed::random() * props_.cols);
}
int Board::randomRow() const {
    return static_cast<int>(RandomSeed::random() * props_.rows);
}

int Board::randomTileColor() const {
    if (props_.totalTileColors == 0) return 0;
    const int n = isMakingInitialBoardLayout_ ? props_.totalTileSpawnColors : props_.totalTileColors;
    return 1 + static_cast<int>(RandomSeed::random() * n);
}

void Board::generateStats() {
    stats_.updateBoardStats(glass_, tiles_, props_.thresholdValueForGoals);
}

BigInt Board::processScoreBasedOnTiles() {
    BigInt sum;
    const BigInt* highest = nullptr;
    for (const auto& tile : tiles_) {
        sum = BigInt::plus(sum, tile->generation());
        if (highest == nullptr ? BigInt::compare(tile->generation(), BigInt()) > 0
                               : BigInt::compare(tile->generation(), *highest) > 0) {
            highest = &tile->generation();
        }
    }
    dataManager().setHighestTileValueOnTheBoard(highest != nullptr ? *highest : BigInt());
    return sum;
}

void Board::updateTileShadows() {
    for (auto& tile : tiles_) {
        tile->picture().updateShadowFromMe(getTileAt(tile->col(), tile->row() - 1),
                                           getTileAt(tile->col() + 1, tile->row() - 1));
    }
}

void Board::checkForHighestValues() {
    const BigInt& highest = dataManager().highestTileValueOnTheBoard();
    for (auto& tile : tiles_)
        tile->picture().checkHighestValueTiles(highest, props_.thresholdForHilightingHighestValue);
}

void Board::sendAchievement(std::string_view type, std::any data) {
    if (services_.eventBus) services_.eventBus->dispatchDisplayEventWith(type, std::move(data));
}

void Board::playSound(std::string_view name, double volume) const {
    if (services_.gameServices) services_.gameServices->playSound(name, volume);
}

bool Board::isFirstStage() const {
    return level_ && level_->isStage() && level_->index() == 0;
}

// ---- level end ----

void Board::tweenBoardToPositionY(double targetY, double duration, double delay) {
    if (gridBacking_) gridBacking_->tweenToY(targetY - props_.gridY, duration, delay);
    if (boardFrame_) boardFrame_->tweenToY(targetY - props_.gridY, duration, delay);
    if (!services_.tweens) return;
    platform::tween::TweenVars vars;
    vars.delay = delay;
    vars.ease = platform::tween::Ease::QuartInOut;
    for (const auto& layer : {layers_.tileLayer, layers_.glassLayer}) {
        if (layer)
            services_.tweens->to(layer, duration, {platform::tween::prop<&platform::display::Sprite::y>(targetY)},
                                 vars);
    }
}

void Board::onGameEnd() {
    if (!built_) return;
    tweenBoardToPositionY(props_.gridY, 0.7, 0.1);
    std::vector<Tile*> order;
    order.reserve(tiles_.size());
    for (auto& tile : tiles_) order.push_back(tile.get());
    std::stable_sort(order.begin(), order.end(), [](const Tile* a, const Tile* b) {
        return a->col() != b->col() ? a->col() < b->col() : a->row() < b->row();
    });
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i]->picture().disappear(0.3 + static_cast<double>(i) * 0.02);
    }
    if (boardFrame_) boardFrame_->disappear(0.4);
    if (gridBacking_) gridBacking_->disappear(0.5);
}

void Board::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    unsubscribe();
    if (services_.tweens) {
        services_.tweens->killDelayedCallsTo(this);
        services_.tweens->killDelayedCallsTo(&isTileDraggingMovingToMouse_);
        if (layers_.tileLayer) services_.tweens->killTweensOf(layers_.tileLayer.get());
        if (layers_.glassLayer) services_.tweens->killTweensOf(layers_.glassLayer.get());
    }
    tileDragging_ = nullptr;
    fueTileForcedToDrag_ = nullptr;
    fueCurrentTilePath_.reset();
    tilesToClear_.clear();
    for (auto& tile : tiles_) tile->destroy();
    tiles_.clear();
    for (auto& tile : mergedTilesToAdd_) tile->destroy();
    mergedTilesToAdd_.clear();
    for (auto& tile : closingWalls_) tile->destroy();
    closingWalls_.clear();
    for (auto& glass : glass_) glass->destroy();
    glass_.clear();
    for (auto& cell : grid_.cells()) cell.destroy();
    for (auto& picture : mamaPictures_) {
        if (picture) picture->destroy();
    }
    mamaPictures_.clear();
    if (gridBacking_) gridBacking_->destroy();
    if (overlays_) overlays_->destroy();
    if (particles_) particles_->destroy();
    if (boardFrame_) boardFrame_->destroy();
    gridBacking_.reset();
    overlays_.reset();
    particles_.reset();
    boardFrame_.reset();
    tileInfoHolders_.clear();
    glassSpaceInfoHolders_.clear();
    removeChildren(true);
    if (parent() != nullptr) removeFromParent();
}

}  // namespace puzzle::engine::board
