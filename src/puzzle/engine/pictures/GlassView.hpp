// The picture of a glass pane over one cell: "glassSpace" + hits left, redrawn on each hit, gone at 0.
#pragma once

#include <memory>

#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/Image.hpp"

namespace puzzle::locator {
class GameServices;
}

namespace puzzle::engine::pictures {

/// Sits at its cell in the board's glass layer; owns its body and picture, freed by `destroy`.
class GlassView : public platform::display::Sprite {
public:
    /// Draws on `services`, which it shares.
    explicit GlassView(std::shared_ptr<locator::GameServices> services);

    /// Places the pane at (col x unit, row x unit) and draws the picture for the count.
    void initialize(int col, int row, int numGlassLeft, double unit);
    /// Replaces the picture with the one for the count; none at 0 or below.
    void redraw(int numGlassLeft);
    void destroy();

    [[nodiscard]] const std::shared_ptr<platform::display::Sprite>& body() const { return body_; }
    [[nodiscard]] const std::shared_ptr<platform::display::Image>& picture() const { return picture_; }

private:
    std::shared_ptr<locator::GameServices> services_;
    double unit_ = 0;
    std::shared_ptr<platform::display::Sprite> body_;
    std::shared_ptr<platform::display::Image> picture_;
};

}  // namespace puzzle::engine::pictures
