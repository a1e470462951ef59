// Each widget released in the middle of its animations and pending calls, then sent every event it could hear
// and every call its owner could still make: nothing of it runs afterwards (run under the asan preset, this
// also proves nothing touches freed memory). Also each widget dropped without its release while a call waits.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "WidgetWorld.hpp"
#include "platform/display/Image.hpp"
#include "platform/skeleton/Armature.hpp"
#include "puzzle/widgets/ButtonWithIconAndText.hpp"
#include "puzzle/widgets/FacebookButton.hpp"
#include "puzzle/widgets/GameServicesButton.hpp"
#include "puzzle/widgets/MirroredDragonBones.hpp"
#include "puzzle/widgets/OptionsButton.hpp"
#include "puzzle/widgets/PauseButton.hpp"
#include "puzzle/widgets/PopupBacking.hpp"
#include "puzzle/widgets/UndoButton.hpp"

namespace widgets_test {
namespace {

using platform::display::DisplayObject;
using platform::display::TouchPhase;

/// Every touch phase on the object, then the armatures' completion notices on the displays.
void sendEverything(const std::vector<std::shared_ptr<DisplayObject>>& targets) {
    // Callers must collect the targets before releasing the widget and hold them by shared
    // pointer, so the events reach live objects whose listeners should be gone. An accessor may
    // have returned null, and such entries are skipped.
    for (const auto& target : targets) {
        if (!target) continue;
        // Began comes before Ended, so the sequence amounts to a full click for a touch listener
        // that is still attached. The point is where the small buttons and the text button are
        // placed.
        for (const auto phase :
             {TouchPhase::Hover, TouchPhase::Began, TouchPhase::Moved, TouchPhase::Stationary, TouchPhase::Ended})
            WidgetWorld::touch(target, phase, {200, 300});
        // The notices carry "intro" as their data, so a leftover handler that acts on the end of
        // the intro would show itself.
        for (const auto type : {platform::skeleton::Armature::COMPLETE, platform::skeleton::Armature::LOOP_COMPLETE})
            target->dispatchEventWith(type, false, std::string("intro"));
    }
}

// Call this before destroy: a released widget may no longer list its armatures. The returned
// pointers keep the displays alive afterwards.
std::vector<std::shared_ptr<DisplayObject>> armatureDisplays(
    const std::vector<std::shared_ptr<platform::skeleton::Armature>>& armatures) {
    std::vector<std::shared_ptr<DisplayObject>> out;
    for (const auto& armature : armatures) out.push_back(armature->display());
    return out;
}

TEST(WidgetsTeardown, SmallButtonsReleasedMidAnimationHearNothing) {
    using Make =
        std::function<std::shared_ptr<puzzle::widgets::SmallAnimatingButton>(const puzzle::locator::CommonManagers&)>;
    // Factories rather than finished buttons, because each of the 5 x 4 combinations needs a new
    // button bound to the managers of its own world.
    const Make makers[] = {
        [](const auto& m) { return std::make_shared<puzzle::widgets::PauseButton>(m); },
        [](const auto& m) { return std::make_shared<puzzle::widgets::UndoButton>(m); },
        [](const auto& m) { return std::make_shared<puzzle::widgets::OptionsButton>(m); },
        [](const auto& m) { return std::make_shared<puzzle::widgets::GameServicesButton>(m); },
        [](const auto& m) { return std::make_shared<puzzle::widgets::FacebookButton>(m); },
    };
    // Released while the delayed appear waits, while intro plays, while close plays and while pressed.
    const std::function<void(puzzle::widgets::SmallAnimatingButton&, WidgetWorld&)> stages[] = {
        [](auto& b, auto&) { b.onStartNewGame(0xFF0000, 1); },
        [](auto& b, auto& w) {
            b.appear();
            w.run(0.1);
        },
        [](auto& b, auto& w) {
            b.appear();
            // 0.6 s passes the 0.5 s intro, so disappear starts from a settled button, and the
            // release comes 0.1 s into the 0.4 s close, with a disable on top.
            w.run(0.6);
            b.disappear();
            b.setIsEnabled(false);
            w.run(0.1);
        },
        [](auto& b, auto&) {
            // There is no Ended, so the button is still held down when it is released.
            WidgetWorld::touch(b.buttonListenerImage(), TouchPhase::Began, {200, 300});
        },
    };
    for (const auto& make : makers) {
        for (const auto& stage : stages) {
            // Declared before the button so that it is destroyed after it; its destructor also
            // resets the shared managers for the next round.
            WidgetWorld world;
            auto button = make(world.managers);
            button->initialize();
            button->x = 200;
            button->y = 300;
            world.content->addChild(button);
            stage(*button, world);
            // Taken before dispose, so the touch square and the movie outlive the release and can
            // still receive events.
            const std::shared_ptr<DisplayObject> square = button->buttonListenerImage();
            const std::shared_ptr<DisplayObject> movie = button->armatureSprite();
            button->removeFromParent(false);
            button->dispose();

            sendEverything({square, movie, button});
            // The calls an owner might still make after the release. None may start anything,
            // including the new 0.1 s delay, which would expire well within the run below.
            button->appear();
            button->disappear();
            button->setIsEnabled(true);
            button->onStartNewGame(0x00FF00, 0.1);
            // Two seconds outlast the longest wait left by the stages, a 1 s delay followed by a
            // 0.5 s intro.
            world.run(2);
            EXPECT_TRUE(world.sent.empty()) << button->armatureName();
            // This covers the whole round, so it also shows that the press in the last stage made
            // no click sound by itself.
            EXPECT_EQ(world.soundCount("ButtonClick"), 0);
            // Counted apart from the bus events because showPopup is a direct call on the services
            // and leaves no trace in the recorded list.
            EXPECT_EQ(world.gameServices->popups, 0);
            // Empty engines show that no delayed call, tween or armature of the button is still
            // registered.
            EXPECT_EQ(world.tweens->activeCount(), 0U);
            EXPECT_EQ(world.animations->clock.size(), 0U);
        }
    }
}

TEST(WidgetsTeardown, AButtonDroppedWithoutReleaseLeavesItsDelayedAppearHarmless) {
    WidgetWorld world;
    std::weak_ptr<puzzle::widgets::UndoButton> gone;
    {
        auto undo = std::make_shared<puzzle::widgets::UndoButton>(world.managers);
        undo->initialize();
        undo->onStartNewGame(0xFFFFFF, 0.5);
        // Disabling while the appear is still waiting leaves a second request on the button when
        // it is dropped.
        undo->setIsEnabled(false);
        gone = undo;
    }
    // The button had no parent, so it must die with the block. If the pending call held a strong
    // reference, this would fail and the button would live until its delay ran out.
    EXPECT_TRUE(gone.expired());
    // Runs past the 0.5 s delay, so the waiting call comes due with its button gone.
    world.run(1.5);
    EXPECT_EQ(world.animations->clock.size(), 0U);
}

TEST(WidgetsTeardown, AButtonReleasedByWhatItsClickStartsIsSafe) {
    WidgetWorld world;
    auto pause = std::make_shared<puzzle::widgets::PauseButton>(world.managers);
    pause->initialize();
    world.content->addChild(pause);
    // Keeps the touch target alive after the button has gone, both while the click is still being
    // delivered and for the second click.
    const auto square = pause->buttonListenerImage();
    // The flow answers the click by closing the screen that holds the button.
    const auto listener = world.bus->subscribeDisplay(
        "openPausePopup", core::eventbus::IVelEventBus::DisplayCallback([&](platform::display::Event&) {
            // The content layer holds a reference too, so the button must leave it before the
            // reset can drop the last owner. All this happens inside the button's own click
            // handling, which must not touch its members after the event returns.
            pause->removeFromParent(false);
            pause->dispose();
            pause.reset();
        }));
    WidgetWorld::touch(square, TouchPhase::Began, {0, 0});
    WidgetWorld::touch(square, TouchPhase::Ended, {0, 0});
    EXPECT_EQ(pause, nullptr);
    EXPECT_EQ(world.sentTypes(), std::vector<std::string>{"openPausePopup"});
    WidgetWorld::touch(square, TouchPhase::Began, {0, 0});
    WidgetWorld::touch(square, TouchPhase::Ended, {0, 0});
    // The second click on the orphaned square adds nothing to the first event.
    EXPECT_EQ(world.sent.size(), 1U);
}

TEST(WidgetsTeardown, PopupBackingDestroyedMidAnimationHearsNothing) {
    // The close lasts 0.4 s, so destroy comes before its first frame, halfway through it and just
    // after its end. A run of 0 seconds advances no frame at all.
    for (const double after : {0.0, 0.2, 0.45}) {
        WidgetWorld world;
        auto backing = std::make_shared<puzzle::widgets::PopupBacking>(world.managers);
        backing->initialize("dbPopups", "quarter");
        backing->addHeader("dbPopups", "header");
        world.content->addChild(backing);
        backing->appear();
        world.run(0.1);
        // The intro takes 0.6 s and is only 0.1 s in, so the close interrupts it.
        backing->disappear();
        world.run(after);
        // The displays are gathered while the backing still lists its armatures; after destroy the
        // header list is expected to be empty.
        auto displays = armatureDisplays(backing->backingArmatures());
        for (const auto& d : armatureDisplays(backing->headerArmatures())) displays.push_back(d);
        displays.push_back(backing);
        backing->destroy();
        sendEverything(displays);
        backing->appear();
        backing->disappear();
        backing->hide();
        // A header added after destroy must be refused, which the empty list below confirms.
        backing->addHeader("dbPopups", "header");
        world.run(1);
        EXPECT_TRUE(backing->headerArmatures().empty());
        EXPECT_EQ(world.tweens->activeCount(), 0U);
        EXPECT_EQ(world.animations->clock.size(), 0U);
        // Passing true disposes the backing as well, so a second release after destroy must do no
        // harm.
        backing->removeFromParent(true);
    }
    // Dropped without destroy while the hide waits.
    WidgetWorld world;
    {
        auto backing = std::make_shared<puzzle::widgets::PopupBacking>(world.managers);
        backing->initialize("dbPopups", "quarter");
        // The backing has no parent and is dropped at the end of this block, so its pending hide
        // comes due during the run below without it.
        backing->disappear();
    }
    world.run(1);
    EXPECT_EQ(world.animations->clock.size(), 0U);
}

TEST(WidgetsTeardown, TextButtonAndMirroredMovieReleasedMidPressHearNothing) {
    WidgetWorld world;
    auto button = std::make_shared<puzzle::widgets::ButtonWithIconAndText>(world.managers);
    button->initialize("orangeButton_up", "icon_play", "play");
    button->x = 200;
    button->y = 300;
    world.content->addChild(button);
    int triggers = 0;
    const auto listener = button->subscribe(puzzle::widgets::ButtonWithIconAndText::TRIGGERED,
                                            [&](platform::display::Event&) { ++triggers; });
    const std::shared_ptr<DisplayObject> backing = button->buttonBacking();
    // Leaves the press open, so the Ended sent after destroy would complete a click if the
    // listener had stayed.
    WidgetWorld::touch(backing, TouchPhase::Began, {200, 300});
    button->destroy();
    sendEverything({backing, button});
    // These late calls have no result to check; they must simply return on a button whose parts
    // have been released.
    button->setText("later");
    button->alignElementsHorizontallyFixed();
    button->alignElementsHorizontallyDynamic();
    EXPECT_EQ(triggers, 0);
    EXPECT_EQ(world.soundCount("ButtonClick"), 0);

    auto mirrored = std::make_shared<puzzle::widgets::MirroredDragonBones>(world.managers, "dbPopups", "header");
    world.content->addChild(mirrored);
    mirrored->playAnimation("intro");
    world.run(0.2);
    // Destroy comes 0.2 s into the 0.6 s intro, and the displays have to be collected before it.
    const auto displays = armatureDisplays(mirrored->armatures());
    mirrored->destroy();
    sendEverything(displays);
    // A new animation asked of the destroyed movie must not put its armatures back on the clock,
    // which is checked after the run.
    mirrored->playAnimation("close");
    world.run(1);
    EXPECT_EQ(world.animations->clock.size(), 0U);
}

}  // namespace
}  // namespace widgets_test
