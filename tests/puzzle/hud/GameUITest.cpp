// The HUD assembled on the game panel: its parts' delays, places and visibility by level, the score reports, the
// slide away when the moves run out and back with extra moves, and its release.
#include <gtest/gtest.h>

#include <functional>

#include "HudWorld.hpp"
#include "core/ui/text/HighlightedVelTextField.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "platform/trace/Trace.hpp"
#include "puzzle/hud/BlockedSwapUI.hpp"
#include "puzzle/hud/ChallengeObjectiveButton.hpp"
#include "puzzle/hud/MovesUI.hpp"
#include "puzzle/hud/ReleaseToUndoUI.hpp"
#include "puzzle/hud/ScoreUI.hpp"
#include "puzzle/hud/StageNameUI.hpp"
#include "puzzle/widgets/PauseButton.hpp"
#include "puzzle/widgets/UndoButton.hpp"

namespace hud_test {
namespace {

using platform::display::DisplayObject;

using PartOf = std::function<std::shared_ptr<DisplayObject>(const GameUI&)>;

// The getters return parts of different types, so each is cast up to DisplayObject and one table
// or loop can hold them all. The part is looked up when the function is called, so call it while
// the HUD is alive: after the panel's destroy moves() returns null, and the cast passes that null
// on.
const PartOf kMoves = [](const GameUI& h) { return std::static_pointer_cast<DisplayObject>(h.moves()); };
const PartOf kScore = [](const GameUI& h) { return std::static_pointer_cast<DisplayObject>(h.score()); };
const PartOf kStageName = [](const GameUI& h) { return std::static_pointer_cast<DisplayObject>(h.stageName()); };
const PartOf kObjective = [](const GameUI& h) { return std::static_pointer_cast<DisplayObject>(h.challengeButton()); };
const PartOf kUndo = [](const GameUI& h) { return std::static_pointer_cast<DisplayObject>(h.undoButton()); };
const PartOf kPause = [](const GameUI& h) { return std::static_pointer_cast<DisplayObject>(h.pauseButton()); };

// Each pair of part and delay gets a HudWorld of its own, so the delay is measured from a fresh
// level start. Alpha is the signal: 0 while the part waits, above 0 once it has begun to appear.
TEST(GameUI, EachPartStartsItsEntranceAfterItsDelay) {
    struct Case {
        const char* what;
        const char* type;
        int index;
        std::vector<std::pair<PartOf, double>> delays;
    };
    // Stage 1 and day 1 play the long entrance; stage 0 never won and day 0 the short one.
    const std::vector<Case> cases = {
        {"long entrance, stage",
         "Stage",
         1,
         {{kMoves, 0.3}, {kStageName, 0.3}, {kScore, 1.2}, {kUndo, 2.4}, {kPause, 3.3}}},
        {"short entrance, stage",
         "Stage",
         0,
         {{kMoves, 0.5}, {kStageName, 0.5}, {kScore, 0.5}, {kUndo, 0.5}, {kPause, 0.5}}},
        {"long entrance, daily", "DailyChallenge", 1, {{kObjective, 1.2}}},
        {"short entrance, daily", "DailyChallenge", 0, {{kObjective, 0.5}}},
    };
    for (const Case& c : cases) {
        for (const auto& [partOf, delay] : c.delays) {
            HudWorld world;
            world.open(c.type, c.index);
            const auto part = partOf(*world.hud);
            ASSERT_NE(part, nullptr);
            EXPECT_EQ(part->alpha, 0) << c.what << ": transparent from the start";
            // The two moments below bracket the delay: for 0.3 the part must still be transparent
            // at 0.28 and showing by 0.33, so a delay that shifts by more than a few hundredths
            // fails.
            world.runTo(delay - 0.02);
            EXPECT_EQ(part->alpha, 0) << c.what << ": still waiting at " << world.elapsed;
            world.runTo(delay + 0.03);
            EXPECT_GT(part->alpha, 0) << c.what << ": appearing after " << delay << " s";
        }
    }
}

TEST(GameUI, PlacesItsPartsByTheGrid) {
    struct Case {
        int rows;
        int cols;
        // Take h as rows times cell size: blockedY is 579 - h and releaseY is 699 - h / 2. Seven
        // rows of 68 give h = 476, so 103 and 461; nine rows of 45 give 405, so 174 and 496.5.
        // movesX is W / 2 and undoX is W - 31, so W = 477 gives 238.5 and 446.
        double movesX, movesY, scoreX, scoreY, nameY, blockedY, releaseY, undoX;
    };
    // 5 columns: cells of 81, W 477, the grid's top at 193; 6 columns: cells of 68, W 480; 9: cells of 45, W 477.
    for (const Case& c : {
             // Two tall grids, 486 and 476 high, then two short ones, 408 and 405. Over the short
             // ones the moves display drops from 5 to 50 and the score display with it, from 83 to
             // 128; the name plate stays at 729.
             Case{6, 5, 238.5, 5, 240, 83, 729, 93, 456, 446},
             Case{7, 6, 240, 5, 240, 83, 729, 103, 461, 449},
             Case{6, 6, 240, 50, 240, 128, 729, 171, 495, 449},
             Case{9, 9, 238.5, 50, 240, 128, 729, 174, 496.5, 446},
         }) {
        HudWorld world;
        // Must come before the level opens, because the parts are placed during the opening: their
        // places are read straight afterwards, with no frame run.
        world.board->setGrid(c.rows, c.cols);
        world.open("Stage", 1);
        const GameUI& hud = *world.hud;
        const std::string grid = std::to_string(c.rows) + "x" + std::to_string(c.cols);
        EXPECT_DOUBLE_EQ(hud.moves()->x, c.movesX) << grid;
        EXPECT_DOUBLE_EQ(hud.moves()->y, c.movesY) << grid;
        // The score display keeps to 240 even where W is 477 and the parts centred by W stand at
        // 238.5.
        EXPECT_DOUBLE_EQ(hud.score()->x, c.scoreX) << grid;
        EXPECT_DOUBLE_EQ(hud.score()->y, c.scoreY) << grid;
        EXPECT_DOUBLE_EQ(hud.stageName()->x, c.movesX) << grid;
        EXPECT_DOUBLE_EQ(hud.stageName()->y, c.nameY) << grid;
        EXPECT_DOUBLE_EQ(hud.challengeButton()->x, c.movesX) << grid << ": where the name would be";
        EXPECT_DOUBLE_EQ(hud.challengeButton()->y, c.nameY) << grid;
        EXPECT_DOUBLE_EQ(hud.blockedSwap()->x, c.movesX) << grid;
        EXPECT_DOUBLE_EQ(hud.blockedSwap()->y, c.blockedY) << grid;
        EXPECT_DOUBLE_EQ(hud.releaseToUndo()->x, c.movesX) << grid;
        EXPECT_DOUBLE_EQ(hud.releaseToUndo()->y, c.releaseY) << grid;
        EXPECT_DOUBLE_EQ(hud.undoButton()->x, c.undoX) << grid << ": bottom right, 10 from the edge";
        EXPECT_DOUBLE_EQ(hud.undoButton()->y, 731) << grid;
        EXPECT_DOUBLE_EQ(hud.pauseButton()->x, 31) << grid << ": bottom left";
        EXPECT_DOUBLE_EQ(hud.pauseButton()->y, 731) << grid;
    }
}

// Reads the parts as soon as the level is open, without running a frame. Alpha plays no role, so a
// part that is still transparent while it waits for its entrance counts as shown.
TEST(GameUI, ShowsThePartsTheLevelHas) {
    struct Case {
        const char* type;
        int index;
        bool objective, undo, stageName, moves, score;
    };
    // Each flag is true in one row at least and false in another, so a part stuck on or off would
    // fail. The stage name and the objective button share one place and are never expected
    // together.
    for (const Case& c : {
             Case{"Stage", 1, false, true, true, true, true},
             Case{"Tutorial", 0, false, false, false, false, false},  // the script's level: no score either
             Case{"Tutorial", 1, false, false, false, false, true},   // unlimited moves, no undo
             Case{"DailyChallenge", 2, true, true, false, true, true},
         }) {
        HudWorld world;
        world.open(c.type, c.index);
        const GameUI& hud = *world.hud;
        const std::string level = std::string(c.type) + ":" + std::to_string(c.index);
        // A part can be absent by being invisible or by having no parent, and either counts as not
        // shown. The part must exist even on a level that does not use it, as the pointer is
        // followed without a check.
        const auto shown = [&](const std::shared_ptr<DisplayObject>& part) {
            return part->visible && part->parent() != nullptr;
        };
        EXPECT_EQ(shown(hud.challengeButton()), c.objective) << level;
        EXPECT_EQ(shown(hud.undoButton()), c.undo) << level;
        EXPECT_EQ(shown(hud.stageName()), c.stageName) << level;
        EXPECT_EQ(shown(hud.moves()), c.moves) << level;
        EXPECT_EQ(shown(hud.score()), c.score) << level;
        // The pause button and the two bubbles' places are always there.
        EXPECT_TRUE(shown(hud.pauseButton())) << level;
    }
}

// A child with a higher index draws over those before it, so the indexes are the stacking order:
// the HUD layer, then the board, then the HUD itself with its bubbles and buttons.
TEST(GameUI, StacksTheDisplaysUnderTheBoardAndTheBubblesAndButtonsOverIt) {
    HudWorld world;
    auto& panel = world.open("Stage", 1);
    const auto& elements = *panel.elementsLayer();
    ASSERT_EQ(elements.getChildAt(0), world.hud->hudLayer());
    EXPECT_LT(elements.getChildIndex(world.board->view().get()), elements.getChildIndex(world.hud.get()));
    const auto& layer = *world.hud->hudLayer();
    // The exact counts matter as much as the order: on a stage the objective button belongs to
    // neither list, and a stray child would fail here.
    ASSERT_EQ(layer.numChildren(), 3u);
    EXPECT_EQ(layer.getChildAt(0), world.hud->score());
    EXPECT_EQ(layer.getChildAt(1), world.hud->stageName());
    EXPECT_EQ(layer.getChildAt(2), world.hud->moves()) << "the moves display joins on top when the game starts";
    ASSERT_EQ(world.hud->numChildren(), 4u);
    EXPECT_EQ(world.hud->getChildAt(0), world.hud->releaseToUndo());
    EXPECT_EQ(world.hud->getChildAt(1), world.hud->blockedSwap());
    EXPECT_EQ(world.hud->getChildAt(2), world.hud->undoButton());
    EXPECT_EQ(world.hud->getChildAt(3), world.hud->pauseButton());
}

TEST(GameUI, ShowsTheScoreGroupedAndTheMovesLeftAsTheyChange) {
    HudWorld world;
    auto& panel = world.open("Stage", 1);
    EXPECT_EQ(world.hud->score()->valueTextField()->text(), "0");
    EXPECT_EQ(world.hud->moves()->valueText()->text(), "20");
    world.dm().setScore(core::common::BigInt(1234567));
    // The level allows 20 moves, so 19 made leaves 1. No frame runs before the texts are read:
    // both displays follow the data at once.
    world.dm().setNumMovesMade(19);
    EXPECT_EQ(world.hud->score()->valueTextField()->text(), "1,234,567");
    EXPECT_EQ(world.hud->moves()->valueText()->text(), "1");
    // Writes the number straight to the display while the data still says 1 is left.
    world.hud->setMovesText(2);
    EXPECT_EQ(world.hud->moves()->valueText()->text(), "2");

    // Both pointers are taken before the destroy, because the HUD lets go of its own: moves() is
    // null afterwards, and this copy is what allows a look at the emptied display.
    const auto layer = world.hud->hudLayer();
    const auto moves = world.hud->moves();
    panel.destroy();
    EXPECT_EQ(layer->numChildren(), 0u) << "every display left the HUD layer";
    world.dm().setNumMovesMade(4);  // nothing listens any more
    world.hud->updateMovesText();
    world.hud->setMovesText(9);
    EXPECT_EQ(moves->numChildren(), 0u);
    EXPECT_EQ(world.hud->moves(), nullptr);
}

// An allowance of 0 means no limit, not no moves left. Four moves counted against it would give
// -4, so the display has to stay hidden when the count changes, not just at the start.
TEST(GameUI, ALevelWithoutAMoveLimitShowsNoMoves) {
    HudWorld world;
    world.open("Tutorial", 2);
    ASSERT_EQ(world.dm().numMovesAllowed(), 0);
    world.run(1);
    EXPECT_FALSE(world.hud->moves()->visible);
    world.dm().setNumMovesMade(4);
    EXPECT_FALSE(world.hud->moves()->visible);
}

// A report goes out for each setting, not for each change: 100 set twice gives two reports, and
// the fall to 40 a third.
TEST(GameUI, ReportsEverySettingOfTheScoreRisenFallenOrEqual) {
    HudWorld world;
    world.open("Stage", 2);
    // Drops whatever was reported while the level opened, so the size check counts the three
    // settings below alone.
    world.scoreReports.clear();
    for (const int score : {100, 100, 40}) world.dm().setScore(core::common::BigInt(score));
    ASSERT_EQ(world.scoreReports.size(), 3u);
    const int expected[] = {100, 100, 40};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(world.scoreReports[i].levelNum, 2);
        EXPECT_EQ(world.scoreReports[i].levelType, "Stage");
        EXPECT_EQ(world.scoreReports[i].score.toString(), std::to_string(expected[i]));
    }
    EXPECT_EQ(world.hud->score()->valueTextField()->text(), "40");
}

// Takes one HUD through the whole offer: away, a second out-of-moves call, then back. The run
// times add up, so a changed step shifts the checks after it.
TEST(GameUI, RunningOutOfMovesSlidesTheScoreAwayAndExtraMovesBringItBack) {
    HudWorld world;
    world.open("Stage", 1);  // 7 x 6: the score display stands at 83, the grid is 476 high
    // Goes past the last entrance, which waits 3.3 s, so the places and alphas below are not those
    // of an entrance still playing.
    world.run(4);
    GameUI& hud = *world.hud;
    ASSERT_DOUBLE_EQ(hud.score()->y, 83);
    hud.onOutOfMoves();
    world.run(0.1);
    EXPECT_NEAR(hud.score()->y, 83, 0.5) << "the slide waits 0.1 s";
    // Now 0.45 s after the call: 0.1 s of waiting and half of a 0.7 s slide. The curve is
    // symmetric, so half the time is half the way, (83 + 186) / 2 = 134.5.
    world.run(0.35);
    EXPECT_NEAR(hud.score()->y, (83 + 186) / 2.0, 1) << "halfway: the quintic curve's middle";
    // At 0.85 s in all the slide has ended, so its final place can be compared exactly: 762 - 476
    // - 100 = 186.
    world.run(0.4);
    EXPECT_DOUBLE_EQ(hud.score()->y, 762 - 476 - 100);
    for (const auto& button : {kObjective(hud), kUndo(hud), kPause(hud)})
        EXPECT_FALSE(button->touchable) << "the buttons take no touches";
    world.run(1.1);
    for (const auto& part : {kMoves(hud), kScore(hud), kStageName(hud)}) EXPECT_EQ(part->alpha, 0);

    hud.onOutOfMoves();  // the game ends after the offer: nothing changes
    world.run(1);
    EXPECT_DOUBLE_EQ(hud.score()->y, 186);
    EXPECT_EQ(hud.score()->alpha, 0);

    // 17 of 20 made leaves 3, yet the grant puts the text at 0 and setMovesText then counts it up.
    // updateMovesText goes back to the data, which must agree with the last orb.
    world.dm().setNumMovesMade(17);
    hud.onExtraMovesGranted();
    EXPECT_EQ(hud.moves()->valueText()->text(), "0") << "the orbs count from 0";
    EXPECT_TRUE(hud.undoButton()->isEnabled());
    for (const auto& button : {kObjective(hud), kUndo(hud), kPause(hud)}) EXPECT_TRUE(button->touchable);
    for (const int orb : {1, 2, 3}) {
        hud.setMovesText(orb);
        EXPECT_EQ(hud.moves()->valueText()->text(), std::to_string(orb));
    }
    hud.updateMovesText();
    EXPECT_EQ(hud.moves()->valueText()->text(), "3");
    world.run(0.8);
    EXPECT_DOUBLE_EQ(hud.score()->y, 83);
    for (const auto& part : {kMoves(hud), kScore(hud), kStageName(hud), kPause(hud)}) EXPECT_EQ(part->alpha, 1);
    EXPECT_FALSE(hud.challengeButton()->visible) << "a stage shows no objective button, extra moves or not";
}

// The point is the display's own place plus the number's place inside it. The sum is in the
// coordinates of the display's parent, and no scale enters into it.
TEST(GameUI, TheMovesPointIsTheNumberOfTheMovesDisplay) {
    HudWorld world;
    world.open("Stage", 1);
    const auto& moves = *world.hud->moves();
    EXPECT_DOUBLE_EQ(world.hud->movesUIX(), moves.x + moves.valueText()->x);
    EXPECT_DOUBLE_EQ(world.hud->movesUIY(), moves.y + moves.valueText()->y);
}

TEST(GameUI, DestroyReleasesEveryPartAndEmptiesTheAnimationClock) {
    HudWorld world;
    auto& panel = world.open("DailyChallenge", 1);
    // The objective button still waits for its 1.2 s, so the release meets pending work as well as
    // running movies. The assertion that follows keeps the later check for an empty clock from
    // passing on one that never held anything.
    world.run(0.6);
    ASSERT_GT(world.animations->clock().size(), 0u);
    // Keeps the HUD alive past the panel's destroy, so the late calls land on a released object
    // and not on a freed one.
    const auto hud = world.hud;
    // Gathered before the release, while the getters still return the parts. Holding them here
    // also keeps them in memory, so their disposed state can be read.
    const std::vector<std::shared_ptr<DisplayObject>> parts = {
        kMoves(*hud), kScore(*hud), kStageName(*hud),   kObjective(*hud),
        kUndo(*hud),  kPause(*hud), hud->blockedSwap(), hud->releaseToUndo()};
    panel.destroy();
    EXPECT_EQ(world.animations->clock().size(), 0u);
    for (const auto& part : parts) {
        EXPECT_TRUE(part->isDisposed());
        EXPECT_EQ(part->parent(), nullptr);
    }
    // Taken after the release as the baseline that the calls below must leave unchanged.
    const std::size_t tweens = world.world.data.tweens->activeCount();
    world.dm().setScore(core::common::BigInt(5));
    hud->showBlockedSwap("tooSmall");
    hud->showReleaseToUndo();
    hud->onOutOfMoves();
    hud->onExtraMovesGranted();
    EXPECT_EQ(world.world.data.tweens->activeCount(), tweens) << "nothing starts after the release";
    // Longer than the longest delay, 3.3 s, so a call left pending by the entrance would come due
    // here, on parts already disposed.
    world.run(4);
}

TEST(GameUI, AMissingMovieOrPictureLeavesItsPieceOutLoggedOnce) {
    HudWorld world(gamepanel_test::shippedLevelFile(), HudWorld::Art::None);
    // Has to be listening before the level opens, because the opening builds the HUD and asks for
    // its art.
    platform::trace::TraceCapture log;
    world.open("Stage", 1);
    world.run(4);
    GameUI& hud = *world.hud;
    EXPECT_EQ(hud.score()->frames(), nullptr);
    EXPECT_EQ(hud.moves()->frames(), nullptr);
    world.move(200000);
    EXPECT_EQ(hud.score()->valueTextField()->text(), "200,000") << "the texts work without their frames";
    EXPECT_TRUE(hud.score()->isCloseScoreAnimationRunning());
    hud.showBlockedSwap("tooSmall");
    hud.showReleaseToUndo();
    EXPECT_TRUE(hud.blockedSwap()->isOpen());
    // 17 of 20 made leaves 3 moves, few enough to start the pulse, which must run without the
    // frames.
    world.dm().setNumMovesMade(17);
    EXPECT_TRUE(hud.moves()->isPulsing());
    hud.onOutOfMoves();
    hud.onExtraMovesGranted();
    world.run(3);
    // Finds the text anywhere in a line, so whatever the log puts around the message does not
    // affect the count.
    const auto count = [&](const std::string& text) {
        return std::count_if(log.lines().begin(), log.lines().end(),
                             [&](const std::string& line) { return line.find(text) != std::string::npos; });
    };
    // Eight quarters of two bubbles ask for one movie; both buttons for one picture.
    for (const char* miss :
         {"movie dbFrames not found, name = 2_topUI", "movie dbFrames not found, name = 2_movesUI",
          "movie dbFrames not found, name = 2_modeUI", "movie dbFrames not found, name = btn_flight_info",
          "movie dbFrames not found, name = btn_undo", "movie dbFrames not found, name = btn_pause",
          "movie dbPopups not found, name = popup_message_fue", "texture not found, name = whiteSquare32"})
        EXPECT_EQ(count(miss), 1) << miss;
}

}  // namespace
}  // namespace hud_test
