// The mini-mama goal: the count of giant merges still to make, its slide in, the pop only when the count changes,
// the switch from the goal's name to the count, and hide() or destroy() in the middle of any of its animations.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "WidgetWorld.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "platform/trace/Trace.hpp"
#include "puzzle/tutorial/fue/FUEMiniMamaUI.hpp"

namespace fue_test {
namespace {

using puzzle::tutorial::fue::FUEMiniMamaUI;

// The goal joins its parent before initialize(), which fills in the count and starts the slide.
// Callers keep the returned pointer, so they can still inspect the widget after it has left its
// parent.
std::shared_ptr<FUEMiniMamaUI> makeGoal(WidgetWorld& world) {
    auto goal = std::make_shared<FUEMiniMamaUI>(world.data.locator());
    world.parent->addChild(goal);
    goal->initialize();
    return goal;
}

TEST(MiniMama, TheCountIsTheGoalLessTheMamaMatchesMadeAndNeverBelowZero) {
    struct Case {
        int made;
        const char* shown;
    };
    // The goal is 5, so 2 made leaves 3 and 5 made leaves 0. With 7 made the difference is −2,
    // which is shown as 0.
    for (const Case& c : {Case{0, "5"}, Case{2, "3"}, Case{5, "0"}, Case{7, "0"}}) {
        SCOPED_TRACE(c.made);
        WidgetWorld world;
        // Set before the goal is built, so that its first label already shows this count. A later
        // change needs updateLabel() to be seen.
        world.dm().setMamaMatchesMade(c.made);
        auto goal = makeGoal(world);
        world.run(3);
        EXPECT_EQ(goal->goalValueText()->text(), c.shown);
        // Despite its name, this value is the number still to make, the same one the label shows.
        EXPECT_EQ(goal->lastKnownEarnedValue(), std::stoi(c.shown));
        // Until the switch only the goal's name shows.
        EXPECT_DOUBLE_EQ(goal->goalValueText()->alpha, 0);
        EXPECT_DOUBLE_EQ(goal->remainingText()->alpha, 0);
        EXPECT_DOUBLE_EQ(goal->nameText()->alpha, FUEMiniMamaUI::kNameAlpha);
        EXPECT_EQ(goal->nameText()->text(), "Make giants");
        EXPECT_EQ(goal->remainingText()->text(), " to go");
    }
}

TEST(MiniMama, ItSlidesInFromTheLeftAfterAShortWait) {
    WidgetWorld world;
    auto goal = makeGoal(world);
    EXPECT_DOUBLE_EQ(goal->x, -100);
    EXPECT_DOUBLE_EQ(goal->alpha, 0);
    // The three looks come at 0.15 s, while it still waits, at 0.45 s, on its way, and at 0.8 s,
    // when it has arrived.
    world.run(0.15);
    EXPECT_DOUBLE_EQ(goal->x, -100);
    world.run(0.3);
    EXPECT_GT(goal->x, -100);
    EXPECT_LT(goal->x, 240);
    EXPECT_GT(goal->alpha, 0);
    world.run(0.35);
    EXPECT_DOUBLE_EQ(goal->x, 240);
    EXPECT_DOUBLE_EQ(goal->alpha, 1);
}

TEST(MiniMama, TheNumberPopsOnlyWhenTheCountChanges) {
    WidgetWorld world;
    world.dm().setMamaMatchesMade(1);
    auto goal = makeGoal(world);
    // Lets the opening animations finish, so that any tween found on the number later belongs to
    // updateLabel().
    world.run(3);
    const auto& number = goal->goalValueText();
    EXPECT_DOUBLE_EQ(number->scaleX, 1);

    // Unchanged: no animation at all.
    goal->updateLabel();
    EXPECT_FALSE(world.data.tweens->isTweening(number));
    EXPECT_DOUBLE_EQ(number->scaleX, 1);

    world.dm().setMamaMatchesMade(2);
    goal->updateLabel();
    EXPECT_EQ(number->text(), "3");
    // The pop jumps to its full scale at once and then shrinks back. It is still running after 1 s
    // and over by 2.05 s.
    EXPECT_DOUBLE_EQ(number->scaleX, FUEMiniMamaUI::kPopScale);
    EXPECT_DOUBLE_EQ(number->scaleY, FUEMiniMamaUI::kPopScale);
    world.run(1);
    EXPECT_TRUE(world.data.tweens->isTweening(number));
    world.run(1.05);
    EXPECT_DOUBLE_EQ(number->scaleX, 1);
    EXPECT_DOUBLE_EQ(number->scaleY, 1);

    // More matches than the goal still show 0, and 0 again is no change.
    world.dm().setMamaMatchesMade(9);
    // From 3 to 0 is a change and pops, so that pop has to end before the next check can mean
    // anything.
    goal->updateLabel();
    world.run(2.1);
    // The limited values are what is compared. The raw differences, 5 − 9 = −4 and 5 − 6 = −1, are
    // not equal and would cause a pop.
    world.dm().setMamaMatchesMade(6);
    goal->updateLabel();
    EXPECT_EQ(number->text(), "0");
    EXPECT_FALSE(world.data.tweens->isTweening(number));
}

TEST(MiniMama, TheSwitchReplacesTheNameByTheCountOneLineAfterAnother) {
    WidgetWorld world;
    auto goal = makeGoal(world);
    world.run(3);
    // A pop still running when the switch comes does not bring the number back.
    world.dm().setMamaMatchesMade(1);
    goal->updateLabel();
    world.run(0.1);
    goal->switchToGoalLabels();
    const auto& name = goal->nameText();
    const auto& number = goal->goalValueText();
    const auto& remaining = goal->remainingText();
    EXPECT_DOUBLE_EQ(number->scaleX, 0);
    EXPECT_DOUBLE_EQ(remaining->scaleX, 0);
    // Each line takes about 0.3 s, one after another: the name shrinks, the number grows, then the
    // remaining text grows. The looks at 0.31, 0.61 and 0.92 s fall just after each one ends.
    world.run(0.31);
    EXPECT_NEAR(name->scaleX, 0, 1e-9);
    EXPECT_LT(number->scaleX, 0.5);
    world.run(0.3);
    EXPECT_NEAR(number->scaleX, 1, 1e-9);
    EXPECT_NEAR(number->scaleY, 1, 1e-9);
    EXPECT_NEAR(number->alpha, FUEMiniMamaUI::kGoalAlpha, 1e-9);
    EXPECT_LT(remaining->scaleX, 0.5);
    world.run(0.31);
    EXPECT_NEAR(remaining->scaleX, 1, 1e-9);
    EXPECT_NEAR(remaining->alpha, FUEMiniMamaUI::kRemainingAlpha, 1e-9);
    EXPECT_EQ(number->text(), "4");
}

TEST(MiniMama, HideStopsTheSlideFadesOutThenDestroys) {
    WidgetWorld world;
    auto goal = makeGoal(world);
    world.run(0.4);  // half way in
    const double x = goal->x;
    const double alpha = goal->alpha;
    goal->hide();
    world.run(0.15);
    // The slide stops where it was, while the fade carries on from the alpha reached so far.
    EXPECT_DOUBLE_EQ(goal->x, x);
    EXPECT_LT(goal->alpha, alpha);
    // The widget stays with its parent while it fades and leaves only when the fade is over, here
    // by 0.35 s.
    EXPECT_EQ(world.parent->numChildren(), 1U);
    world.run(0.2);
    EXPECT_EQ(world.parent->numChildren(), 0U);
    EXPECT_TRUE(goal->isDisposed());
}

TEST(MiniMama, AMissingChartIsLoggedOnceAndLeftOut) {
    WidgetWorld world;
    // Capturing starts before either goal is built, so the first one's message is included.
    platform::trace::TraceCapture trace;
    auto first = makeGoal(world);
    auto second = makeGoal(world);
    EXPECT_EQ(first->chart(), nullptr);
    // Two goals in the same world lack the same picture, yet only one line names it.
    EXPECT_EQ(std::count_if(trace.lines().begin(), trace.lines().end(),
                            [](const std::string& line) { return line.find("mergeChart") != std::string::npos; }),
              1);
    EXPECT_EQ(second->goalValueText()->text(), "5");
}

TEST(MiniMama, AMoveOfTheScriptEndsWithTheWidget) {
    WidgetWorld world;
    auto goal = makeGoal(world);
    world.run(1);
    // As the script moves it above the grid and then switches its labels.
    bool switched = false;
    platform::tween::TweenVars vars;
    vars.ease = platform::tween::Ease::QuartInOut;
    // A weak pointer, because a shared one stored in the tween would keep the widget alive for as
    // long as the tween exists.
    vars.onComplete = [&switched, weak = std::weak_ptr<FUEMiniMamaUI>(goal)] {
        switched = true;
        if (auto alive = weak.lock()) alive->switchToGoalLabels();
    };
    world.data.tweens->to(goal, 0.65, {platform::tween::prop<&platform::display::DisplayObject::y>(120)},
                          std::move(vars));
    // Less than half of the 0.65 s move, so destroy() meets it in flight.
    world.run(0.3);
    const double y = goal->y;
    goal->destroy();
    world.run(1);
    // This tween was started from outside the widget, and destroy() still has to end it without
    // calling its onComplete.
    EXPECT_FALSE(switched);
    EXPECT_DOUBLE_EQ(goal->y, y);
    EXPECT_EQ(world.data.tweens->activeCount(), 0U);
}

/// Where the widget is released: each release in the middle of its animations, then every call again.
TEST(MiniMama, NothingRunsAfterItIsReleased) {
    struct Case {
        const char* what;
        // Seconds before the first action: 0.3 falls within the slide, 3 is well after it.
        double before;
        bool switched;
        bool hideFirst;
    };
    for (const Case& c :
         {Case{"destroyed during the slide and the pop", 0.3, false, false},
          Case{"destroyed during the switch", 3, true, false}, Case{"destroyed while hiding", 3, true, true},
          Case{"hidden during the slide", 0.3, false, true}}) {
        SCOPED_TRACE(c.what);
        WidgetWorld world;
        auto goal = makeGoal(world);
        world.run(c.before);
        if (c.switched) goal->switchToGoalLabels();
        world.run(0.1);
        if (c.hideFirst) goal->hide();
        // Short enough that a hide() just begun is still fading, so destroy() interrupts it.
        world.run(0.1);
        goal->destroy();
        EXPECT_EQ(world.parent->numChildren(), 0U);
        EXPECT_TRUE(goal->isDisposed());
        const double x = goal->x;
        world.run(3);
        EXPECT_DOUBLE_EQ(goal->x, x);
        // The count would change from 5 to 2, so updateLabel() has a reason to pop if it still
        // works after the release.
        world.dm().setMamaMatchesMade(3);
        goal->updateLabel();
        goal->switchToGoalLabels();
        goal->hide();
        // Initializing again must not rebuild the released widget, which is why its children are
        // counted below.
        goal->initialize();
        goal->destroy();
        world.run(1);
        EXPECT_EQ(goal->numChildren(), 0U);
        EXPECT_EQ(world.data.tweens->activeCount(), 0U);
    }
}

}  // namespace
}  // namespace fue_test
