// A switchable page of the pause and options popups: built against the popup's frame, faded in and out element by
// element, reporting its buttons as flow events sent on itself.
#pragma once

#include <functional>
#include <string_view>

#include "platform/display/DisplayObjectContainer.hpp"

namespace puzzle::widgets {
class PopupBacking;
}

namespace puzzle::screens::options {

/// A display container that the popup adds above its frame and owns through its container; the page owns its
/// elements. Its signals are GameFlowEvents without data, sent on the page itself, not bubbling.
class IOptionsPopupContent : public platform::display::Sprite {
public:
    static constexpr std::string_view kQualifiedName = "puzzle.screens.options::IOptionsPopupContent";

    /// Builds every element against the frame's original size, each at alpha 0; the page takes no touches.
    virtual void initialize(const widgets::PopupBacking& back) = 0;
    /// Reports the page's view, fades its elements in one by one and takes touches at a fixed time; `onShown`
    /// (may be empty) runs then. A later disappear() drops it.
    virtual void appear(std::function<void()> onShown) = 0;
    /// Takes no touches from now on, fades its elements out one by one and calls `onComplete` (may be empty) when
    /// a fixed fade ends. A later appear() or disappear() drops it.
    virtual void disappear(std::function<void()> onComplete) = 0;
    /// Stops its fades, removes its button listeners, destroys its buttons and leaves the display; inert after.
    virtual void destroy() = 0;
    /// Whether the page's buttons answer now: between the end of an appearance and the next disappearance.
    [[nodiscard]] virtual bool takesTouches() const = 0;
};

}  // namespace puzzle::screens::options
