#include <gtest/gtest.h>

#include <functional>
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
    struct Seen {
        const DisplayObject* listener;
        const DisplayObject* target;
        std::vector<Touch> touches;
    };

    Touches() {
        right->x = 100;
        stage->addChild(left);
        stage->addChild(right);
        for (DisplayObject* o : {static_cast<DisplayObject*>(left.get()), static_cast<DisplayObject*>(right.get()),
                                 static_cast<DisplayObject*>(stage.get())})
            o->addEventListener(TouchEvent::TOUCH, [this, o](Event& e) {
                seen.push_back({o, static_cast<const DisplayObject*>(e.target()), e.as<TouchEvent>()->touches()});
            });
    }
    void step(double seconds = 1.0 / 60) { processor.advanceTime(seconds); }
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
    ASSERT_EQ(seenBy(left.get()).size(), 1u);
    const Touch& began = seenBy(left.get())[0]->touches.at(0);
    EXPECT_EQ(began.phase, TouchPhase::Began);
    EXPECT_EQ(began.target().lock(), left);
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
    EXPECT_EQ(moved.target().lock(), left);
    EXPECT_DOUBLE_EQ(moved.previousGlobalX, 10);
    EXPECT_DOUBLE_EQ(moved.globalX, 150);
    EXPECT_DOUBLE_EQ(moved.timestamp, 0.75);
    EXPECT_DOUBLE_EQ(moved.getMovement(nullptr).x, 140);
    EXPECT_DOUBLE_EQ(moved.getLocation(right.get()).x, 50);

    seen.clear();
    step();  // no samples: nothing is sent
    EXPECT_TRUE(seen.empty());

    processor.enqueue(1, TouchPhase::Ended, 400, 20);  // off the stage
    step();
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

    // Only the moving finger's chain hears the following batches; the resting finger rides along in the
    // event as stationary, and its target hears nothing.
    seen.clear();
    for (double x : {160, 170, 180}) {
        processor.enqueue(2, TouchPhase::Moved, x, 10);
        step();
    }
    EXPECT_TRUE(seenBy(left.get()).empty());
    ASSERT_EQ(seenBy(right.get()).size(), 3u);
    EXPECT_EQ(seenBy(stage.get()).size(), 3u);
    const auto& touches = seenBy(right.get())[2]->touches;
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].id, 1);
    EXPECT_EQ(touches[0].phase, TouchPhase::Stationary);
    EXPECT_EQ(touches[1].phase, TouchPhase::Moved);

    // TouchEvent lookups by target and phase.
    TouchEvent e(touches, 0);
    EXPECT_EQ(e.getTouch(left.get())->id, 1);
    EXPECT_EQ(e.getTouch(right.get(), TouchPhase::Moved)->id, 2);
    EXPECT_EQ(e.getTouch(right.get(), TouchPhase::Began), nullptr);
    EXPECT_EQ(e.getTouches(stage.get()).size(), 2u);
    EXPECT_EQ(e.getTouch(stage.get(), std::nullopt, 2)->id, 2);
    EXPECT_TRUE(e.interactsWith(stage.get()));
    Sprite elsewhere;
    EXPECT_FALSE(e.interactsWith(&elsewhere));
}

TEST_F(Touches, WithoutMultitouchOnlyTheFirstFingerCounts) {
    processor.enqueue(1, TouchPhase::Began, 10, 10);
    processor.enqueue(2, TouchPhase::Began, 150, 10);
    processor.enqueue(2, TouchPhase::Moved, 160, 10);
    processor.enqueue(2, TouchPhase::Ended, 160, 10);
    step();
    EXPECT_TRUE(seenBy(right.get()).empty());
    EXPECT_EQ(processor.activeTouchCount(), 1u);
    processor.enqueue(1, TouchPhase::Ended, 10, 10);
    processor.enqueue(2, TouchPhase::Began, 150, 10);  // the first is up: now it counts
    step();
    EXPECT_EQ(seenBy(right.get()).size(), 1u);
}

TEST_F(Touches, TapCountGrowsWhileEachTapBeginsSoonAfterTheLastOneBeganAndNearIt) {
    struct Tap {
        double x;
        double pause;  // from the previous tap's end to this one's beginning
        double hold;   // from this tap's beginning to its end
        int count;
    };
    const Tap taps[] = {
        {10, 0.05, 0.05, 1}, {20, 0.1, 0.05, 2},  // 10 points away, begun 0.15 s after the last one began
        {20, 0.1, 0.05, 3},  {60, 0.1, 0.05, 1},  // too far
        {60, 0.5, 0.05, 1},                       // too late
        {60, 0.1, 1.0, 2},                        // a long press may still be the second tap ...
        {60, 0.1, 0.05, 1},                       // ... but a tap soon after the end of a long press begins anew
        {60, 0.1, 0.05, 2},  {60, 0.2, 0.05, 3},  // 0.25 s from beginning to beginning
    };
    for (const Tap& tap : taps) {
        SCOPED_TRACE(testing::Message() << "tap at " << tap.x << " after " << tap.pause << " s");
        processor.enqueue(1, TouchPhase::Began, tap.x, 10);
        step(tap.pause);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back().touches.at(0).tapCount, tap.count);
        processor.enqueue(1, TouchPhase::Ended, tap.x, 10);
        step(tap.hold);
    }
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
    processor.cancelTouches();
    ASSERT_EQ(seenBy(left.get()).size(), 1u);
    EXPECT_EQ(seenBy(left.get())[0]->touches.at(0).phase, TouchPhase::Ended);
    EXPECT_EQ(seenBy(left.get())[0]->touches.at(1).phase, TouchPhase::Ended);
    EXPECT_EQ(processor.activeTouchCount(), 0u);
}

// A board waits for the end of a drag that began on one of its tiles: the tile and its ancestors of that
// moment hear the whole touch, whatever becomes of the tile meanwhile.
TEST_F(Touches, TheChainOfTheBeginningHearsTheTouchAfterItsTargetLeavesOrGoes) {
    struct Case {
        const char* what;
        std::function<void(std::shared_ptr<Quad>& tile, Sprite& board, Sprite& elsewhere)> leave;
        bool tileAlive;
    };
    const std::vector<Case> cases = {
        {"removed", [](auto& tile, auto&, auto&) { tile->removeFromParent(); }, true},
        {"removed and disposed", [](auto& tile, auto&, auto&) { tile->removeFromParent(true); }, true},
        {"removed and freed",
         [](auto& tile, auto&, auto&) {
             tile->removeFromParent();
             tile.reset();
         },
         false},
        {"the board cleared and disposing", [](auto&, auto& board, auto&) { board.removeChildren(true); }, true},
        {"moved to another container", [](auto& tile, auto&, auto& elsewhere) { elsewhere.addChild(tile); }, true},
    };
    int id = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto board = std::make_shared<Sprite>();
        auto elsewhere = std::make_shared<Sprite>();
        auto tile = std::make_shared<Quad>(50, 50);
        board->y = 150;
        board->addChild(tile);
        stage->addChild(board);
        stage->addChild(elsewhere);
        std::vector<TouchPhase> boardHeard;
        std::vector<const DisplayObject*> boardTargets;
        board->addEventListener(TouchEvent::TOUCH, [&](Event& e) {
            const Touch* touch = e.as<TouchEvent>()->getTouch(board.get());
            ASSERT_NE(touch, nullptr);
            boardHeard.push_back(touch->phase);
            boardTargets.push_back(static_cast<const DisplayObject*>(e.target()));
        });
        int elsewhereHeard = 0;
        elsewhere->addEventListener(TouchEvent::TOUCH, [&](Event&) { ++elsewhereHeard; });
        const DisplayObject* tileRaw = tile.get();
        seen.clear();

        ++id;
        processor.enqueue(id, TouchPhase::Began, 10, 160);
        step();
        c.leave(tile, *board, *elsewhere);
        processor.enqueue(id, TouchPhase::Moved, 20, 170);
        step();
        processor.enqueue(id, TouchPhase::Ended, 20, 170);
        step();

        EXPECT_EQ(boardHeard, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended}));
        EXPECT_EQ(seenBy(stage.get()).size(), 3u);
        EXPECT_EQ(elsewhereHeard, 0);  // not on the chain when the touch began
        ASSERT_EQ(boardTargets.size(), 3u);
        // A tile that is gone leaves the board to stand as the target.
        EXPECT_EQ(boardTargets.back(), c.tileAlive ? tileRaw : board.get());
        EXPECT_EQ(processor.activeTouchCount(), 0u);
        stage->removeChildren();
    }
}

// The processor lends its list of touches to the events it sends.
TEST_F(Touches, ABorrowedTouchListStaysAsItWasThroughANestedDispatchAndACopyKeepsItsOwn) {
    processor.multitouchEnabled = true;
    std::vector<Touch> before;
    std::vector<Touch> after;
    std::unique_ptr<TouchEvent> kept;
    bool nested = false;
    left->addEventListener(TouchEvent::TOUCH, [&](Event& e) {
        auto& touchEvent = *e.as<TouchEvent>();
        if (nested || touchEvent.touches().at(0).phase != TouchPhase::Moved) return;
        nested = true;
        before = touchEvent.touches();
        kept = std::make_unique<TouchEvent>(touchEvent);
        processor.cancelTouches();  // sends the end of both fingers from inside this dispatch
        processor.enqueue(3, TouchPhase::Began, 250, 10);
        step();
        after = touchEvent.touches();
    });
    processor.enqueue(1, TouchPhase::Began, 10, 10);
    processor.enqueue(2, TouchPhase::Began, 150, 10);
    step();
    processor.enqueue(1, TouchPhase::Moved, 20, 10);
    step();
    ASSERT_TRUE(nested);
    ASSERT_EQ(before.size(), 2u);
    ASSERT_EQ(after.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(after[i].id, before[i].id);
        EXPECT_EQ(after[i].phase, before[i].phase);
        EXPECT_EQ(after[i].globalX, before[i].globalX);
    }
    EXPECT_EQ(before[0].phase, TouchPhase::Moved);
    EXPECT_EQ(before[1].phase, TouchPhase::Stationary);

    // Later batches reuse the lent room; the copy made during the dispatch is unchanged by them.
    for (double x : {30, 40}) {
        processor.enqueue(3, TouchPhase::Moved, x, 10);
        step();
    }
    ASSERT_EQ(kept->touches().size(), 2u);
    EXPECT_EQ(kept->touches()[0].id, 1);
    EXPECT_EQ(kept->touches()[0].phase, TouchPhase::Moved);
    EXPECT_DOUBLE_EQ(kept->touches()[0].globalX, 20);
    EXPECT_EQ(kept->getTouch(left.get())->id, 1);
    TouchEvent copied = *kept;
    kept.reset();
    ASSERT_EQ(copied.touches().size(), 2u);
    EXPECT_EQ(copied.touches()[1].id, 2);
}

// Chains are reused once no touch holds them: one still held, by a kept copy, is never changed.
TEST_F(Touches, AKeptTouchKeepsItsChainWhileLaterTouchesBeginElsewhere) {
    processor.enqueue(1, TouchPhase::Began, 10, 10);
    step();
    ASSERT_FALSE(seenBy(left.get()).empty());
    const Touch kept = seenBy(left.get())[0]->touches.at(0);
    seen.clear();
    processor.enqueue(1, TouchPhase::Ended, 10, 10);
    step();
    for (int i = 0; i < 40; ++i) {
        processor.enqueue(2, TouchPhase::Began, 150, 10);
        processor.enqueue(2, TouchPhase::Ended, 150, 10);
        step(1);
    }
    seen.clear();
    EXPECT_TRUE(kept.isTouching(left.get()));
    EXPECT_TRUE(kept.isTouching(stage.get()));
    EXPECT_FALSE(kept.isTouching(right.get()));
    ASSERT_EQ(kept.bubbleChain().size(), 2u);
    EXPECT_EQ(kept.bubbleChain()[0].lock(), left);

    // A touch that begins on a freed chain hears along its own objects only.
    processor.enqueue(3, TouchPhase::Began, 150, 10);
    step();
    EXPECT_TRUE(seenBy(left.get()).empty());
    ASSERT_EQ(seenBy(right.get()).size(), 1u);
    EXPECT_FALSE(seenBy(right.get())[0]->touches.at(0).isTouching(left.get()));
}

}  // namespace
