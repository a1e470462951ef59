// The picture of a wall: the "tile_flower" armature that loses a petal per hit and closes when spent.
#pragma once

#include <memory>
#include <string>

#include "puzzle/engine/pictures/TileView.hpp"

namespace platform::skeleton {
class Armature;
}

namespace puzzle::engine::pictures {

/// A tile picture with nothing of a tile's but its body, which holds only the flower stretched over the footprint
/// with its pivot at the top-left corner. Owns the armature and disposes of it in `destroy`.
class WallView : public TileView {
public:
    using TileView::TileView;

    /// The flower art's frame, in its own pixels.
    static constexpr double kFlowerArtSize = 100;

    /// The resting pose for a count of hits left: "introStop" from 5 up, "petal<5 - n>Stop", "close" at 0 or below.
    [[nodiscard]] static std::string restingPose(int hitsLeft);
    /// The animation a hit that leaves this count plays: "intro", "petal<5 - n>" or "close".
    [[nodiscard]] static std::string hitAnimation(int hitsLeft);

    /// Builds the flower and sets the resting pose for the count.
    void buildWall(const TileLook& look, const TileMeasures& measures, int hitsLeft);
    /// Plays the animation for the count a hit left.
    void showHit(int hitsLeft);
    /// The opening about the body's top-left corner, and "intro" at the same start.
    void animateInInitialBoard(double baseDelay) override;
    /// Walls do not shake.
    void shake(int directionX, int directionY) override;
    /// Cancels the pending "intro", frees the flower, then everything else.
    void destroyWall();

    [[nodiscard]] const std::shared_ptr<platform::skeleton::Armature>& flower() const { return flower_; }

protected:
    void makeTileImage() override;
    void makeNumber() override {}

private:
    void play(const std::string& animation);

    std::shared_ptr<platform::skeleton::Armature> flower_;
};

}  // namespace puzzle::engine::pictures
