// The dark, translucent plate under the grid that shows the board's extent, with the board's cells drawn on it.
#pragma once

#include <memory>

#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/Image.hpp"
#include "platform/tween/TweenEngine.hpp"
#include "puzzle/engine/scenery/GridLayout.hpp"

namespace puzzle::locator {
class GameServices;
}

namespace puzzle::engine::scenery {

/// A sprite, the board's first child. Owns its plate and cell layer; its pending fades die with it.
class GridSpaceBacks : public platform::display::Sprite {
public:
    static constexpr double kMargin = 12;
    static constexpr double kPlateAlpha = 0.4;
    static constexpr double kFadeSeconds = 0.5;

    /// Draws on `services`, which it shares.
    explicit GridSpaceBacks(std::shared_ptr<locator::GameServices> services);
    ~GridSpaceBacks() override;
    GridSpaceBacks(const GridSpaceBacks&) = delete;
    GridSpaceBacks& operator=(const GridSpaceBacks&) = delete;

    /// Builds the plate and the cell layer for the grid; a second call replaces them.
    void redraw(const GridLayout& board);
    /// Hidden at once; fades in over 0.5 s once `delay` seconds have passed.
    void onStartNewGame(double delay);
    /// Fades out over 0.5 s after `delay` seconds.
    void disappear(double delay);
    /// Cancels the pending appearance and fades, releases the plate and leaves the board; inert afterwards.
    void destroy();

    [[nodiscard]] const std::shared_ptr<platform::display::Sprite>& plate() const { return plate_; }
    [[nodiscard]] const std::shared_ptr<platform::display::Image>& plateImage() const { return plateImage_; }
    [[nodiscard]] const std::shared_ptr<platform::display::Sprite>& cellLayer() const { return cellLayer_; }

private:
    void cancelPending();
    void buildCells(const GridLayout& board);

    std::shared_ptr<locator::GameServices> services_;
    std::shared_ptr<platform::display::Sprite> plate_;
    std::shared_ptr<platform::display::Image> plateImage_;
    std::shared_ptr<platform::display::Sprite> cellLayer_;
    std::weak_ptr<platform::tween::TweenEngine> tweens_;
    bool destroyed_ = false;
};

}  // namespace puzzle::engine::scenery
