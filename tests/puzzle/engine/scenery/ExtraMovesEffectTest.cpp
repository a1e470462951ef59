/*
 * Plays the extra moves effect on a simulated clock, from the orbs appearing around the grid's
 * centre to their landing at the moves display. The effect reports back through two callbacks,
 * which the fixture records: one receives a running count as each orb lands, the other fires once
 * when the effect is over. The tests check the timing of both, and that an effect disposed or
 * dropped early leaves nothing to fire.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "puzzle/engine/scenery/ExtraMovesEffect.hpp"
#include "SceneryWorld.hpp"

namespace {

using puzzle::engine::scenery::ExtraMovesEffect;
using scenery_test::SceneryWorld;

constexpr double kMovesX = 400;
constexpr double kMovesY = 60;

class ExtraMovesTest : public ::testing::Test {
protected:
    void start(std::int32_t moves) {
        board->addChild(effect);
        // The callbacks capture the fixture itself, so they may run only while the test object is
        // alive.
        effect->initialize(
            moves, kMovesX, kMovesY, [this](std::int32_t n) { shown.push_back(n); }, [this] { ++updates; }, grid);
    }

    SceneryWorld world;
    puzzle::engine::scenery::GridGeometry grid = scenery_test::sixBySeven();
    std::shared_ptr<platform::display::Sprite> board = std::make_shared<platform::display::Sprite>();
    std::shared_ptr<ExtraMovesEffect> effect = std::make_shared<ExtraMovesEffect>(world.services);
    std::vector<std::int32_t> shown;
    int updates = 0;
};

TEST_F(ExtraMovesTest, ThreeOrbsLandInTurnThenTheEffectEndsAndRefreshesTheDisplay) {
    start(3);
    EXPECT_FALSE(effect->touchable);
    ASSERT_EQ(effect->orbs().size(), 3U);
    for (std::size_t k = 0; k < 3; ++k) {
        const auto& orb = *effect->orbs()[k];
        EXPECT_EQ(world.regionOf(orb.texture()), "orangeOrb");
        EXPECT_NEAR(orb.width(), 40, 1e-9);
        // The orbs start on a circle of radius 20 around the grid's centre, whatever their angle.
        EXPECT_NEAR(std::hypot(orb.x - grid.centerX(), orb.y - grid.centerY()), 20, 1e-9);
        // Each orb goes in below the ones made before it.
        EXPECT_EQ(effect->getChildAt(2 - k), effect->orbs()[k]);
    }
    EXPECT_EQ(world.soundNames(), std::vector<std::string>{"Success"});

    struct Step {
        double at;
        std::vector<std::int32_t> shown;
    };
    // Each landing is bracketed by samples: the first falls between 1.49 and 1.51 s, the second
    // between 1.69 and 1.71 s, and the third before 1.91 s. The value passed is the number landed
    // so far, not one per orb.
    const std::vector<Step> steps = {{0.79, {}},  {1.49, {}},     {1.51, {1}},
                                     {1.69, {1}}, {1.71, {1, 2}}, {1.91, {1, 2, 3}}};
    double now = 0;
    for (const auto& step : steps) {
        world.run(step.at - now);
        now = step.at;
        EXPECT_EQ(shown, step.shown) << "at " << step.at;
    }
    EXPECT_TRUE(effect->orbs().empty());
    EXPECT_EQ(world.soundNames(), (std::vector<std::string>{"Success", "TileMerge", "TileMerge", "TileMerge"}));
    // The effect lingers for about half a second after the last landing and ends between 2.39 and
    // 2.41 s; the display refresh comes with that end, not with the landing.
    world.run(2.39 - now);
    EXPECT_FALSE(effect->isDisposed());
    EXPECT_EQ(updates, 0);
    world.run(0.02);
    EXPECT_TRUE(effect->isDisposed());
    EXPECT_EQ(effect->parent(), nullptr);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(world.tweens->activeCount(), 0U);
}

TEST_F(ExtraMovesTest, AnOrbFliesFromTheGridToTheMovesDisplay) {
    start(1);
    // Keeps its own reference, because the effect drops the orb from its list on landing and the
    // orb is examined after that.
    const auto orb = effect->orbs()[0];
    world.run(0.8 + 0.35);
    EXPECT_GT(orb->y, kMovesY);
    EXPECT_LT(orb->y, grid.centerY() + 20);
    world.run(0.36);
    EXPECT_EQ(shown, std::vector<std::int32_t>{1});
    EXPECT_EQ(orb->parent(), nullptr);
    EXPECT_TRUE(orb->isDisposed());
}

TEST_F(ExtraMovesTest, DisposedEarlyItStopsTheOrbsAndShowsTheTrueMovesOnce) {
    start(3);
    world.run(1.6);  // one orb has landed
    ASSERT_EQ(shown, std::vector<std::int32_t>{1});
    effect->dispose();
    // The second call must change nothing: the update callback has already run and may not run
    // again.
    effect->dispose();
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(effect->numChildren(), 0U);
    EXPECT_EQ(world.tweens->activeCount(), 0U);
    world.run(3);
    EXPECT_EQ(shown, std::vector<std::int32_t>{1});
    EXPECT_EQ(updates, 1);
}

TEST_F(ExtraMovesTest, DroppedWithTheBoardNothingFiresLater) {
    start(2);
    world.run(0.5);
    // The board and the fixture both own the effect, so both are released to destroy it before the
    // first orb can land.
    board.reset();
    effect.reset();
    world.run(3);
    EXPECT_TRUE(shown.empty());
}

}  // namespace
