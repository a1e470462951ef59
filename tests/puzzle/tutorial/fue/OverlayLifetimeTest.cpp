// A level closed while the overlay animates (the follower on its way, the arrow bouncing, the border fading):
// nothing of the overlay runs afterwards, whatever is called on it.
#include <gtest/gtest.h>

#include "OverlayWorld.hpp"
#include "puzzle/tutorial/fue/FUESweetMoves.hpp"

namespace overlay_test {
namespace {

/// Every call the panel and the board make on an overlay.
void callEveryHook(FUEUI& fue, const Tile* tile) {
    // The caller passes an overlay that is already destroyed, so each of these calls has to cope
    // with its pieces being gone. The closing destroy() is then a repeated one.
    fue.onStartNewGame();
    fue.update(30);
    fue.onInputDown(10, 10);
    fue.onInputUp(10, 10);
    fue.onMergingSequenceFinish();
    fue.onUndoLastMove();
    fue.onMamaMatch();
    fue.onSetTileDragging();
    fue.onReleaseTileDragging();
    fue.onForcedTileMoved(true);
    fue.onForcedTileMoved(false);
    fue.redrawForcedTileDragPath();
    fue.removeForcedTileDragPath();
    fue.onReleaseForcedTileDraggingInCorrectPlace();
    fue.showCalloutArrowAtTile(tile);
    fue.offsetCalloutArrow(5, 45, 3.14);
    fue.showGameScrim();
    fue.hideGameScrim();
    (void)fue.isGameplayAllowed();
    (void)fue.currentSweetMove();
    fue.destroy();
}

TEST(OverlayLifetime, ALevelClosedMidAnimationRunsNothingOfTheOverlayAfterwards) {
    // With a full-screen change all tweens are killed before the panel goes. With a destroyed
    // panel they are still running, and the teardown itself has to end them.
    enum class Close { FullScreenChange, PanelDestroyed };
    for (const Close close : {Close::FullScreenChange, Close::PanelDestroyed}) {
        SCOPED_TRACE(close == Close::FullScreenChange ? "full-screen change" : "panel destroyed");
        OverlayWorld w;
        auto& tile = w.board->addTile(3, 2, 3, 3);
        auto& fue = w.open(FUEUI::LEVEL_INTRO_TO_MAMA_MATCH);
        w.listen();
        // To the third level's kerfuffle: its border fades, its path and follower run; the arrow bounces on it.
        w.tapAfterLine();
        w.tapAfterLine();
        w.finishMove(0);
        w.finishMove(0);
        w.finishMove(1);
        w.tapAfterLine();
        ASSERT_EQ(fue.currentFUESweetMove(), &puzzle::tutorial::fue::FUESweetMoves::THE_KERFUFFLE);
        fue.showCalloutArrowAtTile(&tile);
        w.run(300);
        const auto& tweens = *w.world.data.tweens;
        // Were any of the three at rest here, the checks after the close would pass without
        // proving anything.
        ASSERT_TRUE(tweens.isTweening(fue.dragPathFollower()));
        ASSERT_TRUE(tweens.isTweening(fue.futureTileBorder()));
        ASSERT_TRUE(tweens.isTweening(fue.calloutArrow()));

        // These copies are taken before the close because the overlay gives up its pieces:
        // calloutArrow() returns null afterwards. They also keep the objects alive, so their last
        // positions can be compared.
        const auto held = w.overlay;
        const auto follower = fue.dragPathFollower();
        const auto border = fue.futureTileBorder();
        const auto arrow = fue.calloutArrow();
        // Counts from before the close, so that a page view or click reported late shows up as a
        // difference.
        const auto pages = w.pageViews().size();
        const auto clicks = w.nextClicks().size();
        if (close == Close::FullScreenChange) w.world.data.tweens->killAll();
        w.world.panel->destroy();
        w.world.panel.reset();

        EXPECT_EQ(held->parent(), nullptr);
        EXPECT_EQ(held->numChildren(), 0U);
        EXPECT_EQ(held->calloutArrow(), nullptr);
        EXPECT_FALSE(tweens.isTweening(follower));
        EXPECT_FALSE(tweens.isTweening(border));
        EXPECT_FALSE(tweens.isTweening(arrow));
        const double followerX = follower->x;
        const double arrowY = arrow->y;
        const double borderAlpha = border->alpha;

        // Runs while the tile still exists, since one of the calls receives its address. The
        // board's tiles are cleared only afterwards, and neither that address nor the reference
        // may be used from then on.
        callEveryHook(*held, &tile);
        w.board->tiles.clear();
        // Three seconds, longer than the 1.4 s border fade and several bounces of the arrow.
        w.run(3000);
        EXPECT_EQ(held->numChildren(), 0U);
        EXPECT_DOUBLE_EQ(follower->x, followerX);
        EXPECT_DOUBLE_EQ(arrow->y, arrowY);
        EXPECT_DOUBLE_EQ(border->alpha, borderAlpha);
        EXPECT_EQ(w.pageViews().size(), pages);
        EXPECT_EQ(w.nextClicks().size(), clicks);
        EXPECT_EQ(held->currentSweetMove(), nullptr);
    }
}

TEST(OverlayLifetime, AnOverlayLetGoWithoutDestroyLeavesNoTweenBehind) {
    // The panel's pieces may be dropped without destroy(): the tweens hold their targets weakly.
    OverlayWorld w;
    w.board->addTile(1, 0);
    auto& fue = w.open(FUEUI::LEVEL_LEVEL_2);
    w.tapAfterLine();
    // This level's first move shows its path only while its tile is dragged, so the forced tile
    // has to be picked before a follower exists.
    w.board->dragging = w.board->forced;
    w.world.panel->onSetTileDragging();
    ASSERT_NE(fue.dragPathFollower(), nullptr);
    // Weak pointers, so that the test does not itself keep alive what it expects to be gone.
    std::weak_ptr<FUEUI> gone = w.overlay;
    std::weak_ptr<platform::display::DisplayObject> follower = fue.dragPathFollower();
    // The panel, the world's own pointer and the click listener are all let go before the clock
    // runs on. From here the fue reference must not be used.
    w.world.panel.reset();
    w.overlay.reset();
    w.clickListener = {};
    w.run(2000);
    // Running tweens that owned their targets would have kept the overlay or its follower alive.
    EXPECT_TRUE(gone.expired());
    EXPECT_TRUE(follower.expired());
}

}  // namespace
}  // namespace overlay_test
