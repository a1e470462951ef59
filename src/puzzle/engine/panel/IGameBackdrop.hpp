// The level's backdrop as the game panel drives it: decor, gradient, intro, resize, end glow.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/display/DisplayObjectContainer.hpp"

namespace puzzle::engine::panel {

/// Its view goes on the panel's content layer; the panel owns the backdrop.
class IGameBackdrop {
public:
    virtual ~IGameBackdrop() = default;

    [[nodiscard]] virtual std::shared_ptr<platform::display::Sprite> view() const = 0;
    virtual void addDecor() = 0;
    virtual void addGradient(std::int32_t colorIndex) = 0;
    virtual void playGameIntroAnimations() = 0;
    virtual void onResize() = 0;
    /// The end glow and the move to the centre.
    virtual void onGameEnd() = 0;
    virtual void hideGlow() = 0;
    /// Cancels its pending steps and releases its art.
    virtual void destroy() = 0;
};

}  // namespace puzzle::engine::panel
