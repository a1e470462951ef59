/*
 * Checks the backdrop behind the game: a dark square, mirrored decor pieces, two gradients and a
 * glow. Each test adds the layers it needs, sets colours or starts an intro or end animation, then
 * advances the simulated clock and reads sizes, tints and alphas. Decor and gradients stay hidden
 * until an intro plays, so they have to be added before it. The last tests cover teardown with
 * animations pending and a world that lacks the art.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "platform/trace/Trace.hpp"
#include "puzzle/engine/scenery/GameBackground.hpp"
#include "SceneryWorld.hpp"

namespace {

using puzzle::engine::scenery::GameBackground;
using scenery_test::SceneryWorld;

class BackdropTest : public ::testing::Test {
protected:
    // Places the origin at the middle of the 480 wide area but below its vertical middle, at 419.1
    // and not 381. The level end test relies on that offset to see the backdrop rise.
    BackdropTest() {
        backdrop->x = 240;
        backdrop->y = 762 * 0.55;
        screen->addChild(backdrop);
    }

    SceneryWorld world;
    std::shared_ptr<platform::display::Sprite> screen = std::make_shared<platform::display::Sprite>();
    std::shared_ptr<GameBackground> backdrop = std::make_shared<GameBackground>(world.services, world.geometry);
};

TEST_F(BackdropTest, ADarkSquareOverTheContentArea) {
    const auto& back = *backdrop->backImage();
    EXPECT_EQ(world.regionOf(back.texture()), "whiteSquare32");
    EXPECT_EQ(back.tint(), 0x050505U);
    EXPECT_EQ(back.smoothing, platform::display::TextureSmoothing::None);
    EXPECT_NEAR(back.width(), 480, 1e-9);
    EXPECT_NEAR(back.height(), 762, 1e-9);
    EXPECT_NEAR(back.getBounds(backdrop.get()).x, -240, 1e-9) << "centred on the backdrop's origin";
    // A resize makes the square 1.2 times the content area: 480 becomes 576 and 762 becomes 914.4.
    backdrop->onResize();
    EXPECT_NEAR(back.width(), 576, 1e-9);
    EXPECT_NEAR(back.height(), 914.4, 1e-9);
}

TEST_F(BackdropTest, EightDecorPiecesTurnedInMirroredPairsAroundTheCentre) {
    backdrop->addDecor();
    ASSERT_EQ(backdrop->decorArmatures().size(), 8U);
    for (int k = 0; k < 8; ++k) {
        const auto& piece = *backdrop->decorArmatures()[static_cast<std::size_t>(k)]->display();
        EXPECT_EQ(piece.parent(), backdrop.get());
        EXPECT_DOUBLE_EQ(piece.scaleX, k % 2 == 1 ? -0.33 : 0.33) << k;
        EXPECT_DOUBLE_EQ(piece.scaleY, 0.33);
        // Integer division puts two neighbouring pieces on the same quarter turn, and the odd one
        // is mirrored. Piece 5, for example, has two quarter turns, a rotation of pi, and a scaleX
        // of -0.33.
        const int quarterTurns = k / 2;
        EXPECT_DOUBLE_EQ(piece.rotation, std::numbers::pi / 2 * quarterTurns) << k;
        EXPECT_FALSE(piece.visible);
        EXPECT_DOUBLE_EQ(piece.alpha, 0.25);
        // The rosette's centre, the piece's right-bottom corner, lies on the backdrop's origin.
        const auto bounds = piece.getBounds(backdrop.get());
        // Turning and mirroring change which edge of the bounds faces the centre, so the nearer of
        // the two is taken. Bounds from -200 to 0 give min(200, 0) = 0.
        const double nearX = std::min(std::abs(bounds.x), std::abs(bounds.x + bounds.width));
        const double nearY = std::min(std::abs(bounds.y), std::abs(bounds.y + bounds.height));
        EXPECT_LT(nearX, 1) << k;
        EXPECT_LT(nearY, 1) << k;
    }
}

TEST_F(BackdropTest, TheGameIntroShowsTheDecorAndFadesTheGradientsIn) {
    backdrop->addDecor();
    backdrop->addGradient(4);
    const auto& gradients = backdrop->gradients();
    ASSERT_EQ(gradients.size(), 2U);
    for (const auto& gradient : gradients) {
        EXPECT_EQ(world.regionOf(gradient->texture()), "whiteGradient512");
        EXPECT_EQ(gradient->tint(), 0x25009BU);
        EXPECT_NEAR(gradient->width(), 580, 1e-9);
        EXPECT_NEAR(gradient->height(), 381, 1e-9);
        EXPECT_EQ(gradient->alpha, 0);
    }
    // The turned one covers the upper half, the other the lower, both opaque at the centre line.
    EXPECT_NEAR(gradients[0]->getBounds(backdrop.get()).y + gradients[0]->getBounds(backdrop.get()).height, 3.81, 1e-6);
    // 3.81 is one hundredth of the 381 height. Each gradient reaches that far over the centre
    // line, so the two overlap and leave no gap between the halves.
    EXPECT_NEAR(gradients[1]->getBounds(backdrop.get()).y, -3.81, 1e-6);

    backdrop->playGameIntroAnimations();
    EXPECT_EQ(world.soundNames(), std::vector<std::string>{"UIZappingIn"});
    for (const auto& armature : backdrop->decorArmatures()) {
        EXPECT_TRUE(armature->display()->visible);
        EXPECT_TRUE(armature->isPlaying());
        EXPECT_EQ(armature->lastAnimationName(), "intro");
    }
    // The gradients are still fully transparent half a second in and fully opaque by 1.51 s, so
    // their fade waits before it starts.
    world.run(0.5);
    EXPECT_EQ(gradients[0]->alpha, 0);
    world.run(1.01);
    EXPECT_DOUBLE_EQ(gradients[1]->alpha, 1);
}

TEST_F(BackdropTest, TheLevelSelectGlowAndDecorTakeTheStageColours) {
    backdrop->addDecor();
    backdrop->addGlow();
    backdrop->setDecorColor(2);
    backdrop->setGlowColor(2);
    const auto& glow = *backdrop->glow();
    EXPECT_EQ(world.regionOf(glow.texture()), "ui_glow");
    EXPECT_EQ(glow.tint(), 0xDF9D00U);
    // The glow is larger than the content area, twice its width and 1.8 times its height.
    EXPECT_NEAR(glow.width(), 960, 1e-9);
    EXPECT_NEAR(glow.height(), 1.8 * 762, 1e-9);
    backdrop->playLevelSelectIntroAnimations();
    world.run(1.01);
    EXPECT_DOUBLE_EQ(glow.alpha, 1);
    // The tint outlasts the intro's poses.
    for (const auto& armature : backdrop->decorArmatures())
        EXPECT_EQ(armature->display()->filter, platform::display::ColorFilter::tint(0x585500));
    // Everything is tinted without blue but the near-black square: the cyan art of the decor must not show.
    world.canvas.draw(*screen, 0);
    // Takes the strongest blue of the whole picture. The square's tint contributes at most 5 and
    // the glow and decor tints have no blue at all, so the limit of 8 leaves only a little room
    // for rounding.
    std::uint32_t blue = 0;
    for (const std::uint32_t argb : world.canvas.pixels()) blue = std::max(blue, argb & 0xFF);
    EXPECT_LE(blue, 8U);
    backdrop->hideGlow();
    world.run(0.61);
    EXPECT_DOUBLE_EQ(glow.alpha, 0);
}

TEST_F(BackdropTest, AtTheLevelEndTheBackdropRisesAndAWhiteGlowFadesIn) {
    // No glow was added beforehand, so the level end has to create its own.
    backdrop->onGameEnd();
    const auto& glow = *backdrop->glow();
    EXPECT_EQ(glow.tint(), 0xFFFFFFU);
    EXPECT_DOUBLE_EQ(glow.scaleX, 0.8);
    EXPECT_DOUBLE_EQ(glow.scaleY, 0.8);
    // The steps follow one another: at 0.2 s the backdrop has not moved, by 1.21 s it rests at
    // 381, half of 762, and only then does the glow begin to show.
    world.run(0.2);
    EXPECT_DOUBLE_EQ(backdrop->y, 762 * 0.55);
    world.run(1.01);
    EXPECT_DOUBLE_EQ(backdrop->x, 240);
    EXPECT_DOUBLE_EQ(backdrop->y, 381);
    EXPECT_EQ(glow.alpha, 0);
    world.run(0.3);
    EXPECT_GT(glow.alpha, 0);
    world.run(1.0);
    EXPECT_DOUBLE_EQ(glow.alpha, 0.9);
}

TEST_F(BackdropTest, DestroyReleasesEverythingAndPendingFadesFindNothing) {
    backdrop->addDecor();
    backdrop->addGradient(0);
    backdrop->playGameIntroAnimations();
    backdrop->onGameEnd();
    std::weak_ptr<GameBackground> weak = backdrop;
    std::weak_ptr<platform::skeleton::Armature> piece = backdrop->decorArmatures()[0];
    // Destroying takes the backdrop off the screen, which leaves the fixture's pointer as the last
    // owner. The expiry check after the reset would fail if a pending fade still held it.
    backdrop->destroy();
    EXPECT_EQ(screen->numChildren(), 0U);
    EXPECT_TRUE(backdrop->isDisposed());
    EXPECT_EQ(world.tweens->activeCount(), 0U);
    backdrop.reset();
    EXPECT_TRUE(weak.expired());
    // Something else may still hold the armature for a while, so either outcome is accepted: gone,
    // or still there but disposed.
    EXPECT_TRUE(piece.expired() || piece.lock()->isDisposed());
    world.run(3);
}

TEST(BackdropWithoutArt, MissingArtIsLoggedOnceAndLeftOut) {
    SceneryWorld world(false);
    platform::trace::TraceCapture trace;
    auto backdrop = std::make_shared<GameBackground>(world.services, world.geometry);
    // A second backdrop asks for the same missing square, so the single log entry counted below
    // has to hold across instances and not just within one.
    auto second = std::make_shared<GameBackground>(world.services, world.geometry);
    backdrop->addDecor();
    backdrop->addGlow();
    backdrop->addGradient(1);
    backdrop->playGameIntroAnimations();
    // Every call here must cope with layers that were never created, since without art nothing is
    // added as a child.
    backdrop->onGameEnd();
    EXPECT_EQ(backdrop->numChildren(), 0U);
    EXPECT_EQ(backdrop->backImage(), nullptr);
    int squares = 0;
    for (const auto& line : trace.lines())
        if (line.find("whiteSquare32") != std::string::npos) ++squares;
    EXPECT_EQ(squares, 1);
    backdrop->destroy();
    second->destroy();
}

}  // namespace
