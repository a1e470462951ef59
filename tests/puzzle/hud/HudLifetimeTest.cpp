// Each part of the HUD, and the HUD as a whole, released in the middle of its animations or by a full-screen
// change, then sent every call and event it knows: nothing runs, plays or is sent afterwards (run under the
// address sanitizer, nothing is touched once freed either).
#include <gtest/gtest.h>

#include <functional>

#include "HudWorld.hpp"
#include "puzzle/constants/MoveFailTypes.hpp"
#include "puzzle/hud/BlockedSwapUI.hpp"
#include "puzzle/hud/ChallengeObjectiveButton.hpp"
#include "puzzle/hud/MovesUI.hpp"
#include "puzzle/hud/ReleaseToUndoUI.hpp"
#include "puzzle/hud/ScoreUI.hpp"
#include "puzzle/hud/StageNameUI.hpp"

namespace hud_test {
namespace {

using platform::display::DisplayObject;
using platform::display::TouchPhase;
using puzzle::hud::BlockedSwapUI;
using puzzle::hud::ChallengeObjectiveButton;
using puzzle::hud::MovesUI;
using puzzle::hud::ReleaseToUndoUI;
using puzzle::hud::ScoreUI;
using puzzle::hud::StageNameUI;

/// A part built on its own, set going, released, then called again.
struct PartCase {
    // Names the part in the failure messages, since all the cases go through the same checks.
    const char* name;
    /// Builds the part under `parent` and starts its animations; returns it.
    std::function<std::shared_ptr<DisplayObject>(HudWorld&, platform::display::Sprite& parent)> start;
    // Ends the part by its own method: dispose() for the score, moves and stage-name displays,
    // destroy() for the button and the two bubbles.
    std::function<void(DisplayObject&)> release;
    /// Every operation of the part.
    std::function<void(DisplayObject&)> poke;
};

// Gets back the concrete type that the table's common signature hides. The cast is to a reference,
// so a row that pairs a part with the wrong type throws std::bad_cast instead of going on with a
// bad pointer.
template <class T>
T& as(DisplayObject& part) {
    return dynamic_cast<T&>(part);
}

// Built on the first call and then kept. The table holds functions and no parts, so a case can
// start again in a new world with nothing carried over. Each poke ends by releasing the part a
// second time, which must be harmless too.
const std::vector<PartCase>& partCases() {
    static const std::vector<PartCase> cases = {
        {"score display",
         [](HudWorld& w, platform::display::Sprite& parent) {
             auto part = std::make_shared<ScoreUI>(w.world.data.locator());
             part->initialize(0);
             parent.addChild(part);
             // The 0.2 s delay is over within the 0.4 s that follow, so the entrance has begun
             // before the first score arrives.
             part->onStartNewGame(0x1FD2D1, 0xB3FFFE, 0.2);
             w.run(0.4);
             w.move(3000);  // the near-target sequence
             w.run(0.3);
             w.move(12000);  // the surpassed look, its frame intro still to end
             w.run(0.1);
             return part;
         },
         [](DisplayObject& p) { as<ScoreUI>(p).dispose(); },
         [](DisplayObject& p) {
             auto& part = as<ScoreUI>(p);
             // The 0.1 s delay is well inside the 3 s the test runs afterwards, so a start that
             // got through would have time to play its sounds.
             part.onStartNewGame(0, 0, 0.1);
             part.appear();
             part.updateScoreText();
             part.disappear();
             part.dispose();
         }},
        {"moves display",
         [](HudWorld& w, platform::display::Sprite& parent) {
             auto part = std::make_shared<MovesUI>(w.world.data.locator());
             part->initialize(1);
             parent.addChild(part);
             part->onStartNewGame(0x4ED647, 0xBBFFB8, 0.1);
             w.run(0.3);
             // This pulse does not end by itself, so the release has to stop it; it cannot count
             // on the tween running out.
             part->updateMovesText(3);  // the endless pulse
             w.run(0.2);
             return part;
         },
         [](DisplayObject& p) { as<MovesUI>(p).dispose(); },
         [](DisplayObject& p) {
             auto& part = as<MovesUI>(p);
             part.onStartNewGame(0, 0, 0.1);
             part.appear();
             part.updateMovesText(3);
             part.playLowOnMovesCallout();
             part.disappear();
             part.dispose();
         }},
        {"stage-name plate",
         [](HudWorld& w, platform::display::Sprite& parent) {
             auto part = std::make_shared<StageNameUI>(w.world.data.locator());
             part->initialize(2, "chrysalis");
             parent.addChild(part);
             part->onStartNewGame(0xF2F074, 0.1);
             // Ends 0.2 s past the delay, so the entrance has begun when the release comes.
             w.run(0.3);
             return part;
         },
         [](DisplayObject& p) { as<StageNameUI>(p).dispose(); },
         [](DisplayObject& p) {
             auto& part = as<StageNameUI>(p);
             part.onStartNewGame(0, 0.1);
             part.appear();
             part.disappear();
             part.dispose();
         }},
        {"objective button",
         [](HudWorld& w, platform::display::Sprite& parent) {
             auto part = std::make_shared<ChallengeObjectiveButton>(w.world.data.locator());
             part->initialize();
             parent.addChild(part);
             part->onStartNewGame(0xD5C8FF, 0xFFC4E7, 0.3);  // released before it appears
             // Only a third of the 0.3 s delay: the appearance is still a pending call, which the
             // release has to cancel. The touch that follows is begun and left open, for the poke
             // to end.
             w.run(0.1);
             HudWorld::touch(part, TouchPhase::Began, 0, 0);
             return part;
         },
         [](DisplayObject& p) { as<ChallengeObjectiveButton>(p).destroy(); },
         [](DisplayObject& p) {
             auto& part = as<ChallengeObjectiveButton>(p);
             part.onStartNewGame(0, 0, 0.1);
             part.appear();
             part.disappear();
             // Completes the tap begun before the release, which must not open the objective
             // popup. The touch takes an owning pointer, and shared_from_this can give one because
             // the test still holds the part.
             HudWorld::touch(part.shared_from_this(), TouchPhase::Ended, 0, 0);
             part.destroy();
         }},
        {"blocked-move bubble",
         [](HudWorld& w, platform::display::Sprite& parent) {
             auto part = std::make_shared<BlockedSwapUI>(w.world.data.locator());
             parent.addChild(part);
             part->show(puzzle::constants::MoveFailTypes::TOO_SMALL);  // its close 2 s ahead
             // Leaves 1.8 s until the close, which falls inside the 3 s run after the release: a
             // close that was not cancelled would come due there.
             w.run(0.2);
             return part;
         },
         [](DisplayObject& p) { as<BlockedSwapUI>(p).destroy(); },
         [](DisplayObject& p) {
             auto& part = as<BlockedSwapUI>(p);
             part.show(puzzle::constants::MoveFailTypes::TOO_MANY_TILES);
             part.hide();
             part.destroy();
         }},
        {"release-to-undo bubble",
         [](HudWorld& w, platform::display::Sprite& parent) {
             auto part = std::make_shared<ReleaseToUndoUI>(w.world.data.locator());
             parent.addChild(part);
             part->show();
             w.run(0.2);
             part->hide();  // mid fade-out
             w.run(0.1);
             return part;
         },
         [](DisplayObject& p) { as<ReleaseToUndoUI>(p).destroy(); },
         [](DisplayObject& p) {
             auto& part = as<ReleaseToUndoUI>(p);
             part.show();
             part.hide();
             part.destroy();
         }},
    };
    return cases;
}

TEST(HudLifetime, EachPartReleasedMidAnimationRunsNothingAfterwards) {
    for (const PartCase& c : partCases()) {
        // With false the release itself has to stop the running tweens and calls; with true they
        // are already gone, and the release has to manage without them.
        for (const bool fullScreenChange : {false, true}) {
            // New for each pass, because the tweens, sounds and bus events checked below are
            // totals of the whole world.
            HudWorld world;
            auto parent = std::make_shared<platform::display::Sprite>();
            // Watches the part without owning it. The inner block drops the test's own pointer at
            // its end, so a part that lives on after that is held by something else.
            std::weak_ptr<DisplayObject> weak;
            {
                auto part = c.start(world, *parent);
                weak = part;
                // A full-screen change stops every tween and delayed call first, then closes the screens.
                if (fullScreenChange) world.world.data.tweens->killAll();
                c.release(*part);
                EXPECT_TRUE(part->isDisposed()) << c.name;
                EXPECT_EQ(world.world.data.tweens->activeCount(), 0u) << c.name << ": its tweens and calls stopped";
                // The part may have played sounds while it was alive, so the total is taken after
                // the release and only a later rise fails.
                const auto sounds = world.world.data.sounds->plays.size();
                c.poke(*part);
                // Outlasts the blocked-move bubble's 2 s close and the short delays given to the
                // other parts.
                world.run(3);
                EXPECT_EQ(world.world.data.tweens->activeCount(), 0u) << c.name << ": nothing started again";
                EXPECT_EQ(world.world.data.sounds->plays.size(), sounds) << c.name;
                EXPECT_EQ(world.busCount("openChallengeObjectivePopup"), 0) << c.name;
            }
            // The parent goes first, as it could still own the part as a child. The world is alive
            // at this point, so anything in it that kept the part, such as a tween or a listener,
            // would leave the weak pointer unexpired.
            parent.reset();
            EXPECT_TRUE(weak.expired()) << c.name << ": nothing holds the released part";
        }
    }
}

TEST(HudLifetime, TheHudClosedWithItsScreenHearsNothingMore) {
    for (const bool fullScreenChange : {false, true}) {
        HudWorld world;
        auto& panel = world.open("DailyChallenge", 1);  // the long entrance: the buttons still wait
        // Just past the objective button's 1.2 s, so its entrance has begun while later ones are
        // still pending.
        world.run(1.3);
        const auto hud = world.hud;
        world.move(3000);
        // Three moves left sets off the pulse. With both bubbles open and the slide begun as well,
        // the release meets several animations at once.
        world.dm().setNumMovesMade(world.dm().numMovesAllowed() - 3);
        hud->showBlockedSwap("tooSmall");
        hud->showReleaseToUndo();
        hud->onOutOfMoves();
        // Past the slide's 0.1 s wait and well short of its end, so the displays are released
        // while they move.
        world.run(0.2);
        if (fullScreenChange) world.world.data.tweens->killAll();
        // Taken while the HUD still has the button, to be touched after the release.
        const auto button = hud->challengeButton();
        panel.destroy();
        EXPECT_EQ(world.world.data.tweens->activeCount(), 0u);

        const auto sounds = world.world.data.sounds->plays.size();
        const auto reports = world.scoreReports.size();
        // The data manager outlives the HUD, so these two changes would reach a listener that the
        // release had left in place.
        world.dm().setScore(core::common::BigInt(9000));
        world.dm().setNumMovesMade(1);
        // The HUD object is still held here but its parts are gone, so these calls have to return
        // without starting anything.
        hud->onStartNewGame(true);
        hud->onInputDown(1, 2);
        hud->updateMovesText();
        hud->setMovesText(3);
        hud->showBlockedSwap("tooManyTiles");
        hud->showReleaseToUndo();
        hud->hideReleaseToUndo();
        hud->setUndoEnabled(true);
        hud->onOutOfMoves();
        hud->onExtraMovesGranted();
        EXPECT_EQ(hud->movesUI(), nullptr);
        EXPECT_EQ(hud->scoreUI(), nullptr);
        // A whole tap, begun and ended after the release, unlike the split one in the test of the
        // single button.
        HudWorld::touch(button, TouchPhase::Began, 0, 0);
        HudWorld::touch(button, TouchPhase::Ended, 0, 0);
        // The panel has already destroyed the HUD, so this second call must find nothing left to
        // release.
        hud->destroy();
        // Outlasts the 3.3 s of the long entrance and the bubble's 2 s, so a delayed call that
        // survived would come due before the counts below are read.
        world.run(4);
        EXPECT_EQ(world.world.data.tweens->activeCount(), 0u);
        EXPECT_EQ(world.world.data.sounds->plays.size(), sounds);
        EXPECT_EQ(world.scoreReports.size(), reports) << "no report once released";
        EXPECT_EQ(world.busCount("openChallengeObjectivePopup"), 0);
        EXPECT_EQ(world.busCount("openPausePopup"), 0);
    }
}

}  // namespace
}  // namespace hud_test
