/*
 * Tests how a WorldClock takes in, steps and lets go of Armature objects. The fixture plays
 * "normal" on a fresh armature, and the tests read the rotation of its "tip" bone to see whether
 * time has reached it. The tests hold the armatures in shared_ptr and give them to the clock, so
 * an armature can die while it is registered.
 */
#include <gtest/gtest.h>

#include <memory>
#include <numbers>

#include "support/SkeletonTestData.hpp"
#include "platform/skeleton/WorldClock.hpp"
#include "platform/time/Clock.hpp"

using namespace platform;
using platform::skeleton::Armature;
using platform::skeleton::WorldClock;

namespace {

class WorldClockTest : public ::testing::Test {
protected:
    std::shared_ptr<const skeleton::SkeletonData> library = skeleton_test::example();
    std::shared_ptr<Armature> make() {
        auto a = std::make_shared<Armature>(library, *library->armature("flag"));
        a->play("normal");
        return a;
    }
    static double tip(const Armature& a) { return a.getBone("tip")->local.rotation; }
};

TEST_F(WorldClockTest, ArmaturesJoinOnceLeaveAndAreCleared) {
    WorldClock clock;
    auto a = make();
    auto b = make();
    clock.add(a);
    clock.add(a);
    clock.add(b);
    EXPECT_EQ(clock.size(), 2U);
    clock.advanceTime(0.25);
    EXPECT_GT(tip(*a), 0);
    clock.remove(a.get());
    EXPECT_FALSE(clock.contains(a.get()));
    // The rotation is kept at the moment of leaving: if a stays exactly there while b turns past
    // it, the second step reached b alone.
    const double before = tip(*a);
    clock.advanceTime(0.1);
    EXPECT_EQ(tip(*a), before);
    EXPECT_GT(tip(*b), before);
    clock.clear();
    EXPECT_EQ(clock.size(), 0U);
    EXPECT_FALSE(clock.contains(b.get()));
}

TEST_F(WorldClockTest, DisposedAndDeadArmaturesLeaveByThemselves) {
    WorldClock clock;
    auto a = make();
    auto b = make();
    clock.add(a);
    clock.add(b);
    a->dispose();
    std::weak_ptr<Armature> watch = b;
    b.reset();
    EXPECT_TRUE(watch.expired());  // the clock does not keep it alive
    EXPECT_EQ(clock.size(), 0U);
    clock.advanceTime(1);
    EXPECT_FALSE(clock.contains(a.get()));
}

TEST_F(WorldClockTest, ArmaturesAddedDuringAnAdvanceRunFromTheNextOne) {
    WorldClock clock;
    auto a = make();
    auto late = make();
    // The listener changes the clock's list while advanceTime is walking it, adding one armature
    // and removing the one being stepped.
    a->display()->addEventListener(Armature::LOOP_COMPLETE, [&](display::Event&) {
        clock.add(late);
        clock.remove(a.get());
    });
    clock.add(a);
    clock.advanceTime(1.25);
    EXPECT_EQ(tip(*late), 0);
    EXPECT_FALSE(clock.contains(a.get()));
    clock.advanceTime(0.25);
    EXPECT_GT(tip(*late), 0);
}

TEST_F(WorldClockTest, ANegativeStepIsMeasuredByTheClock) {
    time::ManualClock time(5000);
    WorldClock clock(&time);
    auto a = make();
    clock.add(a);
    // The 250 ms that pass on the manual clock become the step of 0.25 s when advanceTime is given
    // -1.
    time.advance(250);
    clock.advanceTime(-1);
    EXPECT_NEAR(tip(*a), std::numbers::pi / 12, 1e-12);  // 0.25 s of "normal"
    clock.advanceTime(-1);                               // no time passed
    EXPECT_NEAR(tip(*a), std::numbers::pi / 12, 1e-12);
}

}  // namespace
