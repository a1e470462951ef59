// The tutorial's marker on a tile's top face: "push me" until the tile has been moved, then a fading check mark.
#pragma once

#include <memory>

#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/Image.hpp"

namespace core::ui::text {
class VelTextField;
}

namespace puzzle::locator {
class GameServices;
}

namespace puzzle::engine::pictures {

/// Centred on its origin. Owns its text and check mark; the tile that carries it frees it with `destroy`, which
/// stops the check mark's tweens first.
class TileHasBeenMovedIcon : public platform::display::Sprite {
public:
    /// Draws on `services`, which it shares.
    explicit TileHasBeenMovedIcon(std::shared_ptr<locator::GameServices> services);

    ~TileHasBeenMovedIcon() override;

    /// Makes the text and the hidden check mark; the body size is not used.
    void initialize(int bodyWidth, int bodyHeight, double unit);
    /// Text only while not moved; the check mark shows and fades when the tile is first marked moved.
    void updateVisuals(bool hasBeenMoved);
    void destroy();

    [[nodiscard]] const std::shared_ptr<core::ui::text::VelTextField>& text() const { return text_; }
    [[nodiscard]] const std::shared_ptr<platform::display::Image>& checkMark() const { return checkMark_; }

private:
    std::shared_ptr<locator::GameServices> services_;
    std::shared_ptr<core::ui::text::VelTextField> text_;
    std::shared_ptr<platform::display::Image> checkMark_;
};

}  // namespace puzzle::engine::pictures
