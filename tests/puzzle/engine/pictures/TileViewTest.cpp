/*
 * Checks a tile's view on its own, without a board piece: texts and font sizes, image measures,
 * shadows, slides, appear and fade animations, callouts, the moved marker and toxins. `lookOf()`
 * describes a tile, `measuresFor()` gives the cell sizes, and `make()` builds the view from both
 * and puts it into `layer`. Animations advance when a test calls `run()`, so values are read at
 * chosen moments between tween steps. Two tables of cases cover the font size rule and the shadow
 * rule.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <memory>
#include <string>

#include "PictureWorld.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "platform/trace/Trace.hpp"
#include "puzzle/constants/FontTypes.hpp"
#include "puzzle/engine/pictures/TileArt.hpp"
#include "puzzle/engine/pictures/TileHasBeenMovedIcon.hpp"
#include "puzzle/engine/pictures/TileView.hpp"
#include "puzzle/engine/pictures/ToxinView.hpp"

namespace {

using core::common::BigInt;
using puzzle::constants::FontTypes;
using puzzle::engine::pictures::TileArt;
using puzzle::engine::pictures::TileLook;
using puzzle::engine::pictures::TileMeasures;
using puzzle::engine::pictures::TileView;

// Used to compare font names without regard to case. The cast to `unsigned char` is needed because
// `std::tolower` is undefined for negative values, which a plain `char` can hold.
std::string lower(std::string text) {
    for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The cell is rounded down to whole pixels: 6 columns give 68, and 9 give 45 from 45.33. The
// second measure is the scale against a 66 px cell, about 1.03 and 0.68 for these boards.
TileMeasures measuresFor(int cols) {
    const double unit = std::floor(408.0 / cols);
    return {unit, unit / 66, 2};
}

// The tables turn a size into cells for the lying tile: 2 is 2 x 1, 3 is 2 x 2, 4 is 4 x 2 and 5
// is 4 x 4. An upright tile swaps the two, so size 4 becomes 2 x 4. `size` indexes six entries, so
// it has to stay within 0 to 5. `number` is given in decimal digits.
TileLook lookOf(int size, bool isVertical, const std::string& number, int color = 1) {
    TileLook look;
    look.size = size;
    look.isVertical = isVertical;
    look.color = color;
    look.colorIndex = color;
    const int widths[6] = {0, 1, 2, 2, 4, 4};
    const int heights[6] = {0, 1, 1, 2, 2, 4};
    look.gridWidth = isVertical ? heights[size] : widths[size];
    look.gridHeight = isVertical ? widths[size] : heights[size];
    look.generation = BigInt(number);
    return look;
}

class TileViewTest : public pictures_test::PictureWorld {
protected:
    // `ttds` defaults to 0, which builds the view at full size with no appear animation. The layer
    // holds the view too, so a view made as a temporary stays alive.
    std::shared_ptr<TileView> make(const TileLook& look, int cols = 6, double ttds = 0) {
        auto view = std::make_shared<TileView>(services());
        view->build(look, measuresFor(cols), ttds);
        layer->addChild(view);
        return view;
    }

    std::shared_ptr<platform::display::Sprite> layer = std::make_shared<platform::display::Sprite>();
};

// One row of the font size table: the board and tile, the number as digits, then the text, size
// and face expected for it.
struct NumberCase {
    const char* name;
    int cols;
    int size;
    const char* number;
    const char* text;
    double fontSize;
    bool smallFace;
};

class NumberSizes : public TileViewTest, public ::testing::WithParamInterface<NumberCase> {};

// The number and its highlight lie over each other and fade into one another, so text and size
// have to match. The text box is 10 px higher than the font and is centred on the body's height.
TEST_P(NumberSizes, FontSizeFollowsWidthAndLength) {
    const auto& c = GetParam();
    auto view = make(lookOf(c.size, false, c.number), c.cols);
    const auto& number = view->numberField();
    ASSERT_TRUE(number);
    EXPECT_EQ(number->text(), c.text);
    EXPECT_NEAR(number->fontSize(), c.fontSize, 0.01);
    EXPECT_EQ(lower(number->fontName()), lower(c.smallFace ? FontTypes::MEDIUM_SMALL : FontTypes::MEDIUM));
    EXPECT_EQ(view->numberHighlight()->text(), c.text);
    EXPECT_NEAR(view->numberHighlight()->fontSize(), c.fontSize, 0.01);
    EXPECT_NEAR(number->y, (view->bodyHeight() - (c.fontSize + 10)) / 2, 1e-5);
    EXPECT_DOUBLE_EQ(number->boxHeight(), c.fontSize + 10);
}

// The size is body width / characters * 1.36 * scale, with commas counted: "12,345" on a 67 px
// body gives 67 / 6 * 1.36 * 68 / 66 = 15.65 and the small face, while "1,234" gives 18.78 and the
// normal one. On the wide tile the rule would give 135 / 6 * 1.36 = 30.6 before scaling, but 28 is
// the upper limit. The 19 characters of the last case would come to about 2.1, so the lower limit
// of 8 applies.
INSTANTIATE_TEST_SUITE_P(
    Boards, NumberSizes,
    ::testing::Values(NumberCase{"SixColsFiveDigits", 6, 1, "12345", "12,345", 67.0 / 6 * 1.36 * 68 / 66, true},
                      NumberCase{"SixColsFourDigits", 6, 1, "1234", "1,234", 67.0 / 5 * 1.36 * 68 / 66, false},
                      NumberCase{"SixColsWideTile", 6, 2, "12345", "12,345", 28.0 * 68 / 66, false},
                      NumberCase{"NineCols512", 9, 1, "512", "512", 44.0 / 3 * 1.36 * 45 / 66, true},
                      NumberCase{"LongNumberFloorsAtEight", 9, 1, "123456789012345", "123,456,789,012,345", 8, true}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(TileViewTest, ZeroNumberShowsNoText) {
    auto view = make(lookOf(1, false, "0"));
    EXPECT_EQ(view->numberField()->text(), "");
    EXPECT_EQ(view->numberHighlight()->text(), "");
}

// At rest the number shows at 0.6 and its white highlight is fully transparent. Meeting the goal
// changes the number's colour.
TEST_F(TileViewTest, NumberColoursAndAlphas) {
    auto plain = make(lookOf(1, false, "8"));
    EXPECT_EQ(plain->numberField()->color(), 0x000000u);
    EXPECT_DOUBLE_EQ(plain->numberField()->alpha, 0.6);
    EXPECT_EQ(plain->numberHighlight()->color(), 0xFFFFFFu);
    EXPECT_DOUBLE_EQ(plain->numberHighlight()->alpha, 0);
    auto look = lookOf(1, false, "8");
    look.meetsTileGoal = true;
    EXPECT_EQ(make(look)->numberField()->color(), 0xB6FF7Bu);
}

// For a 2 x 2 tile the body is 2 * 68 - 1 = 135 px wide and the pivot is 67.5 + 1.5 = 69. Since x
// equals the pivot, scaling works from the middle while the unscaled body stays where it would be
// without a pivot. The top layer is raised by the depth, 12.24 px, which leaves the back visible
// below it.
TEST_F(TileViewTest, PictureMeasuresAndLayers) {
    auto view = make(lookOf(3, false, "4"));
    const double unit = 68;
    EXPECT_DOUBLE_EQ(view->bodyWidth(), 2 * unit - 1);
    EXPECT_DOUBLE_EQ(view->bodyDepth(), 0.18 * unit);
    EXPECT_DOUBLE_EQ(view->body()->pivotX, view->bodyWidth() / 2 + 1.5);
    EXPECT_DOUBLE_EQ(view->body()->x, view->body()->pivotX);
    EXPECT_DOUBLE_EQ(view->topLayer()->y, -0.18 * unit);
    ASSERT_TRUE(view->fillImage());
    EXPECT_NEAR(view->fillImage()->width(), view->bodyWidth() * 0.96, 1e-5);
    EXPECT_NEAR(view->outlineImage()->width(), view->bodyWidth(), 1e-5);
    EXPECT_EQ(view->fillImage()->tint(), puzzle::constants::Colors::getTileFill(1, 3));
    // Shadows, then the body with the back under the top layer.
    EXPECT_EQ(view->getChildIndex(view->shadows()[0].get()), 0);
    EXPECT_EQ(view->getChildIndex(view->body().get()), 2);
    EXPECT_EQ(view->body()->getChildIndex(view->backImage().get()), 0);
    EXPECT_EQ(view->body()->getChildIndex(view->topLayer().get()), 1);
    EXPECT_FALSE(view->highlight()->visible);
}

// The share differs by side so that the rim keeps its thickness: 8% of one cell, 4% of two and 2%
// of four are all 0.08 of a cell, about 5.4 px. One factor for all sides would make the rim of
// long tiles uneven.
TEST_F(TileViewTest, FillScaleFollowsTheLongSide) {
    auto wide = make(lookOf(2, false, "2"));
    EXPECT_NEAR(wide->fillImage()->width(), wide->bodyWidth() * 0.96, 1e-5);
    EXPECT_NEAR(wide->fillImage()->height(), wide->bodyHeight() * 0.92, 1e-5);
    auto tall = make(lookOf(4, true, "8"));
    EXPECT_NEAR(tall->fillImage()->width(), tall->bodyWidth() * 0.96, 1e-5);
    EXPECT_NEAR(tall->fillImage()->height(), tall->bodyHeight() * 0.98, 1e-5);
}

// Names go by proportion and not by cell count, so a 4 x 2 tile uses the 2x1 picture and a 4 x 4
// tile the 2x2 one. A size beyond 5 has no fill and gives an empty name. Highlights reuse the
// pictures of the back. The border of a lying pair asks for the upright picture, which the view
// then turns.
TEST_F(TileViewTest, TextureNamesByShape) {
    EXPECT_EQ(TileArt::fillTextureName(4, false, true, 1), "tile_2x1");
    EXPECT_EQ(TileArt::fillTextureName(2, true, false, 2), "tileImmovable2_1x2");
    EXPECT_EQ(TileArt::fillTextureName(5, false, true, 1), "tile_2x2");
    EXPECT_EQ(TileArt::fillTextureName(6, false, true, 1), "");
    EXPECT_EQ(TileArt::backTextureName(4, 2, 4), "tileBack_2x1");
    EXPECT_EQ(TileArt::backTextureName(4, 4, 5), "tileBack_2x2");
    EXPECT_EQ(TileArt::highlightTextureName(2, 4), "tileBack_1x2");
    EXPECT_EQ(TileArt::highlightTextureName(2, 2), "tileBack_2x2");
    EXPECT_EQ(TileArt::calloutBorderTextureName(2, 1), "tileCalloutBorder_1x2");
    EXPECT_EQ(TileArt::calloutBorderTextureName(4, 2), "tileCalloutBorder_2x2");
}

// There is no picture of its own for this size: the square one is stretched to 4 * 68 - 1 = 271
// px, with the fill at 96% of that.
TEST_F(TileViewTest, SizeFiveStretchesTheSquareFace) {
    auto view = make(lookOf(5, false, "16"));
    ASSERT_TRUE(view->fillImage());
    EXPECT_NEAR(view->fillImage()->width(), (4 * 68 - 1) * 0.96, 1e-9);
    EXPECT_NEAR(view->outlineImage()->height(), 4 * 68 - 1, 1e-9);
    ASSERT_TRUE(view->backImage());
    EXPECT_TRUE(view->shadows().empty());
    EXPECT_NO_THROW(canvas.draw(*layer));
}

// Fill and outline share one texture, so two tiles ask for it several times and still leave one
// line in the log. The capture starts before the first view is made, or that line would be missed.
// The two searches do not overlap, as "tileBack_1x1" does not contain "tile_1x1". The calls at the
// end must cope with images that were not made.
TEST_F(TileViewTest, MissingTextureDrawsNothingAndIsLoggedOnce) {
    world.textures->regions.erase("tile_1x1");
    world.textures->regions.erase("tileBack_1x1");
    platform::trace::TraceCapture trace;
    auto first = make(lookOf(1, false, "2"));
    auto second = make(lookOf(1, false, "2"));
    EXPECT_FALSE(first->fillImage());
    EXPECT_FALSE(first->outlineImage());
    EXPECT_FALSE(second->backImage());
    ASSERT_TRUE(second->numberField());
    int fillMisses = 0;
    int backMisses = 0;
    for (const auto& line : trace.lines()) {
        fillMisses += line.find("tile_1x1") != std::string::npos ? 1 : 0;
        backMisses += line.find("tileBack_1x1") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(fillMisses, 1);
    EXPECT_EQ(backMisses, 1);
    EXPECT_NO_THROW(canvas.draw(*layer));
    EXPECT_NO_THROW(first->addCalloutHighlight());
    EXPECT_NO_THROW(first->animateIn(0, 1));
    EXPECT_NO_THROW(run(1.5));
}

// `aboveLeft` and `aboveRight` are the sizes of the tiles above, with 0 for none; `left` and
// `right` say whether each shadow is expected to show.
struct ShadowCase {
    const char* name;
    int size;
    bool isVertical;
    int aboveLeft;
    int aboveRight;
    bool left;
    bool right;
};

class Shadows : public TileViewTest, public ::testing::WithParamInterface<ShadowCase> {};

// A shadow shows when the tile above its half is smaller than this one. For the size 3 square, 2
// on the left is smaller and shows it, while 3 on the right is equal and hides it. Tiles one
// column wide have a single shadow, so `right` is not looked at for them.
TEST_P(Shadows, ShowUnlessTheTileAboveIsAsLarge) {
    const auto& c = GetParam();
    auto view = make(lookOf(c.size, c.isVertical, "2"));
    view->updateShadows(c.aboveLeft, c.aboveRight);
    const auto& shadows = view->shadows();
    ASSERT_GE(shadows.size(), 1u);
    EXPECT_EQ(shadows[0]->visible, c.left);
    if (shadows.size() > 1) {
        EXPECT_EQ(shadows[1]->visible, c.right);
    }
}

INSTANTIATE_TEST_SUITE_P(Rule, Shadows,
                         ::testing::Values(ShadowCase{"WideUnderBigLeft", 2, false, 2, 0, false, true},
                                           ShadowCase{"TallUnderSmall", 2, true, 1, 0, true, true},
                                           ShadowCase{"SquareUnderSmallerPair", 3, false, 2, 3, true, false},
                                           ShadowCase{"TallUnderNothing", 2, true, 0, 0, true, true}),
                         [](const auto& param) { return std::string(param.param.name); });

// Single tiles and tiles four columns wide have no shadows; the others have one per column. The
// left one is mirrored by a negative `scaleX`, which is why its width is not compared directly. It
// starts at -4.08 px and is 10.88 px high, so it reaches from above the tile onto its upper part.
TEST_F(TileViewTest, ShadowCounts) {
    EXPECT_TRUE(make(lookOf(1, false, "1"))->shadows().empty());
    EXPECT_EQ(make(lookOf(2, false, "2"))->shadows().size(), 2u);
    EXPECT_EQ(make(lookOf(2, true, "2"))->shadows().size(), 1u);
    EXPECT_TRUE(make(lookOf(4, false, "8"))->shadows().empty());
    EXPECT_EQ(make(lookOf(4, true, "8"))->shadows().size(), 2u);
    auto pair = make(lookOf(2, false, "2"));
    const auto& left = pair->shadows()[0];
    EXPECT_LT(left->scaleX, 0);
    EXPECT_DOUBLE_EQ(left->x, 34);
    EXPECT_NEAR(left->y, -0.1 * 68 + 0.04 * 68, 1e-5);
    EXPECT_NEAR(left->height(), 0.16 * 68, 1e-5);
    EXPECT_DOUBLE_EQ(left->alpha, 0.7);
}

// Equal numbers light up together, with the number fading out as its highlight fades in. When the
// highest value rises to 256, a lit tile has to fade back to 0.6 and 0.
TEST_F(TileViewTest, HighestValueLightsEveryTie) {
    auto a = make(lookOf(1, false, "128"));
    auto b = make(lookOf(1, false, "128"));
    auto low = make(lookOf(1, false, "64"));
    for (const auto& view : {a, b, low}) view->checkHighestValue(BigInt(128));
    run(0.5);
    for (const auto& view : {a, b}) {
        EXPECT_DOUBLE_EQ(view->numberHighlight()->alpha, 1);
        EXPECT_DOUBLE_EQ(view->numberField()->alpha, 0);
    }
    EXPECT_DOUBLE_EQ(low->numberHighlight()->alpha, 0);
    EXPECT_DOUBLE_EQ(low->numberField()->alpha, 0.6);
    a->checkHighestValue(BigInt(256));
    run(0.5);
    EXPECT_DOUBLE_EQ(a->numberHighlight()->alpha, 0);
    EXPECT_DOUBLE_EQ(a->numberField()->alpha, 0.6);
}

// The overshoot is 5% of a cell, 3.4 px here, in the direction of travel. Exactly 5 px of travel
// does not count, in either direction.
TEST_F(TileViewTest, SlideOvershootsOnlyBeyondFivePixels) {
    EXPECT_DOUBLE_EQ(TileArt::slideOvershoot(0, 5, 68), 0);
    EXPECT_DOUBLE_EQ(TileArt::slideOvershoot(0, -5, 68), 0);
    EXPECT_DOUBLE_EQ(TileArt::slideOvershoot(0, 5.5, 68), 0.05 * 68);
    EXPECT_DOUBLE_EQ(TileArt::slideOvershoot(68, 0, 68), -0.05 * 68);

    // The axes are judged apart: x has 5 px to go and must not pass 68, while y has 68 px and
    // swings to 71.4, back to 67.32 and then to 68. The low point is recorded once the peak has
    // been reached, since y starts at 0 and would spoil the minimum.
    auto view = make(lookOf(1, false, "2"));
    view->x = 63;  // 5 px short of column 1 on x, 68 px away on y
    view->setCell(1, 1);
    view->easeToCell();
    double maxX = 0;
    double maxY = 0;
    double minYAfterPeak = 1e9;
    run(0.5, [&] {
        maxX = std::max(maxX, view->x);
        maxY = std::max(maxY, view->y);
        if (maxY > 68 + 0.05 * 68 - 1e-6) minYAfterPeak = std::min(minYAfterPeak, view->y);
    });
    EXPECT_NEAR(maxX, 68, 1e-5);
    EXPECT_NEAR(maxY, 68 + 0.05 * 68, 1e-5);
    EXPECT_NEAR(minYAfterPeak, 68 - 0.2 * 0.05 * 68, 1e-5);
    EXPECT_NEAR(view->x, 68, 1e-5);
    EXPECT_NEAR(view->y, 68, 1e-5);
    EXPECT_FALSE(world.tweens->isTweening(view.get()));
}

// At 0.15 s the view is at the peak for column 2, 136 + 3.4 = 139.4. The cell then changes without
// a new slide, and the remaining parts must aim at column 3, so x ends at 204.
TEST_F(TileViewTest, SlideTakesTheCellOfTheMomentForLaterParts) {
    auto view = make(lookOf(1, false, "2"));
    view->setCell(2, 0);
    view->easeToCell();
    run(0.15);
    EXPECT_NEAR(view->x, 2 * 68 + 0.05 * 68, 1e-3);
    view->setCell(3, 0);
    run(0.3);
    EXPECT_NEAR(view->x, 3 * 68, 1e-5);
}

// No tween may be started at all, not even one of zero length that would wait for the next frame.
TEST_F(TileViewTest, UndoRestoreAtTimeFactorZeroShowsFullSizeAtOnce) {
    auto view = make(lookOf(3, false, "4"), 6, 0);
    EXPECT_TRUE(view->visible);
    EXPECT_DOUBLE_EQ(view->body()->scaleX, 1);
    EXPECT_DOUBLE_EQ(view->body()->scaleY, 1);
    EXPECT_EQ(world.tweens->activeCount(), 0u);
}

// The new tile starts in the outline of one parent, 68 px wide and 136 px high including the
// depth, so `scaleX` is about 0.5. Growth then goes across: at 0.4 s the width overshoots to 1.03,
// falls to 0.985 at 0.49 s and settles at 1, while the height stops at 1 without passing it at
// that point.
TEST_F(TileViewTest, MergedTileGrowsFromOneParent) {
    auto look = lookOf(3, false, "4");
    look.isFromVerticalMerge = false;  // two 1 x 2 parents side by side
    auto view = make(look, 6, 1);
    EXPECT_FALSE(view->visible);
    EXPECT_NEAR(view->body()->scaleX * view->bodyWidth(), 68, 1e-5);
    EXPECT_NEAR(view->body()->scaleY * (view->bodyHeight() + view->bodyDepth()), 136, 1e-5);
    run(0.2);
    EXPECT_TRUE(view->visible);
    run(0.2);
    EXPECT_NEAR(view->body()->scaleX, 1.03, 1e-5);
    EXPECT_NEAR(view->body()->scaleY, 1, 1e-5);
    run(0.09);
    EXPECT_NEAR(view->body()->scaleX, 0.985, 1e-5);
    run(0.09);
    EXPECT_NEAR(view->body()->scaleX, 1, 1e-5);
    EXPECT_NEAR(view->body()->scaleY, 1, 1e-5);
}

TEST_F(TileViewTest, DivisibleAndSingleTilesDoNotGrow) {
    auto look = lookOf(2, false, "0", 0);
    look.isDivisible = true;
    EXPECT_TRUE(make(look, 6, 1)->visible);
    EXPECT_TRUE(make(lookOf(1, false, "1"), 6, 1)->visible);
}

// The delay of 0.3 s comes first, with the tile already transparent and its highlight already on.
// The tile is fully visible 0.1 s later. The highlight is still at full strength at 0.6 s and has
// faded by 1.6 s, when it is hidden too.
TEST_F(TileViewTest, RefillFade) {
    auto view = make(lookOf(1, false, "2"));
    view->animateIn(0.3, 1);
    EXPECT_DOUBLE_EQ(view->alpha, 0);
    EXPECT_TRUE(view->highlight()->visible);
    EXPECT_DOUBLE_EQ(view->highlight()->alpha, 1);
    run(0.3);
    EXPECT_NEAR(view->alpha, 0, 1e-4);
    run(0.1);
    EXPECT_NEAR(view->alpha, 1, 1e-5);
    run(0.2);
    EXPECT_NEAR(view->highlight()->alpha, 1, 1e-5);
    run(1);
    EXPECT_NEAR(view->highlight()->alpha, 0, 1e-5);
    EXPECT_FALSE(view->highlight()->visible);
}

// Each step to the right or down adds 0.09 s, so cell (2, 3) waits 0.5 + 5 * 0.09 = 0.95 s.
// `setCell` just records the cell; `placeAtCell` is what moves the view there.
TEST_F(TileViewTest, OpeningRunsDiagonally) {
    auto view = make(lookOf(1, false, "2"));
    view->setCell(2, 3);
    view->placeAtCell();
    view->animateInInitialBoard(0.5);
    EXPECT_DOUBLE_EQ(view->alpha, 0);
    EXPECT_DOUBLE_EQ(view->body()->scaleX, 1.2);
    run(0.5 + 5 * 0.09);
    EXPECT_NEAR(view->alpha, 0, 1e-5);
    run(0.2);
    EXPECT_NEAR(view->alpha, 1, 1e-5);
    run(2);
    EXPECT_NEAR(view->body()->scaleX, 1, 1e-5);
}

// The scale of 1.1 stands for an animation that was cut short: the shake must put it back to 1.
// The body jumps 4 px in the given direction at once and must end exactly at its pivot, or
// repeated shakes would make it drift.
TEST_F(TileViewTest, ShakeSpringsBack) {
    auto view = make(lookOf(1, false, "2"));
    view->body()->setScale(1.1);
    view->shake(-1, 0);
    EXPECT_DOUBLE_EQ(view->body()->scaleX, 1);
    EXPECT_DOUBLE_EQ(view->body()->x, view->body()->pivotX - 4);
    run(0.7);
    EXPECT_DOUBLE_EQ(view->body()->x, view->body()->pivotX);
}

// The shadows go at once, before the delay of 0.1 s is over. The body swells to 1.03 and then
// shrinks to 0 while the view keeps scale 1, so toxins, which hang on the view, keep their size.
TEST_F(TileViewTest, EndShrinkDropsShadowsAndShrinksOnlyTheBody) {
    auto look = lookOf(2, false, "2");
    look.numToxins = 1;
    auto view = make(look);
    view->disappear(0.1, 1);
    EXPECT_TRUE(view->shadows().empty());
    run(0.2);
    EXPECT_NEAR(view->body()->scaleX, 1.03, 1e-5);
    run(0.2);
    EXPECT_NEAR(view->body()->scaleX, 0, 1e-5);
    EXPECT_EQ(view->toxins().size(), 1u);
    EXPECT_DOUBLE_EQ(view->scaleX, 1);
}

// The glide returns to the recorded cell, which is still (0, 0) because the merge slide moves the
// view and not the cell.
TEST_F(TileViewTest, MergeSlideAndGlideBack) {
    auto view = make(lookOf(1, false, "2"));
    view->slideIntoMerge(34, 0, 1);
    run(0.2);
    EXPECT_NEAR(view->x, 34, 1e-5);
    view->glideToCell();
    run(0.5);
    EXPECT_NEAR(view->x, 0, 1e-5);
}

TEST_F(TileViewTest, DragHighlight) {
    auto view = make(lookOf(1, false, "2"));
    view->showDragHighlight();
    EXPECT_TRUE(view->highlight()->visible);
    EXPECT_DOUBLE_EQ(view->highlight()->alpha, 0.2);
    view->hideDragHighlight();
    EXPECT_FALSE(view->highlight()->visible);
}

// The border is the last child and so lies on top. Its margins of 20 and 16 px grow with the cell
// scale, and the expected width and height are those after the turn. It is centred on the raised
// face, hence the depth taken off y.
TEST_F(TileViewTest, CalloutBorderTurnsForAWidePair) {
    auto view = make(lookOf(2, false, "2"));
    view->addCalloutBorder();
    const auto& border = view->calloutBorder();
    ASSERT_TRUE(border);
    EXPECT_EQ(view->getChildIndex(border.get()), static_cast<int>(view->numChildren()) - 1);
    EXPECT_NEAR(border->width(), view->bodyWidth() + 20 * 68.0 / 66, 1e-6);
    EXPECT_NEAR(border->height(), view->bodyHeight() + 16 * 68.0 / 66, 1e-6);
    EXPECT_NEAR(border->y, -view->bodyDepth() + view->bodyHeight() / 2, 1e-5);
    view->removeCalloutBorder();
    EXPECT_FALSE(border->visible);
}

// The pulse starts at 0.4, then swings between 0.3 and 0 in steps of 0.44 s without end. Removing
// it must therefore stop the tween as well as hide the picture, or it would run on unseen.
TEST_F(TileViewTest, CalloutHighlightPulsesUntilRemoved) {
    auto view = make(lookOf(1, false, "2"));
    view->addCalloutHighlight();
    const auto highlight = view->calloutHighlight();
    ASSERT_TRUE(highlight);
    EXPECT_DOUBLE_EQ(highlight->alpha, 0.4);
    run(0.44);
    EXPECT_NEAR(highlight->alpha, 0.3, 1e-5);
    run(0.44);
    EXPECT_NEAR(highlight->alpha, 0, 1e-5);
    run(0.44);
    EXPECT_NEAR(highlight->alpha, 0.3, 1e-5);
    view->removeCalloutHighlight();
    EXPECT_FALSE(highlight->visible);
    EXPECT_FALSE(world.tweens->isTweening(highlight.get()));
}

TEST_F(TileViewTest, MovedMarkerChecksOnce) {
    auto view = make(lookOf(1, false, "2"));
    view->addHasBeenMovedIcon();
    ASSERT_TRUE(view->hasBeenMovedIconExists());
    const auto icon = view->movedIcon();
    EXPECT_EQ(icon->text()->text(), "push me");
    view->setHasBeenMoved(true);
    EXPECT_FALSE(icon->text()->visible);
    EXPECT_TRUE(icon->checkMark()->visible);
    // Repeating the same state halfway through the fade must not restart it: the alpha stays what
    // it was and goes on down to 0.2. Going back to false brings the text back in place of the
    // check mark.
    run(0.5);
    const double midFade = icon->checkMark()->alpha;
    EXPECT_LT(midFade, 1);
    view->setHasBeenMoved(true);
    EXPECT_DOUBLE_EQ(icon->checkMark()->alpha, midFade);
    run(0.6);
    EXPECT_NEAR(icon->checkMark()->alpha, 0.2, 1e-5);
    view->setHasBeenMoved(false);
    EXPECT_FALSE(icon->checkMark()->visible);
    EXPECT_TRUE(icon->text()->visible);
    view->destroyHasBeenMovedIcon();
    EXPECT_FALSE(view->hasBeenMovedIconExists());
    EXPECT_EQ(icon->parent(), nullptr);
}

// The centre may move 14.06 px to each side of 34, so with a radius of 9.38 the toxin reaches
// 57.44 at most and stays within the 68 px cell. The face turns against its group by the same
// angle, which keeps it upright while the group rotates.
TEST_F(TileViewTest, ToxinDriftMeasures) {
    auto look = lookOf(1, false, "2");
    look.numToxins = 2;
    auto view = make(look);
    ASSERT_EQ(view->toxins().size(), 2u);
    const auto& toxin = view->toxins()[0];
    EXPECT_NEAR(toxin->diameter(), 18.76, 1e-5);
    EXPECT_NEAR(toxin->rangeWidth(), 14.0646, 1e-3);
    EXPECT_NEAR(toxin->rangeHeight(), 14.0646, 1e-3);
    EXPECT_DOUBLE_EQ(toxin->centreX(), 34);
    EXPECT_DOUBLE_EQ(toxin->centreY(), 34);
    for (int i = 0; i < 200; ++i) {
        view->updateToxins();
        const auto& group = toxin->group();
        EXPECT_LE(std::abs(group->x - 34), 14.0646 + 1e-9);
        EXPECT_LE(std::abs(group->y - 34), 14.0646 + 1e-9);
        EXPECT_NEAR(toxin->face()->rotation, -group->rotation, 1e-12);
    }
}

// Taken before `destroy()`, because the view gives up its body there. After it the layer no longer
// holds the view, so the test's pointer is the last owner and releasing it must free both view and
// body. A tween that still captured either one would keep it alive.
TEST_F(TileViewTest, DestroyMidAnimationStopsEverything) {
    auto look = lookOf(3, false, "4");
    look.numToxins = 1;
    auto view = make(look, 6, 1);
    view->animateIn(0.1, 1);
    view->addCalloutHighlight();
    view->addHasBeenMovedIcon();
    view->setHasBeenMoved(true);
    view->setCell(1, 1);
    view->easeToCell();
    std::weak_ptr<platform::display::Sprite> body = view->body();
    view->destroy();
    EXPECT_TRUE(view->isDestroyed());
    EXPECT_EQ(view->parent(), nullptr);
    EXPECT_EQ(world.tweens->activeCount(), 0u);
    EXPECT_FALSE(view->body());
    std::weak_ptr<TileView> weak = view;
    view.reset();
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(body.expired());
    run(3);
    EXPECT_NO_THROW(canvas.draw(*layer));
}

}  // namespace
