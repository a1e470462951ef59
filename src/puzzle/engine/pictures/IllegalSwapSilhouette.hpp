// The red outline of the dragged tile, with a cross, that slides toward a cell the tile may not enter.
#pragma once

#include <array>
#include <memory>

#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/Image.hpp"
#include "platform/tween/TweenEngine.hpp"

namespace puzzle::locator {
class GameServices;
}

namespace puzzle::engine::pictures {

/// What the silhouette needs of the dragged tile.
struct SilhouetteTile {
    int col = 0;
    int row = 0;
    int size = 1;
    bool isVertical = false;
    int gridWidth = 1;
    int gridHeight = 1;
    double depth = 0;
};

/// Placed on the board in board coordinates, above the tile layer. Owns its body, outlines and cross; `destroy`
/// stops its tweens first.
class IllegalSwapSilhouette : public platform::display::Sprite {
public:
    /// Draws on `services`, which it shares.
    explicit IllegalSwapSilhouette(std::shared_ptr<locator::GameServices> services);

    static constexpr std::uint32_t kColor = 0xF52C43;

    /// Makes the images, hidden.
    void initialize(double unit, double gridX, double gridY);
    /// Shows the outline at the tile and slides it one cell in the refused direction.
    void show(const SilhouetteTile& tile, int dirX, int dirY);
    /// Fades out in 0.5 s, then hides.
    void disappear();
    void destroy();

    [[nodiscard]] const std::shared_ptr<platform::display::Sprite>& body() const { return body_; }
    [[nodiscard]] const std::shared_ptr<platform::display::Image>& cross() const { return cross_; }
    /// The outline in use, or null.
    [[nodiscard]] std::shared_ptr<platform::display::Image> outline() const;

private:
    void stopMotion();

    std::shared_ptr<locator::GameServices> services_;
    double unit_ = 0;
    double gridX_ = 0;
    double gridY_ = 0;
    std::shared_ptr<platform::display::Sprite> body_;
    /// 1 x 1, 1 x 2 and 2 x 2 outlines.
    std::array<std::shared_ptr<platform::display::Image>, 3> outlines_{};
    std::shared_ptr<platform::display::Image> cross_;
    platform::tween::TweenHandle pendingHide_;
};

}  // namespace puzzle::engine::pictures
