// A toxin drifting over its tile: the creature's body and face images on a group that circles the tile's centre.
#pragma once

#include <memory>

#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/Image.hpp"

namespace puzzle::locator {
class GameServices;
}

namespace puzzle::engine::pictures {

/// Owns its group and images; the tile that carries it adds it to its picture and frees it with `destroy`.
/// Random values come from the runtime's ordinary source, never from the level's seeded one.
class ToxinView : public platform::display::Sprite {
public:
    /// Draws on `services`, which it shares.
    explicit ToxinView(std::shared_ptr<locator::GameServices> services);

    /// Measures the drift from the footprint and the cell size, builds the images and takes the first position.
    void initialize(int gridWidth, int gridHeight, double unit);
    /// One step of the drift (once per board tick).
    void update();
    /// Frees the images and takes the toxin off its parent.
    void destroy();

    [[nodiscard]] double diameter() const { return diameter_; }
    [[nodiscard]] double centreX() const { return centreX_; }
    [[nodiscard]] double centreY() const { return centreY_; }
    [[nodiscard]] double rangeWidth() const { return rangeWidth_; }
    [[nodiscard]] double rangeHeight() const { return rangeHeight_; }
    [[nodiscard]] double speed() const { return speed_; }
    [[nodiscard]] const std::shared_ptr<platform::display::Sprite>& group() const { return group_; }
    [[nodiscard]] const std::shared_ptr<platform::display::Image>& face() const { return face_; }

private:
    void place();

    std::shared_ptr<locator::GameServices> services_;
    double diameter_ = 0;
    double centreX_ = 0;
    double centreY_ = 0;
    double rangeWidth_ = 0;
    double rangeHeight_ = 0;
    double speed_ = 0;
    double counter_ = 0;
    std::shared_ptr<platform::display::Sprite> group_;
    std::shared_ptr<platform::display::Image> body_;
    std::shared_ptr<platform::display::Image> face_;
};

}  // namespace puzzle::engine::pictures
