// The alpha fade the message popups run on their elements.
#pragma once

#include <functional>
#include <memory>

#include "platform/display/DisplayObject.hpp"
#include "platform/tween/TweenEngine.hpp"

namespace puzzle::screens::messages {

/// Holds nothing: the engine keeps the element while the fade runs.
struct PopupFade {
    /// Fades the element's alpha to `to` over `duration` after `delay`, replacing its earlier tweens; `done` (may be
    /// null) when it ends. Without an element or an engine the fade ends at once.
    static void run(const std::shared_ptr<platform::tween::TweenEngine>& engine,
                    const std::shared_ptr<platform::display::DisplayObject>& element, double to, double duration,
                    double delay, std::function<void()> done);
};

}  // namespace puzzle::screens::messages
