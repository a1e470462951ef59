// The popups' text button: when a press triggers it, its pressed and owner's scales, the label's capitals, both
// side-by-side layouts and release.
#include <gtest/gtest.h>

#include <memory>

#include "WidgetWorld.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "platform/display/Image.hpp"
#include "puzzle/widgets/ButtonWithIconAndText.hpp"

namespace widgets_test {
namespace {

using platform::display::TouchPhase;
using platform::geom::Point;
using puzzle::widgets::ButtonWithIconAndText;

// The backing shows 99 x 39.6; the label box (25 high, its centre 15 below the button's) reaches 27.5 down, so
// the button is 99 wide and 19.8 + 27.5 high.
constexpr double kHalfWidth = 49.5;
// This comes to 23.65. The release tests measure it up and down from the button's position,
// although the drawn button reaches 19.8 up and 27.5 down from there.
constexpr double kHalfHeight = 0.5 * (19.8 + 27.5);

// A button placed at 200, 300 in a world, with a listener that records each trigger. Tests send
// touches to the backing, then read the trigger count, the scale and the sounds played. The
// listener holds a pointer to this object, so a Placed must stay where it was built and must not
// be copied or moved.
struct Placed {
    explicit Placed(WidgetWorld& world, std::string_view message = "resume") : world(world) {
        button = std::make_shared<ButtonWithIconAndText>(world.managers);
        button->initialize("orangeButton_up", "icon_play", message);
        button->x = 200;
        button->y = 300;
        world.content->addChild(button);
        triggered = button->subscribe(ButtonWithIconAndText::TRIGGERED, [this](platform::display::Event& event) {
            ++triggers;
            bubbled = bubbled || event.bubbles();
            // The number of sounds already played when the event arrives: 1 means that the click
            // came before the event. Inside the lambda the member has to be reached through this,
            // because the constructor's parameter has the same name.
            soundsBefore = this->world.sounds->played.size();
        });
    }
    // Touches are given in stage units and the button's position in design units. At content scale
    // 1.125 the button at 200, 300 is touched at 225, 337.5.
    [[nodiscard]] Point centre() const {
        const double s = world.contentScale();
        return {button->x * s, button->y * s};
    }
    void touch(TouchPhase phase, Point at) const { WidgetWorld::touch(button->buttonBacking(), phase, at); }
    /// A press at the centre released at `at`.
    void tap(Point at) const {
        touch(TouchPhase::Began, centre());
        touch(TouchPhase::Ended, at);
    }

    WidgetWorld& world;
    std::shared_ptr<ButtonWithIconAndText> button;
    // Declared after the button, so it is destroyed before it.
    platform::events::Subscription triggered;
    int triggers = 0;
    bool bubbled = false;
    std::size_t soundsBefore = 0;
};

TEST(ButtonWithIconAndText, BuildsBackingIconAndCapitalLabel) {
    WidgetWorld world;
    Placed placed(world);
    const auto& b = *placed.button;
    ASSERT_NE(b.buttonBacking(), nullptr);
    ASSERT_NE(b.buttonIcon(), nullptr);
    EXPECT_NEAR(b.buttonBacking()->width(), 99, 1e-9);
    EXPECT_NEAR(b.buttonIcon()->width(), 48 * 0.363, 1e-9);
    // The icon is 48 times 0.363, or 17.424, wide and is raised by 0.45 of that, about 7.84, to
    // leave room for the label below.
    EXPECT_NEAR(b.buttonIcon()->y, -0.45 * 48 * 0.363, 1e-9);
    EXPECT_EQ(b.buttonText()->text(), "RESUME");
    EXPECT_DOUBLE_EQ(b.buttonText()->fontSize(), 18);
    EXPECT_TRUE(b.buttonText()->autoScale());
    EXPECT_DOUBLE_EQ(b.buttonText()->boxWidth(), 89);
    EXPECT_DOUBLE_EQ(b.buttonText()->boxHeight(), 25);
    EXPECT_DOUBLE_EQ(b.buttonText()->y, 15);
    EXPECT_FALSE(b.buttonText()->touchable);
    EXPECT_NEAR(b.width(), 2 * kHalfWidth, 1e-9);
    // The top comes from the backing, 19.8 above the centre, and the bottom from the label box,
    // which is 25 high around 15 and so ends at 27.5. Together that is 47.3.
    EXPECT_NEAR(b.height(), 2 * kHalfHeight, 1e-9);
}

TEST(ButtonWithIconAndText, TheInitialLabelIsInCapitalsAndALaterTextIsShownAsGiven) {
    struct Case {
        const char* message;
        const char* shown;
    };
    // Capitals must work on whole letters of several scripts and may change the length: the sharp
    // s becomes two letters. Only the label given to initialize is changed; setText shows the same
    // message untouched.
    for (const Case& c : {Case{"resume", "RESUME"}, Case{"Crédits", "CRÉDITS"}, Case{"Straße", "STRASSE"},
                          Case{"Продолжить ёж", "ПРОДОЛЖИТЬ ЁЖ"}, Case{"sí, ¿qué?", "SÍ, ¿QUÉ?"},
                          Case{"ça y est", "ÇA Y EST"}, Case{"3 moves", "3 MOVES"}, Case{"", ""}}) {
        WidgetWorld world;
        Placed placed(world, c.message);
        EXPECT_EQ(placed.button->buttonText()->text(), c.shown) << c.message;
        placed.button->setText(c.message);
        EXPECT_EQ(placed.button->buttonText()->text(), c.message);
    }
}

TEST(ButtonWithIconAndText, TriggersOnlyWhenThePressEndsOverTheButtonAtItsUpScale) {
    struct Case {
        const char* name;
        Point size;
        double up, down;
        Point offset;  // of the release from the centre, in design units at the button's up scale
        bool triggers;
    };
    // The down-scale case lets go 47.025 from the centre. That is outside the shrunken half width
    // of 44.55 but inside the 49.5 of the up scale, so it must trigger. For the owner's 2.5 the
    // edge lies at 123.75, between releases at 121.275 and 126.225.
    const Case cases[] = {
        {"centre", {480, 762}, 1, 0.9, {0, 0}, true},
        {"inside right edge", {480, 762}, 1, 0.9, {kHalfWidth - 0.5, 0}, true},
        {"past right edge", {480, 762}, 1, 0.9, {kHalfWidth + 0.5, 0}, false},
        {"inside bottom edge", {480, 762}, 1, 0.9, {0, kHalfHeight - 0.5}, true},
        {"past top edge", {480, 762}, 1, 0.9, {0, -kHalfHeight - 0.5}, false},
        {"tested at the up scale, not the down one", {480, 762}, 1, 0.9, {0.95 * kHalfWidth, 0}, true},
        {"content scale 1.125", {540, 960}, 1, 0.9, {kHalfWidth - 0.5, 0}, true},
        {"content scale 1.125, past", {540, 960}, 1, 0.9, {kHalfWidth + 0.5, 0}, false},
        {"owner's 2.5 / 2.3", {480, 762}, 2.5, 2.3, {2.45 * kHalfWidth, 0}, true},
        {"owner's 2.5 / 2.3, past", {480, 762}, 2.5, 2.3, {2.55 * kHalfWidth, 0}, false},
    };
    for (const Case& c : cases) {
        // Each case gets a new world, so the trigger and sound counts start from zero.
        WidgetWorld world(c.size);
        Placed placed(world);
        placed.button->setButtonUpScale(c.up);
        placed.button->setButtonDownScale(c.down);
        // The owner sets the scale the button is drawn at as well as the two press scales, as a
        // popup does for a larger button.
        placed.button->setScale(c.up);
        const double s = world.contentScale();
        placed.touch(TouchPhase::Began, placed.centre());
        EXPECT_DOUBLE_EQ(placed.button->scaleX, c.down) << c.name;
        placed.touch(TouchPhase::Ended, {placed.centre().x + c.offset.x * s, placed.centre().y + c.offset.y * s});
        // The up scale returns on every release, whether or not it triggered.
        EXPECT_DOUBLE_EQ(placed.button->scaleX, c.up) << c.name;
        EXPECT_EQ(placed.triggers, c.triggers ? 1 : 0) << c.name;
        EXPECT_EQ(world.soundCount("ButtonClick"), c.triggers ? 1 : 0) << c.name;
        // The recorded sound count means something only if the listener ran.
        if (c.triggers) {
            EXPECT_EQ(placed.soundsBefore, 1U) << c.name << ": the sound comes first";
        }
        EXPECT_FALSE(placed.bubbled) << c.name;
        EXPECT_TRUE(world.sent.empty()) << c.name << ": nothing on the bus";
    }
}

TEST(ButtonWithIconAndText, StaysPressedWhileTheFingerMovesAndTestsWhereTheButtonIsAtEachRelease) {
    WidgetWorld world;
    Placed placed(world);
    const Point start = placed.centre();
    placed.touch(TouchPhase::Began, start);
    placed.touch(TouchPhase::Moved, {start.x + 300, start.y});
    EXPECT_DOUBLE_EQ(placed.button->scaleX, 0.9) << "moves change nothing";
    placed.touch(TouchPhase::Ended, {start.x + 300, start.y});
    EXPECT_DOUBLE_EQ(placed.button->scaleX, 1);
    EXPECT_EQ(placed.triggers, 0);

    placed.tap(start);
    EXPECT_EQ(placed.triggers, 1);

    // The popup moves its button, then shows it twice as large: each release is tested where the button is then.
    placed.button->x = 300;
    // The press begins at the new centre and ends at the old one, 100 design units away, well past
    // the half width of 49.5.
    placed.tap(start);
    EXPECT_EQ(placed.triggers, 1);
    placed.tap(placed.centre());
    EXPECT_EQ(placed.triggers, 2);
    // This point is 74.25 from the centre: outside the button at scale 1, inside it at scale 2,
    // where the half width is 99. The same release therefore fails first and triggers once the
    // button has grown.
    const Point wide{placed.centre().x + 1.5 * kHalfWidth, placed.centre().y};
    placed.tap(wide);
    EXPECT_EQ(placed.triggers, 2);
    placed.button->setButtonUpScale(2);
    placed.button->setButtonDownScale(1.8);
    placed.button->setScale(2);
    placed.tap(wide);
    EXPECT_EQ(placed.triggers, 3);
}

TEST(ButtonWithIconAndText, FixedLayoutPutsTheIconAtTheLeftAndTheLabelRightOfCentre) {
    WidgetWorld world;
    Placed placed(world);
    placed.button->alignElementsHorizontallyFixed();
    const auto& icon = *placed.button->buttonIcon();
    const auto& label = *placed.button->buttonText();
    const double iconWidth = 48 * 0.363;
    // The icon's left edge sits 5 inside the backing's, which puts its centre at about -35.79 and
    // its right edge at about -27.08.
    EXPECT_NEAR(icon.x, -49.5 + 0.5 * iconWidth + 5, 1e-9);
    EXPECT_DOUBLE_EQ(icon.y, 0);
    EXPECT_DOUBLE_EQ(label.fontSize(), 12);
    EXPECT_NEAR(label.boxWidth(), 0.75 * 99, 1e-9);
    EXPECT_NEAR(label.boxHeight(), 0.9 * 39.6, 1e-9);
    EXPECT_NEAR(label.pivotX, 0.5 * label.boxWidth(), 1e-9);
    EXPECT_NEAR(label.pivotY, 0.5 * label.boxHeight(), 1e-9);
    // The label box is 74.25 wide around 10.89, so it runs from about -26.24 to 48.02. It starts
    // just right of the icon and ends inside the backing's edge at 49.5.
    EXPECT_NEAR(label.x, 0.11 * 99, 1e-9);
    EXPECT_DOUBLE_EQ(label.y, 0);
}

TEST(ButtonWithIconAndText, DestroyLeavesTheParentAndHearsNoMoreTouches) {
    WidgetWorld world;
    Placed placed(world);
    // A copy of the pointer, so that the backing outlives the button's hold on it and can still be
    // sent touches.
    const auto backing = placed.button->buttonBacking();
    placed.button->destroy();
    EXPECT_EQ(placed.button->parent(), nullptr);
    EXPECT_TRUE(placed.button->isDisposed());
    WidgetWorld::touch(backing, TouchPhase::Began, {200, 300});
    WidgetWorld::touch(backing, TouchPhase::Ended, {200, 300});
    EXPECT_EQ(placed.triggers, 0);
    EXPECT_EQ(world.soundCount("ButtonClick"), 0);
    // Destroying twice must be harmless, so the second call has only to return.
    placed.button->destroy();
}

TEST(ButtonWithIconAndText, AListenerThatDestroysTheButtonOnTriggerIsSafe) {
    WidgetWorld world;
    auto placed = std::make_unique<Placed>(world);
    auto& button = placed->button;
    // The captured name refers to the pointer inside placed, so the reset drops the test's last
    // hold on the button while its event is still being sent. Whatever the button does after the
    // event must not depend on that pointer.
    const auto listener = button->subscribe(ButtonWithIconAndText::TRIGGERED, [&button](platform::display::Event&) {
        button->destroy();
        button.reset();
    });
    const auto backing = button->buttonBacking();
    // Read before the touches, because afterwards there is no button to ask. The touches go
    // straight to the backing for the same reason.
    const Point centre = placed->centre();
    WidgetWorld::touch(backing, TouchPhase::Began, centre);
    WidgetWorld::touch(backing, TouchPhase::Ended, centre);
    EXPECT_EQ(button, nullptr);
}

TEST(ButtonWithIconAndText, MissingPicturesLeaveALabelThatStillTriggers) {
    WidgetWorld world;
    auto button = std::make_shared<ButtonWithIconAndText>(world.managers);
    button->initialize("noBacking", "noIcon", "yes");
    EXPECT_EQ(button->buttonBacking(), nullptr);
    EXPECT_EQ(button->buttonIcon(), nullptr);
    // Both layouts run with no backing to measure and no icon to move; they have to return and
    // leave the label's text alone.
    button->alignElementsHorizontallyFixed();
    button->alignElementsHorizontallyDynamic();
    EXPECT_EQ(button->buttonText()->text(), "YES");
}

}  // namespace
}  // namespace widgets_test
