/*
 * Presses buttons with simulated touches and checks their state, look and triggers. place() puts a
 * button on the stage and counts its TRIGGERED events; touch() runs the processor for one frame
 * per sample, and press() strings samples into a full press. A touch-down moves a button to its
 * down state, and the release triggers it unless an earlier move went beyond the margin or the
 * collider. The tests cover VelButton, UIButton, which wraps an inner button, and UICustomButton,
 * which takes display objects instead of textures.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ui/guiSystem/UIButton.hpp"
#include "core/ui/guiSystem/button/UICustomButton.hpp"
#include "core/ui/guiSystem/button/VelButton.hpp"
#include "core/ui/guiSystem/buttonColliders/CircleCollider.hpp"
#include "support/FakeTexture.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/TouchProcessor.hpp"

namespace {

using core::ui::guiSystem::UIButton;
using core::ui::guiSystem::button::UICustomButton;
using core::ui::guiSystem::button::VelButton;
using display_test::FakeTexture;
using platform::display::Event;
using platform::display::TouchPhase;

// Buttons of 100 x 50 at (100, 100) on a 600 x 600 stage.
class Press : public ::testing::Test {
protected:
    void place(const std::shared_ptr<platform::display::DisplayObject>& button) {
        button->x = 100;
        button->y = 100;
        stage->addChild(button);
        // One counter serves the whole test and press() does not reset it, so a test with several
        // presses must clear it or expect a running total.
        button->addEventListener(Event::TRIGGERED, [this](Event& e) {
            EXPECT_TRUE(e.bubbles());
            ++triggered;
        });
    }
    void touch(TouchPhase phase, double x, double y) {
        processor.enqueue(1, phase, x, y);
        processor.advanceTime(1.0 / 60);
    }
    // Down in the middle, moves along x at y = 125 to each point, up at the last one.
    void press(const std::vector<double>& path) {
        touch(TouchPhase::Began, 150, 125);
        for (double x : path) touch(TouchPhase::Moved, x, 125);
        // Releases where the last move ended, so the end brings no movement of its own.
        touch(TouchPhase::Ended, path.empty() ? 150 : path.back(), 125);
    }

    std::shared_ptr<FakeTexture> up = FakeTexture::make(100, 50);
    std::shared_ptr<FakeTexture> down = FakeTexture::make(100, 50);
    std::shared_ptr<platform::display::Stage> stage = std::make_shared<platform::display::Stage>(600, 600);
    platform::display::TouchProcessor processor{*stage};
    int triggered = 0;
};

TEST_F(Press, VelButtonDownShrinksWithoutADownTexture) {
    auto plain = std::make_shared<VelButton>(up);
    place(plain);
    EXPECT_DOUBLE_EQ(plain->scaleWhenDown, 0.9);
    touch(TouchPhase::Began, 150, 125);
    EXPECT_EQ(plain->state(), VelButton::DOWN_STATE);
    EXPECT_EQ(plain->background()->texture(), up);
    EXPECT_DOUBLE_EQ(plain->contents()->scaleX, 0.9);
    // The shrink to 0.9 is centred: half of the lost 10 by 5 gives the offsets 5 and 2.5.
    EXPECT_DOUBLE_EQ(plain->contents()->x, 5);
    EXPECT_DOUBLE_EQ(plain->contents()->y, 2.5);
    touch(TouchPhase::Ended, 150, 125);
    EXPECT_EQ(triggered, 1);
    auto withDown = std::make_shared<VelButton>(up, "", nullptr, down);
    // With a down texture the default scale stays 1, and the over state falls back to the up
    // texture.
    EXPECT_DOUBLE_EQ(withDown->scaleWhenDown, 1);
    EXPECT_EQ(withDown->overState(), up);
    withDown->setContents(VelButton::DOWN_STATE);
    EXPECT_EQ(withDown->background()->texture(), down);
    EXPECT_DOUBLE_EQ(withDown->contents()->scaleX, 1);
}

TEST_F(Press, VelButtonSlopEdges) {
    // Shrunk to 0.9 while down, the button spans x 105..195; the margin reaches 55..245 (245 itself outside).
    struct Case {
        std::string name;
        std::vector<double> path;
        int triggers;
    };
    // Going past the margin cancels the press for good: coming back to 150 does not revive it. The
    // left limit counts as inside and the right one as outside.
    const std::vector<Case> cases = {
        {"40 outside the right edge", {235}, 1},
        {"60 outside", {255}, 0},
        {"60 outside and back", {255, 150}, 0},
        {"on the widened left edge counts inside", {55}, 1},
        {"on the widened right edge counts outside", {245}, 0},
        {"just inside the right edge", {244.99}, 1},
    };
    // One button serves the whole table, so a case that left it in the down state would spoil the
    // next.
    auto button = std::make_shared<VelButton>(up);
    place(button);
    for (const auto& c : cases) {
        triggered = 0;
        press(c.path);
        EXPECT_EQ(triggered, c.triggers) << c.name;
        EXPECT_EQ(button->state(), VelButton::UP_STATE) << c.name;
    }
}

TEST_F(Press, VelButtonDisabledWhilePressed) {
    auto button = std::make_shared<VelButton>(up);
    place(button);
    touch(TouchPhase::Began, 150, 125);
    // Disabling drops the press at once, so the release of that same touch triggers nothing. After
    // enabling, a new press works as before.
    button->setEnabled(false);
    EXPECT_EQ(button->state(), VelButton::UP_STATE);
    EXPECT_DOUBLE_EQ(button->contents()->alpha, 0.5);
    touch(TouchPhase::Ended, 150, 125);
    EXPECT_EQ(triggered, 0);
    button->setEnabled(true);
    press({});
    EXPECT_EQ(triggered, 1);
}

TEST_F(Press, VelButtonLabelAndFontDefaults) {
    auto button = std::make_shared<VelButton>(up);
    EXPECT_EQ(button->fontName(), "Verdana");
    // The label is created by the first text. Clearing the text takes it off the contents but
    // keeps the object, so its bounds can still be set.
    EXPECT_EQ(button->label(), nullptr);
    button->setText("Play");
    ASSERT_NE(button->label(), nullptr);
    EXPECT_EQ(button->text(), "Play");
    EXPECT_EQ(button->label()->parent(), button->contents().get());
    EXPECT_FALSE(button->label()->touchable);
    button->setText("");
    EXPECT_EQ(button->text(), "");
    EXPECT_EQ(button->label()->parent(), nullptr);
    button->setTextBounds({10, 5, 80, 40});
    EXPECT_DOUBLE_EQ(button->label()->x, 10);
    EXPECT_DOUBLE_EQ(button->label()->boxWidth(), 80);
}

TEST(Collider, CircleEdgeIncluded) {
    core::ui::guiSystem::buttonColliders::CircleCollider circle(10);
    // (6, 8) lies exactly 10 from the centre, and the edge counts; (8, 8) is about 11.3 away. A
    // base collider reports no hit even at its origin.
    EXPECT_TRUE(circle.hitTestPoint({6, 8}));
    EXPECT_FALSE(circle.hitTestPoint({8, 8}));
    core::ui::guiSystem::buttonColliders::BaseCollider base;
    EXPECT_FALSE(base.hitTestPoint({0, 0}));
}

TEST_F(Press, UIButtonWithAColliderLetsGoOutsideTheCircle) {
    auto button = std::make_shared<UIButton>("b", nullptr, up);
    place(button);
    button->addCircleCollider(20);  // centred at (50, 25) of the control: stage (150, 125)
    EXPECT_DOUBLE_EQ(button->collider()->x, 50);
    // Differs from a plain VelButton, whose contents fade to 0.5 when disabled.
    EXPECT_DOUBLE_EQ(button->button()->alphaWhenDisabled, 1);
    EXPECT_FALSE(button->button()->useHandCursor);
    press({160});  // moved 10 from the centre: held
    EXPECT_EQ(triggered, 1);
    press({180});  // moved 30 out of the 20 circle (still inside the button): let go, nothing on the end
    EXPECT_EQ(triggered, 1);
    EXPECT_FALSE(button->isDown());
    // A touch that ends outside the collider without moving there first still triggers: the inner button handles
    // the end before the collider does.
    touch(TouchPhase::Began, 150, 125);
    touch(TouchPhase::Ended, 180, 125);
    EXPECT_EQ(triggered, 2);
}

TEST_F(Press, UIButtonOverTextureDefaultsToDown) {
    auto button = std::make_shared<UIButton>("b", nullptr, up, down);
    // Here the over state falls back to the down texture, where a VelButton falls back to the up
    // one.
    EXPECT_EQ(button->button()->overState(), down);
    EXPECT_THROW(UIButton("x", nullptr, nullptr), std::invalid_argument);
}

TEST_F(Press, CustomButtonShrinksOnHoverAndDownAndKeepsItsLabelInFront) {
    auto upState = std::make_shared<platform::display::Quad>(100, 50);
    auto custom = std::make_shared<UICustomButton>("c", nullptr, upState, "Go");
    place(custom);
    EXPECT_EQ(custom->downState(), upState);
    EXPECT_EQ(custom->hoverState(), upState);
    touch(TouchPhase::Hover, 150, 125);
    EXPECT_TRUE(custom->isHovered());
    EXPECT_DOUBLE_EQ(custom->contents()->scaleX, 0.9);
    touch(TouchPhase::Began, 150, 125);
    EXPECT_TRUE(custom->isDown());
    // Held through the state changes, so the label can be checked again after the release:
    // swapping states must not put a picture over it.
    const auto& contents = *custom->contents();
    EXPECT_EQ(contents.getChildAt(contents.numChildren() - 1), custom->label());
    touch(TouchPhase::Moved, 250, 125);  // exactly 50 outside the right edge (195 + 50 is 245; 250 is past it)
    EXPECT_FALSE(custom->isDown());
    touch(TouchPhase::Ended, 250, 125);
    EXPECT_EQ(triggered, 0);
    // Exactly 50 outside an edge is still inside.
    touch(TouchPhase::Began, 150, 125);
    // Measured while the button is down, so it includes the shrink: 195, and the touch lands on
    // 245. A custom button counts that as inside, where a VelButton counts it as outside.
    const double rightEdge = custom->getBounds(stage.get()).x + custom->getBounds(stage.get()).width;
    touch(TouchPhase::Moved, rightEdge + 50, 125);
    EXPECT_TRUE(custom->isDown());
    touch(TouchPhase::Ended, rightEdge + 50, 125);
    EXPECT_EQ(triggered, 1);
    EXPECT_EQ(contents.getChildAt(contents.numChildren() - 1), custom->label());
    EXPECT_THROW(UICustomButton("x", nullptr, nullptr), std::invalid_argument);
}

}  // namespace
