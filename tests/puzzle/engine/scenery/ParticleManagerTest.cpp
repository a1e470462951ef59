/*
 * Drives a ParticleManager inside the headless scenery world and checks what its bursts put on the
 * particle layer, how long the particles live and that they go back to their pools. Two clocks are
 * in play: world.run moves the tweens in seconds, which ends a particle's waiting delay, while
 * ticks calls the manager's update, which moves and ages particles that have appeared. A test
 * therefore runs the world first and ticks afterwards. Expected positions are the tile layer's
 * offset plus a multiple of the unit size, because the particle layer itself sits at the board's
 * origin.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "SceneryWorld.hpp"
#include "puzzle/constants/Colors.hpp"
#include "puzzle/engine/scenery/ParticleManager.hpp"

namespace {

using puzzle::engine::scenery::GridPiece;
using puzzle::engine::scenery::Particle;
using puzzle::engine::scenery::ParticleHost;
using puzzle::engine::scenery::ParticleManager;
using scenery_test::SceneryWorld;

constexpr double kUnit = 58;

class ParticlesTest : public ::testing::Test {
protected:
    // The tile layer is moved inside the board and the particle layer is not, so a particle placed
    // from tile coordinates must have 36 and 250 added. The expected positions below would expose
    // a manager that left out this offset.
    ParticlesTest() {
        tileLayer->x = 36;
        tileLayer->y = 250;
        board->addChild(tileLayer);
        board->addChild(particleLayer);
        manager.initialize(ParticleHost{particleLayer, tileLayer, [] { return kUnit; }});
    }
    // This also runs after a test that has called destroy itself, so a second call on an already
    // destroyed manager has to be harmless.
    ~ParticlesTest() override { manager.destroy(); }

    // Updates alone never run down a waiting delay, however many are made; that takes world.run.
    void ticks(int n) {
        for (int i = 0; i < n; ++i) manager.update();
    }

    // The world must stay above the manager: members are built in declaration order, and the
    // manager's initializer reads world.services.
    SceneryWorld world;
    std::shared_ptr<platform::display::Sprite> board = std::make_shared<platform::display::Sprite>();
    std::shared_ptr<platform::display::Sprite> tileLayer = std::make_shared<platform::display::Sprite>();
    std::shared_ptr<platform::display::Sprite> particleLayer = std::make_shared<platform::display::Sprite>();
    ParticleManager manager{world.services};
};

TEST_F(ParticlesTest, PoolsAreFilledUpFront) {
    // Later tests count against these two sizes: a ring takes 12 from the generic pool and a
    // broken piece takes 4 from the specific one.
    EXPECT_EQ(manager.genericPoolSize(), 200U);
    EXPECT_EQ(manager.specificPoolSize(), 100U);
    EXPECT_TRUE(manager.liveParticles().empty());
}

TEST_F(ParticlesTest, ARingWaitsUnseenAndStillUntilItsDelayThenFliesAndShrinksAway) {
    // Column 2 and row 3 put the ring's centre at 36 + 2.5 * 58 = 181 and 250 + 3.5 * 58 = 453.
    // The 1 selects the tint and 1.33 is the delay in seconds.
    manager.onBabyTileAppear(2, 3, 1, 1.33);
    ASSERT_EQ(manager.liveParticles().size(), 12U);
    EXPECT_EQ(particleLayer->numChildren(), 12U);
    const double cx = 36 + 2.5 * kUnit;
    const double cy = 250 + 3.5 * kUnit;
    for (const auto& p : manager.liveParticles()) {
        EXPECT_FALSE(p->visible);
        EXPECT_DOUBLE_EQ(p->x, cx);
        EXPECT_DOUBLE_EQ(p->y, cy);
        EXPECT_EQ(p->bodyImage()->tint(), puzzle::constants::Colors::getScoreBurstFill(1));
        EXPECT_GT(p->bodyWidth(), 2);
        EXPECT_LE(p->bodyWidth(), 9);
        EXPECT_EQ(p->bodyWidth(), p->bodyHeight());
    }
    // 1.3 s stops just short of the 1.33 s delay. The 20 ticks exceed the shortest life of 10, so
    // a ring that aged while waiting could lose particles here.
    world.run(1.3);
    ticks(20);
    ASSERT_EQ(manager.liveParticles().size(), 12U) << "nothing dies before it has appeared";
    for (const auto& p : manager.liveParticles()) EXPECT_DOUBLE_EQ(p->x, cx);

    // The total is now 1.35 s, past the delay, so the next tick is the first one that moves the
    // ring.
    world.run(0.05);
    ticks(1);
    double upward = 0;
    for (const auto& p : manager.liveParticles()) {
        EXPECT_TRUE(p->visible);
        // After one tick the offset from the centre is the first step itself. Adding 4 to dy takes
        // the lift out and leaves the ring's own speed, between 3 and 8; the 1e-9 absorbs
        // rounding.
        const double dx = p->x - cx;
        const double dy = p->y - cy + 4;  // the common lift of 4 units per tick
        const double speed = std::hypot(dx, dy);
        EXPECT_GE(speed, 3 - 1e-9);
        EXPECT_LT(speed, 8);
        // y grows downwards, so a rise counts as positive. The sum is tested because a ring speed
        // above the lift of 4 can still carry a single particle down.
        upward += cy - p->y;
    }
    EXPECT_GT(upward, 0) << "the ring starts upwards on average";
    // With the tick above this makes 10, and the 35 that follow make 45, the two ends of the
    // lifetime range.
    ticks(9);
    EXPECT_EQ(manager.liveParticles().size(), 12U) << "the smallest square lives 10 ticks";
    ticks(35);
    EXPECT_TRUE(manager.liveParticles().empty()) << "the largest lives 45";
    EXPECT_EQ(manager.genericPoolSize(), 200U);
    EXPECT_EQ(particleLayer->numChildren(), 0U);
}

// One kind of piece: name becomes the test's suffix, destructible goes into the GridPiece, and
// prefix followed by 0 to 3 gives the expected atlas regions.
struct ShardCase {
    const char* name;
    bool destructible;
    const char* prefix;
};
class Shards : public ParticlesTest, public ::testing::WithParamInterface<ShardCase> {};

TEST_P(Shards, FourQuarterPiecesThatFadeOutAfterExactly34Ticks) {
    // The piece is one cell wide and two tall, so swapped axes would fail the size checks: a shard
    // is 0.6 * 58 = 34.8 wide and 69.6 tall.
    const GridPiece piece{2 * kUnit, kUnit, kUnit, 2 * kUnit, GetParam().destructible};
    manager.onDoOneDamageToGridObject(piece);
    ASSERT_EQ(manager.liveParticles().size(), 4U);
    EXPECT_EQ(manager.specificPoolSize(), 96U);
    for (int i = 0; i < 4; ++i) {
        const auto& p = *manager.liveParticles()[static_cast<std::size_t>(i)];
        EXPECT_EQ(world.regionOf(p.bodyImage()->texture()), GetParam().prefix + std::to_string(i));
        // Odd shards start in the right half, and 2 and 3 in the lower half. Shard 3 starts at 36
        // + 116 + 29 = 181 and 250 + 58 + 58 = 366.
        EXPECT_DOUBLE_EQ(p.x, 36 + piece.x + (i % 2 == 1 ? kUnit / 2 : 0));
        EXPECT_DOUBLE_EQ(p.y, 250 + piece.y + (i >= 2 ? kUnit : 0));
        EXPECT_DOUBLE_EQ(p.bodyWidth(), 0.6 * kUnit);
        EXPECT_DOUBLE_EQ(p.bodyHeight(), 1.2 * kUnit);
    }
    world.run(0.02);
    ticks(1);
    for (int i = 0; i < 4; ++i) {
        const auto& p = *manager.liveParticles()[static_cast<std::size_t>(i)];
        // Taking the start position away leaves the first tick's velocity: left shards go left and
        // right ones go right, by at least 0.6. All of them rise, the upper pair by 3 and the
        // lower by 1, so the quarters part.
        const double xVel = p.x - (36 + piece.x + (i % 2 == 1 ? kUnit / 2 : 0));
        if (i % 2 == 1) {
            EXPECT_GE(xVel, 0.6 - 1e-9);
        } else {
            EXPECT_LE(xVel, -0.6 + 1e-9);
        }
        EXPECT_DOUBLE_EQ(p.y - (250 + piece.y + (i >= 2 ? kUnit : 0)), i >= 2 ? -1 : -3);
    }
    // One tick has already passed, so this reaches 33 with all four alive; the next is the 34th
    // and ends them together.
    ticks(32);
    EXPECT_EQ(manager.liveParticles().size(), 4U);
    ticks(1);
    EXPECT_TRUE(manager.liveParticles().empty());
    EXPECT_EQ(manager.specificPoolSize(), 100U);
}

INSTANTIATE_TEST_SUITE_P(Pieces, Shards,
                         ::testing::Values(ShardCase{"Glass", false, "glassParticle_"},
                                           ShardCase{"Divisible", false, "glassParticle_"},
                                           ShardCase{"Wall", true, "destructibleTileParticle1_"}),
                         [](const ::testing::TestParamInfo<ShardCase>& param) {
                             // GoogleTest needs these suffixes to be unique and made of letters,
                             // digits or underscores, so a new case's name must follow that too.
                             return std::string(param.param.name);
                         });

TEST_F(ParticlesTest, AToxinIconFromTheTileCentreAtToxinSize) {
    // The piece covers column 1 of row 0, so its centre is at 36 + 87 = 123 and 250 + 29 = 279.
    // The icon's width is 57 * 0.28 = 15.96.
    manager.onKillOneToxin(GridPiece{kUnit, 0, kUnit, kUnit, false});
    ASSERT_EQ(manager.liveParticles().size(), 1U);
    const auto& p = *manager.liveParticles()[0];
    EXPECT_EQ(world.regionOf(p.bodyImage()->texture()), "toxinIcon");
    EXPECT_DOUBLE_EQ(p.x, 36 + 1.5 * kUnit);
    EXPECT_DOUBLE_EQ(p.y, 250 + 0.5 * kUnit);
    EXPECT_DOUBLE_EQ(p.bodyWidth(), (kUnit - 1) * 0.28);
    world.run(0.02);
    ticks(2);
    // The first tick lifts the icon by 5 and the second by 4.1, so it slows as it rises and stands
    // at 279 - 9.1 = 269.9.
    EXPECT_DOUBLE_EQ(p.y, 250 + 0.5 * kUnit - 5 - 4.1);
}

TEST_F(ParticlesTest, AnEmptyPoolDropsTheBurstAndLeavesThePoolsAlone) {
    // Sixteen rings use 192 of the 200 particles, so the last call gets the 8 that remain: a burst
    // may be cut short rather than refused whole.
    for (int i = 0; i < 17; ++i) manager.onBabyTileAppear(0, 0, 2, 0);
    EXPECT_EQ(manager.liveParticles().size(), 200U) << "16 full rings and 8 of the 17th";
    EXPECT_EQ(manager.genericPoolSize(), 0U);
    manager.onBabyTileAppear(1, 1, 2, 0);
    EXPECT_EQ(manager.liveParticles().size(), 200U);
    EXPECT_EQ(manager.genericPoolSize(), 0U);
    EXPECT_EQ(manager.specificPoolSize(), 100U);
}

TEST_F(ParticlesTest, AParticleUnspawnedWhileWaitingNeverAppears) {
    manager.onBabyTileAppear(0, 0, 1, 0.5);
    // Holding a shared pointer keeps the particle open to inspection after it has left the live
    // list.
    const std::shared_ptr<Particle> first = manager.liveParticles()[0];
    manager.unspawnParticle(0);
    manager.unspawnParticle(99);  // out of range: nothing
    EXPECT_EQ(manager.liveParticles().size(), 11U);
    // One second passes the 0.5 s delay. An appearance still pending for the removed particle
    // would make it visible here, while the other 11 must show.
    world.run(1);
    EXPECT_FALSE(first->visible);
    EXPECT_TRUE(first->isDead());
    EXPECT_DOUBLE_EQ(first->x, Particle::kParkedX);
    for (const auto& p : manager.liveParticles()) EXPECT_TRUE(p->visible);
}

TEST_F(ParticlesTest, DestroyReleasesEveryParticleOnceAndLeavesNothingPending) {
    // The 2 s delay leaves the ring waiting when destroy is called, and the shards add particles
    // from the other pool, so both pools and pending tweens are covered.
    manager.onBabyTileAppear(0, 0, 1, 2);
    manager.onDoOneDamageToGridObject(GridPiece{0, 0, kUnit, kUnit, false});
    // Weak pointers watch the 16 live particles without owning them. They expire only if no pool,
    // layer or tween callback still holds one.
    std::vector<std::weak_ptr<Particle>> all;
    for (const auto& p : manager.liveParticles()) all.push_back(p);
    manager.destroy();
    EXPECT_EQ(particleLayer->numChildren(), 0U);
    EXPECT_TRUE(manager.liveParticles().empty());
    EXPECT_EQ(manager.genericPoolSize(), 0U);
    EXPECT_EQ(manager.specificPoolSize(), 0U);
    for (const auto& weak : all) EXPECT_TRUE(weak.expired());
    EXPECT_EQ(world.tweens->activeCount(), 0U);
    world.run(3);
    manager.onBabyTileAppear(0, 0, 1, 0);  // inert
    EXPECT_TRUE(manager.liveParticles().empty());
}

TEST_F(ParticlesTest, ASpecificParticleSpawnedAgainShowsOnlyItsNewImage) {
    // The pools hand the same particles out again: each spawn shows its own image alone, at its own size.
    for (int round = 0; round < 3; ++round) {
        manager.onKillOneToxin(GridPiece{kUnit * round, 0, kUnit, kUnit, false});
        ASSERT_EQ(manager.liveParticles().size(), 1U);
        const std::shared_ptr<Particle> p = manager.liveParticles()[0];
        ASSERT_NE(p->body(), nullptr);
        ASSERT_EQ(p->body()->numChildren(), 1U) << "round " << round;
        EXPECT_EQ(p->body()->getChildAt(0), p->bodyImage());
        EXPECT_EQ(world.regionOf(p->bodyImage()->texture()), "toxinIcon");
        // The image keeps its own width and the body is scaled, so their product is the size on
        // screen. It must come out the same in every round, which a scale building up from spawn
        // to spawn would break.
        EXPECT_DOUBLE_EQ(p->body()->scaleX * p->bodyImage()->width(), (kUnit - 1) * 0.28);
        world.run(0.02);
        // The limit of 1000 turns a particle that never dies into a failed assertion instead of an
        // endless loop.
        for (int i = 0; i < 1000 && !manager.liveParticles().empty(); ++i) ticks(1);
        ASSERT_TRUE(manager.liveParticles().empty());
        EXPECT_EQ(p->bodyImage(), nullptr) << "an unspawned particle lets go of its image";
        EXPECT_EQ(p->body()->numChildren(), 0U);
    }
    EXPECT_EQ(manager.specificPoolSize(), 100U);
}

}  // namespace
