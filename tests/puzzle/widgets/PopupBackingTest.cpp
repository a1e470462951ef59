// The popup frame and the mirrored movie: where the four quarters and the two header halves go, the frame's
// original size through stretches, the appear / disappear / hide timing and release.
#include <gtest/gtest.h>

#include <memory>

#include "WidgetWorld.hpp"
#include "platform/skeleton/Armature.hpp"
#include "puzzle/widgets/MirroredDragonBones.hpp"
#include "puzzle/widgets/PopupBacking.hpp"

namespace widgets_test {
namespace {

using puzzle::widgets::MirroredDragonBones;
using puzzle::widgets::PopupBacking;

// The quarter's picture spans x -300..3 and y -450..0 at three times its shown size.
constexpr double kFrameWidth = 2 * 300 * 0.33;
// The 1 is the shift of each quarter towards the horizontal centre line: 450 * 0.33 = 148.5, less
// 1 is 147.5, twice that is 295. The width has no such shift and comes to 198; the 3 units past
// the centre are not counted.
constexpr double kFrameHeight = 2 * (450 * 0.33 - 1);

// The frame is initialized before the header is added, because the header's size and place are
// derived from the frame's original size.
std::shared_ptr<PopupBacking> frame(WidgetWorld& world, bool withHeader = false, double offset = 5) {
    auto made = std::make_shared<PopupBacking>(world.managers);
    made->initialize("dbPopups", "quarter");
    if (withHeader) made->addHeader("dbPopups", "header", offset);
    world.content->addChild(made);
    return made;
}

// The picture lies left of and above its origin, so the unmirrored copy is the upper left quarter.
// The signs then go round by the upper right and lower right to the lower left.
TEST(PopupBacking, FourMirroredQuartersShiftedOneUnitTowardsTheCentre) {
    WidgetWorld world;
    const auto backing = frame(world);
    EXPECT_FALSE(backing->visible) << "it starts invisible";
    ASSERT_EQ(backing->backingArmatures().size(), 4U);
    const double signs[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    for (std::size_t i = 0; i < 4; ++i) {
        const auto& display = backing->backingArmatures()[i]->display();
        EXPECT_EQ(backing->getChildIndex(display.get()), static_cast<int>(i));
        EXPECT_DOUBLE_EQ(display->scaleX, 0.33 * signs[i][0]) << i;
        EXPECT_DOUBLE_EQ(display->scaleY, 0.33 * signs[i][1]) << i;
        EXPECT_DOUBLE_EQ(display->x, 0) << i;
        // The shift follows the vertical sign: the upper quarters move down by 1 and the lower
        // ones up by 1, so they overlap by 2 units across the middle.
        EXPECT_DOUBLE_EQ(display->y, signs[i][1]) << i;
        EXPECT_EQ(backing->backingArmatures()[i]->lastAnimationName(), "normal") << i;
    }
    // The quarters overlap by their margin past the vertical centre line and by the shift across the horizontal
    // one: no seam, and the margins do not widen the frame.
    EXPECT_NEAR(backing->originalDimensions().x, kFrameWidth, 1e-9);
    EXPECT_NEAR(backing->originalDimensions().y, kFrameHeight, 1e-9);
}

// Callers compute a stretch from the original size, and the narrator stretches the same bubble for
// message after message. If the original followed the scale, each stretch would build on the last.
TEST(PopupBacking, KeepsItsOriginalDimensionsThroughStretches) {
    WidgetWorld world;
    const auto backing = frame(world, true);
    const auto original = backing->originalDimensions();
    backing->scaleY = 1.15;
    // A loose bound, just to show that the stretch took effect before the original is compared.
    EXPECT_GT(backing->height(), original.y * 1.1);
    EXPECT_EQ(backing->originalDimensions(), original);
    backing->setWidth(360);
    backing->setHeight(530);
    EXPECT_EQ(backing->originalDimensions(), original);
}

// For a frame of 198 by 295 each half is 0.47 * 198 = 93.06 wide, together 186.12. With an offset
// of 5 their top edge lies at -147.5 + 5 = -142.5.
TEST(PopupBacking, HeaderHalvesSpanNearlyTheWholeTopEdge) {
    for (const double offset : {5.0, 3.0}) {
        WidgetWorld world;
        const auto backing = frame(world, true, offset);
        const auto original = backing->originalDimensions();
        ASSERT_EQ(backing->headerArmatures().size(), 2U);
        for (std::size_t i = 0; i < 2; ++i) {
            const auto& display = backing->headerArmatures()[i]->display();
            EXPECT_EQ(backing->getChildIndex(display.get()), static_cast<int>(4 + i)) << "above the quarters";
            // The absolute value serves the second half, which is mirrored by a negative scaleX.
            EXPECT_NEAR(std::abs(display->width()), 0.47 * original.x, 1e-9);
            EXPECT_EQ(display->scaleX > 0, i == 0) << "the second half is mirrored";
            EXPECT_DOUBLE_EQ(display->scaleY, std::abs(display->scaleX)) << "the halves keep their proportions";
            // A half's origin is at its lower edge, so its own height is added to bring its top to
            // the wanted line.
            EXPECT_NEAR(display->y, -0.5 * original.y + display->height() + offset, 1e-9);
            EXPECT_DOUBLE_EQ(display->x, 0);
        }
        // Its top edge lies `offset` below the frame's, and it does not count in the frame's original size.
        const auto bounds = backing->headerArmatures()[0]->display()->getBounds(backing.get());
        EXPECT_NEAR(bounds.y, -0.5 * original.y + offset, 1e-9);
        EXPECT_EQ(backing->originalDimensions(), original);
    }
}

TEST(PopupBacking, HidesHalfASecondAfterDisappearUnlessItAppearsAgain) {
    WidgetWorld world;
    const auto backing = frame(world, true);
    // True when every quarter and every header half last started the named animation, so one copy
    // left behind is enough to fail.
    const auto allPlay = [&](std::string_view name) {
        bool all = true;
        for (const auto* list : {&backing->backingArmatures(), &backing->headerArmatures()})
            for (const auto& copy : *list) all = all && copy->lastAnimationName() == name;
        return all;
    };
    backing->appear();
    EXPECT_TRUE(backing->visible);
    EXPECT_TRUE(allPlay("intro"));
    world.run(1);

    backing->disappear();
    EXPECT_TRUE(allPlay("close"));
    // The two steps stop at 0.48 and 0.52, just before and just after the hide at half a second.
    world.run(0.48);
    EXPECT_TRUE(backing->visible) << "still visible while close plays";
    world.run(0.04);
    EXPECT_FALSE(backing->visible);
    EXPECT_TRUE(allPlay("normal")) << "ready for the next appear";

    backing->appear();
    backing->disappear();
    world.run(0.3);
    // Appearing 0.3 s into the close must cancel the pending hide. The full second that follows
    // passes the moment at which it would have hidden the frame.
    backing->appear();
    EXPECT_FALSE(backing->isHidePending());
    world.run(1);
    EXPECT_TRUE(backing->visible);
    EXPECT_TRUE(allPlay("intro"));

    backing->disappear();
    // Called while the delayed hide is still pending, so hide has to cancel it as well as make the
    // frame invisible.
    backing->hide();
    EXPECT_FALSE(backing->visible) << "hide drops it at once";
    EXPECT_FALSE(backing->isHidePending());
}

// Destroys the frame 0.2 s into the half-second delay, with the hide still scheduled and the
// movies still on the clock, and then checks that neither is left.
TEST(PopupBacking, DestroyWithinTheHideDelayLeavesNothingToRun) {
    WidgetWorld world;
    const auto backing = frame(world, true);
    backing->appear();
    backing->disappear();
    // Weak pointers, collected before destroy empties the lists: they allow the copies to be
    // checked afterwards without keeping them alive.
    std::vector<std::weak_ptr<platform::skeleton::Armature>> copies;
    for (const auto* list : {&backing->backingArmatures(), &backing->headerArmatures()})
        for (const auto& copy : *list) copies.push_back(copy);
    world.run(0.2);
    backing->destroy();
    EXPECT_TRUE(backing->backingArmatures().empty());
    EXPECT_TRUE(backing->headerArmatures().empty());
    EXPECT_EQ(backing->numChildren(), 0U);
    for (const auto& copy : copies) EXPECT_TRUE(copy.expired() || copy.lock()->isDisposed());
    EXPECT_EQ(world.tweens->activeCount(), 0U);
    EXPECT_EQ(world.animations->clock.size(), 0U);
    world.run(1);
    // The hide would have set this to false, so a frame that is still visible proves the
    // cancellation and is not a leftover of the close.
    EXPECT_TRUE(backing->visible) << "the cancelled hide never ran";
    backing->appear();
    backing->disappear();
    EXPECT_EQ(world.tweens->activeCount(), 0U) << "inert after destroy";
}

// The hide delay does not depend on a movie: an empty frame still appears, closes and is invisible
// after 0.6 s, so callers need no special case for a name that is not in the library.
TEST(PopupBacking, AMissingMovieLeavesAnEmptyFrame) {
    WidgetWorld world;
    auto backing = std::make_shared<PopupBacking>(world.managers);
    backing->initialize("dbPopups", "popup_nothing");
    backing->addHeader("dbPopups", "header_nothing");
    EXPECT_TRUE(backing->backingArmatures().empty());
    EXPECT_TRUE(backing->headerArmatures().empty());
    backing->appear();
    backing->disappear();
    world.run(0.6);
    EXPECT_FALSE(backing->visible);
}

// Both copies share the origin; the second has a negative scaleX and so completes the first to a
// symmetrical picture. display() stands for the first copy alone and is null once there is none,
// after destroy or when the movie was not found.
TEST(MirroredDragonBones, TwoCopiesTheSecondMirroredPlayedTogetherAndReleased) {
    WidgetWorld world;
    auto mirrored = std::make_shared<MirroredDragonBones>(world.managers, "dbPopups", "header");
    ASSERT_EQ(mirrored->armatures().size(), 2U);
    ASSERT_EQ(mirrored->sprites().size(), 2U);
    EXPECT_EQ(mirrored->display(), mirrored->armatures()[0]->display());
    for (std::size_t i = 0; i < 2; ++i) {
        const auto& sprite = mirrored->sprites()[i];
        EXPECT_EQ(mirrored->getChildIndex(sprite.get()), static_cast<int>(i));
        EXPECT_DOUBLE_EQ(sprite->scaleX, i == 0 ? 0.33 : -0.33);
        EXPECT_DOUBLE_EQ(sprite->scaleY, 0.33);
        EXPECT_EQ(mirrored->armatures()[i]->lastAnimationName(), "normal");
    }
    mirrored->playAnimation("intro");
    for (const auto& copy : mirrored->armatures()) EXPECT_EQ(copy->lastAnimationName(), "intro");
    mirrored->destroy();
    EXPECT_EQ(mirrored->display(), nullptr);
    EXPECT_EQ(mirrored->numChildren(), 0U);
    // An empty clock shows that destroy also took both copies off it; otherwise they would go on
    // being advanced.
    EXPECT_EQ(world.animations->clock.size(), 0U);
    mirrored->playAnimation("close");  // nothing left to play

    // An unknown name must not make the constructor fail; the object is then simply without
    // copies.
    const MirroredDragonBones missing(world.managers, "dbPopups", "nothing");
    EXPECT_EQ(missing.display(), nullptr);
}

}  // namespace
}  // namespace widgets_test
