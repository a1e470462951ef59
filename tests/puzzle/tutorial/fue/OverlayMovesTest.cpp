// The tutorial overlay's scripted moves: the drawn path of the steps still to make, the follower that walks it,
// the future-tile border and its colours, the end of a move, a move without its tile, and missing art.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "OverlayWorld.hpp"
#include "platform/display/Image.hpp"
#include "platform/trace/Trace.hpp"
#include "puzzle/tutorial/fue/FUESweetMoves.hpp"

namespace overlay_test {
namespace {

using platform::display::DisplayObject;
using platform::display::Image;
using puzzle::tutorial::fue::FUESweetMoves;

constexpr double kUnit = 68;
constexpr double kGridX = 27;
constexpr double kGridY = 203;

/// The second tutorial level at its first move (`THE_SHUFFLE`: (1, 0) by (2, 0), (1, 0), (0, 1) into a 2 x 2 at
/// (4, 1)), with a 1 x 1 tile on (1, 0).
struct ShuffleWorld {
    ShuffleWorld() {
        tile = &w.board->addTile(1, 0);
        fue = &w.open(FUEUI::LEVEL_LEVEL_2);
        w.tapAfterLine();
        EXPECT_EQ(fue->currentFUESweetMove(), &FUESweetMoves::THE_SHUFFLE);
        w.run(400);
    }
    /// The board picks the forced tile.
    void pick() {
        w.board->dragging = tile;
        w.board->movesMade = 0;
        w.world.panel->onSetTileDragging();
    }
    /// One successful swap to (col, row), as the board reports it.
    void swapTo(int col, int row, bool rightSpot) {
        w.board->tiles.front()->setCol(col);
        w.board->tiles.front()->setRow(row);
        ++w.board->movesMade;
        fue->onForcedTileMoved(rightSpot);
        const auto& path = *fue->currentFUESweetMove()->path();
        if (w.board->movesMade < static_cast<int>(path.size())) {
            fue->redrawForcedTileDragPath();
        } else {
            fue->removeForcedTileDragPath();
        }
    }
    OverlayWorld w;
    Tile* tile = nullptr;
    FUEUI* fue = nullptr;
};

struct Segment {
    double x0, y0, x1, y1;
};

/// The bar's centre line in the overlay's units: along its long side, through its middle.
Segment centreLine(const DisplayObject& bar, const DisplayObject& path) {
    const double w = bar.width();
    const double h = bar.height();
    const double cx = path.x + bar.x + w / 2;
    const double cy = path.y + bar.y + h / 2;
    if (w >= h) return {cx - (w - h) / 2, cy, cx + (w - h) / 2, cy};
    return {cx, cy - (h - w) / 2, cx, cy + (h - w) / 2};
}

void expectSegments(const platform::display::Sprite& layer, const DisplayObject& path,
                    const std::vector<Segment>& expected) {
    ASSERT_EQ(layer.numChildren(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // A bar has no direction: compare its ends in order.
        const auto got = centreLine(*layer.getChildAt(i), path);
        const auto& e = expected[i];
        EXPECT_NEAR(got.x0, std::min(e.x0, e.x1), 1e-6) << i;
        EXPECT_NEAR(got.y0, std::min(e.y0, e.y1), 1e-6) << i;
        EXPECT_NEAR(got.x1, std::max(e.x0, e.x1), 1e-6) << i;
        EXPECT_NEAR(got.y1, std::max(e.y0, e.y1), 1e-6) << i;
    }
}

/// The centre of a cell's 1 x 1 footprint in the overlay's units.
double cx(double col) {
    return kGridX + (col + 0.5) * kUnit;
}
double cy(double row) {
    return kGridY + (row + 0.5) * kUnit;
}

TEST(OverlayPath, DrawsOnlyTheStepsStillToMakeThroughTheTilesCentre) {
    ShuffleWorld s;
    EXPECT_EQ(s.fue->forcedTileDragPath(), nullptr) << "this move shows its path only while dragged";
    s.pick();
    const auto path = s.fue->forcedTileDragPath();
    ASSERT_NE(path, nullptr);
    ASSERT_EQ(path->numChildren(), 3U) << "outlines, bars, dot";
    const auto& outlines = static_cast<const platform::display::Sprite&>(*path->getChildAt(0));
    const auto& bars = static_cast<const platform::display::Sprite&>(*path->getChildAt(1));
    const std::vector<Segment> whole{
        {cx(1), cy(0), cx(3), cy(0)}, {cx(3), cy(0), cx(4), cy(0)}, {cx(4), cy(0), cx(4), cy(1)}};
    expectSegments(bars, *path, whole);
    expectSegments(outlines, *path, whole);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_GT(outlines.getChildAt(i)->height() + outlines.getChildAt(i)->width(),
                  bars.getChildAt(i)->height() + bars.getChildAt(i)->width())
            << "the outline shows around its bar";

    // Half done: one swap made, the tile on (3, 0).
    s.swapTo(3, 0, false);
    const auto half = s.fue->forcedTileDragPath();
    ASSERT_NE(half, nullptr);
    expectSegments(static_cast<const platform::display::Sprite&>(*half->getChildAt(1)), *half,
                   {{cx(3), cy(0), cx(4), cy(0)}, {cx(4), cy(0), cx(4), cy(1)}});
    const auto& dot = *half->getChildAt(2);
    EXPECT_DOUBLE_EQ(half->x + dot.x, cx(3)) << "the dot marks where the tile stands";
    EXPECT_DOUBLE_EQ(half->y + dot.y, cy(0));
    EXPECT_EQ(path->parent(), nullptr) << "the old drawing is gone";
    EXPECT_LT(s.fue->getChildIndex(half.get()), s.fue->getChildIndex(s.fue->dragPathFollower().get()))
        << "the follower runs on top of the path";

    // The last swap puts the tile in the right spot: no path any more.
    s.swapTo(4, 0, false);
    s.swapTo(4, 1, true);
    EXPECT_EQ(s.fue->forcedTileDragPath(), nullptr);
}

TEST(OverlayPath, ABigTilesPathRunsThroughTheCentreOfItsFootprint) {
    // The third level's first move drags a 2 x 2 from (4, 4) one column left; its path shows while not dragged.
    OverlayWorld w;
    w.board->addTile(4, 4, 2, 3);
    auto& fue = w.open(FUEUI::LEVEL_INTRO_TO_MAMA_MATCH);
    w.tapAfterLine();
    w.tapAfterLine();
    const auto path = fue.forcedTileDragPath();
    ASSERT_NE(path, nullptr);
    expectSegments(static_cast<const platform::display::Sprite&>(*path->getChildAt(1)), *path,
                   {{kGridX + 5 * kUnit, kGridY + 5 * kUnit, kGridX + 4 * kUnit, kGridY + 5 * kUnit}});
}

TEST(OverlayPath, APickHidesAPathShownOnlyAtRestAndAShortReleaseDrawsItWhole) {
    OverlayWorld w;
    auto& tile = w.board->addTile(4, 4, 2, 3);
    auto& fue = w.open(FUEUI::LEVEL_INTRO_TO_MAMA_MATCH);
    w.tapAfterLine();
    w.tapAfterLine();
    w.run(400);
    ASSERT_NE(fue.forcedTileDragPath(), nullptr);
    w.board->dragging = &tile;
    w.world.panel->onSetTileDragging();
    EXPECT_EQ(fue.forcedTileDragPath(), nullptr);
    // Released short: the board takes the drag back, keeps its forced tile and the move goes on.
    w.board->dragging = nullptr;
    w.world.panel->onInputUp(100, 100);
    ASSERT_NE(fue.forcedTileDragPath(), nullptr);
    EXPECT_EQ(static_cast<const platform::display::Sprite&>(*fue.forcedTileDragPath()->getChildAt(1)).numChildren(),
              1U);
    // A pick of another tile changes nothing of the path.
    auto& other = w.board->addTile(0, 0);
    w.board->dragging = &other;
    w.world.panel->onSetTileDragging();
    EXPECT_NE(fue.forcedTileDragPath(), nullptr);
}

TEST(OverlayFollower, WalksTheRemainingStepsFadesOnTheLastAndStartsOver) {
    ShuffleWorld s;
    s.pick();
    const auto follower = s.fue->dragPathFollower();
    ASSERT_NE(follower, nullptr);
    // The follower's tweens alone; a step's end comes a hair after its 0.5 s, the engine's clock being inexact.
    const auto advance = [&s](double seconds) { s.w.world.data.tweens->advanceTime(seconds); };
    constexpr double kRest = 0.25 + 1e-6;
    struct Node {
        double x, y, rotation;
    };
    // From the tile's centre on its start cell, one step each 0.5 s: right 2, right 1, down 1 (fading), then over.
    const std::vector<Node> nodes{{cx(1), cy(0), 0},
                                  {cx(3), cy(0), std::numbers::pi / 2},
                                  {cx(4), cy(0), std::numbers::pi / 2},
                                  {cx(4), cy(1), std::numbers::pi}};
    EXPECT_NEAR(follower->x, nodes[0].x, 1e-6);
    EXPECT_NEAR(follower->y, nodes[0].y, 1e-6);
    EXPECT_DOUBLE_EQ(follower->alpha, 1);
    for (std::size_t i = 1; i < nodes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(follower->rotation, nodes[i].rotation, 1e-9);
        advance(0.25);
        EXPECT_NE(follower->x + follower->y, nodes[i].x + nodes[i].y) << "still on its way";
        if (i + 1 == nodes.size()) {
            EXPECT_GT(follower->alpha, 0);
            EXPECT_LT(follower->alpha, 1) << "fading on the last step";
            advance(kRest);
            break;
        }
        EXPECT_DOUBLE_EQ(follower->alpha, 1);
        advance(kRest);
        EXPECT_NEAR(follower->x, nodes[i].x, 1e-6);
        EXPECT_NEAR(follower->y, nodes[i].y, 1e-6);
    }
    // The last step ended: it starts over from the tile, shown again.
    EXPECT_NEAR(follower->x, cx(1), 1e-6);
    EXPECT_NEAR(follower->y, cy(0), 1e-6);
    EXPECT_DOUBLE_EQ(follower->alpha, 1);
    EXPECT_EQ(s.fue->dragPathFollowerProgress(), 1);

    // With one swap made it starts from the second node and walks the two steps left.
    s.swapTo(3, 0, false);
    EXPECT_NEAR(follower->x, cx(3), 1e-6);
    EXPECT_EQ(s.fue->dragPathFollowerProgress(), 2);
    advance(0.25);
    advance(kRest);
    EXPECT_NEAR(follower->x, cx(4), 1e-6);
    advance(0.25);
    advance(kRest);
    EXPECT_NEAR(follower->x, cx(3), 1e-6) << "over again from the tile's place on the path";
    EXPECT_NEAR(follower->y, cy(0), 1e-6);
    EXPECT_DOUBLE_EQ(follower->alpha, 1);

    // Every step made: the follower fades in 0.15 s and stays.
    s.swapTo(4, 0, false);
    s.swapTo(4, 1, true);
    advance(0.15 + 1e-6);
    EXPECT_NEAR(follower->alpha, 0, 1e-9);
    const double x = follower->x;
    advance(2);
    EXPECT_DOUBLE_EQ(follower->x, x);
}

TEST(OverlayBorder, TurnsGreenInTheRightSpotAndWhiteOutOfItAndAtEveryRelease) {
    ShuffleWorld s;
    const auto border = std::dynamic_pointer_cast<Image>(s.fue->futureTileBorder());
    ASSERT_NE(border, nullptr);
    EXPECT_DOUBLE_EQ(border->alpha, 0.8);
    EXPECT_TRUE(border->visible);
    // Around the 2 x 2 at (4, 1), a little larger than it.
    const auto bounds = border->getBounds(s.fue);
    EXPECT_NEAR(bounds.x + bounds.width / 2, kGridX + 5 * kUnit, 1e-6);
    EXPECT_NEAR(bounds.y + bounds.height / 2, kGridY + 2 * kUnit, 1e-6);
    EXPECT_GT(bounds.width, 2 * kUnit);
    EXPECT_LT(bounds.width, 2 * kUnit + 20);
    EXPECT_NEAR(bounds.width, bounds.height, 1e-6);

    struct Event {
        const char* what;
        bool swap;  // else a release
        bool rightSpot;
        std::uint32_t colour;
    };
    EXPECT_EQ(border->tint(), FUEUI::WHITE) << "white when made";
    for (const Event& e :
         {Event{"swap out of the spot", true, false, FUEUI::WHITE},
          Event{"swap into the spot", true, true, FUEUI::GREEN}, Event{"swap out again", true, false, FUEUI::WHITE},
          Event{"swap back in", true, true, FUEUI::GREEN}, Event{"release", false, false, FUEUI::WHITE},
          Event{"swap in after the release", true, true, FUEUI::GREEN},
          Event{"release in the spot", false, true, FUEUI::WHITE}}) {
        if (e.swap) {
            s.fue->onForcedTileMoved(e.rightSpot);
        } else {
            s.fue->onReleaseTileDragging();
        }
        EXPECT_EQ(border->tint(), e.colour) << e.what;
        EXPECT_EQ(s.fue->futureTileBorderColor(), e.colour) << e.what;
    }
}

TEST(OverlayBorder, EachFootprintGetsItsPicture) {
    // The second level's first move forms a 2 x 2; the third level's first mama match a 2 x 4, stretched.
    struct Case {
        const char* what;
        std::int32_t id;
        int taps;
        int merges;
        double width;
        double height;
        double centreX;
        double centreY;
    };
    for (const Case& c : {Case{"2 x 2", FUEUI::LEVEL_LEVEL_2, 1, 0, 2, 2, 5, 2},
                          Case{"2 x 4", FUEUI::LEVEL_INTRO_TO_MAMA_MATCH, 2, 2, 2, 4, 3, 5}}) {
        SCOPED_TRACE(c.what);
        OverlayWorld w;
        auto& fue = w.open(c.id);
        for (int i = 0; i < c.taps; ++i) w.tapAfterLine();
        for (int i = 0; i < c.merges; ++i) w.finishMove(0);
        const auto border = std::dynamic_pointer_cast<Image>(fue.futureTileBorder());
        ASSERT_NE(border, nullptr);
        EXPECT_EQ(border->texture(), w.world.data.textures->regions.at("tileCalloutBorder_2x2"));
        const auto bounds = border->getBounds(&fue);
        EXPECT_NEAR(bounds.x + bounds.width / 2, kGridX + c.centreX * kUnit, 1e-6);
        EXPECT_NEAR(bounds.y + bounds.height / 2, kGridY + c.centreY * kUnit, 1e-6);
        EXPECT_NEAR(bounds.height - bounds.width, (c.height - c.width) * kUnit, 1e-6);
        EXPECT_GT(bounds.width, c.width * kUnit);
    }
}

TEST(OverlayMoves, AnAcceptedReleaseEndsTheMoveAndFadesItsBorderOver1_4Seconds) {
    ShuffleWorld s;
    s.pick();
    const auto border = s.fue->futureTileBorder();
    s.swapTo(3, 0, false);
    s.swapTo(4, 0, false);
    s.swapTo(4, 1, true);
    s.fue->onReleaseForcedTileDraggingInCorrectPlace();
    EXPECT_EQ(s.fue->currentSweetMove(), nullptr);
    EXPECT_EQ(s.fue->forcedTileDragPath(), nullptr);
    s.w.run(700);
    EXPECT_NEAR(border->alpha, 0.4, 0.02);
    EXPECT_TRUE(border->visible);
    s.w.run(690);
    EXPECT_TRUE(border->visible);
    s.w.run(20);
    EXPECT_FALSE(border->visible);
    EXPECT_DOUBLE_EQ(border->alpha, 0);
}

TEST(OverlayMoves, TheKerfuffleShowsItsNewBorderOnlyBrieflyAndItsPathAtOnce) {
    OverlayWorld w;
    w.board->addTile(3, 2, 3, 3);
    auto& fue = w.open(FUEUI::LEVEL_INTRO_TO_MAMA_MATCH);
    w.tapAfterLine();
    w.tapAfterLine();
    w.finishMove(0);
    w.finishMove(0);
    w.finishMove(1);
    w.tapAfterLine();
    ASSERT_EQ(fue.currentFUESweetMove(), &FUESweetMoves::THE_KERFUFFLE);
    const auto border = fue.futureTileBorder();
    ASSERT_NE(border, nullptr);
    EXPECT_NE(fue.forcedTileDragPath(), nullptr);
    EXPECT_NE(fue.dragPathFollower(), nullptr);
    w.run(1390);
    EXPECT_TRUE(border->visible);
    EXPECT_LT(border->alpha, 0.8);
    w.run(20);
    EXPECT_FALSE(border->visible);
    EXPECT_EQ(fue.currentFUESweetMove(), &FUESweetMoves::THE_KERFUFFLE) << "the move goes on";
}

TEST(OverlayMoves, AMoveWhoseStartCellIsEmptyForcesNothingAndDrawsNothing) {
    OverlayWorld w;
    auto& elsewhere = w.board->addTile(0, 5);
    auto& fue = w.open(FUEUI::LEVEL_LEVEL_2);
    w.tapAfterLine();
    ASSERT_EQ(fue.currentFUESweetMove(), &FUESweetMoves::THE_SHUFFLE);
    EXPECT_EQ(w.board->forced, nullptr);
    EXPECT_FALSE(fue.calloutArrow()->visible);
    // Any tile may be dragged; nothing is drawn for it.
    w.run(400);
    w.board->dragging = &elsewhere;
    w.world.panel->onSetTileDragging();
    fue.redrawForcedTileDragPath();
    EXPECT_EQ(fue.forcedTileDragPath(), nullptr);
    EXPECT_EQ(fue.dragPathFollower(), nullptr);
    w.world.panel->onInputUp(0, 0);
    EXPECT_EQ(fue.forcedTileDragPath(), nullptr);
    EXPECT_FALSE(fue.calloutArrow()->visible);
}

TEST(OverlayArt, AMissingRegionIsLoggedOnceAndTheScriptRunsWithoutIt) {
    platform::trace::TraceCapture trace;
    {
        OverlayWorld w(false);
        auto& tile = w.board->addTile(1, 0);
        auto& fue = w.open(FUEUI::LEVEL_LEVEL_2);
        EXPECT_FALSE(fue.isGameplayAllowed()) << "an undrawn scrim still holds the board";
        w.tapAfterLine();
        EXPECT_EQ(fue.currentFUEStep(), 2);
        for (int i = 0; i < 3; ++i) {
            w.board->dragging = &tile;
            w.world.panel->onSetTileDragging();
        }
        const auto path = fue.forcedTileDragPath();
        ASSERT_NE(path, nullptr);
        EXPECT_EQ(static_cast<const platform::display::Sprite&>(*path->getChildAt(1)).numChildren(), 0U);
        EXPECT_EQ(path->numChildren(), 2U) << "no dot";
        w.run(1200);
        fue.onForcedTileMoved(true);
        EXPECT_EQ(fue.futureTileBorderColor(), FUEUI::GREEN);
        w.run(400);
        EXPECT_TRUE(fue.isGameplayAllowed());
    }
    for (const char* name : {"whiteSquare32", "whiteCircle64", "pathFollowerIcon", "tileCalloutBorder_2x2"}) {
        int n = 0;
        for (const auto& line : trace.lines())
            n += line.find(std::string("texture not found, name = ") + name) != std::string::npos ? 1 : 0;
        EXPECT_EQ(n, 1) << name;
    }
}

}  // namespace
}  // namespace overlay_test
