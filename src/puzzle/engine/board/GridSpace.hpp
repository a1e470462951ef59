// One cell of the board's grid; it refers to the tile and glass on it, which the board owns.
#pragma once

#include <optional>

#include "core/common/BigInt.hpp"

namespace puzzle::engine::pieces {
class GlassSpace;
class Tile;
}  // namespace puzzle::engine::pieces

namespace puzzle::engine::board {

class GridSpace {
public:
    using BigInt = core::common::BigInt;

    [[nodiscard]] pieces::Tile* myTile() const { return myTile_; }
    /// A tile clears the preset; null keeps it.
    void setMyTile(pieces::Tile* tile) {
        myTile_ = tile;
        if (tile != nullptr) generationToMakeNextTile_.reset();
    }
    [[nodiscard]] pieces::GlassSpace* myGlassSpace() const { return myGlassSpace_; }
    void setMyGlassSpace(pieces::GlassSpace* glass) { myGlassSpace_ = glass; }
    [[nodiscard]] bool isPlayableSpace() const { return isPlayableSpace_; }
    void setIsPlayableSpace(bool playable) { isPlayableSpace_ = playable; }
    /// The value the next tile made here carries; none = its default.
    [[nodiscard]] const std::optional<BigInt>& generationToMakeNextTile() const { return generationToMakeNextTile_; }
    void setGenerationToMakeNextTile(std::optional<BigInt> value) { generationToMakeNextTile_ = std::move(value); }
    void destroy() {
        myTile_ = nullptr;
        myGlassSpace_ = nullptr;
    }

private:
    pieces::Tile* myTile_ = nullptr;
    pieces::GlassSpace* myGlassSpace_ = nullptr;
    bool isPlayableSpace_ = true;
    std::optional<BigInt> generationToMakeNextTile_;
};

}  // namespace puzzle::engine::board
