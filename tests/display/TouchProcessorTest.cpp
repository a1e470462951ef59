/*
 * Feeds finger and mouse samples to a TouchProcessor and checks which display objects hear of
 * them, in which phase and with which target. Samples wait in a queue after enqueue and are
 * handled when step advances the processor's time, which also supplies the timestamps, so no real
 * clock takes part. Listeners on both quads and the stage copy what they receive into one shared
 * list, seen. Tests read that list per listener through seenBy and clear it between steps, so that
 * each check sees the events of one step.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/TouchEvent.hpp"
#include "platform/display/TouchProcessor.hpp"

namespace {

using platform::display::DisplayObject;
using platform::display::Event;
using platform::display::Quad;
using platform::display::Sprite;
using platform::display::Stage;
using platform::display::Touch;
using platform::display::TouchEvent;
using platform::display::TouchPhase;
using platform::display::TouchProcessor;

// Two 100 x 100 quads side by side at the top of a 300 x 300 stage; every touch event a quad or the stage
// receives is recorded with the touches it carries.
class Touches : public ::testing::Test {
protected:
    // The touches are copied, so a record can be read after its event is gone. The two raw
    // pointers serve for comparing identities and own nothing.
    struct Seen {
        const DisplayObject* listener;
        const DisplayObject* target;
        std::vector<Touch> touches;
    };

    Touches() {
        // Left now covers x from 0 to 100 and right from 100 to 200, so samples at 10 or 20 hit
        // left and those at 150 or 160 hit right.
        right->x = 100;
        stage->addChild(left);
        stage->addChild(right);
        // The lambda holds the listening object as a raw pointer. A shared pointer would make each
        // object keep itself alive through its own listener, and the test that lets a target die
        // could not work.
        for (DisplayObject* o : {static_cast<DisplayObject*>(left.get()), static_cast<DisplayObject*>(right.get()),
                                 static_cast<DisplayObject*>(stage.get())})
            o->addEventListener(TouchEvent::TOUCH, [this, o](Event& e) {
                seen.push_back({o, static_cast<const DisplayObject*>(e.target()), e.as<TouchEvent>()->touches()});
            });
    }
    void step(double seconds = 1.0 / 60) { processor.advanceTime(seconds); }
    // The pointers lead into seen and become invalid once it is cleared or grows, so ask again
    // after every step.
    [[nodiscard]] std::vector<const Seen*> seenBy(const DisplayObject* listener) const {
        std::vector<const Seen*> out;
        for (const auto& s : seen)
            if (s.listener == listener) out.push_back(&s);
        return out;
    }

    std::shared_ptr<Stage> stage = std::make_shared<Stage>(300, 300);
    std::shared_ptr<Quad> left = std::make_shared<Quad>(100, 100);
    std::shared_ptr<Quad> right = std::make_shared<Quad>(100, 100);
    TouchProcessor processor{*stage};
    std::vector<Seen> seen;
};

TEST_F(Touches, PhasesOfOneFingerAndTheTargetKeptWhileDraggingOut) {
    processor.enqueue(1, TouchPhase::Began, 10, 10);
    step(0.5);
    // Time is advanced before the queued samples are stamped: the press after step(0.5) carries
    // 0.5, and the move after step(0.25) carries 0.75.
    ASSERT_EQ(seenBy(left.get()).size(), 1u);
    const Touch& began = seenBy(left.get())[0]->touches.at(0);
    EXPECT_EQ(began.phase, TouchPhase::Began);
    EXPECT_EQ(began.target.lock(), left);
    EXPECT_DOUBLE_EQ(began.timestamp, 0.5);
    EXPECT_EQ(began.tapCount, 1);
    ASSERT_EQ(seenBy(stage.get()).size(), 1u);  // bubbled up, target kept
    EXPECT_EQ(seenBy(stage.get())[0]->target, left.get());
    EXPECT_EQ(processor.activeTouchCount(), 1u);

    seen.clear();
    processor.enqueue(1, TouchPhase::Moved, 150, 20);  // over `right` now
    step(0.25);
    ASSERT_EQ(seenBy(left.get()).size(), 1u);
    EXPECT_TRUE(seenBy(right.get()).empty());
    const Touch& moved = seenBy(left.get())[0]->touches.at(0);
    EXPECT_EQ(moved.phase, TouchPhase::Moved);
    EXPECT_EQ(moved.target.lock(), left);
    EXPECT_DOUBLE_EQ(moved.previousGlobalX, 10);
    EXPECT_DOUBLE_EQ(moved.globalX, 150);
    EXPECT_DOUBLE_EQ(moved.timestamp, 0.75);
    // The finger went from x 10 to 150, a movement of 140 without a target space. In the space of
    // right, which starts at 100, the same point lies at 150 - 100 = 50.
    EXPECT_DOUBLE_EQ(moved.getMovement(nullptr).x, 140);
    EXPECT_DOUBLE_EQ(moved.getLocation(right.get()).x, 50);

    seen.clear();
    step();  // no samples: nothing is sent
    EXPECT_TRUE(seen.empty());

    processor.enqueue(1, TouchPhase::Ended, 400, 20);  // off the stage
    step();
    // The target was fixed at the press, so left hears the end although the finger is far outside
    // it. After that the touch is no longer counted as active.
    ASSERT_EQ(seenBy(left.get()).size(), 1u);
    EXPECT_EQ(seenBy(left.get())[0]->touches.at(0).phase, TouchPhase::Ended);
    EXPECT_EQ(processor.activeTouchCount(), 0u);

    seen.clear();
    processor.enqueue(1, TouchPhase::Moved, 10, 10);  // after the end: ignored
    processor.enqueue(1, TouchPhase::Ended, 10, 10);
    step();
    EXPECT_TRUE(seen.empty());
}

TEST_F(Touches, SamplesOfOneFingerInOneFrameAreSeparateBatches) {
    // A batch holds one sample per finger. Three samples of finger 1 therefore make three events
    // in order, and a slow frame does not swallow the press or a step of the drag.
    processor.enqueue(1, TouchPhase::Began, 10, 10);
    processor.enqueue(1, TouchPhase::Moved, 20, 10);
    processor.enqueue(1, TouchPhase::Moved, 30, 10);
    step();
    const auto events = seenBy(left.get());
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]->touches.at(0).phase, TouchPhase::Began);
    EXPECT_EQ(events[1]->touches.at(0).phase, TouchPhase::Moved);
    EXPECT_DOUBLE_EQ(events[2]->touches.at(0).globalX, 30);
}

TEST_F(Touches, TwoFingersAtOnceWithMultitouch) {
    // Multitouch is off unless it is switched on, as the test without it shows by leaving this
    // flag alone.
    processor.multitouchEnabled = true;
    processor.enqueue(1, TouchPhase::Began, 10, 10);
    processor.enqueue(2, TouchPhase::Began, 150, 10);
    step();
    // One batch: each target gets one event carrying both touches.
    ASSERT_EQ(seenBy(left.get()).size(), 1u);
    ASSERT_EQ(seenBy(right.get()).size(), 1u);
    EXPECT_EQ(seenBy(left.get())[0]->touches.size(), 2u);
    auto* event = seenBy(right.get())[0];
    EXPECT_EQ(event->touches.size(), 2u);
    // The stage lies above both targets and hears the batch once.
    EXPECT_EQ(seenBy(stage.get()).size(), 1u);
    EXPECT_EQ(processor.activeTouchCount(), 2u);

    seen.clear();
    processor.enqueue(2, TouchPhase::Moved, 160, 10);
    step();
    ASSERT_EQ(seenBy(left.get()).size(), 1u);  // the other finger's target hears it as stationary
    const auto& touches = seenBy(left.get())[0]->touches;
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].id, 1);
    EXPECT_EQ(touches[0].phase, TouchPhase::Stationary);
    EXPECT_EQ(touches[1].phase, TouchPhase::Moved);

    // TouchEvent lookups by target and phase.
    TouchEvent e(touches, 0);
    // A lookup by object also finds touches on its descendants. Left and right each match one
    // touch, while the stage, their parent, matches both and needs the id to pick finger 2.
    EXPECT_EQ(e.getTouch(left.get())->id, 1);
    EXPECT_EQ(e.getTouch(right.get(), TouchPhase::Moved)->id, 2);
    EXPECT_EQ(e.getTouch(right.get(), TouchPhase::Began), nullptr);
    EXPECT_EQ(e.getTouches(stage.get()).size(), 2u);
    EXPECT_EQ(e.getTouch(stage.get(), std::nullopt, 2)->id, 2);
    EXPECT_TRUE(e.interactsWith(stage.get()));
    // A sprite outside the tree is no ancestor of either target, so no touch concerns it.
    Sprite elsewhere;
    EXPECT_FALSE(e.interactsWith(&elsewhere));
}

TEST_F(Touches, WithoutMultitouchOnlyTheFirstFingerCounts) {
    processor.enqueue(1, TouchPhase::Began, 10, 10);
    processor.enqueue(2, TouchPhase::Began, 150, 10);
    processor.enqueue(2, TouchPhase::Moved, 160, 10);
    processor.enqueue(2, TouchPhase::Ended, 160, 10);
    step();
    // Everything finger 2 did while finger 1 was down is dropped and not replayed later, so its
    // press, move and release leave no trace on right.
    EXPECT_TRUE(seenBy(right.get()).empty());
    EXPECT_EQ(processor.activeTouchCount(), 1u);
    processor.enqueue(1, TouchPhase::Ended, 10, 10);
    processor.enqueue(2, TouchPhase::Began, 150, 10);  // the first is up: now it counts
    step();
    EXPECT_EQ(seenBy(right.get()).size(), 1u);
}

TEST_F(Touches, TapCountGrowsWithinTheTimeAndDistance) {
    // Presses at x, lets `wait` pass, reads the count from the latest record, then releases and
    // lets 0.05 s pass. Consecutive presses are thus stamped `wait` + 0.05 s apart: 0.15 s with a
    // wait of 0.1.
    const auto tapAt = [this](double x, double wait) {
        processor.enqueue(1, TouchPhase::Began, x, 10);
        step(wait);
        const int count = seen.back().touches.at(0).tapCount;
        processor.enqueue(1, TouchPhase::Ended, x, 10);
        step(0.05);
        return count;
    };
    EXPECT_EQ(tapAt(10, 0.05), 1);
    EXPECT_EQ(tapAt(20, 0.1), 2);  // 10 points away, soon after
    EXPECT_EQ(tapAt(20, 0.1), 3);
    EXPECT_EQ(tapAt(60, 0.1), 1);  // too far
    // With this extra pause the next press is stamped 0.5 + 0.1 + 0.05 = 0.65 s after the last
    // one, and the count starts again at 1 although the place is the same.
    step(0.5);
    EXPECT_EQ(tapAt(60, 0.1), 1);  // too late
}

TEST_F(Touches, HoverPicksTheTargetAtEverySampleAndTellsTheOldOneItLeft) {
    processor.enqueue(0, TouchPhase::Hover, 10, 10);
    step();
    ASSERT_EQ(seenBy(left.get()).size(), 1u);
    EXPECT_EQ(seenBy(left.get())[0]->touches.at(0).phase, TouchPhase::Hover);
    EXPECT_EQ(processor.activeTouchCount(), 0u);  // a hovering mouse is no active touch

    seen.clear();
    processor.enqueue(0, TouchPhase::Hover, 150, 10);
    step();
    ASSERT_EQ(seenBy(right.get()).size(), 1u);
    ASSERT_EQ(seenBy(left.get()).size(), 1u);  // the old target hears it, no longer touched
    TouchEvent e(seenBy(left.get())[0]->touches, 0);
    // The touch in this event already targets right, so a lookup for left finds nothing. That is
    // how a listener learns that the pointer has left it.
    EXPECT_EQ(e.getTouch(left.get()), nullptr);

    seen.clear();
    processor.enqueue(0, TouchPhase::Began, 150, 10);  // the button goes down where it hovers
    processor.enqueue(0, TouchPhase::Ended, 150, 10);
    step();
    ASSERT_EQ(seenBy(right.get()).size(), 2u);
    EXPECT_EQ(seenBy(right.get())[0]->touches.at(0).phase, TouchPhase::Began);
    EXPECT_EQ(seenBy(right.get())[1]->touches.at(0).phase, TouchPhase::Ended);

    seen.clear();
    processor.enqueue(0, TouchPhase::Hover, 350, 10);  // off the stage: the touch goes away
    step();
    EXPECT_TRUE(seenBy(right.get()).empty());
    processor.enqueue(0, TouchPhase::Hover, 150, 10);
    processor.enqueue(0, TouchPhase::Hover, 400, 10);
    step();
    EXPECT_EQ(seenBy(right.get()).size(), 2u);  // entered, then told it left
}

TEST_F(Touches, CancelEndsEveryActiveTouch) {
    processor.multitouchEnabled = true;
    processor.enqueue(1, TouchPhase::Began, 10, 10);
    processor.enqueue(2, TouchPhase::Began, 150, 10);
    step();
    seen.clear();
    // Cancelling sends the ended touches at once, without a step. Left gets one event that carries
    // both fingers.
    processor.cancelTouches();
    ASSERT_EQ(seenBy(left.get()).size(), 1u);
    EXPECT_EQ(seenBy(left.get())[0]->touches.at(0).phase, TouchPhase::Ended);
    EXPECT_EQ(seenBy(left.get())[0]->touches.at(1).phase, TouchPhase::Ended);
    EXPECT_EQ(processor.activeTouchCount(), 0u);
}

TEST_F(Touches, ARemovedTargetStillGetsItsTouchAndADeadOneIsDropped) {
    processor.enqueue(1, TouchPhase::Began, 10, 10);
    step();
    // The fixture's pointer still keeps left alive. It goes on receiving its touch, but without a
    // parent the event has nowhere to bubble to.
    left->removeFromParent();
    seen.clear();
    processor.enqueue(1, TouchPhase::Moved, 20, 10);
    step();
    EXPECT_EQ(seenBy(left.get()).size(), 1u);
    EXPECT_TRUE(seenBy(stage.get()).empty());  // no longer under the stage

    // The address is kept for comparison and is not dereferenced. The stage let go of left above,
    // so the reset below destroys it and the touch's weak target expires.
    const DisplayObject* gone = left.get();
    left.reset();
    seen.clear();
    processor.enqueue(1, TouchPhase::Ended, 20, 10);
    step();
    for (const auto& s : seen) EXPECT_NE(s.listener, gone);
    EXPECT_EQ(processor.activeTouchCount(), 0u);
}

}  // namespace
