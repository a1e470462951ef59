// The overlay's arrow: where it points at a tile, its 50-unit bounce along its own axis, hiding and the unseen
// bounce of makeNotVisible, and its teardown mid-bounce.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <optional>

#include "platform/display/Image.hpp"
#include "puzzle/engine/pieces/GridProperties.hpp"
#include "puzzle/engine/pieces/Tile.hpp"
#include "puzzle/tutorial/fue/CalloutArrow.hpp"
#include "puzzle/widgets/WidgetWorld.hpp"

namespace fue_test {
namespace {

using puzzle::engine::pieces::GridProperties;
using puzzle::engine::pieces::Tile;
using puzzle::tutorial::fue::CalloutArrow;
constexpr double kPi = std::numbers::pi;

/// The widgets' world with the arrow's region; the tween engine is stepped by exact times.
class ArrowWorld {
public:
    // The region is registered before the arrow is built, because a later test finds bodyImage()
    // set on an arrow that was never shown. In the other order that picture could be missing.
    ArrowWorld() {
        world.textures->regions["calloutArrow"] = display_test::FakeTexture::make(120, 180);
        arrow = std::make_shared<CalloutArrow>(world.managers);
        world.content->addChild(arrow);
    }
    // Destroying the arrow again is fine when a test has already done so. Both calls run while the
    // world's tween engine still exists, since members are released only after this body.
    ~ArrowWorld() {
        arrow->destroy();
        world.tweens->killAll();
    }
    // A copy would share the same arrow through its pointer, and both destructors would then tear
    // it down.
    ArrowWorld(const ArrowWorld&) = delete;
    ArrowWorld& operator=(const ArrowWorld&) = delete;

    void advance(double seconds) { world.tweens->advanceTime(seconds); }
    /// The arrow's distance from its target along (−sin r, cos r), and across it.
    [[nodiscard]] double along() const {
        // Projects the offset from the target onto the bounce axis. At rotation −π/2 the axis is
        // (1, 0), so an arrow 50 units to the right of its target gives +50, and one to the left
        // gives a negative distance.
        return (arrow->x - arrow->targetX()) * -std::sin(arrow->rotation) +
               (arrow->y - arrow->targetY()) * std::cos(arrow->rotation);
    }
    // Projects the same offset onto (cos r, sin r), at a right angle to the axis. It stays at 0 as
    // long as the bounce runs in a straight line.
    [[nodiscard]] double across() const {
        return (arrow->x - arrow->targetX()) * std::cos(arrow->rotation) +
               (arrow->y - arrow->targetY()) * std::sin(arrow->rotation);
    }

    // Declared before the arrow so that it is destroyed after it.
    widgets_test::WidgetWorld world;
    std::shared_ptr<CalloutArrow> arrow;
};

// A tile counts as near the top when its top edge lies below 100: with the grid at y 40, row 0
// starts at 40 and is marked from the side, while row 1 starts at 108 and is marked from above.
// The side depends on the tile's left edge compared with 240.
TEST(FueCalloutArrow, PointsAtATileBesideItNearTheTopAndAboveItElsewhere) {
    struct Case {
        const char* what;
        double gridY;
        int col, row, size;
        bool vertical;
        // Expected values are left as sums of a tile edge, a size and the 10-unit gap. In the
        // first row the tile's left edge is 36 + 68 = 104, so the arrow stands at 104 + 68 + 10 =
        // 182, level with the middle of the row at 40 + 34 = 74.
        double x, y, rotation;
    };
    // Grid at x 36 with 68-unit cells on 480 units of content: the left half ends at x 240 (column 3's edge).
    const Case cases[] = {
        {"near the top, left half: right of it, facing left", 40, 1, 0, 1, false, 104 + 68 + 10, 40 + 34, -kPi / 2},
        {"a tall tile near the top: beside its middle", 40, 0, 0, 2, true, 36 + 68 + 10, 40 + 68, -kPi / 2},
        {"near the top, right half: left of it, facing right", 40, 4, 0, 3, false, 308 - 10, 40 + 68, kPi / 2},
        {"left edge exactly at half the width counts as the right half", 40, 3, 0, 1, false, 240 - 10, 74, kPi / 2},
        {"lower down: above its middle, facing down", 40, 2, 1, 1, false, 36 + 136 + 34, 108 - 10, kPi},
        {"a wide tile lower down", 40, 2, 3, 2, false, 36 + 136 + 68, 244 - 10, kPi},
        {"top edge exactly at y 100 is not near the top", 32, 1, 1, 1, false, 104 + 34, 100 - 10, kPi},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each row keeps one row's bounce out of the next.
        ArrowWorld w;
        GridProperties grid;
        grid.gridX = 36;
        grid.gridY = c.gridY;
        grid.unitSize = 68;
        Tile tile;
        tile.initialize(grid, c.col, c.row, 1, c.size, c.vertical, false, std::nullopt, true, 0);
        w.arrow->showAtTile(&tile, grid);
        EXPECT_TRUE(w.arrow->visible);
        EXPECT_DOUBLE_EQ(w.arrow->targetX(), c.x);
        EXPECT_DOUBLE_EQ(w.arrow->targetY(), c.y);
        // No time has passed since the call, so the bounce has not moved the arrow and it stands
        // exactly on its target.
        EXPECT_DOUBLE_EQ(w.arrow->x, c.x);
        EXPECT_DOUBLE_EQ(w.arrow->y, c.y);
        EXPECT_DOUBLE_EQ(w.arrow->rotation, c.rotation);
    }
}

TEST(FueCalloutArrow, NoTileShowsNothing) {
    ArrowWorld w;
    GridProperties grid;
    grid.unitSize = 68;
    w.arrow->showAtTile(nullptr, grid);
    EXPECT_FALSE(w.arrow->visible);
    // Visibility alone would not reveal a bounce started for an arrow nobody sees, so the engine
    // must also be idle.
    EXPECT_EQ(w.world.tweens->activeCount(), 0U);
}

TEST(FueCalloutArrow, BouncesFiftyUnitsAwayAlongItsAxisAndBackEachSecond) {
    // Out in 0.5 s with a quadratic ease-out, back in 0.5 s with an ease-in, without end.
    for (const double rotation : {0.0, -kPi / 2, kPi / 2, kPi}) {
        SCOPED_TRACE(rotation);
        ArrowWorld w;
        w.arrow->showAt(100, 200, rotation);
        EXPECT_TRUE(w.arrow->visible);
        EXPECT_DOUBLE_EQ(w.arrow->alpha, 1);
        EXPECT_NEAR(w.along(), 0, 1e-9);
        // Two full bounces, sampled each quarter second. Halfway out, the ease-out has covered 1 −
        // 0.5² = 0.75 of 50, which is 37.5. Halfway back, the ease-in has covered 0.5² = 0.25,
        // which leaves 37.5 again.
        const double expected[] = {37.5, 50, 37.5, 0, 37.5, 50, 37.5, 0};
        for (const double away : expected) {
            w.advance(0.25);
            EXPECT_NEAR(w.along(), away, 1e-6);
            EXPECT_NEAR(w.across(), 0, 1e-6);
        }
    }
    // Marking a tile from its right: the arrow bounces to the right.
    ArrowWorld w;
    w.arrow->showAt(100, 200, -kPi / 2);
    w.advance(0.5);
    EXPECT_NEAR(w.arrow->x, 150, 1e-6);
    EXPECT_NEAR(w.arrow->y, 200, 1e-6);
}

TEST(FueCalloutArrow, AnUnseenBounceRestartsFromTheNextTarget) {
    ArrowWorld w;
    w.arrow->showAt(100, 200, 0);
    w.advance(0.3);
    w.arrow->makeNotVisible();
    EXPECT_FALSE(w.arrow->visible);
    const double y = w.arrow->y;
    w.advance(0.1);
    // At 0.3 s the arrow is 50 × (1 − 0.4²) = 42 units out, and at 0.4 s it is 48 units out, so y
    // still grows.
    EXPECT_GT(w.arrow->y, y) << "the bounce goes on unseen";

    // At rotation π the axis is (0, −1), so the new bounce goes up from 400 to 350. Had the old
    // bounce kept its clock, 0.5 s later the arrow would be partway through a leg instead of at
    // its end.
    w.arrow->showAt(300, 400, kPi);
    EXPECT_TRUE(w.arrow->visible);
    EXPECT_DOUBLE_EQ(w.arrow->x, 300);
    EXPECT_DOUBLE_EQ(w.arrow->y, 400);
    w.advance(0.5);
    EXPECT_NEAR(w.arrow->x, 300, 1e-6);
    EXPECT_NEAR(w.arrow->y, 350, 1e-6) << "a whole leg out from the new target";
    w.advance(0.5);
    EXPECT_NEAR(w.arrow->y, 400, 1e-6);
}

TEST(FueCalloutArrow, HideFadesOutThenTurnsInvisibleAndStopsTheBounce) {
    ArrowWorld w;
    w.arrow->showAt(100, 200, 0);
    w.advance(0.2);
    w.arrow->hide();
    const double y = w.arrow->y;
    w.advance(0.1);
    EXPECT_TRUE(w.arrow->visible) << "fading";
    EXPECT_GT(w.arrow->alpha, 0);
    EXPECT_LT(w.arrow->alpha, 1);
    // Now 0.16 s after hide(), just past the end of the fade.
    w.advance(0.06);
    EXPECT_FALSE(w.arrow->visible);
    w.advance(2);
    // The arrow stays where hide() caught it, partway out, and does not return to its target.
    EXPECT_DOUBLE_EQ(w.arrow->y, y);
    EXPECT_EQ(w.world.tweens->activeCount(), 0U);

    // Shown again after a hide: opaque and bouncing.
    w.arrow->showAt(10, 10, 0);
    // The fade lowered alpha, so showing the arrow has to restore it as well as the visible flag.
    EXPECT_DOUBLE_EQ(w.arrow->alpha, 1);
    w.advance(0.5);
    EXPECT_NEAR(w.arrow->y, 60, 1e-6);
}

TEST(FueCalloutArrow, HangsFromTheMiddleOfItsTopEdgeAndTakesNoTouches) {
    ArrowWorld w;
    EXPECT_FALSE(w.arrow->visible);
    EXPECT_FALSE(w.arrow->touchable);
    ASSERT_NE(w.arrow->bodyImage(), nullptr);
    // Measured in the arrow's own space, where (0, 0) is the point that showAt puts on the target.
    // With that point in the middle of the top edge, turning the arrow leaves the edge's middle on
    // the target.
    const auto bounds = w.arrow->getBounds(w.arrow.get());
    EXPECT_DOUBLE_EQ(bounds.x, -bounds.width / 2);
    EXPECT_DOUBLE_EQ(bounds.y, 0);
}

TEST(FueCalloutArrow, WithoutItsRegionItHasNoBodyAndStillBounces) {
    // Built by hand because ArrowWorld always registers the region, so this test also has to
    // destroy the arrow itself.
    widgets_test::WidgetWorld world;
    auto arrow = std::make_shared<CalloutArrow>(world.managers);
    world.content->addChild(arrow);
    EXPECT_EQ(arrow->bodyImage(), nullptr);
    arrow->showAt(0, 0, 0);
    world.tweens->advanceTime(0.5);
    EXPECT_NEAR(arrow->y, 50, 1e-6);
    arrow->destroy();
}

TEST(FueCalloutArrow, DestroyedMidBounceThenTheClockRunsOn) {
    ArrowWorld w;
    // A slanted rotation moves both coordinates. After 0.2 s the arrow is 32 units out, at about
    // (40.5, 80.6), so a bounce that outlived destroy() would show in x and in y.
    w.arrow->showAt(50, 50, 0.3);
    w.advance(0.2);
    w.arrow->destroy();
    EXPECT_EQ(w.arrow->parent(), nullptr);
    EXPECT_EQ(w.arrow->bodyImage(), nullptr);
    const double x = w.arrow->x;
    const double y = w.arrow->y;
    // Two seconds in small steps, enough for two full bounces if any tween were left.
    for (int i = 0; i < 200; ++i) w.advance(0.01);
    EXPECT_DOUBLE_EQ(w.arrow->x, x);
    EXPECT_DOUBLE_EQ(w.arrow->y, y);
    EXPECT_EQ(w.world.tweens->activeCount(), 0U);
    // Every call after destroy does nothing.
    w.arrow->showAt(1, 2, 0);
    w.arrow->hide();
    w.arrow->destroy();
    EXPECT_DOUBLE_EQ(w.arrow->x, x);
    EXPECT_EQ(w.world.tweens->activeCount(), 0U);

    // Dropped mid-bounce without destroy: the tweens hold it weakly.
    auto dropped = std::make_shared<CalloutArrow>(w.world.managers);
    // Never added to a parent, so the reset below is not held up by a display list.
    dropped->showAt(0, 0, 0);
    w.advance(0.3);
    dropped.reset();
    for (int i = 0; i < 200; ++i) w.advance(0.01);
}

}  // namespace
}  // namespace fue_test
