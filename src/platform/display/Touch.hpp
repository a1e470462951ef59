// One finger (or the mouse) on the stage: phase, place, target, time and taps.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/geom/Matrix.hpp"

namespace platform::display {

class DisplayObject;

enum class TouchPhase : std::uint8_t { Hover, Began, Moved, Stationary, Ended };
/// "hover", "began", "moved", "stationary", "ended".
[[nodiscard]] std::string_view touchPhaseName(TouchPhase phase);

/// A value; holds its target and bubble chain weakly (copies share one chain).
class Touch {
public:
    using Chain = std::vector<std::weak_ptr<DisplayObject>>;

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

    [[nodiscard]] const std::weak_ptr<DisplayObject>& target() const { return target_; }
    /// Sets the target (null: none) and keeps it and its present ancestors, nearest first, as the bubble
    /// chain. Objects not owned by a shared pointer are left out.
    void setTarget(const std::shared_ptr<DisplayObject>& object);
    /// The target and its ancestors as they were when the target was set (when the touch began): the
    /// objects that hear this touch's events, also after the target has left them or is gone.
    [[nodiscard]] const Chain& bubbleChain() const;

    /// The location in `space` (null: stage space).
    [[nodiscard]] geom::Point getLocation(const DisplayObject* space) const;
    [[nodiscard]] geom::Point getPreviousLocation(const DisplayObject* space) const;
    [[nodiscard]] geom::Point getMovement(const DisplayObject* space) const;
    /// Whether `object` is in the bubble chain: the target or one of its ancestors when the touch began.
    [[nodiscard]] bool isTouching(const DisplayObject* object) const;

private:
    std::weak_ptr<DisplayObject> target_;
    std::shared_ptr<const Chain> chain_;
};

}  // namespace platform::display
