// The small icon buttons: where a press counts, the pressed look, the enabled flag and fade, the delayed tinted
// appear, the undo button's enable order, each button's action, and release.
#include <gtest/gtest.h>

#include <memory>

#include "WidgetWorld.hpp"
#include "platform/display/Image.hpp"
#include "platform/skeleton/Armature.hpp"
#include "platform/trace/Trace.hpp"
#include "puzzle/widgets/FacebookButton.hpp"
#include "puzzle/widgets/GameServicesButton.hpp"
#include "puzzle/widgets/OptionsButton.hpp"
#include "puzzle/widgets/PauseButton.hpp"
#include "puzzle/widgets/UndoButton.hpp"

namespace widgets_test {
namespace {

using platform::display::TouchPhase;
using platform::geom::Point;
using puzzle::widgets::SmallAnimatingButton;

/// A pause button placed at (200, 300) on the content layer, initialized and shown.
struct Placed {
    // Without a button given, a pause button is made. It is initialized first, so the hit square
    // that touch() uses exists by the time a test presses it.
    explicit Placed(WidgetWorld& world, std::shared_ptr<SmallAnimatingButton> made = nullptr) : world(world) {
        button = made ? std::move(made) : std::make_shared<puzzle::widgets::PauseButton>(world.managers);
        button->initialize();
        button->x = 200;
        button->y = 300;
        world.content->addChild(button);
    }
    /// The button's origin on the stage, in pixels.
    [[nodiscard]] Point centre() const { return {200 * world.contentScale(), 300 * world.contentScale()}; }
    // Touches go to the hit square, with positions in stage pixels and not in the units the button
    // is placed in.
    void touch(TouchPhase phase, Point at) const { WidgetWorld::touch(button->buttonListenerImage(), phase, at); }
    void press() const { touch(TouchPhase::Began, centre()); }
    void move(Point at) const { touch(TouchPhase::Moved, at); }
    void release(Point at) const { touch(TouchPhase::Ended, at); }
    // Counts bus events over the whole life of the world. It equals the clicks for a button that
    // sends one event per click, as the pause button does, and not for one that sends none.
    [[nodiscard]] int clicks() const { return static_cast<int>(world.sent.size()); }

    WidgetWorld& world;
    std::shared_ptr<SmallAnimatingButton> button;
};

TEST(SmallAnimatingButton, BuildsA42UnitMovieUnderAnInvisibleHitSquare) {
    WidgetWorld world;
    Placed placed(world);
    const auto& button = *placed.button;
    ASSERT_NE(button.armature(), nullptr);
    ASSERT_NE(button.buttonListenerImage(), nullptr);
    EXPECT_EQ(button.armature()->name(), "btn_pause");
    EXPECT_NEAR(button.armatureSprite()->width(), 42, 1e-9);
    EXPECT_NEAR(button.armatureSprite()->height(), 42, 1e-9);
    EXPECT_NEAR(button.buttonListenerImage()->width(), 42, 1e-9);
    // Fully transparent, yet it must go on receiving touches: it is the square, not the movie,
    // that the tests press.
    EXPECT_EQ(button.buttonListenerImage()->alpha, 0);
    EXPECT_EQ(button.getChildIndex(button.buttonListenerImage().get()), 1) << "the square lies above the movie";
    EXPECT_TRUE(button.isEnabled());
}

// "Over the button": half the displayed size (its current scale included) times the content scale factor, each
// way from the origin on the stage. A press makes the button 0.9 times as large, so its rectangle shrinks too.
TEST(SmallAnimatingButton, SlopFollowsTheContentScaleAndThePressedScale) {
    // Both expected scales are the smaller of width / 480 and height / 762. For 540 by 960 that is
    // 1.125 against 1.26, and for 600 by 800 it is 1.05 against 1.25, so one screen is bound by
    // its width and the other by its height.
    struct Screen {
        Point size;
        double contentScale;
    };
    // What a pressed (0.9) or normal (1) button answers at an offset from its centre, in its own halves.
    enum class Path { ReleaseWhilePressed, MoveThenRelease };
    struct Case {
        Path path;
        double offsetInHalves;  // of the normal half-size, in stage pixels
        bool clicks;
    };
    // At scale 1.125 the normal half is 21 * 1.125 = 23.625 pixels and the pressed half 21.26. An
    // offset of 0.88 is 20.79, inside both; 0.92 is 21.74, between them; 1.02 is 24.1, outside
    // both.
    const Case cases[] = {
        {Path::ReleaseWhilePressed, 0.88, true},   // inside the pressed rectangle
        {Path::ReleaseWhilePressed, 0.92, false},  // outside it, inside the normal one
        {Path::MoveThenRelease, 0.92, true},       // the move off the pressed rectangle restores scale 1
        {Path::MoveThenRelease, 1.02, false},      // outside both
        {Path::ReleaseWhilePressed, 1.02, false},
    };
    for (const Screen screen : {Screen{{540, 960}, 1.125}, Screen{{600, 800}, 800.0 / 762}}) {
        for (const bool horizontal : {true, false}) {
            for (const Case& c : cases) {
                WidgetWorld world(screen.size);
                ASSERT_NEAR(world.contentScale(), screen.contentScale, 1e-9);
                Placed placed(world);
                const double half = 21 * screen.contentScale;
                const Point centre = placed.centre();
                // Tried to the right and upwards, so a half taken from the wrong axis or left
                // without the content scale would show.
                const Point at = horizontal ? Point{centre.x + c.offsetInHalves * half, centre.y}
                                            : Point{centre.x, centre.y - c.offsetInHalves * half};
                placed.press();
                EXPECT_DOUBLE_EQ(placed.button->scaleX, 0.9);
                // The move alone decides the 0.92 case: the point is outside the pressed
                // rectangle, so the button returns to scale 1, and the release at the same point
                // is then measured against the larger rectangle and clicks.
                if (c.path == Path::MoveThenRelease) placed.move(at);
                placed.release(at);
                EXPECT_EQ(placed.clicks(), c.clicks ? 1 : 0)
                    << screen.size.x << "x" << screen.size.y << (horizontal ? " x " : " y ") << c.offsetInHalves;
                EXPECT_DOUBLE_EQ(placed.button->scaleX, 1) << "a release always leaves the pressed look";
                EXPECT_FALSE(placed.button->isInputDown());
            }
        }
    }
}

TEST(SmallAnimatingButton, APressThatSlidesOffAndBackClicksOnceAndOneThatEndsOffDoesNot) {
    WidgetWorld world;
    Placed placed(world);
    // 100 pixels is far beyond the half-size of the button, so neither scale matters here.
    const Point off{placed.centre().x + 100, placed.centre().y};

    placed.press();
    placed.move(off);
    EXPECT_DOUBLE_EQ(placed.button->scaleX, 1);
    placed.release(off);
    EXPECT_EQ(placed.clicks(), 0);

    placed.press();
    placed.move(off);
    // Coming back over the button restores the pressed look, because the press is still held;
    // sliding off does not end it.
    placed.move(placed.centre());
    EXPECT_DOUBLE_EQ(placed.button->scaleX, 0.9);
    placed.release(placed.centre());
    EXPECT_EQ(placed.clicks(), 1);
    // One sound for two presses: the first ended off the button and played nothing.
    EXPECT_EQ(world.soundCount("ButtonClick"), 1);

    // A release without a press (it began elsewhere) does nothing.
    placed.release(placed.centre());
    EXPECT_EQ(placed.clicks(), 1);
}

// The enabled flag is read when a press begins and when a finger moves, but not at the release.
// Disabling a button that is already held therefore does not take the click back.
TEST(SmallAnimatingButton, ADisabledButtonIgnoresPressesButAnAcceptedPressStillClicks) {
    WidgetWorld world;
    Placed placed(world);
    placed.button->setIsEnabled(false);
    placed.press();
    EXPECT_DOUBLE_EQ(placed.button->scaleX, 1);
    // A move without an accepted press must not give the pressed look, even over the button.
    placed.move({placed.centre().x + 1, placed.centre().y});
    EXPECT_DOUBLE_EQ(placed.button->scaleX, 1);
    placed.release(placed.centre());
    EXPECT_EQ(placed.clicks(), 0);
    EXPECT_EQ(world.soundCount("ButtonClick"), 0);

    placed.button->setIsEnabled(true);
    placed.press();
    placed.button->setIsEnabled(false);
    // Far off the button, where an enabled one would go back to scale 1.
    placed.move({placed.centre().x + 500, placed.centre().y});
    EXPECT_DOUBLE_EQ(placed.button->scaleX, 0.9) << "a disabled button never changes its look";
    placed.release(placed.centre());
    EXPECT_EQ(placed.clicks(), 1) << "the release does not look at the flag";
}

TEST(SmallAnimatingButton, EnabledFadesTheMovieOverAQuarterSecond) {
    WidgetWorld world;
    Placed placed(world);
    const auto& movie = placed.button->armatureSprite();
    // Lets a fade started while the button was built run out, so the measurement begins from a
    // settled value.
    world.run(0.3);
    EXPECT_DOUBLE_EQ(movie->alpha, 1);
    placed.button->setIsEnabled(false);
    // Samples 0.1 s into the fade and then 0.3 s after its start, past the quarter second. The
    // movie's alpha goes to 0.3, not to 0, so a disabled button remains visible.
    world.run(0.1);
    EXPECT_GT(movie->alpha, 0.3);
    EXPECT_LT(movie->alpha, 1);
    world.run(0.2);
    EXPECT_NEAR(movie->alpha, 0.3, 1e-9);
    placed.button->setIsEnabled(true);
    world.run(0.3);
    EXPECT_NEAR(movie->alpha, 1, 1e-9);
}

TEST(SmallAnimatingButton, EachButtonPlaysTheClickThenActs) {
    struct Case {
        const char* name;
        // A plain function pointer suffices, as the lambdas capture nothing. Their written return
        // type is needed: without it each would return a pointer to its own class and not convert.
        std::shared_ptr<SmallAnimatingButton> (*make)(const puzzle::locator::CommonManagers&);
        const char* armature;
        const char* sent;  // empty: no bus event
        std::optional<std::string> dataType;
        int popups;
    };
    using namespace puzzle::widgets;
    const Case cases[] = {
        {"pause",
         [](const auto& m) -> std::shared_ptr<SmallAnimatingButton> { return std::make_shared<PauseButton>(m); },
         "btn_pause", "openPausePopup", std::nullopt, 0},
        {"undo", [](const auto& m) -> std::shared_ptr<SmallAnimatingButton> { return std::make_shared<UndoButton>(m); },
         "btn_undo", "undoButtonClicked", std::nullopt, 0},
        {"options",
         [](const auto& m) -> std::shared_ptr<SmallAnimatingButton> { return std::make_shared<OptionsButton>(m); },
         "btn_menu", "openOptionsPopup", std::nullopt, 0},
        {"game services",
         [](const auto& m) -> std::shared_ptr<SmallAnimatingButton> { return std::make_shared<GameServicesButton>(m); },
         "btn_googleGames", "", std::nullopt, 2},
        {"social",
         [](const auto& m) -> std::shared_ptr<SmallAnimatingButton> { return std::make_shared<FacebookButton>(m); },
         "btn_facebook", "fb_login_button_clicked", std::string("Stage"), 0},
    };
    for (const Case& c : cases) {
        WidgetWorld world;
        Placed placed(world, c.make(world.managers));
        EXPECT_EQ(placed.button->armatureName(), c.armature) << c.name;
        // Pressed twice, so an action that works once or changes its data the second time is
        // caught. This is also why the game services case expects two popups.
        for (int i = 0; i < 2; ++i) {
            placed.press();
            placed.release(placed.centre());
        }
        EXPECT_EQ(world.soundCount("ButtonClick"), 2) << c.name;
        EXPECT_EQ(world.gameServices->popups, c.popups) << c.name;
        if (std::string(c.sent).empty()) {
            EXPECT_TRUE(world.sent.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(world.sent.size(), 2U) << c.name;
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(world.sent[i].type, c.sent) << c.name;
            EXPECT_EQ(world.sent[i].dataType, c.dataType) << c.name << ": every time the same data";
            // soundsBefore is the number of sounds already played when the event was sent: 1 for
            // the first and 2 for the second. Sending before playing would give 0 and 1.
            EXPECT_EQ(world.sent[i].soundsBefore, i + 1) << c.name << ": the click sound comes first";
        }
    }
}

// Two alphas are at work: the button's own is 0 until the delayed appear, while the tint sits on
// the movie's sprite and is there from the start.
TEST(SmallAnimatingButton, StartNewGameHidesTintsAndAppearsAfterTheDelay) {
    WidgetWorld world;
    Placed placed(world);
    placed.button->onStartNewGame(0x55AAFF, 2.4);
    EXPECT_EQ(placed.button->alpha, 0);
    ASSERT_TRUE(placed.button->armatureSprite()->filter.has_value());
    EXPECT_EQ(*placed.button->armatureSprite()->filter, platform::display::ColorFilter::tint(0x55AAFF));
    EXPECT_TRUE(placed.button->isAppearPending());
    // Stops at 2.38 and then 2.43, on either side of the delay of 2.4.
    world.run(2.38);
    EXPECT_EQ(placed.button->alpha, 0);
    EXPECT_NE(placed.button->armature()->lastAnimationName(), "intro");
    world.run(0.05);
    EXPECT_EQ(placed.button->alpha, 1);
    EXPECT_EQ(placed.button->armature()->lastAnimationName(), "intro");
    EXPECT_TRUE(placed.button->isWaitingForAppear());
    // Long enough for the intro to end. Until then the button counts as waiting, which is separate
    // from the pending delay checked above.
    world.run(0.6);
    EXPECT_FALSE(placed.button->isWaitingForAppear()) << "the end of intro ends the appearing";
    // The tint stays through the animation's poses.
    EXPECT_EQ(*placed.button->armatureSprite()->filter, platform::display::ColorFilter::tint(0x55AAFF));
}

TEST(SmallAnimatingButton, DisposeBeforeTheDelayedAppearLeavesNothingToRun) {
    WidgetWorld world;
    Placed placed(world);
    placed.button->onStartNewGame(0xFFFFFF, 1);
    // A weak pointer, so that holding it does not keep the movie alive past dispose.
    const std::weak_ptr<platform::skeleton::Armature> movie = placed.button->armature();
    placed.button->dispose();
    EXPECT_FALSE(placed.button->isAppearPending());
    EXPECT_TRUE(movie.expired() || movie.lock()->isDisposed());
    // Goes past the delay of 1, when an appear that was not cancelled would set the alpha to 1.
    world.run(1.5);
    EXPECT_EQ(placed.button->alpha, 0) << "never shown";
    EXPECT_EQ(world.tweens->activeCount(), 0U);
    EXPECT_EQ(world.animations->clock.size(), 0U);
}

// The end of the intro has the last word: whatever is done to the button 0.2 s into it, enabling
// or closing, it ends up disabled. Before its first appear it is enabled.
TEST(UndoButton, EnabledAfterBuildingAndDisabledWhenItsIntroEnds) {
    struct Case {
        const char* name;
        void (*duringIntro)(puzzle::widgets::UndoButton&);
    };
    const Case cases[] = {
        {"plain intro", [](puzzle::widgets::UndoButton&) {}},
        {"enabled while the intro plays", [](puzzle::widgets::UndoButton& b) { b.setIsEnabled(true); }},
        {"closed while the intro plays", [](puzzle::widgets::UndoButton& b) { b.disappear(); }},
    };
    for (const Case& c : cases) {
        WidgetWorld world;
        auto undo = std::make_shared<puzzle::widgets::UndoButton>(world.managers);
        Placed placed(world, undo);
        EXPECT_TRUE(undo->isEnabled()) << c.name;
        EXPECT_EQ(undo->armature()->lastAnimationName(), "normal") << c.name;
        undo->appear();
        world.run(0.2);
        c.duringIntro(*undo);
        world.run(0.1);
        // Together with the steps before it this makes 1.1 s since appear, enough for the intro to
        // end.
        world.run(0.8);
        EXPECT_FALSE(undo->isEnabled()) << c.name;
        EXPECT_EQ(undo->armature()->lastAnimationName(), "disabled") << c.name;
        EXPECT_FALSE(undo->isWaitingForAppear()) << c.name;
        // The undo button shows its state by the movie's animation, "disabled" or "normal", where
        // the pause button fades the movie.
        EXPECT_DOUBLE_EQ(undo->armatureSprite()->alpha, 1) << c.name << ": the undo button does not fade";

        // The board turns it on; it stays on until the next appear ends.
        undo->setIsEnabled(true);
        // A full second with no appear running shows that the disabling is tied to the end of an
        // intro and does not come back by itself.
        world.run(1);
        EXPECT_TRUE(undo->isEnabled()) << c.name;
        EXPECT_EQ(undo->armature()->lastAnimationName(), "normal") << c.name;
    }
}

TEST(SmallAnimatingButton, AMissingMovieLeavesAWorkingButtonAndIsLoggedOnce) {
    WidgetWorld world;
    // Removed before either button is built, so both look for a movie that is not there.
    world.animations->factory.removeSkeletonData("dbFrames");
    // Has to exist before the first button is built, or its log line would be missed.
    platform::trace::TraceCapture trace;
    auto undo = std::make_shared<puzzle::widgets::UndoButton>(world.managers);
    Placed placed(world, undo);
    auto second = std::make_shared<puzzle::widgets::UndoButton>(world.managers);
    second->initialize();
    // Compares the whole list, so a second line from the second button would fail it as surely as
    // a missing first one.
    EXPECT_EQ(trace.lines(), std::vector<std::string>{"4: Log :  movie dbFrames not found, name = btn_undo"});
    EXPECT_EQ(undo->armature(), nullptr);
    undo->onStartNewGame(0xFF0000, 0.1);
    world.run(0.2);
    EXPECT_EQ(undo->alpha, 1);
    // There is no intro whose end could be awaited, so the undo button goes straight to the
    // disabled state that normally follows it.
    EXPECT_FALSE(undo->isEnabled()) << "with nothing to wait for, the appearing ends at once";
    undo->setIsEnabled(true);
    placed.press();
    placed.release(placed.centre());
    // The hit square is made without the movie too, so once enabled the button takes the press and
    // sends its event.
    EXPECT_EQ(world.sentTypes(), std::vector<std::string>{"undoButtonClicked"});
}

}  // namespace
}  // namespace widgets_test
