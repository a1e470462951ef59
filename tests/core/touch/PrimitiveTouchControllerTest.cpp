/*
 * Plays touch samples into a stage through a TouchProcessor and checks which gesture events a
 * controller sends for its initiator, and with what data. The fixture's listeners append a short
 * name and a copy of the data to two parallel lists, which the tests compare. touch() delivers one
 * sample at once and stroke() builds a whole drag from such samples, so a gesture's timing is what
 * the test asks for. A controller hears touches once its initiator is on a stage. Further tests
 * cover the hit area, destruction and the debug outline on a native stage.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/touch/PrimitiveTouchController.hpp"
#include "core/touch/events/PrimitiveTouchControllerEvent.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/TouchProcessor.hpp"
#include "platform/native/NativeShape.hpp"
#include "platform/native/NativeStage.hpp"
#include "platform/runtime/Runtime.hpp"

namespace {

using core::touch::PrimitiveTouchController;
using core::touch::events::PrimitiveTouchControllerEvent;
using core::touch::events::PrimitiveTouchControllerEventData;
using platform::display::TouchPhase;

// A 200 x 100 initiator at (50, 50) on a 400 x 400 stage; 100 dpi gives a tap slope of 20 and a swipe slope of 40.
class Gestures : public ::testing::Test {
protected:
    Gestures() {
        // The density is static, shared by the controllers, and is set before the one that works
        // out its slopes from it. The initiator joins the stage first as well, so the controller
        // can listen at once.
        PrimitiveTouchController::setScreenDpi(100);
        initiator->x = 50;
        initiator->y = 50;
        stage->addChild(initiator);
        controller = std::make_unique<PrimitiveTouchController>(initiator);
        listenAll(*controller);
    }
    // Puts the shared density back, so tests that run later in the same process do not inherit 100
    // dpi.
    ~Gestures() override { PrimitiveTouchController::setScreenDpi(PrimitiveTouchController::DEFAULT_DPI); }

    void listenAll(PrimitiveTouchController& c) {
        for (auto type : {PrimitiveTouchControllerEvent::TAP, PrimitiveTouchControllerEvent::MOVE,
                          PrimitiveTouchControllerEvent::ROLL_OVER, PrimitiveTouchControllerEvent::ROLL_OUT,
                          PrimitiveTouchControllerEvent::SWIPE, PrimitiveTouchControllerEvent::RELEASE}) {
            c.addEventListener(type, [this](platform::display::Event& e) {
                const auto* d = e.dataAs<PrimitiveTouchControllerEventData>();
                // A failed assertion leaves before either list grows, which keeps events[i] and
                // data[i] on the same event.
                ASSERT_NE(d, nullptr);
                std::string name = e.type().substr(e.type().find('.') + 1);
                // Both ends of a tap arrive under one type, so the phase is added to tell them
                // apart.
                if (name == "tap") name += "/" + d->phase;
                events.push_back(name);
                data.push_back(*d);
            });
        }
    }
    // A sample at stage (x, y), `seconds` after the previous one.
    void touch(TouchPhase phase, double x, double y, double seconds = 0.01) {
        // Time passes before the sample is queued; advancing by 0 afterwards delivers it at once
        // with no extra delay.
        processor.advanceTime(seconds);
        processor.enqueue(1, phase, x, y);
        processor.advanceTime(0);
    }
    // Down at local (x0, y0), moves in `steps` to (x1, y1), up there; `seconds` from down to up.
    void stroke(double x0, double y0, double x1, double y1, double seconds, int steps = 2) {
        // A full second first keeps this stroke apart from the one before. The moves and the
        // release share the duration in steps + 1 equal parts: 0.2 s with two moves gives three
        // gaps of about 0.067 s. The last move lies on the end point, so the release adds no
        // travel.
        touch(TouchPhase::Began, 50 + x0, 50 + y0, 1);
        for (int i = 1; i <= steps; ++i)
            touch(TouchPhase::Moved, 50 + x0 + (x1 - x0) * i / steps, 50 + y0 + (y1 - y0) * i / steps,
                  seconds / (steps + 1));
        touch(TouchPhase::Ended, 50 + x1, 50 + y1, seconds / (steps + 1));
    }

    std::shared_ptr<platform::display::Stage> stage = std::make_shared<platform::display::Stage>(400, 400);
    std::shared_ptr<platform::display::Quad> initiator = std::make_shared<platform::display::Quad>(200, 100);
    platform::display::TouchProcessor processor{*stage};
    std::unique_ptr<PrimitiveTouchController> controller;
    std::vector<std::string> events;
    std::vector<PrimitiveTouchControllerEventData> data;
};

TEST_F(Gestures, SlopesComeFromTheScreenDensity) {
    EXPECT_DOUBLE_EQ(controller->tapSlope(), 20);
    EXPECT_DOUBLE_EQ(controller->swipeSlope(), 40);
    PrimitiveTouchController::setScreenDpi(0);  // no density reported: the desktop default
    PrimitiveTouchController fallback(initiator);
    EXPECT_DOUBLE_EQ(fallback.tapSlope(), 0.2 * 96);
}

TEST_F(Gestures, ATapInPlace) {
    touch(TouchPhase::Began, 100, 80);
    touch(TouchPhase::Ended, 100, 80);
    EXPECT_EQ(events, (std::vector<std::string>{"tap/began", "tap/ended", "release"}));
    // Positions are local to the initiator: stage (100, 80) less its origin (50, 50) is (50, 30).
    ASSERT_TRUE(data[0].position.has_value());
    EXPECT_DOUBLE_EQ(data[0].position->x, 50);
    EXPECT_DOUBLE_EQ(data[0].position->y, 30);
}

TEST_F(Gestures, ThresholdsOfTapAndSwipe) {
    struct Case {
        std::string name;
        double travel;
        double seconds;
        std::vector<std::string> ending;  // events after the moves
    };
    // A tap needs less than 20 of travel; a swipe needs more than 40 within 0.35 s, that limit
    // included. Between them, or when too slow, a stroke ends with the release alone.
    const std::vector<Case> cases = {
        {"just under the tap slope", 19.99, 0.1, {"tap/ended", "release"}},
        {"exactly the tap slope is no tap", 20, 0.1, {"release"}},
        {"exactly the swipe slope is no swipe", 40, 0.1, {"release"}},
        {"three slopes in 0.2 s", 60, 0.2, {"swipe", "release"}},
        {"three slopes in 0.5 s", 60, 0.5, {"release"}},
        {"three slopes in exactly 0.35 s", 60, 0.35, {"swipe", "release"}},
    };
    for (const auto& c : cases) {
        events.clear();
        data.clear();
        stroke(10, 10, 10 + c.travel, 10, c.seconds);
        std::vector<std::string> tail;
        for (const auto& e : events)
            if (e != "move" && e != "scroll_in" && e != "scroll_out" && e != "tap/began") tail.push_back(e);
        EXPECT_EQ(tail, c.ending) << c.name;
        if (c.ending.front() == "swipe") {
            // The release comes last, so the swipe is second from the end. The stroke has two
            // moves of 30, so a dx of 60 cannot be that of the last move.
            EXPECT_DOUBLE_EQ(data[data.size() - 2].dx, c.travel) << c.name;  // measured from the touch-down
        }
    }
}

TEST_F(Gestures, RollOverMoveAndOutFollowThePreviousPosition) {
    touch(TouchPhase::Began, 240, 80);  // local (190, 30)
    touch(TouchPhase::Moved, 245, 80);  // previous inside: over + move
    touch(TouchPhase::Moved, 260, 80);  // previous (195) inside: move, though now outside
    touch(TouchPhase::Moved, 270, 80);  // previous (210) outside: out
    EXPECT_EQ(events, (std::vector<std::string>{"tap/began", "scroll_in", "move", "move", "scroll_out"}));
    // A move's dx is the step from the previous sample: 245 - 240, then 260 - 245.
    EXPECT_DOUBLE_EQ(data[2].dx, 5);
    EXPECT_DOUBLE_EQ(data[3].dx, 15);
    EXPECT_TRUE(controller->scrolledIn() == false);
}

TEST_F(Gestures, ATouchElsewhereWhileScrolledInRollsOut) {
    auto other = std::make_shared<platform::display::Quad>(50, 50);
    other->x = 300;
    other->y = 300;
    stage->addChild(other);
    touch(TouchPhase::Began, 100, 80);
    touch(TouchPhase::Moved, 110, 80);
    touch(TouchPhase::Ended, 110, 80);
    events.clear();
    data.clear();
    // The release left the initiator scrolled in, so a touch-down on another object is what ends
    // it. That touch is not on the initiator, hence no position.
    touch(TouchPhase::Began, 320, 320);
    EXPECT_EQ(events, (std::vector<std::string>{"scroll_out"}));
    EXPECT_FALSE(data[0].position.has_value());
}

TEST_F(Gestures, TheAreaIsFixedAtConstructionFromTheBounds) {
    auto sprite = std::make_shared<platform::display::Sprite>();
    auto child = std::make_shared<platform::display::Quad>(100, 100);
    child->x = -20;
    child->y = -20;
    sprite->addChild(child);
    sprite->x = 100;
    sprite->y = 100;
    stage->addChild(sprite);
    PrimitiveTouchController c(sprite);
    listenAll(c);
    // The child covers -20 to 80 in the sprite, yet the area starts at the sprite's origin with
    // sides of 120.
    EXPECT_EQ(c.areaRect(), (platform::geom::Rectangle{0, 0, 120, 120}));
    events.clear();
    touch(TouchPhase::Began, 90, 90);  // on the child, at local (-10, -10): outside the area
    // The point also lies within the fixture's initiator, but the sprite was added later and is in
    // front, so the fixture's controller, which writes to the same list, must stay silent too.
    EXPECT_TRUE(std::find(events.begin(), events.end(), "tap/began") == events.end());
    EXPECT_TRUE(c.isInside({0, 0}));
    EXPECT_FALSE(c.isInside({120, 10}));
}

TEST_F(Gestures, RadiusAndCentre) {
    // The second argument sets the tap slope. Without a centre the area remains the rectangle, so
    // (150, 90) is inside although the radius is 10.
    PrimitiveTouchController rect(initiator, 10);
    EXPECT_DOUBLE_EQ(rect.tapSlope(), 10);
    EXPECT_TRUE(rect.isInside({150, 90}));
    PrimitiveTouchController circle(initiator, 10, platform::geom::Point{100, 50});
    // From the centre (100, 50), offsets 6 and 8 give a distance of exactly 10, which counts as
    // inside; 8 and 8 give 128 against a squared radius of 100.
    EXPECT_TRUE(circle.isInside({106, 58}));
    EXPECT_FALSE(circle.isInside({108, 58}));
}

TEST_F(Gestures, InertWithoutAnInitiatorAndSilentAfterDestroy) {
    PrimitiveTouchController none(nullptr);
    EXPECT_FALSE(none.isListening());
    none.destroy();
    controller->destroy();
    touch(TouchPhase::Began, 100, 80);
    touch(TouchPhase::Ended, 100, 80);
    EXPECT_TRUE(events.empty());
}

TEST_F(Gestures, WaitsForTheStage) {
    auto late = std::make_shared<platform::display::Quad>(50, 50);
    PrimitiveTouchController c(late);
    EXPECT_FALSE(c.isListening());
    stage->addChild(late);
    EXPECT_TRUE(c.isListening());
}

TEST_F(Gestures, TheDebugOutlineIsDrawnOnTheNativeStageOnceListeningStarts) {
    platform::runtime::Runtime runtime;
    PrimitiveTouchController::setDebugStage(runtime.stage().weakRef());
    const auto outlines = [&] { return runtime.stage().numChildren(); };
    using Rect = platform::native::NativeGraphics::Rect;
    {
        PrimitiveTouchController quiet(initiator);  // debug off: nothing drawn
        EXPECT_EQ(outlines(), 0u);
        PrimitiveTouchController box(initiator, -1, std::nullopt, true);
        // Stops here if nothing was drawn, since front() on an empty list is undefined.
        ASSERT_EQ(outlines(), 1u);
        const auto& shape = dynamic_cast<const platform::native::NativeShape&>(*runtime.stage().children().front());
        // The 200 x 100 area at the initiator's global origin (50, 50), 2 px of 0xEE0000 centred on its edges.
        EXPECT_EQ(shape.graphics.rects(), (std::vector<Rect>{{49, 49, 202, 2, true, 0xEE0000, 1},
                                                             {49, 149, 202, 2, true, 0xEE0000, 1},
                                                             {49, 49, 2, 102, true, 0xEE0000, 1},
                                                             {249, 49, 2, 102, true, 0xEE0000, 1}}));
        box.drawDebug();
        EXPECT_EQ(outlines(), 1u) << "drawn again, not twice";
        box.destroy();
        EXPECT_EQ(outlines(), 0u);

        auto late = std::make_shared<platform::display::Quad>(50, 50);
        PrimitiveTouchController circle(late, 30, platform::geom::Point{10, 0}, true);
        EXPECT_EQ(outlines(), 0u) << "not before listening starts";
        // Placed before it joins the stage, because joining starts the listening and draws the
        // ring at the position found then.
        late->x = 100;
        late->y = 200;
        stage->addChild(late);
        ASSERT_EQ(outlines(), 1u);
        const auto& ring = dynamic_cast<const platform::native::NativeShape&>(*runtime.stage().children().front());
        const auto bounds = ring.graphics.bounds();
        ASSERT_TRUE(bounds.has_value());
        // Around the centre's global position (110, 200), radius 30, line 2 (squares a pixel apart).
        EXPECT_NEAR(bounds->x, 110 - 31, 0.01);
        // 31 is the radius of 30 plus half the line of 2, and 62 is twice that.
        EXPECT_NEAR(bounds->y, 200 - 31, 0.01);
        EXPECT_NEAR(bounds->width, 62, 0.01);
        EXPECT_NEAR(bounds->height, 62, 0.01);
    }
    EXPECT_EQ(outlines(), 0u) << "a controller that goes takes its outline";
    // Clears the static stage, so controllers of later tests do not find the one of this test.
    PrimitiveTouchController::setDebugStage({});
}

}  // namespace
