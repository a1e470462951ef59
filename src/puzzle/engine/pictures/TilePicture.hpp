// The picture of a board tile (plain, wall or divisible), drawn by a TileView (a WallView for walls) that the
// picture puts into the board's depth layers.
#pragma once

#include <functional>
#include <memory>

#include "puzzle/engine/pictures/TileView.hpp"
#include "puzzle/engine/pieces/BoardLayers.hpp"
#include "puzzle/engine/pieces/ITilePicture.hpp"

namespace puzzle::data {
class DataManager;
}
namespace puzzle::engine::pieces {
class GridProperties;
}
namespace puzzle::engine::pieces {
class Tile;
}

namespace puzzle::engine::pictures {

/// Reads the tile's data when it is made and on each call; the tile outlives the picture. Owns its view, which
/// it takes off the display tree and stops in `destroy` (also on destruction).
class TilePicture final : public pieces::ITilePicture {
public:
    /// `timeFactorSource` gives the board's animation-time factor (1 in play, 0 while a level is built or an undo is
    /// restored); `tutorialLayer` (may be null) is where the tutorial lifts tiles, at the grid origin. The view draws
    /// on `services`; the look reads the level in play from `data` (may be null).
    TilePicture(const pieces::Tile& tile, const pieces::BoardLayers& layers, std::function<double()> timeFactorSource,
                platform::display::Sprite* tutorialLayer, const std::shared_ptr<locator::GameServices>& services,
                data::DataManager* data);
    ~TilePicture() override;
    TilePicture(const TilePicture&) = delete;
    TilePicture& operator=(const TilePicture&) = delete;

    /// What the tile shows, from its data and the level in play (`data` may be null); the number's delimiter is the
    /// services' text.
    [[nodiscard]] static TileLook lookOf(const pieces::Tile& tile, const pieces::BoardLayers& layers,
                                         const locator::GameServices& services, data::DataManager* data);
    [[nodiscard]] static TileMeasures measuresOf(const pieces::BoardLayers& layers);
    /// The palette index of a colour: shifted by 3 when the level in play (of `data`, may be null) uses the
    /// alternate colours; 0 (the sand shades) for colourless tiles in every level.
    [[nodiscard]] static int colorIndexOf(data::DataManager* data, int color);
    /// Whether the number meets the level's all-tiles goal (of `data`, may be null) and is drawn in the goal colour.
    [[nodiscard]] static bool meetsTileGoal(const data::DataManager* data, const core::common::BigInt& number,
                                            const pieces::GridProperties* grid);

    [[nodiscard]] const std::shared_ptr<TileView>& view() const { return view_; }

    void putIntoDepthLayer(int layerIndex) override;
    void moveOverTutorialLayer() override;
    void onStartDraggingMe() override;
    void onStopDraggingMe() override;
    void easeToNewLocation() override;
    void placeAtCell() override;
    void onMoveTileInDirectionFail(bool isThisTileDragging) override;
    void shakeMeFromPreventingTileDraggingMove(int directionX, int directionY) override;
    void updateShadowFromMe(const pieces::Tile* tileAboveL, const pieces::Tile* tileAboveR) override;
    void onMatch(double mergeX, double mergeY) override;
    void animateIn(double delay, double duration) override;
    void animateInInitialBoard(double baseDelay) override;
    void disappear(double delay) override;
    void checkHighestValueTiles(const core::common::BigInt& highestOnBoard, double threshold) override;
    void onTakeDamage(int hitsLeft) override;
    void updateMovedMarker(bool hasBeenMoved) override;
    void addHasBeenMovedIcon() override;
    void destroyHasBeenMovedIcon() override;
    [[nodiscard]] bool hasBeenMovedIconExists() const override;
    void addFUECalloutBorder() override;
    void removeFUECalloutBorder() override;
    void addFUECalloutHighlight() override;
    void removeFUECalloutHighlight() override;
    void update(double elapsedTime) override;
    void destroy() override;

private:
    [[nodiscard]] double timeFactor() const;

    const pieces::Tile& tile_;
    pieces::BoardLayers layers_;
    std::function<double()> timeFactor_;
    platform::display::Sprite* tutorialLayer_ = nullptr;
    std::shared_ptr<TileView> view_;
};

}  // namespace puzzle::engine::pictures
