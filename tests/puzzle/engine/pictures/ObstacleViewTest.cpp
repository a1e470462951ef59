/*
 * Checks how the two obstacles, walls and glass, show the hits they have left. A wall is drawn as
 * a skeleton flower: buildWall puts it in the resting pose for its count, and showHit plays the
 * animation for the count that remains after a hit. A pane of glass swaps its texture by count and
 * has no picture at zero. The tests also cover rebuilding and destroying, where the old flower,
 * the pending tweens and the place on the display list all have to go.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "PictureWorld.hpp"
#include "platform/skeleton/Armature.hpp"
#include "puzzle/engine/pictures/GlassView.hpp"
#include "puzzle/engine/pictures/WallView.hpp"

namespace {

using puzzle::engine::pictures::GlassView;
using puzzle::engine::pictures::TileLook;
using puzzle::engine::pictures::TileMeasures;
using puzzle::engine::pictures::WallView;

// One row of the table below: a hit count with the pose held at that count and the animation
// played on reaching it.
struct PoseCase {
    int hitsLeft;
    const char* resting;
    const char* hit;
};

TEST(WallPoses, ByHitsLeft) {
    // From 5 hits upwards the flower stays in its intro pose, and from 4 down to 1 the petal
    // number is 5 minus the hits, so 3 gives petal2. Zero and negative counts both close it.
    for (const auto& c :
         {PoseCase{6, "introStop", "intro"}, PoseCase{5, "introStop", "intro"}, PoseCase{4, "petal1Stop", "petal1"},
          PoseCase{3, "petal2Stop", "petal2"}, PoseCase{2, "petal3Stop", "petal3"}, PoseCase{1, "petal4Stop", "petal4"},
          PoseCase{0, "close", "close"}, PoseCase{-1, "close", "close"}}) {
        EXPECT_EQ(WallView::restingPose(c.hitsLeft), c.resting) << c.hitsLeft;
        EXPECT_EQ(WallView::hitAnimation(c.hitsLeft), c.hit) << c.hitsLeft;
    }
}

class ObstacleViewTest : public pictures_test::PictureWorld {
protected:
    // Size and footprint width are set together, so a wall two cells wide also has size 2. The
    // view is put on a layer so that tests can see it leave its parent.
    std::shared_ptr<WallView> wall(int hits, int gridWidth = 1) {
        TileLook look;
        look.size = gridWidth;
        look.gridWidth = gridWidth;
        auto view = std::make_shared<WallView>(services());
        view->buildWall(look, TileMeasures{}, hits);
        layer->addChild(view);
        return view;
    }

    std::shared_ptr<platform::display::Sprite> layer = std::make_shared<platform::display::Sprite>();
};

TEST_F(ObstacleViewTest, WallIsOnlyAFlowerOverItsFootprint) {
    auto view = wall(6, 2);
    ASSERT_TRUE(view->flower());
    EXPECT_EQ(view->flower()->lastAnimationName(), "introStop");
    EXPECT_FALSE(view->numberField());
    EXPECT_FALSE(view->fillImage());
    EXPECT_FALSE(view->backImage());
    EXPECT_FALSE(view->highlight());
    EXPECT_TRUE(view->shadows().empty());
    EXPECT_DOUBLE_EQ(view->body()->pivotX, 0);
    // The flower is stretched to the footprint: two cells of 68 across but a single cell down, so
    // the two scales differ.
    EXPECT_DOUBLE_EQ(view->flower()->display()->scaleX, 2 * 68 / WallView::kFlowerArtSize);
    EXPECT_DOUBLE_EQ(view->flower()->display()->scaleY, 68 / WallView::kFlowerArtSize);
}

TEST_F(ObstacleViewTest, WallHitsPlayThePetals) {
    auto view = wall(6);
    // The argument is the number of hits left after the hit, not the number taken.
    view->showHit(5);
    EXPECT_EQ(view->flower()->lastAnimationName(), "intro");
    view->showHit(4);
    EXPECT_EQ(view->flower()->lastAnimationName(), "petal1");
    auto last = wall(1);
    EXPECT_EQ(last->flower()->lastAnimationName(), "petal4Stop");
    last->showHit(0);
    EXPECT_EQ(last->flower()->lastAnimationName(), "close");
}

TEST_F(ObstacleViewTest, WallOpeningPlaysIntroAtItsStartAndDoesNotShake) {
    auto view = wall(3);
    view->setCell(1, 1);
    view->placeAtCell();
    view->animateInInitialBoard(0.5);
    EXPECT_EQ(view->flower()->lastAnimationName(), "petal2Stop");
    // The intro is due after the 0.5 s delay plus two steps of 0.09 s for cell (1, 1), at 0.68 s.
    // This stops at 0.66 s, with the resting pose still in place, and the next run passes the mark
    // at 0.69 s.
    run(0.5 + 2 * 0.09 - 0.02);
    EXPECT_EQ(view->flower()->lastAnimationName(), "petal2Stop");
    run(0.03);
    EXPECT_EQ(view->flower()->lastAnimationName(), "intro");
    run(2.3);
    EXPECT_NEAR(view->body()->scaleX, 1, 1e-5);
    EXPECT_NEAR(view->alpha, 1, 1e-5);
    // A wall ignores the shake, so its body does not move.
    view->shake(1, 0);
    EXPECT_DOUBLE_EQ(view->body()->x, 0);
}

TEST_F(ObstacleViewTest, WallDestroyCancelsThePendingIntroAndFreesTheFlower) {
    auto view = wall(6);
    view->animateInInitialBoard(1.4);
    // Held weakly so that the test itself does not keep the flower alive. It may be freed at once
    // or linger in a disposed state, and both are accepted.
    std::weak_ptr<platform::skeleton::Armature> flower = view->flower();
    view->destroyWall();
    EXPECT_EQ(world.tweens->activeCount(), 0u);
    EXPECT_TRUE(flower.expired() || flower.lock()->isDisposed());
    EXPECT_FALSE(bones->clock.contains(flower.lock().get()));
    // Runs well past the 1.4 s at which the cancelled opening would have begun.
    run(3);
    EXPECT_EQ(view->parent(), nullptr);
}

TEST_F(ObstacleViewTest, RebuildingAWallReplacesItsBody) {
    auto view = wall(6);
    std::weak_ptr<platform::skeleton::Armature> first = view->flower();
    view->buildWall(TileLook{}, TileMeasures{}, 2);
    EXPECT_TRUE(first.expired() || first.lock()->isDisposed());
    EXPECT_EQ(view->flower()->lastAnimationName(), "petal3Stop");
    int bodies = 0;
    // The new body must replace the old one, not be added next to it.
    for (const auto& child : view->children()) bodies += child == view->body() ? 1 : 0;
    EXPECT_EQ(bodies, 1);
    EXPECT_EQ(view->numChildren(), 1u);
}

TEST_F(ObstacleViewTest, GlassShowsItsCountAndNothingAtZero) {
    auto pane = std::make_shared<GlassView>(services());
    // Column 2, row 3, a count of 2 and a unit of 68 put the pane at (136, 204). Its body sits at
    // 34, half a cell in, and the picture is 0.97 of a cell wide.
    pane->initialize(2, 3, 2, 68);
    layer->addChild(pane);
    EXPECT_DOUBLE_EQ(pane->x, 136);
    EXPECT_DOUBLE_EQ(pane->y, 204);
    ASSERT_TRUE(pane->picture());
    EXPECT_EQ(pane->picture()->texture(), world.textures->regions.at("glassSpace2"));
    EXPECT_NEAR(pane->picture()->width(), 0.97 * 68, 1e-9);
    EXPECT_DOUBLE_EQ(pane->body()->x, 34);
    pane->redraw(1);
    EXPECT_EQ(pane->picture()->texture(), world.textures->regions.at("glassSpace1"));
    EXPECT_EQ(pane->body()->numChildren(), 1u);
    // The pane itself stays on the layer at zero and is merely empty; destroy is what takes it
    // off.
    pane->redraw(0);
    EXPECT_FALSE(pane->picture());
    EXPECT_EQ(pane->body()->numChildren(), 0u);
    pane->destroy();
    EXPECT_EQ(pane->parent(), nullptr);
}

}  // namespace
