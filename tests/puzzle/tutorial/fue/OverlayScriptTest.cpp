// The tutorial overlay's scripts on a game panel: the scrim and its tap-through, the two level scripts with their
// page views and board calls, ids 1, 3, 4 and 6, and a level without a tutorial id.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "OverlayWorld.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "puzzle/tutorial/fue/FUESweetMoves.hpp"
#include "puzzle/widgets/Narrator.hpp"

namespace overlay_test {
namespace {

// The lock on a fresh line is a strict comparison on accumulated time: a total equal to
// MIN_TIME_TAP_THROUGH_DIALOGUE still swallows the tap, with no step, no click event and no sound.
TEST(OverlayTapThrough, ATapCountsOnlyStrictlyAfterEightTenthsOfASecond) {
    OverlayWorld w;
    auto& fue = w.open(FUEUI::LEVEL_LEVEL_2);
    w.listen();
    ASSERT_TRUE(fue.gameScrim()->visible) << "the opening line comes with the scrim";
    // The panel's tick is not run here: the line's time is exactly what the overlay is given.
    fue.update(FUEUI::MIN_TIME_TAP_THROUGH_DIALOGUE);
    w.tap();
    EXPECT_TRUE(w.nextClicks().empty()) << "0.8 s is not enough";
    EXPECT_EQ(fue.currentFUEStep(), 0);
    EXPECT_EQ(w.sounds("ButtonClick"), 0);
    // Time adds up over update calls, so one more millisecond takes the total from 0.8 s to 0.801
    // s. The ignored tap in between must not have reset it.
    fue.update(0.001);
    w.tap();
    // The first tap of id 2 counts twice: the panel hears step 2.
    EXPECT_EQ(w.nextClicks(), (std::vector<std::pair<int, int>>{{0, 2}}));
    EXPECT_EQ(fue.currentFUEStep(), 2);
    EXPECT_EQ(w.sounds("ButtonClick"), 1);
}

// A tap needs the scrim as well as the elapsed time. The first tap moves to step 2, whose line
// shows without a scrim, and from then on the overlay must leave taps alone.
TEST(OverlayTapThrough, TapsWhileTheScrimIsDownChangeNothing) {
    OverlayWorld w;
    w.board->addTile(1, 0);
    auto& fue = w.open(FUEUI::LEVEL_LEVEL_2);
    w.listen();
    w.tapAfterLine();
    ASSERT_EQ(fue.currentFUEStep(), 2);
    // The second line has no scrim: however long it shows, taps pass by the overlay.
    w.run(3000);
    EXPECT_FALSE(fue.gameScrim()->visible);
    w.tap();
    w.tap();
    EXPECT_EQ(fue.currentFUEStep(), 2);
    // The single click is the one from tapAfterLine above; the two later taps must add neither an
    // event nor a sound.
    EXPECT_EQ(w.nextClicks().size(), 1U);
    EXPECT_EQ(w.sounds("ButtonClick"), 1);
}

// The board's input depends on the scrim having gone, not on it having started to go. The test
// samples both fades on either side of their ends to pin that down.
TEST(OverlayScrim, FadesInAndOutAndHoldsTheBoardUntilItHasGone) {
    OverlayWorld w;
    auto& fue = w.open(FUEUI::LEVEL_INTRO_TO_MAMA_MATCH);
    auto& panel = *w.world.panel;
    const auto& scrim = fue.gameScrim();
    // Hidden at once at the level start, then back in for the opening line: 0.4 s from 0 to 0.6.
    EXPECT_TRUE(scrim->visible);
    EXPECT_EQ(scrim->alpha, 0);
    // Half of the 0.4 s fade should give half of 0.6, so 0.3. The tolerance leaves room for the
    // size of the ticks.
    w.run(200);
    EXPECT_NEAR(scrim->alpha, 0.3, 0.02);
    // At 450 ms in total the fade in is over, so the alpha must sit exactly on its end value, and
    // input is still held.
    w.run(250);
    EXPECT_DOUBLE_EQ(scrim->alpha, 0.6);
    EXPECT_FALSE(panel.canBoardReceiveInput());

    w.tapAfterLine();  // step 1: another line with the scrim
    EXPECT_FALSE(panel.canBoardReceiveInput());
    w.tapAfterLine();  // step 2: a line without the scrim replaces it
    EXPECT_FALSE(panel.canBoardReceiveInput()) << "the scrim is still fading";
    // The fade out takes 300 ms. At 290 ms a little alpha is left and the board is still blocked;
    // the next 20 ms reach 310 ms, where the scrim turns invisible and input opens.
    w.run(290);
    EXPECT_TRUE(scrim->visible);
    EXPECT_GT(scrim->alpha, 0);
    EXPECT_FALSE(panel.canBoardReceiveInput());
    w.run(20);
    EXPECT_FALSE(scrim->visible);
    EXPECT_TRUE(fue.isGameplayAllowed());
    EXPECT_TRUE(panel.canBoardReceiveInput()) << "0.3 s after the scrim began to go";
}

// Tiles lifted over the overlay have to be back on the board's own layer as soon as the scrim is
// told to hide, without waiting for its fade.
TEST(OverlayScrim, HidingItReturnsTheLiftedTilesLastFirstAtOnce) {
    OverlayWorld w;
    w.open(FUEUI::LEVEL_LEVEL_2);
    const auto& lifted = w.world.panel->tilesOverFUEUILayer();
    std::vector<std::shared_ptr<platform::display::Sprite>> tiles;
    for (int i = 0; i < 3; ++i) {
        tiles.push_back(std::make_shared<platform::display::Sprite>());
        lifted->addChild(tiles.back());
    }
    // 900 ms is past the 0.8 s lock, so the tap that follows counts.
    w.run(900);
    w.tap();  // the line and its scrim go
    // No time runs between the tap and this check, so the return must happen inside the tap
    // itself.
    EXPECT_EQ(lifted->numChildren(), 0U);
    const auto& layer = w.board->tiles_;
    ASSERT_EQ(layer->numChildren(), 3U);
    // Tiles come off the top of the lifted layer one by one and are appended, which reverses them:
    // lifted as 0, 1, 2, they end up as 2, 1, 0.
    EXPECT_EQ(layer->getChildAt(0), tiles[2]);
    EXPECT_EQ(layer->getChildAt(1), tiles[1]);
    EXPECT_EQ(layer->getChildAt(2), tiles[0]);
}

/// One row of a level script: tap (after the line's lock) or a finished move with that many mama matches, then the
/// page views sent by it (empty: none), and the board calls it makes.
struct Row {
    char action;  // 'T' tap, 'M' merge end
    // Passed to finishMove for 'M' rows and ignored for 'T' rows. In the third level's script it
    // is a running total, not the matches of that one move.
    int mamaMatches;
    // Compared in full and in order with the page views added during the row, so an extra one
    // fails as surely as a missing one.
    std::vector<std::string> pages;
    std::vector<std::string> calls;
};

// Plays the rows in order on one world, so each row starts from the state the previous one left.
// The level must already be open, and its opening page view is not part of any row.
void playScript(OverlayWorld& w, std::int32_t id, const std::vector<Row>& rows) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        SCOPED_TRACE("row " + std::to_string(i) + " " + row.action);
        // pageViews gives the whole history, so its length before the action marks where this
        // row's own entries begin.
        const auto before = w.pageViews().size();
        // Called for its side effect: it drops calls recorded while the level opened or the
        // previous line settled, so they are not charged to this row.
        w.board->take();
        if (row.action == 'T') {
            w.tapAfterLine();
        } else {
            w.finishMove(row.mamaMatches);
        }
        const auto pages = w.pageViews();
        EXPECT_EQ(std::vector<std::string>(pages.begin() + static_cast<std::ptrdiff_t>(before), pages.end()),
                  row.pages);
        // Checked before the settling run below, so the expected calls have to come with the tap
        // or the finished move and not some time later.
        EXPECT_EQ(w.board->take(), row.calls);
        // Let the line settle before the next row.
        w.run(500);
    }
    (void)id;
}

// Taps and finished moves share one sequence here: a row with the wrong action for its step would
// not produce the listed page view and calls.
TEST(OverlayScripts, TheSecondTutorialLevelRunsItsRowsAndEndsAfterTheThirdMove) {
    OverlayWorld w;
    w.board->addTile(1, 0);
    w.board->addTile(1, 3);
    w.open(FUEUI::LEVEL_LEVEL_2);
    w.listen();
    // The opening page view is sent by opening the level, before any tap.
    EXPECT_EQ(w.pageViews(), (std::vector<std::string>{"FUE_2_00_caterpillarNewlyHatched"}));
    EXPECT_TRUE(w.hud->scoreHidden);
    playScript(w, 2,
               {
                   {'T', -1, {"FUE_2_01_oneMoveMakePinkGiant"}, {"force", "callout --o"}},
                   {'M', -1, {"FUE_2_02_efficientlyCreateOrangeGiant"}, {"force", "callout --o"}},
                   {'M', -1, {"FUE_2_03_finallyCreateAnotherPinkGiant"}, {"force", "callout -lo"}},
                   {'T', -1, {}, {"removeHighlights", "returnAll", "callout ---"}},
                   {'M', -1, {"FUE_2_04_prevailTriumphPossibilites"}, {}},
                   {'T', -1, {}, {"removeBorders", "returnAll"}},
               });
    // One entry for each 'T' row and none for the 'M' rows, though those advance the script too.
    // The first entry is already 2 because the first tap counts twice.
    EXPECT_EQ(w.nextClicks(), (std::vector<std::pair<int, int>>{{0, 2}, {0, 3}, {0, 4}}));
    EXPECT_EQ(std::count(w.world.log.begin(), w.world.log.end(), "bus onFinishTutorialLevel"), 1);
    // playScript runs 500 ms after its last row, longer than the 0.3 s fade out, so the alpha has
    // reached zero.
    EXPECT_DOUBLE_EQ(w.overlay->gameScrim()->alpha, 0) << "the last tap lets the scrim go";
}

TEST(OverlayScripts, TheThirdTutorialLevelRunsItsRowsAndEndsAfterTheFourthMamaMatch) {
    OverlayWorld w;
    // Six tiles for the six rows that expect "force". Without a tile at a move's start nothing is
    // forced, as the next test shows for (2, 6), and that row's calls would not match.
    for (const auto& [col, row] : std::vector<std::pair<int, int>>{{4, 4}, {2, 6}, {3, 5}, {3, 2}, {1, 2}, {0, 1}})
        w.board->addTile(col, row);
    w.open(FUEUI::LEVEL_INTRO_TO_MAMA_MATCH);
    w.listen();
    EXPECT_EQ(w.pageViews(), (std::vector<std::string>{"FUE_3_00_thePlayerSlows"}));
    EXPECT_TRUE(w.hud->scoreHidden);
    playScript(w, 5,
               {
                   {'T', -1, {"FUE_3_01_giantsNoLongerSplit"}, {}},
                   {'T', -1, {"FUE_3_02_beginsWithGiant"}, {"force"}},
                   {'M', 0, {"FUE_3_03_thenSecondGiant"}, {"force"}},
                   {'M', 0, {"FUE_3_04_withMountingConfidence"}, {"force"}},
                   {'M', 1, {"FUE_3_05_impressedByMammoths"}, {}},
                   {'T', 1, {"FUE_3_06_proceedsToFormMammoth"}, {"force", "returnAll", "callout ---"}},
                   {'M', 2, {"FUE_3_07_pinkOne"}, {"force", "callout --o"}},
                   {'M', 3, {"FUE_3_08_giantIsForceOfPower"}, {}},
                   {'T', 3, {"FUE_3_09_boldlyMovesGiant"}, {"force"}},
                   {'M', 4, {"FUE_3_10_eagerToPracticeGiants"}, {}},
                   {'T', 4, {}, {}},
               });
    // Five 'T' rows give five entries, numbered from 1. Unlike the second level, the first tap
    // counts once here.
    EXPECT_EQ(w.nextClicks(), (std::vector<std::pair<int, int>>{{0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}}));
    EXPECT_EQ(std::count(w.world.log.begin(), w.world.log.end(), "bus onFinishTutorialLevel"), 1);
}

TEST(OverlayScripts, EachRowBeginsItsMoveAndShowsItsLine) {
    // The move in progress and the line after each row of the third level's script.
    OverlayWorld w;
    w.board->addTile(4, 4);
    auto& fue = w.open(FUEUI::LEVEL_INTRO_TO_MAMA_MATCH);
    // Both lambdas read the overlay afresh on each call, so every check sees the state after the
    // latest step.
    const auto text = [&] { return fue.narrator()->speechText()->text(); };
    const auto move = [&] { return fue.currentFUESweetMove(); };
    EXPECT_EQ(text(), "text of level3fue_thePlayerSlows");
    EXPECT_EQ(move(), nullptr);
    w.tapAfterLine();
    w.tapAfterLine();
    EXPECT_EQ(text(), "text of level3fue_beginsWithGiant");
    // Moves are compared by address: the overlay must point at the shared FUESweetMoves entry, not
    // at an equal copy.
    EXPECT_EQ(move(), &puzzle::tutorial::fue::FUESweetMoves::FIRST_2x2);
    EXPECT_EQ(w.board->forced, w.board->tileAt(4, 4));
    EXPECT_EQ(fue.currentSweetMove(), &move()->boardMove()) << "the board reads the same move";
    // Releasing the tile in the right place ends the move at once, for both getters. The next move
    // begins with the merge end, so in between there is no current move.
    fue.onReleaseForcedTileDraggingInCorrectPlace();
    EXPECT_EQ(move(), nullptr);
    EXPECT_EQ(fue.currentSweetMove(), nullptr);
    w.finishMove(0);
    // The script moves on even though the board lacks the tile for this move: the move and its
    // line are set, and just the forced tile stays null.
    EXPECT_EQ(move(), &puzzle::tutorial::fue::FUESweetMoves::SECOND_2x2);
    EXPECT_EQ(w.board->forced, nullptr) << "no tile on (2, 6): nothing forced";
    EXPECT_EQ(text(), "text of level3fue_thenSecondGiant");
}

// An id of -1 has no script. The test sends the overlay the events that drive the other levels and
// expects no output from any of them.
TEST(OverlayLevels, ALevelWithoutAnIdStaysHiddenAndLetsEverythingThrough) {
    OverlayWorld w;
    auto& tile = w.board->addTile(1, 0);
    auto& fue = w.open(-1, "Stage", 0);
    w.listen();
    EXPECT_FALSE(fue.visible);
    EXPECT_TRUE(fue.isGameplayAllowed());
    EXPECT_TRUE(w.world.panel->canBoardReceiveInput());
    // Eight finished moves and then 30 s of idling pass the thresholds of the other levels, the
    // eighth move of the moves callout and the five moves with 20 s of the mini mama hint.
    for (int i = 0; i < 8; ++i) w.finishMove(1);
    w.run(30000);
    w.tap();
    w.world.panel->onUndoLastMove();
    w.world.panel->onMamaMatch();
    w.world.panel->onSetTileDragging();
    w.board->dragging = &tile;
    fue.onForcedTileMoved(true);
    fue.onReleaseTileDragging();
    EXPECT_TRUE(w.pageViews().empty());
    EXPECT_TRUE(w.nextClicks().empty());
    EXPECT_TRUE(w.board->take().empty());
    EXPECT_FALSE(fue.isNarratorVisible());
    EXPECT_EQ(fue.futureTileBorder(), nullptr);
    EXPECT_EQ(fue.forcedTileDragPath(), nullptr);
    EXPECT_FALSE(w.hud->scoreHidden);
    EXPECT_EQ(w.hud->movesIn, nullptr);
    EXPECT_TRUE(fue.isGameplayAllowed());
}

// On this id the overlay is visible but has no line of its own, so gameplay is allowed throughout
// and taps bring neither clicks nor page views.
TEST(OverlayLevels, TheFirstTutorialLevelShowsTheOverlayButNeverItsScrim) {
    OverlayWorld w;
    auto& tile = w.board->addTile(1, 0);
    auto& fue = w.open(FUEUI::LEVEL_LEVEL_1, "Tutorial", 0);
    w.listen();
    EXPECT_TRUE(fue.visible);
    EXPECT_FALSE(fue.gameScrim()->visible);
    EXPECT_TRUE(fue.isGameplayAllowed());
    // Two seconds are well past the 0.8 s lock, so the tap is not ignored merely for coming too
    // early.
    w.run(2000);
    w.tap();
    for (int i = 0; i < 3; ++i) w.finishMove(1);
    w.run(2000);
    w.tap();
    EXPECT_TRUE(w.nextClicks().empty());
    EXPECT_TRUE(w.pageViews().empty());
    EXPECT_FALSE(fue.gameScrim()->visible);
    EXPECT_TRUE(fue.isGameplayAllowed());
    EXPECT_FALSE(w.hud->scoreHidden) << "the HUD itself hides the score on id 1";

    // The script points the board at a tile; the board lends it the overlay's arrow, which goes at the next pick.
    fue.showCalloutArrowAtTile(&tile);
    ASSERT_TRUE(fue.calloutArrow()->visible);
    w.board->dragging = &tile;
    w.world.panel->onSetTileDragging();
    // Hiding the arrow is not checked at once; 200 ms are given for it to disappear after the
    // pick.
    w.run(200);
    EXPECT_FALSE(fue.calloutArrow()->visible);
    // Moved on by the script's offsets: hidden it stays hidden; shown it shows again at its target moved.
    fue.offsetCalloutArrow(0, 45, std::numbers::pi);
    EXPECT_FALSE(fue.calloutArrow()->visible);
    fue.showCalloutArrowAtTile(&tile);
    // The target is read before the offset because the shift is relative to it: x - 3 and y + 45.
    // The rotation is expected to equal the argument itself.
    const double x = fue.calloutArrow()->targetX();
    const double y = fue.calloutArrow()->targetY();
    fue.offsetCalloutArrow(-3, 45, std::numbers::pi);
    EXPECT_TRUE(fue.calloutArrow()->visible);
    EXPECT_DOUBLE_EQ(fue.calloutArrow()->targetX(), x - 3);
    EXPECT_DOUBLE_EQ(fue.calloutArrow()->targetY(), y + 45);
    EXPECT_DOUBLE_EQ(fue.calloutArrow()->rotation, std::numbers::pi);
}

// The callout waits for a count of finished moves: seven leave the overlay quiet, and the eighth
// brings the line, the scrim and the arrow together.
TEST(OverlayLevels, TheMovesCalloutPointsAtTheMovesAfterTheEighthMove) {
    OverlayWorld w;
    auto& fue = w.open(FUEUI::LEVEL_MOVES_CALLOUT, "Stage", 1);
    w.listen();
    EXPECT_FALSE(fue.gameScrim()->visible);
    for (int i = 0; i < 7; ++i) w.finishMove(0);
    EXPECT_FALSE(fue.isNarratorVisible());
    EXPECT_FALSE(fue.calloutArrow()->visible);
    w.finishMove(0);
    EXPECT_TRUE(fue.isNarratorVisible());
    EXPECT_EQ(fue.narrator()->speechText()->text(), "text of level1fue_keepEyeOnMoves");
    EXPECT_TRUE(fue.gameScrim()->visible);
    ASSERT_TRUE(fue.calloutArrow()->visible);
    // The arrow aims at a fixed point, (388, 171), and not at a tile; the board in this test has
    // none.
    EXPECT_DOUBLE_EQ(fue.calloutArrow()->targetX(), 480 - 92);
    EXPECT_DOUBLE_EQ(fue.calloutArrow()->targetY(), 203 - 32);
    EXPECT_DOUBLE_EQ(fue.calloutArrow()->rotation, 0);
    // While the line shows, the moves display is lent to a panel layer above the overlay. The tap
    // that dismisses the line must hand it back.
    EXPECT_EQ(w.hud->movesIn, w.world.panel->uiOverFUEUILayer().get());

    w.tapAfterLine();
    EXPECT_EQ(w.nextClicks(), (std::vector<std::pair<int, int>>{{0, 1}}));
    EXPECT_FALSE(fue.isNarratorVisible());
    EXPECT_EQ(w.hud->movesIn, w.hud->layer.get()) << "the moves display goes back to the HUD layer";
    // The line goes with the tap, but the arrow and scrim need time to leave; 400 ms covers the
    // scrim's 0.3 s fade.
    w.run(400);
    EXPECT_FALSE(fue.calloutArrow()->visible);
    EXPECT_FALSE(fue.gameScrim()->visible);
    EXPECT_TRUE(w.pageViews().empty());
}

TEST(OverlayLevels, AnUndoHidesTheArrowOnlyOnTheUndoLevel) {
    struct Case {
        std::int32_t id;
        bool hides;
    };
    // Both cases go through the same steps in a fresh world, so the level id alone decides whether
    // the undo hides the arrow.
    for (const Case& c : {Case{FUEUI::LEVEL_INTRO_TO_UNDO_BUTTON, true}, Case{FUEUI::LEVEL_MINI_MAMA_ADVICE, false}}) {
        SCOPED_TRACE(c.id);
        OverlayWorld w;
        auto& tile = w.board->addTile(2, 3);
        auto& fue = w.open(c.id, "Stage", 1);
        fue.showCalloutArrowAtTile(&tile);
        ASSERT_TRUE(fue.calloutArrow()->visible);
        w.world.panel->onUndoLastMove();
        w.run(300);
        EXPECT_EQ(fue.calloutArrow()->visible, !c.hides);
    }
}

// The hint needs at least five moves and more than 20 s since the last merge end, in a game that
// is not over. The cases sit close to each limit, such as 19.95 s and 20.1 s.
TEST(OverlayLevels, TheMiniMamaHintComesOnceAfterFiveMovesAndTwentyIdleSeconds) {
    // What happens once the counted moves are made. MergeAt15 finishes another move 15 s into the
    // wait.
    enum class Then { Nothing, Pause, EndGame, MergeAt15 };
    struct Case {
        const char* what;
        int moves;
        Then then;
        double seconds;
        bool shown;
    };
    for (const Case& c : {
             Case{"four moves are not enough", 4, Then::Nothing, 25, false},
             Case{"20 s are not more than 20", 5, Then::Nothing, 19.95, false},
             Case{"five moves and 20 s", 5, Then::Nothing, 20.1, true},
             Case{"paused time counts", 5, Then::Pause, 20.1, true},
             Case{"not while the game is over", 5, Then::EndGame, 25, false},
             Case{"a merge end starts the wait again", 5, Then::MergeAt15, 30, false},
             Case{"a merge end starts the wait again, then 20 s", 5, Then::MergeAt15, 35.2, true},
         }) {
        SCOPED_TRACE(c.what);
        OverlayWorld w;
        auto& fue = w.open(FUEUI::LEVEL_MINI_MAMA_ADVICE, "Stage", 2);
        for (int i = 0; i < c.moves; ++i) w.finishMove(0);
        if (c.then == Then::Pause) w.world.dm().setIsGamePaused(true);
        // Using up the moves and finishing one more ends the game; the assertion makes sure the
        // state was really reached before the long wait.
        if (c.then == Then::EndGame) {
            w.world.useUpMoves();
            w.finishMove(0);
            ASSERT_EQ(w.world.panel->gameState(), "stateGameOver");
        }
        if (c.then == Then::MergeAt15) {
            w.run(15000);
            // Lowering the count first keeps the extra move from raising the total, so the case
            // tests the restarted wait and not a higher number of moves.
            w.world.dm().setNumMovesMade(w.world.dm().numMovesMade() - 1);
            w.finishMove(0);
            // The seconds of a case count from the start, so the 15 s already run are taken off:
            // 30 leaves 15 s after the last merge end, too few, while 35.2 leaves 20.2 s, enough.
            w.run(c.seconds * 1000 - 15000);
        } else {
            w.run(c.seconds * 1000);
        }
        EXPECT_EQ(fue.isNarratorVisible(), c.shown);
        if (!c.shown) continue;
        EXPECT_EQ(fue.narrator()->speechText()->text(), FUEUI::MINI_MAMA_ADVICE);
        EXPECT_FALSE(fue.gameScrim()->visible) << "the hint holds nothing";
        EXPECT_TRUE(fue.isGameplayAllowed());
        // A mama match dismisses it, and it does not come back.
        w.world.panel->onMamaMatch();
        EXPECT_FALSE(fue.isNarratorVisible());
        // Another 25 s would satisfy the idle limit again, so staying hidden shows that the hint
        // is spent for this level.
        w.run(25000);
        EXPECT_FALSE(fue.isNarratorVisible());
        EXPECT_TRUE(w.pageViews().empty());
    }
}

}  // namespace
}  // namespace overlay_test
