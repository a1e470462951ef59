// The tutorial overlay's pointer: an arrow whose top edge marks its target and that bounces 50 units along its
// own axis until hidden; it can point at a tile of the board.
#pragma once

#include <memory>
#include <string_view>

#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/tween/TweenEngine.hpp"

namespace platform::display {
class Image;
}
namespace puzzle::engine::pieces {
class GridProperties;
class Tile;
}  // namespace puzzle::engine::pieces
namespace puzzle::locator {
class CommonManagers;
class GameServices;
struct ScreenGeometry;
}  // namespace puzzle::locator

namespace puzzle::tutorial::fue {

/// Owns its body image until destroy(); shares the services it takes from the locator at construction. Starts
/// invisible and never takes touches. Its tweens hold it weakly; after destroy() none of them runs. A missing
/// "calloutArrow" region leaves it without a body (logged once by the game services).
class CalloutArrow : public platform::display::Sprite {
public:
    static constexpr std::string_view TEXTURE = "calloutArrow";
    static constexpr double BOUNCE_DISTANCE = 50;
    static constexpr double kBodyScale = 0.33;
    static constexpr double kBounceSeconds = 0.5;
    static constexpr double kHideSeconds = 0.15;
    /// A tile whose top edge lies above this y gets the arrow beside it rather than above it.
    static constexpr double kNearTopY = 100;
    /// The gap between the arrow's tip and the tile.
    static constexpr double kTileGap = 10;

    explicit CalloutArrow(const locator::CommonManagers& managers);
    ~CalloutArrow() override;

    /// Jumps to the target (design units) turned by `rotation` (radians), alpha 1, shown, and starts bouncing.
    void showAt(double x, double y, double rotation);
    /// Points at the tile on that grid: beside it, facing in, when its top edge is near the top of the screen
    /// (right of it in the left half of the content width), else above it. A null tile does nothing.
    void showAtTile(const engine::pieces::Tile* tile, const engine::pieces::GridProperties& grid);
    /// Stops bouncing; a visible arrow fades out over 0.15 s and then turns invisible.
    void hide();
    /// Invisible at once; a running bounce goes on unseen.
    void makeNotVisible();
    /// Stops its tweens, releases its body and leaves its parent; inert afterwards.
    void destroy();

    [[nodiscard]] double targetX() const { return targetX_; }
    [[nodiscard]] double targetY() const { return targetY_; }
    /// Null when the region is missing or after destroy().
    [[nodiscard]] const std::shared_ptr<platform::display::Image>& bodyImage() const { return bodyImage_; }

private:
    void bounceAway();
    void bounceBack();
    void stopTweens();

    std::shared_ptr<locator::GameServices> services_;
    std::shared_ptr<platform::tween::TweenEngine> tweens_;
    std::shared_ptr<platform::display::Image> bodyImage_;
    /// The content width's source; the design width without one.
    std::shared_ptr<locator::ScreenGeometry> screen_;
    double targetX_ = 0;
    double targetY_ = 0;
    bool destroyed_ = false;
};

}  // namespace puzzle::tutorial::fue
