// Turns native touches (stage coordinates) into display touches: hit tests, phases, taps and dispatch.
#pragma once

#include <memory>
#include <vector>

#include "platform/display/Touch.hpp"

namespace platform::display {

class Stage;

/// Owned by the display framework (or a test) beside the stage it serves. Input queued between frames is
/// processed in order by advanceTime, in batches of changes. A touch keeps the target it began on, and
/// that target's ancestors of that moment, until it ends: each touch that changed in a batch sends one
/// "touch" event along that chain, even when its target has since left the stage (a target that is gone
/// is skipped, and the next object of the chain stands as the event's target); an object on several
/// chains hears the batch once. Every touch of the batch is in the event, those that did not change as
/// "stationary", but they send nothing by themselves. With multitouch off only the first finger counts.
class TouchProcessor {
public:
    explicit TouchProcessor(Stage& stage);

    /// Queue one native sample. Hover samples move the mouse finger with no button down.
    void enqueue(int touchId, TouchPhase phase, double globalX, double globalY);
    /// Ends every active touch (e.g. when the application deactivates).
    void cancelTouches();
    void advanceTime(double seconds);

    bool multitouchEnabled = false;
    /// Two taps count as a double tap when the second begins within this time (s) of the first one's
    /// beginning and within this distance (points).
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
    [[nodiscard]] std::shared_ptr<DisplayObject> hit(double x, double y) const;
    void moveTo(Touch& touch, double x, double y) const;
    Touch& create(const Sample& sample);
    /// Points the touch at a new target; an old target it leaves hears the next event through its chain.
    void retarget(Touch& touch, const std::shared_ptr<DisplayObject>& target);
    bool apply(const Sample& sample);
    /// Sends the event of a batch for the touches in changed_ (all of them with `everyTouch`).
    void dispatch(bool everyTouch);

    struct Tap {
        double x;
        double y;
        double timestamp;
        int count;
    };

    Stage& stage_;
    /// Samples not yet processed start at queueHead_; the vector keeps its room once drained.
    std::vector<Sample> queue_;
    std::size_t queueHead_ = 0;
    std::vector<Touch> current_;
    /// Where and when recent taps began, with their counts.
    std::vector<Tap> lastTaps_;
    std::vector<int> changed_;
    /// Touches as they were before their hover target changed: their chains hear that it left.
    std::vector<Touch> left_;
    double elapsed_ = 0;
};

}  // namespace platform::display
