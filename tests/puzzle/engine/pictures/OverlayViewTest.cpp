/*
 * Checks the timing and geometry of three overlays: the bar over the seam of a possible merge, the
 * outline of a refused swap, and the mama-match animation. Each test advances the tweens by small
 * amounts and samples the view between them, so the run times add up along a test and depend on
 * the animation lengths. Much of it concerns interruptions, such as showing again in the middle of
 * a fade or destroying early, after which no tween or callback may be left to act on the view.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "PictureWorld.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "puzzle/constants/Colors.hpp"
#include "puzzle/engine/pictures/IllegalSwapSilhouette.hpp"
#include "puzzle/engine/pictures/MamaMatchView.hpp"
#include "puzzle/engine/pictures/MergeHighlight.hpp"

namespace {

using core::common::BigInt;
using puzzle::engine::pictures::IllegalSwapSilhouette;
using puzzle::engine::pictures::MamaMatchView;
using puzzle::engine::pictures::MergeBarTile;
using puzzle::engine::pictures::MergeHighlight;
using puzzle::engine::pictures::SilhouetteTile;
using puzzle::engine::pictures::TileLook;
using puzzle::engine::pictures::TileMeasures;

// Side of a cell in pixels. Cell centres within a view are therefore at 34, 102 and so on.
constexpr double kUnit = 68;

class OverlayViewTest : public pictures_test::PictureWorld {
protected:
    // The highlight is placed but not shown; its bar stays hidden until show is called.
    std::shared_ptr<MergeHighlight> highlightAt(int col, int row) {
        auto highlight = std::make_shared<MergeHighlight>(services());
        highlight->initialize(col, row, kUnit);
        layer->addChild(highlight);
        return highlight;
    }

    std::shared_ptr<platform::display::Sprite> layer = std::make_shared<platform::display::Sprite>();
};

// A size 3 tile covering 2 x 2 cells with a depth of 0.18 of a cell, or 12.24 pixels.
MergeBarTile square(int color) {
    return {color, color, 3, false, 2, 2, 0.18 * kUnit};
}

TEST_F(OverlayViewTest, BarOverTheSeamOfTwoSquaresSideBySide) {
    auto highlight = highlightAt(1, 4);
    // Column 1 and row 4 give (69, 273), one pixel in from the cell's corner.
    EXPECT_DOUBLE_EQ(highlight->x, kUnit + 1);
    EXPECT_DOUBLE_EQ(highlight->y, 4 * kUnit + 1);
    EXPECT_FALSE(highlight->bar()->visible);
    highlight->show(square(2), false);
    const auto& bar = highlight->bar();
    EXPECT_TRUE(bar->visible);
    // The bar is turned a quarter, so its own scaleY, which grows from 0, becomes the thickness
    // across the seam. It is centred on the seam at 68 and raised by the tile's depth to 55.76.
    // Fully grown it is 134 long and 24.48 thick.
    EXPECT_DOUBLE_EQ(bar->rotation, std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(bar->x, kUnit);
    EXPECT_NEAR(bar->y, kUnit - 0.18 * kUnit, 1e-9);
    EXPECT_EQ(bar->tint(), puzzle::constants::Colors::getGridSpaceBackHighlightFill(2));
    EXPECT_DOUBLE_EQ(bar->scaleY, 0);
    run(0.3);
    // Upright: its length runs down the seam, its thickness across.
    EXPECT_NEAR(highlight->bar()->height(), 2 * kUnit - 2, 1e-6);
    EXPECT_NEAR(highlight->bar()->width(), 0.36 * kUnit, 1e-6);
}

TEST_F(OverlayViewTest, SamePairKeepsItsBarAndAnotherColourGrowsAgain) {
    auto highlight = highlightAt(0, 0);
    highlight->show(square(1), true);
    run(0.3);
    const double full = highlight->bar()->scaleY;
    highlight->hide();
    // Stops in the middle of the fade, which is complete after 0.1 s.
    run(0.05);
    EXPECT_GT(highlight->alpha, 0);
    EXPECT_LT(highlight->alpha, 1);
    // The same pair again restores full alpha at once and keeps the grown bar, so nothing flickers
    // while a drag hovers. The run after it would expose the old fade if it were still going.
    highlight->show(square(1), true);
    EXPECT_DOUBLE_EQ(highlight->alpha, 1);
    EXPECT_DOUBLE_EQ(highlight->bar()->scaleY, full);
    run(0.2);
    EXPECT_DOUBLE_EQ(highlight->alpha, 1);

    highlight->hide();
    run(0.05);
    // Another colour means another pair, so the bar starts from zero thickness even though the
    // highlight was still partly visible.
    highlight->show(square(2), true);
    EXPECT_DOUBLE_EQ(highlight->bar()->scaleY, 0);
    EXPECT_EQ(highlight->bar()->tint(), puzzle::constants::Colors::getGridSpaceBackHighlightFill(2));
    run(0.3);
    EXPECT_NEAR(highlight->bar()->scaleY, full, 1e-9);

    highlight->hide();
    run(0.1);
    EXPECT_NEAR(highlight->alpha, 0, 1e-5);
    highlight->destroy();
    EXPECT_EQ(highlight->parent(), nullptr);
    EXPECT_EQ(world.tweens->activeCount(), 0u);
}

TEST_F(OverlayViewTest, HidingAHiddenHighlightStartsNoFade) {
    // Every highlight is hidden at each step of a drag: those already hidden (never shown, or faded out) stay as
    // they are without a tween, and one that is fading keeps fading to nothing.
    auto never = highlightAt(0, 0);
    auto shown = highlightAt(1, 0);
    never->hide();
    EXPECT_EQ(world.tweens->activeCount(), 0u);
    EXPECT_DOUBLE_EQ(never->alpha, 0);
    EXPECT_FALSE(never->bar()->visible);

    shown->show(square(1), true);
    run(0.3);
    shown->hide();
    run(0.05);
    shown->hide();  // mid-fade: it fades on
    EXPECT_GT(shown->alpha, 0);
    // 0.15 s have passed since the first hide. The second one must neither hold up the fade nor
    // leave a tween behind.
    run(0.1);
    EXPECT_NEAR(shown->alpha, 0, 1e-5);
    EXPECT_EQ(world.tweens->activeCount(), 0u);
    shown->hide();
    never->hide();
    EXPECT_EQ(world.tweens->activeCount(), 0u);
    shown->show(square(2), false);  // and a hidden one shows again in full
    EXPECT_DOUBLE_EQ(shown->alpha, 1);
    EXPECT_TRUE(shown->bar()->visible);
}

// The silhouette is given the grid's unit and origin, (36, 203), because it is placed in the
// board's coordinates and not in those of the tile layer.
class Silhouette : public OverlayViewTest {
protected:
    Silhouette() {
        silhouette->initialize(kUnit, 36, 203);
        layer->addChild(silhouette);
    }
    std::shared_ptr<IllegalSwapSilhouette> silhouette = std::make_shared<IllegalSwapSilhouette>(services());
};

TEST_F(Silhouette, RefusedStepLeftOfAWidePair) {
    EXPECT_FALSE(silhouette->visible);
    // A pair lying flat at column 3, row 2, two cells wide and one high. The step of -1 makes it
    // slide from x = 240 to 172 while it fades in.
    const SilhouetteTile tile{3, 2, 2, false, 2, 1, 0.1 * kUnit};
    silhouette->show(tile, -1, 0);
    EXPECT_TRUE(silhouette->visible);
    EXPECT_DOUBLE_EQ(silhouette->alpha, 0);
    EXPECT_DOUBLE_EQ(silhouette->x, 36 + 3 * kUnit);
    const auto outline = silhouette->outline();
    ASSERT_TRUE(outline);
    // Flat and upright pairs share one border texture, so the texture name does not show its
    // orientation; the bounds below do.
    EXPECT_EQ(outline->texture(), world.textures->regions.at("tileCalloutBorder_1x2"));
    EXPECT_EQ(outline->tint(), IllegalSwapSilhouette::kColor);
    // Covers the 2 x 1 footprint, raised by the tile's depth.
    const auto bounds = outline->getBounds(silhouette.get());
    EXPECT_NEAR(bounds.x, 0, 1e-6);
    EXPECT_NEAR(bounds.y, -0.1 * kUnit, 1e-6);
    EXPECT_NEAR(bounds.width, 2 * kUnit, 1e-6);
    EXPECT_NEAR(bounds.height, kUnit, 1e-6);
    // The cross is centred on the footprint, at 68 of 136 pixels, and is half a cell wide.
    EXPECT_NEAR(silhouette->cross()->x, kUnit, 1e-9);
    EXPECT_NEAR(silhouette->cross()->width(), 0.5 * kUnit, 1e-9);
    run(0.25);
    EXPECT_NEAR(silhouette->alpha, 1, 1e-5);
    EXPECT_NEAR(silhouette->x, 36 + 2 * kUnit, 1e-5);
    EXPECT_NEAR(silhouette->y, 203 + 2 * kUnit, 1e-5);
}

TEST_F(Silhouette, SecondRefusalDuringTheFadeRestartsAtTheTile) {
    const SilhouetteTile tile{1, 1, 1, false, 1, 1, 0};
    silhouette->show(tile, 0, 1);
    run(0.25);
    silhouette->disappear();
    run(0.25);
    EXPECT_GT(silhouette->alpha, 0);
    // Shown again halfway through its fade, it jumps back to the tile's own cell at (104, 271) and
    // starts from transparent.
    silhouette->show(tile, 1, 0);
    EXPECT_DOUBLE_EQ(silhouette->alpha, 0);
    EXPECT_DOUBLE_EQ(silhouette->x, 36 + kUnit);
    EXPECT_DOUBLE_EQ(silhouette->y, 203 + kUnit);
    // Longer than a whole fade, so a leftover from the first disappear would have hidden the
    // silhouette by now.
    run(0.6);
    EXPECT_TRUE(silhouette->visible);
    EXPECT_NEAR(silhouette->alpha, 1, 1e-5);
    silhouette->disappear();
    run(0.5);
    EXPECT_FALSE(silhouette->visible);
}

TEST_F(Silhouette, OutlinesBySize) {
    const SilhouetteTile tall{0, 0, 2, true, 1, 2, 0.1 * kUnit};
    silhouette->show(tall, 1, 0);
    EXPECT_EQ(silhouette->outline()->texture(), world.textures->regions.at("tileCalloutBorder_1x2"));
    EXPECT_NEAR(silhouette->outline()->getBounds(silhouette.get()).height, 2 * kUnit, 1e-6);
    // Four cells by two still uses the square border, stretched to 272 pixels across.
    const SilhouetteTile big{0, 0, 4, false, 4, 2, 0.26 * kUnit};
    silhouette->show(big, 1, 0);
    EXPECT_EQ(silhouette->outline()->texture(), world.textures->regions.at("tileCalloutBorder_2x2"));
    EXPECT_NEAR(silhouette->outline()->getBounds(silhouette.get()).width, 4 * kUnit, 1e-6);
    silhouette->destroy();
    EXPECT_EQ(world.tweens->activeCount(), 0u);
}

class MamaMatch : public OverlayViewTest {
protected:
    // The generation is passed as text because it is a BigInt. The look is a 2 x 2 tile of size 3,
    // so the number splits into four copies, one for each cell.
    std::shared_ptr<MamaMatchView> make(const std::string& number) {
        TileLook look;
        look.size = 3;
        look.color = 1;
        look.colorIndex = 1;
        look.gridWidth = 2;
        look.gridHeight = 2;
        look.isFromVerticalMerge = true;
        look.generation = BigInt(number);
        auto view = std::make_shared<MamaMatchView>(services());
        view->build(look, TileMeasures{}, 1);
        layer->addChild(view);
        return view;
    }
    // Counts by name, so a sound that is played twice is noticed as well as one that is missing.
    [[nodiscard]] int plays(const std::string& name) const {
        int n = 0;
        for (const auto& play : world.sounds->plays) n += play.name == name ? 1 : 0;
        return n;
    }
};

TEST_F(MamaMatch, SpreadsWindsUpSlamsAndEndsItself) {
    auto view = make("8");
    int finished = 0;
    view->onFinished = [&] { ++finished; };
    EXPECT_FALSE(view->visible);
    // The runs add up to this schedule: visible by 0.2 s, four number copies by 0.7 s, copies on
    // their cell centres by 1.1 s, slam by 1.26 s, and the end between 1.41 and 1.43 s.
    run(0.2);
    EXPECT_TRUE(view->visible);
    run(0.5);
    ASSERT_EQ(view->numberCopies().size(), 4u);
    // The single number is gone once its copies exist, otherwise it would be drawn underneath
    // them.
    EXPECT_FALSE(view->numberField());
    EXPECT_EQ(plays("MamaMatchNumbersSpread"), 1);
    EXPECT_DOUBLE_EQ(world.sounds->plays.back().volume, 0.6);
    run(0.4);
    const double cells[4][2] = {{34, 34}, {102, 34}, {34, 102}, {102, 102}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(view->numberCopies()[i]->x, cells[i][0], 1e-5) << i;
        EXPECT_NEAR(view->numberCopies()[i]->y, cells[i][1], 1e-5) << i;
        EXPECT_NEAR(view->numberCopies()[i]->fontSize(), 28 * 68.0 / 66, 1e-5);
    }
    EXPECT_EQ(plays("MamaMatchWindUp"), 1);
    run(0.16);
    // Raised by the tile's depth of 0.18 of a cell plus a further 0.14, which makes -21.76 pixels.
    EXPECT_NEAR(view->topLayer()->y, -0.18 * 68 - 0.14 * 68, 1e-5);
    EXPECT_EQ(plays("MamaMatchSlamDown"), 1);
    EXPECT_TRUE(view->highlight()->visible);
    run(0.15);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(view->parent(), layer.get());
    run(0.02);
    // The view calls onFinished once and then destroys itself, so its owner has no need to remove
    // it.
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(view->isDestroyed());
    EXPECT_EQ(view->parent(), nullptr);
    EXPECT_EQ(world.tweens->activeCount(), 0u);
}

TEST_F(MamaMatch, WithoutANumberItStillWindsUp) {
    auto view = make("0");
    // Past the wind-up but before the end. With a generation of 0 the sounds must still follow the
    // same schedule.
    run(1.15);
    EXPECT_EQ(plays("MamaMatchNumbersSpread"), 1);
    EXPECT_EQ(plays("MamaMatchWindUp"), 1);
}

TEST_F(MamaMatch, FreedEarlyNothingFiresAfterwards) {
    auto view = make("8");
    int finished = 0;
    view->onFinished = [&] { ++finished; };
    // Stops after the copies have been made and before the wind-up, when later steps are still
    // pending.
    run(0.8);
    ASSERT_EQ(view->numberCopies().size(), 4u);
    std::weak_ptr<core::ui::text::VelTextField> copy = view->numberCopies()[0];
    view->destroyMamaMatch();
    EXPECT_TRUE(view->numberCopies().empty());
    EXPECT_EQ(world.tweens->activeCount(), 0u);
    std::weak_ptr<MamaMatchView> weak = view;
    view.reset();
    // Expires only if no tween, callback or copy still holds the view, so this also detects
    // ownership cycles.
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(copy.expired());
    const auto soundsBefore = world.sounds->plays.size();
    run(2);
    // An early destroy does not count as finishing, so onFinished stays silent.
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(world.sounds->plays.size(), soundsBefore);
}

}  // namespace
