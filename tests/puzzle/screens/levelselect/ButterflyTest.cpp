// The level-select butterflies with a scripted random source: where and how large one shows, its colour, the wait,
// the intro in place, the flight, the new start above the top keeping size and colour, disappear in each phase,
// the runtime's shared source by default, and teardown with the clock running on.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/common/util/RandomSeed.hpp"
#include "core/common/util/SharedRandomSource.hpp"
#include "platform/skeleton/Armature.hpp"
#include "puzzle/screens/levelselect/Butterfly.hpp"
#include "puzzle/screens/levelselect/ButterflyDirector.hpp"
#include "puzzle/screens/levelselect/StageButtonWorld.hpp"

namespace levelselect_test {
namespace {

using puzzle::screens::levelselect::Butterfly;
using puzzle::screens::levelselect::ButterflyDirector;

/// A director with its butterfly on the world's root, drawing from `random`.
struct Flight {
    // The director gets the address of `random`, not a copy, so values a test scripts later still
    // reach later draws. It joins the root before `initialize()`, which by its return has made the
    // butterfly that `butterfly()` reads.
    Flight(StageButtonWorld& w, ScriptedRandom& random)
        : director(std::make_shared<ButterflyDirector>(w.locator(), &random)) {
        w.root->addChild(director);
        director->initialize();
    }
    // Valid only between `initialize()` and `destroy()`: destroy empties the list, and `at(0)`
    // throws on an empty one.
    [[nodiscard]] Butterfly& butterfly() const { return *director->butterflies().at(0); }
    [[nodiscard]] std::string_view animation() const { return butterfly().armature()->lastAnimationName(); }
    std::shared_ptr<ButterflyDirector> director;
};

// One number feeds every draw, so each expectation follows from it. For 0.5 on a content 762 high:
// size 0.33 x 0.375 = 0.12375, x 240, y 381 x 1.5 = 571.5, delay 0.75 s and speed 3.5.
TEST(Butterfly, DrawsItsSizePlaceDelayAndSpeedInTheirRanges) {
    struct Case {
        double drawn;
        double contentHeight;
    };
    for (const Case c : {Case{0, 762}, Case{0.5, 762}, Case{0.999999, 762}, Case{0.25, 800}}) {
        SCOPED_TRACE(testing::Message() << c.drawn << " on a content " << c.contentHeight << " high");
        StageButtonWorld w;
        // The screen is set at twice the content size and before the director exists, because the
        // place is drawn from the content's measures during `initialize()`.
        w.resize(480 * 2, c.contentHeight * 2);
        ScriptedRandom random;
        random.fallback = c.drawn;
        Flight f(w, random);
        Butterfly& b = f.butterfly();
        EXPECT_EQ(f.director->butterflies().size(), 1U);
        EXPECT_EQ(b.parent(), f.director.get());
        EXPECT_FALSE(b.touchable);
        EXPECT_NEAR(b.sizeScale(), 0.33 * (0.25 + 0.25 * c.drawn), 1e-9);
        EXPECT_NEAR(b.armatureSprite()->scaleX, b.sizeScale(), 1e-9);
        EXPECT_DOUBLE_EQ(b.armatureSprite()->alpha, 0.65);
        EXPECT_NEAR(b.x, 480 * c.drawn, 1e-6);
        EXPECT_NEAR(b.y, c.contentHeight / 2 * (1 + c.drawn), 1e-6) << "in the lower half";
        EXPECT_NEAR(b.appearDelay(), 1.5 * c.drawn, 1e-9);
        EXPECT_FALSE(b.visible) << "hidden until its delay has passed";
        EXPECT_EQ(b.speed(), 0);

        // The extra 0.01 s matters most for a draw of 0, where the delay is 0 and the butterfly
        // still needs the clock to move before it shows.
        w.run(b.appearDelay() + 0.01);
        EXPECT_TRUE(b.visible);
        EXPECT_EQ(f.animation(), "intro");
        w.run(1);
        EXPECT_EQ(f.animation(), "normal");
        EXPECT_NEAR(b.speed(), 2 + 3 * c.drawn, 1e-9);
        // The sixth draw, the speed, belongs to the end of the intro, so the count is taken only
        // after "normal" has begun.
        EXPECT_EQ(random.draws, 6) << "size, colour, x, y, delay, speed";
    }
}

// The cases fit an index of the draw times six, rounded down: 0.17 gives 1.02 and so the second
// colour, 0.67 gives 4.02 and 0.99 gives 5.94. The fifth and sixth places hold the same colour.
TEST(Butterfly, ColourComesFromTheSixWithTheLastColourTwice) {
    struct Case {
        double drawn;
        std::uint32_t color;
    };
    const std::vector<Case> cases = {{0, 0xFFFFFF},   {0.17, 0x00A1A0}, {0.34, 0x089100},
                                     {0.5, 0xCBC93D}, {0.67, 0xC71A81}, {0.99, 0xC71A81}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drawn);
        StageButtonWorld w;
        ScriptedRandom random;
        // The first value is spent on the size, so the second one picks the colour.
        random.values = {0.5, c.drawn};
        Flight f(w, random);
        EXPECT_EQ(f.butterfly().color(), c.color);
        ASSERT_TRUE(f.butterfly().armatureSprite()->filter.has_value());
        EXPECT_EQ(f.butterfly().armatureSprite()->filter->color, c.color) << "the whole movie is tinted";
    }
}

TEST(Butterfly, StaysInPlaceDuringItsIntroThenRisesByItsSpeedEachTick) {
    StageButtonWorld w;
    ScriptedRandom random;
    random.values = {0.5, 0.5, 0.5, 0.5, 0, 1.0 / 3};  // no wait; a speed of 3
    Flight f(w, random);
    Butterfly& b = f.butterfly();
    const double startY = b.y;
    w.run(0.02);
    ASSERT_TRUE(b.isWaitingForIntro());
    // `update()` alone moves the butterfly; the clock run by `w.run()` only drives the delay and
    // the intro. That is why ten updates here must leave it in place, and why the two updates
    // further down move it by exactly 2 x 3.
    for (int tick = 0; tick < 10; ++tick) f.director->update();
    EXPECT_EQ(b.y, startY) << "no motion while the intro plays";
    w.run(0.7);
    EXPECT_FALSE(b.isWaitingForIntro());
    EXPECT_NEAR(b.speed(), 3, 1e-9);
    f.director->update();
    f.director->update();
    EXPECT_NEAR(b.y, startY - 6, 1e-9);
}

TEST(Butterfly, StartsAgainBelowOnceThreeHeightsAboveTheTopKeepingSizeAndColour) {
    StageButtonWorld w;
    ScriptedRandom random;
    // Size and colour get values unlike those scripted for the restart, so drawing either of them
    // again would show. The zero delay and the speed of 3.5 have it flying well within the first
    // second.
    random.values = {0.9, 0.6, 0.5, 0.5, 0, 0.5};
    Flight f(w, random);
    Butterfly& b = f.butterfly();
    w.run(1);
    ASSERT_GT(b.speed(), 0);
    const double size = b.sizeScale();
    const std::uint32_t color = b.color();
    const double height = b.height();
    // The turning point is a multiple of the height; with a height of 0 the positions below would
    // prove nothing.
    ASSERT_GT(height, 0);

    // The first update lands at 0.5 short of three heights above the top and flies on. The second
    // takes off another 3.5, which is 3 past the line, and triggers the new start.
    b.y = -3 * height + b.speed() + 0.5;
    f.director->update();
    EXPECT_LT(b.y, 0) << "just short of three heights above the top it flies on";
    const int drawsBefore = random.draws;
    // Just the three draws of a restart are scripted: x 480 x 0.25 = 120, y 381 x 1.75 = 666.75
    // and a delay of 1.5 x 0.4 = 0.6 s.
    random.values = {0.25, 0.75, 0.4};
    f.director->update();
    EXPECT_EQ(random.draws - drawsBefore, 3) << "only a place and a delay are drawn again";
    EXPECT_NEAR(b.x, 120, 1e-6);
    EXPECT_NEAR(b.y, 381 + 0.75 * 381, 1e-6);
    EXPECT_NEAR(b.appearDelay(), 0.6, 1e-9);
    EXPECT_FALSE(b.visible);
    EXPECT_EQ(b.speed(), 0);
    EXPECT_DOUBLE_EQ(b.sizeScale(), size);
    EXPECT_EQ(b.color(), color);
    EXPECT_DOUBLE_EQ(b.armatureSprite()->scaleX, size);
    w.run(0.65);
    EXPECT_TRUE(b.visible);
    EXPECT_EQ(f.animation(), "intro");
}

TEST(Butterfly, DisappearStopsAFlightButNotAWaitOrAnIntro) {
    struct Case {
        const char* what;
        double disappearAt;
        bool fliesOn;
    };
    // The delay drawn is 0.3 s; the intro lasts 0.6 s.
    const std::vector<Case> cases = {
        {"while waiting", 0.1, true},
        {"during the intro", 0.5, true},
        {"in flight", 1.5, false},
    };
    // Waiting lasts until 0.3 s and the intro until 0.9 s, so 0.1, 0.5 and 1.5 fall into one phase
    // each. In the first two the step still pending goes on after "close" and starts the flight;
    // in flight nothing is pending, so the butterfly stays stopped.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StageButtonWorld w;
        ScriptedRandom random;
        random.values = {0.5, 0.5, 0.5, 0.5, 0.2, 0.5};
        Flight f(w, random);
        Butterfly& b = f.butterfly();
        w.runTo(c.disappearAt);
        f.director->disappear();
        EXPECT_EQ(b.speed(), 0);
        EXPECT_EQ(f.animation(), "close");
        const double y = b.y;
        // Two seconds carry even the earliest case to 2.1 s, past the end of the intro, so the one
        // update that follows must show motion if there is any.
        w.run(2);
        f.director->update();
        if (c.fliesOn) {
            EXPECT_TRUE(b.visible);
            EXPECT_EQ(f.animation(), "normal");
            EXPECT_NEAR(b.speed(), 3.5, 1e-9);
            EXPECT_LT(b.y, y);
        } else {
            EXPECT_EQ(f.animation(), "close");
            EXPECT_EQ(b.speed(), 0);
            EXPECT_EQ(b.y, y) << "stopped in place";
        }
    }
}

TEST(Butterfly, DrawsFromTheRuntimesSharedSourceNeverTheLevelsSeededOne) {
    StageButtonWorld w;
    ScriptedRandom shared;
    shared.fallback = 0.5;
    // The source is a local of this test, so it has to be taken out again with `use(nullptr)`
    // before the test returns; otherwise the shared pointer would be left dangling for later
    // tests.
    core::common::util::SharedRandomSource::use(&shared);
    core::common::util::RandomSeed::seed(1234);
    // Compared again at the end: an unchanged pointer shows that no draw went to the seeded
    // sequence.
    const auto pointer = core::common::util::RandomSeed::pointer();
    {
        auto director = std::make_shared<ButterflyDirector>(w.locator());
        w.root->addChild(director);
        director->initialize();
        // With draws of 0.5 the delay is 0.75 s and the intro ends at about 1.35 s, so two seconds
        // include the sixth draw, the speed.
        w.run(2);
        EXPECT_EQ(shared.draws, 6);
        director->destroy();
    }
    core::common::util::SharedRandomSource::use(nullptr);
    EXPECT_EQ(core::common::util::RandomSeed::pointer(), pointer);
}

TEST(Butterfly, DestroyedWaitingOrMidIntroThenTheClockRunsOn) {
    for (const double at : {0.1, 0.5, 1.5}) {
        SCOPED_TRACE(at);
        StageButtonWorld w;
        ScriptedRandom random;
        random.values = {0.5, 0.5, 0.5, 0.5, 0.2, 0.5};
        Flight f(w, random);
        // A weak pointer, so that the test itself does not keep the butterfly alive. The armature
        // is fetched now because the list is empty after `destroy()`.
        const std::weak_ptr<Butterfly> butterfly = f.director->butterflies().at(0);
        const auto armature = f.butterfly().armature();
        w.runTo(at);
        f.director->destroy();
        EXPECT_TRUE(f.director->butterflies().empty());
        EXPECT_EQ(f.director->numChildren(), 0U);
        EXPECT_TRUE(armature->isDisposed());
        const int draws = random.draws;
        // Long enough for any delay or intro left running to end, which would draw a speed and
        // raise the count. The direct calls after it check that a destroyed director ignores them
        // too.
        w.run(2);
        f.director->update();
        f.director->disappear();
        f.director->addButterfly();
        EXPECT_EQ(random.draws, draws) << "nothing runs after destroy";
        EXPECT_TRUE(butterfly.expired()) << "nothing holds the butterfly";
    }
}

}  // namespace
}  // namespace levelselect_test
