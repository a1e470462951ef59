// Turns native touches (stage coordinates) into display touches: hit tests, phases, taps and dispatch.
#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "platform/display/Touch.hpp"

namespace platform::display {

class Stage;

/// Owned by the display framework (or a test) beside the stage it serves. Input queued between frames is
/// processed in order by advanceTime: one "touch" event per target per batch of changes. A touch keeps
/// the target it began on until it ends. Touches that did not change in a batch are sent as "stationary"
/// along with the changed ones. With multitouch off only the first finger counts.
class TouchProcessor {
public:
    explicit TouchProcessor(Stage& stage);

    /// Queue one native sample. Hover samples move the mouse finger with no button down.
    void enqueue(int touchId, TouchPhase phase, double globalX, double globalY);
    /// Ends every active touch (e.g. when the application deactivates).
    void cancelTouches();
    void advanceTime(double seconds);

    bool multitouchEnabled = false;
    /// Two taps count as a double tap within this time (s) and distance (points).
    double multitapTime = 0.3;
    double multitapDistance = 25;

    /// Fingers (and pressed mouse buttons) that are down; a hovering mouse does not count.
    [[nodiscard]] std::size_t activeTouchCount() const;

private:
    struct Sample {
        int id;
        TouchPhase phase;
        double x;
        double y;
    };
    [[nodiscard]] Touch* find(int id);
    [[nodiscard]] bool anotherFingerDown(int id) const;
    [[nodiscard]] std::weak_ptr<DisplayObject> hit(double x, double y) const;
    void moveTo(Touch& touch, double x, double y) const;
    Touch& create(const Sample& sample);
    bool apply(const Sample& sample);
    void dispatch();

    Stage& stage_;
    std::deque<Sample> queue_;
    std::vector<Touch> current_;
    std::vector<Touch> lastTaps_;
    std::vector<int> changed_;
    std::vector<std::shared_ptr<DisplayObject>> left_;
    double elapsed_ = 0;
};

}  // namespace platform::display
