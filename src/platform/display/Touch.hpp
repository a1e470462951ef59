// One finger (or the mouse) on the stage: phase, place, target, time and taps.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/geom/Matrix.hpp"

namespace platform::display {

class DisplayObject;

enum class TouchPhase : std::uint8_t { Hover, Began, Moved, Stationary, Ended };
/// "hover", "began", "moved", "stationary", "ended".
[[nodiscard]] std::string_view touchPhaseName(TouchPhase phase);

/// A value; holds its target weakly.
class Touch {
public:
    int id = 0;
    TouchPhase phase = TouchPhase::Hover;
    /// Stage coordinates.
    double globalX = 0;
    double globalY = 0;
    double previousGlobalX = 0;
    double previousGlobalY = 0;
    /// Seconds since the framework started.
    double timestamp = 0;
    /// 1 for a first tap, 2 for a double tap within the tap time and distance, ...
    int tapCount = 0;
    std::weak_ptr<DisplayObject> target;

    /// The location in `space` (null: stage space).
    [[nodiscard]] geom::Point getLocation(const DisplayObject* space) const;
    [[nodiscard]] geom::Point getPreviousLocation(const DisplayObject* space) const;
    [[nodiscard]] geom::Point getMovement(const DisplayObject* space) const;
    /// Whether the target is `object` or lies under it.
    [[nodiscard]] bool isTouching(const DisplayObject* object) const;
};

}  // namespace platform::display
