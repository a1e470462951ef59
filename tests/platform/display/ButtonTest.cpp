/*
 * Drives a button through a touch processor and checks its state, texture, bounds and trigger
 * events. Each simulated touch is queued and then handled when time is advanced, and a trigger is
 * counted by a listener on the stage. The fixture is built anew for every test, so a test starts
 * with the button up and a count of zero.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/FakeTexture.hpp"
#include "platform/display/Button.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/TouchProcessor.hpp"

namespace {

using display_test::FakeTexture;
using platform::display::Button;
using platform::display::Event;
using platform::display::Stage;
using platform::display::TouchPhase;
using platform::display::TouchProcessor;

// A 100 x 50 button at (100, 100) on a 400 x 400 stage.
class ButtonPress : public ::testing::Test {
protected:
    // The listener sits on the stage, not on the button, so each counted trigger also shows that
    // the event bubbles up with the button still as its target.
    ButtonPress() {
        button->initialize();
        button->x = 100;
        button->y = 100;
        stage->addChild(button);
        stage->addEventListener(Event::TRIGGERED, [this](Event& e) {
            EXPECT_EQ(e.target(), button.get());
            ++triggered;
        });
    }
    // Queues one touch and advances a sixtieth of a second so that it is processed before the
    // caller checks anything. The fixed id 1 makes successive calls phases of the same touch.
    void touch(TouchPhase phase, double x, double y) {
        processor.enqueue(1, phase, x, y);
        processor.advanceTime(1.0 / 60);
    }

    std::shared_ptr<FakeTexture> up = FakeTexture::make(100, 50);
    std::shared_ptr<FakeTexture> down = FakeTexture::make(100, 50);
    std::shared_ptr<FakeTexture> over = FakeTexture::make(100, 50);
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(400, 400);
    // Members are built in the order they are declared, so the textures must stay above the button
    // and the stage above the processor that refers to it.
    std::shared_ptr<Button> button = std::make_shared<Button>(up, "", down, over);
    TouchProcessor processor{*stage};
    int triggered = 0;
};

TEST_F(ButtonPress, ATapTriggersAndPressingShrinksAboutTheCentre) {
    touch(TouchPhase::Began, 150, 125);
    EXPECT_EQ(button->state(), Button::State::Down);
    EXPECT_EQ(button->image()->texture(), down);
    // The pressed button is drawn at 0.9 of its size: 100 x 50 becomes 90 x 45, and half of each
    // difference, 5 and 2.5, moves the corner so that the centre stays put.
    const auto bounds = button->getBounds(stage.get());
    EXPECT_DOUBLE_EQ(bounds.x, 105);
    EXPECT_DOUBLE_EQ(bounds.y, 102.5);
    EXPECT_DOUBLE_EQ(bounds.width, 90);
    EXPECT_DOUBLE_EQ(bounds.height, 45);
    EXPECT_EQ(triggered, 0);
    touch(TouchPhase::Ended, 150, 125);
    EXPECT_EQ(triggered, 1);
    EXPECT_EQ(button->state(), Button::State::Up);
    EXPECT_EQ(button->image()->texture(), up);
    EXPECT_DOUBLE_EQ(button->getBounds(stage.get()).width, 100);
}

TEST_F(ButtonPress, DraggingOutPastTheMarginLetsGoForGood) {
    // The pressed button spans x 105..195; the margin is 50 around it.
    struct Case {
        std::string name;
        std::vector<double> path;  // x positions of moves at y = 125
        int triggers;
    };
    // The press holds between 105 - 50 = 55 and 195 + 50 = 245. So 244.9 and 65 still trigger,
    // while 255 and 45 do not. Coming back to 150 after 255 does not take up the press again.
    const std::vector<Case> cases = {
        {"40 outside", {235}, 1},           {"just inside the margin", {244.9}, 1},
        {"60 outside", {255}, 0},           {"60 outside and back", {255, 150}, 0},
        {"left side, 40 outside", {65}, 1}, {"left side, 60 outside", {45}, 0},
    };
    for (const auto& c : cases) {
        // All cases share one button and one counter, so the count is cleared before each press.
        triggered = 0;
        touch(TouchPhase::Began, 150, 125);
        for (double x : c.path) touch(TouchPhase::Moved, x, 125);
        touch(TouchPhase::Ended, c.path.back(), 125);
        EXPECT_EQ(triggered, c.triggers) << c.name;
        EXPECT_EQ(button->state(), Button::State::Up) << c.name;
    }
}

TEST_F(ButtonPress, DisabledButtonsIgnoreTouchesAndShowFaded) {
    touch(TouchPhase::Began, 150, 125);
    // Disabling in the middle of a press drops that press: the up texture returns at once and the
    // later release triggers nothing.
    button->setEnabled(false);
    EXPECT_EQ(button->state(), Button::State::Disabled);
    EXPECT_EQ(button->image()->texture(), up);
    EXPECT_DOUBLE_EQ(button->getChildAt(0)->alpha, 0.5);
    touch(TouchPhase::Ended, 150, 125);
    EXPECT_EQ(triggered, 0);

    // Enabling restores full opacity, and a complete new press and release works again.
    button->setEnabled(true);
    EXPECT_DOUBLE_EQ(button->getChildAt(0)->alpha, 1);
    touch(TouchPhase::Began, 150, 125);
    touch(TouchPhase::Ended, 150, 125);
    EXPECT_EQ(triggered, 1);
}

TEST_F(ButtonPress, HoverShowsTheOverStateUntilThePointerLeaves) {
    // The hovering pointer uses id 0, apart from the id 1 of the presses.
    processor.enqueue(0, TouchPhase::Hover, 150, 125);
    processor.advanceTime(0.01);
    EXPECT_EQ(button->state(), Button::State::Over);
    EXPECT_EQ(button->image()->texture(), over);
    EXPECT_DOUBLE_EQ(button->getBounds(stage.get()).width, 100);  // over keeps the full size
    processor.enqueue(0, TouchPhase::Hover, 10, 10);
    processor.advanceTime(0.01);
    EXPECT_EQ(button->state(), Button::State::Up);
}

TEST(Button, DefaultsAndTextureChanges) {
    auto up = FakeTexture::make(80, 40);
    // The up texture is required, and a null one is rejected in the constructor.
    EXPECT_THROW(Button(nullptr), std::invalid_argument);
    auto b = std::make_shared<Button>(up);
    b->initialize();
    EXPECT_EQ(b->downState(), up);  // down defaults to up
    // Without further settings the text area covers the whole up texture.
    EXPECT_EQ(b->textBounds(), (platform::geom::Rectangle{0, 0, 80, 40}));
    auto other = FakeTexture::make(80, 40);
    b->setUpState(other);
    EXPECT_EQ(b->image()->texture(), other);  // shown at once while up
    // Disposing removes the button's own touch listener.
    b->dispose();
    EXPECT_FALSE(b->hasEventListener("touch"));
}

}  // namespace
