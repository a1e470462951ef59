// The tinted layer that some popups multiply over the base scrim: its picture, size, fade and removal.
#pragma once

#include <cstdint>
#include <memory>

namespace platform::display {
class DisplayObject;
class DisplayObjectContainer;
class Image;
}  // namespace platform::display
namespace platform::tween {
class TweenEngine;
}
namespace puzzle::locator {
class GameServices;
}

namespace puzzle::screens {

/// Owns its image; empty (every call does nothing) until built, or when there is no such picture.
class ScrimOverlay {
public:
    static constexpr std::uint32_t COLOR = 0x007C69;

    /// "whiteSquare32" tinted COLOR at `alpha`, multiplied, not smoothed, added to `layer`.
    void build(locator::GameServices* services, platform::display::DisplayObjectContainer& layer, double alpha,
               bool touchable = true);
    /// The scrim's size, or the design's scrim size without one.
    void fit(const platform::display::DisplayObject* scrim);
    /// Fades to 0 over `seconds` after `delay`, ending earlier fades of it; at once without an engine.
    void fadeOut(platform::tween::TweenEngine* engine, double delay, double seconds);
    /// Ends its fades and takes it off its layer.
    void remove(platform::tween::TweenEngine* engine);
    /// Ends its fades; it stays where it is.
    void stopFades(platform::tween::TweenEngine* engine);

    [[nodiscard]] const std::shared_ptr<platform::display::Image>& image() const { return image_; }

private:
    std::shared_ptr<platform::display::Image> image_;
};

}  // namespace puzzle::screens
