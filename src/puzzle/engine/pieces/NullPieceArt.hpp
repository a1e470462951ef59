// Pictures that draw nothing, for a board without a display (headless logic and tests); owns nothing.
#pragma once

#include "puzzle/engine/pieces/IPieceArt.hpp"

namespace puzzle::engine::pieces {

// Stands in for the drawing side of a board: a tile picture whose operations draw nothing, and a
// factory that hands it out. The moved icon is the one thing remembered, so a caller that adds it
// and then asks whether it exists gets a true answer. Tiles receive a real object to call, while
// the factory's other products come back as null, so their users have to check before calling
// them.
class NullTilePicture final : public ITilePicture {
public:
    void putIntoDepthLayer(int) override {}
    void moveOverTutorialLayer() override {}
    void onStartDraggingMe() override {}
    void onStopDraggingMe() override {}
    void easeToNewLocation() override {}
    void placeAtCell() override {}
    void onMoveTileInDirectionFail(bool) override {}
    void shakeMeFromPreventingTileDraggingMove(int, int) override {}
    void updateShadowFromMe(const Tile*, const Tile*) override {}
    void onMatch(double, double) override {}
    void animateIn(double, double) override {}
    void animateInInitialBoard(double) override {}
    void disappear(double) override {}
    void checkHighestValueTiles(const core::common::BigInt&, double) override {}
    void onTakeDamage(int) override {}
    void updateMovedMarker(bool) override {}
    void addHasBeenMovedIcon() override { icon_ = true; }
    void destroyHasBeenMovedIcon() override { icon_ = false; }
    [[nodiscard]] bool hasBeenMovedIconExists() const override { return icon_; }
    void addFUECalloutBorder() override {}
    void removeFUECalloutBorder() override {}
    void addFUECalloutHighlight() override {}
    void removeFUECalloutHighlight() override {}
    void update(double) override {}
    void destroy() override {}

private:
    // Changed only by the add and destroy icon calls. updateMovedMarker() and destroy() leave it
    // alone, so setting a tile's moved flag does not by itself make the icon exist.
    bool icon_ = false;
};

/// Makes null pictures, or none where a piece may go without one.
class NullPieceArt final : public IPieceArt {
public:
    // Makes a new object per call, because the caller takes ownership and the icon flag belongs to
    // a single tile.
    std::unique_ptr<ITilePicture> makeTilePicture(const Tile&, const BoardLayers&) override {
        return std::make_unique<NullTilePicture>();
    }
    // A tile can hold this null among its toxins: its update and destroy loops skip empty entries.
    std::unique_ptr<IToxinPicture> makeToxinPicture(const Tile&, int, const BoardLayers&) override { return nullptr; }
    std::unique_ptr<IGlassPicture> makeGlassPicture(const GlassSpace&, const BoardLayers&) override { return nullptr; }
    std::unique_ptr<IMamaMatchPicture> makeMamaMatchPicture(const MamaMatchTile&, const BoardLayers&) override {
        return nullptr;
    }
    std::unique_ptr<IBoardFrame> makeBoardFrame(const BoardLayers&) override { return nullptr; }
    std::unique_ptr<IGridBacking> makeGridBacking(const BoardLayers&) override { return nullptr; }
    std::unique_ptr<IParticles> makeParticles(const BoardLayers&) override { return nullptr; }
    std::unique_ptr<IBoardOverlays> makeBoardOverlays(const BoardLayers&, bool) override { return nullptr; }
};

}  // namespace puzzle::engine::pieces
