// The tutorial view's display side: the scrim and its levels, lifting objects above it and putting them back,
// the special image, and the callout arrow's bounce and hide.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "MessagingWorld.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/Quad.hpp"
#include "puzzle/tutorial/messaging/CalloutArrow.hpp"

namespace messaging_test {
namespace {

using platform::display::DisplayObject;
using platform::display::Sprite;
using puzzle::tutorial::messaging::CalloutArrow;

// Drives a table script and the callout arrow in a headless world and reads the results off the
// display tree: visibility, alpha, bounds, parents and child order. Fades and bounces advance only
// while the world is run, so the checks are placed at chosen moments before, during and after
// them. The lifting tests record where objects sit, lift them over the scrim, put them back and
// compare the two states. The arrow tests build the arrow alone and destroy it themselves, while
// scripts made by the world are destroyed with it.
TEST(MessagingView, TheScrimCoversAnyScreenFromTheStageCentreAndStartsHidden) {
    MessagingWorld world;
    world.widgets.setStage({960, 1524});
    auto& script = world.make();
    const auto& scrim = script.scrim();
    ASSERT_NE(scrim, nullptr);
    ASSERT_NE(std::dynamic_pointer_cast<platform::display::Image>(scrim), nullptr) << "the atlas square";
    EXPECT_FALSE(scrim->visible);
    EXPECT_DOUBLE_EQ(scrim->width(), 3000);
    EXPECT_DOUBLE_EQ(scrim->height(), 3000);
    EXPECT_EQ(scrim->color(), 0x222222U);
    EXPECT_EQ(std::dynamic_pointer_cast<platform::display::Image>(scrim)->smoothing,
              platform::display::TextureSmoothing::None);
    // The stage of 960 by 1524 is twice 480 by 762, so its centre is 240, 381 in the layer's own
    // units. With sides of 3000 the scrim reaches 1500 from there each way, from -1260 to 1740
    // across.
    EXPECT_DOUBLE_EQ(scrim->x, 240);
    EXPECT_DOUBLE_EQ(scrim->y, 381);
    const auto bounds = scrim->getBounds(&script);
    EXPECT_DOUBLE_EQ(bounds.x, 240 - 1500);
    EXPECT_DOUBLE_EQ(bounds.y, 381 - 1500);
    // Bottom to top: scrim, the lifted layer, the arrow, the narrator.
    EXPECT_EQ(script.getChildIndex(scrim.get()), 0);
    EXPECT_EQ(script.getChildIndex(script.aboveScrimLayer().get()), 1);
    EXPECT_EQ(script.getChildIndex(script.calloutArrow().get()), 2);
    EXPECT_EQ(script.getChildIndex(script.narrator().get()), 3);
}

TEST(MessagingView, WithoutItsArtTheViewDrawsNothingAndStillSteps) {
    MessagingWorld world;
    // The regions go before the script is made, since the pictures are looked up when it is built
    // and initialized.
    world.widgets.textures->regions.erase("whiteSquare32");
    world.widgets.textures->regions.erase("calloutArrow");
    auto& script = world.make();
    EXPECT_EQ(script.scrim(), nullptr) << "no scrim without its region";
    // The table must hold the sequence before it starts: for an unknown name the step count is 0,
    // so the first step would complete the sequence at once.
    script.sequences["bare"] = {[](TableScript& s) {
                                    s.showBlackScrim();
                                    s.showScrim(0.8);
                                    s.showCalloutArrowAt(10, 10, 0);
                                    s.showSpeechAt(240, 300, "No art");
                                },
                                tapStep};
    script.startSequence("bare");
    // The arrow object exists even without its region; only its picture is null, so callers can go
    // on using the arrow.
    EXPECT_EQ(script.calloutArrow()->bodyImage(), nullptr);
    EXPECT_EQ(script.hitTest({100, 100}), nullptr) << "nothing drawn, nothing to touch";
    world.run(1.1);
    world.tap();
    // Step 1 was the lambda and the tap moved on to step 2, the last one. The sequence completes
    // only when the count passes the table's size, and 2 is not past 2.
    EXPECT_EQ(script.currentMessageStep(), 2);
    // There is no scrim to hide here, so the call has only to return.
    script.hideScrim(false);
}

TEST(MessagingView, ABlackScrimThenAGreyOneFadesInFromClear) {
    MessagingWorld world;
    auto& script = world.make();
    const auto& scrim = script.scrim();
    script.showBlackScrim();
    EXPECT_TRUE(scrim->visible);
    EXPECT_DOUBLE_EQ(scrim->alpha, 1);
    ASSERT_TRUE(scrim->filter.has_value());
    EXPECT_EQ(*scrim->filter, platform::display::ColorFilter::black());
    world.run(0.5);
    EXPECT_DOUBLE_EQ(scrim->alpha, 1) << "no fade";

    // The black scrim left alpha at 1. The fade must begin from 0 and not from there, or the
    // screen would stay dark while the grey came in.
    script.showScrim(0.8);
    EXPECT_DOUBLE_EQ(scrim->alpha, 0) << "transparent at once";
    EXPECT_FALSE(scrim->filter.has_value()) << "grey again";
    world.run(0.2);
    // The bounds are wide, so they pin down that the fade is under way at 0.2 seconds and not its
    // curve. By 0.45 seconds it must have ended at exactly 0.8.
    EXPECT_GT(scrim->alpha, 0.1);
    EXPECT_LT(scrim->alpha, 0.7);
    world.run(0.25);
    EXPECT_DOUBLE_EQ(scrim->alpha, 0.8);
}

TEST(MessagingView, AHiddenButClickableScrimStillTakesTouchesAndAHiddenOneDoesNot) {
    MessagingWorld world;
    auto& script = world.make();
    script.showScrim(0.9);
    world.run(0.5);
    // Passing false clears the alpha but leaves the scrim visible, which keeps it in hit testing.
    // The call without an argument below also turns visible off, and touches then find nothing.
    script.hideScrim(false);
    world.run(0.5);
    EXPECT_TRUE(script.scrim()->visible);
    EXPECT_DOUBLE_EQ(script.scrim()->alpha, 0);
    EXPECT_EQ(script.hitTest({100, 100}), script.scrim().get()) << "it shows nothing but takes the touch";

    script.hideScrim();
    EXPECT_FALSE(script.scrim()->visible);
    EXPECT_EQ(script.hitTest({100, 100}), nullptr);
}

TEST(MessagingView, HidingTheScrimInItsFadeStopsTheFade) {
    MessagingWorld world;
    auto& script = world.make();
    script.showScrim(0.8);
    world.run(0.2);
    script.hideScrim(false);
    // The fade would have finished within this time, so a tween left running would bring the alpha
    // back up to 0.8.
    world.run(0.5);
    EXPECT_DOUBLE_EQ(script.scrim()->alpha, 0);
}

/// A screen of two layers, the second scaled and moved, holding three objects with their own transforms.
struct Screen {
    // Inserting at 0 and 1 keeps both layers below the world's parent layer, where the script
    // lives. Each tile gets a different transform: tile 2 sits at 200, 60, turned by 0.2 and
    // stretched to 1.5. Tile 1 alone is not touchable, so a return that simply switched the flag
    // on would be noticed.
    explicit Screen(MessagingWorld& world) {
        board->x = 40;
        board->y = 120;
        board->setScale(0.5);
        world.widgets.content->addChildAt(hud, 0);
        world.widgets.content->addChildAt(board, 1);
        for (int i = 0; i < 3; ++i) {
            auto tile = std::make_shared<platform::display::Quad>(80, 80);
            tile->x = 100.0 * i;
            tile->y = 30.0 * i;
            tile->rotation = 0.1 * i;
            tile->scaleX = 1 + 0.25 * i;
            tile->touchable = i != 1;
            board->addChild(tile);
            tiles.push_back(tile);
        }
        score->x = 12;
        score->y = 7;
        hud->addChild(score);
    }

    // What a lift must restore. The parent is a plain pointer used to compare identity and owns
    // nothing. The bounds are taken outside the parent's own space, so they can be compared while
    // the object hangs in another layer.
    struct Place {
        DisplayObject* parent;
        int index;
        platform::geom::Rectangle onScreen;
        bool touchable;
    };
    // The object must have a parent, because its index is read through it.
    static Place placeOf(const std::shared_ptr<DisplayObject>& object) {
        return {object->parent(), object->parent()->getChildIndex(object.get()), object->getBounds(nullptr),
                object->touchable};
    }
    // Parent, index and flag must match exactly. The bounds get a tolerance of 1e-9, since moving
    // an object between differently scaled layers and back costs some floating-point rounding.
    static void expectSame(const Place& was, const std::shared_ptr<DisplayObject>& object, const char* what) {
        const auto now = placeOf(object);
        EXPECT_EQ(now.parent, was.parent) << what;
        EXPECT_EQ(now.index, was.index) << what;
        EXPECT_NEAR(now.onScreen.x, was.onScreen.x, 1e-9) << what;
        EXPECT_NEAR(now.onScreen.y, was.onScreen.y, 1e-9) << what;
        EXPECT_NEAR(now.onScreen.width, was.onScreen.width, 1e-9) << what;
        EXPECT_NEAR(now.onScreen.height, was.onScreen.height, 1e-9) << what;
        EXPECT_EQ(now.touchable, was.touchable) << what;
    }

    std::shared_ptr<Sprite> hud = std::make_shared<Sprite>();
    std::shared_ptr<Sprite> board = std::make_shared<Sprite>();
    std::shared_ptr<platform::display::Quad> score = std::make_shared<platform::display::Quad>(60, 20);
    std::vector<std::shared_ptr<platform::display::Quad>> tiles;
};

TEST(MessagingView, LiftedObjectsStayWhereTheyWereOnScreenAndGoBackToParentIndexPlaceAndTouchable) {
    MessagingWorld world;
    auto& script = world.make();
    Screen screen(world);
    std::vector<Screen::Place> before;
    for (const auto& tile : screen.tiles) before.push_back(Screen::placeOf(tile));

    // Tile 2 is lifted before tile 0 and tile 1 stays behind, so the lifting order differs from
    // the child order. Going back, each must find its old index, and tile 1 must end up at index 1
    // again.
    script.addDisplayObjects({screen.tiles[2], screen.tiles[0]}, false);
    for (const std::size_t i : {std::size_t{2}, std::size_t{0}}) {
        const auto& tile = screen.tiles[i];
        EXPECT_EQ(tile->parent(), script.aboveScrimLayer().get());
        const auto onScreen = tile->getBounds(nullptr);
        EXPECT_NEAR(onScreen.x, before[i].onScreen.x, 1e-9) << i;
        EXPECT_NEAR(onScreen.y, before[i].onScreen.y, 1e-9) << i;
        EXPECT_NEAR(onScreen.width, before[i].onScreen.width, 1e-9) << i;
        EXPECT_FALSE(tile->touchable) << i;
    }
    EXPECT_EQ(script.displayObjectsOverScrim().size(), 2U);

    script.returnDisplayObjectsAboveScrimToParents();
    for (std::size_t i = 0; i < 3; ++i) Screen::expectSame(before[i], screen.tiles[i], "after one cycle");
    EXPECT_TRUE(script.displayObjectsOverScrim().empty());
}

TEST(MessagingView, TouchableLiftsKeepTheirFlagAndRepeatedCyclesDoNotDrift) {
    MessagingWorld world;
    auto& script = world.make();
    Screen screen(world);
    std::vector<Screen::Place> before;
    for (const auto& tile : screen.tiles) before.push_back(Screen::placeOf(tile));
    const auto scoreBefore = Screen::placeOf(screen.score);
    // The places were recorded once, before the first cycle, so any error made by a single lift
    // and return would add up over the five.
    for (int cycle = 0; cycle < 5; ++cycle) {
        script.addDisplayObjects({screen.tiles[0], screen.tiles[1], screen.tiles[2]}, true);
        script.addDisplayObjects({screen.score}, false);
        EXPECT_TRUE(screen.tiles[0]->touchable);
        EXPECT_FALSE(screen.tiles[1]->touchable) << "a touchable lift leaves the flag as it was";
        EXPECT_FALSE(screen.score->touchable);
        // Hiding the scrim also returns the lifted objects, from both calls above. Without that
        // the next cycle would find them still lifted.
        script.hideScrim();
    }
    for (std::size_t i = 0; i < 3; ++i) Screen::expectSame(before[i], screen.tiles[i], "after five cycles");
    Screen::expectSame(scoreBefore, screen.score, "the score after five cycles");
}

TEST(MessagingView, AnObjectLiftedTwiceIsLiftedOnceAndANestedLiftUnwindsInReverse) {
    MessagingWorld world;
    auto& script = world.make();
    Screen screen(world);
    const auto tileBefore = Screen::placeOf(screen.tiles[1]);
    const auto boardBefore = Screen::placeOf(screen.board);

    script.addDisplayObjects({screen.tiles[1]}, false);
    script.addDisplayObjects({screen.tiles[1]}, true);
    EXPECT_EQ(script.displayObjectsOverScrim().size(), 1U) << "the second lift is skipped";
    // The tile's old parent is lifted after it.
    script.addDisplayObjects({screen.board}, false);
    // The tile and the board are now siblings in the lifted layer, although the tile belongs
    // inside the board.
    EXPECT_EQ(script.aboveScrimLayer()->numChildren(), 2U);

    // Returning in reverse puts the board back into the content first, then the tile into the
    // board. The board's bounds are those of its children, so both are compared only after the
    // whole unwind.
    script.returnDisplayObjectsAboveScrimToParents();
    Screen::expectSame(boardBefore, screen.board, "the board");
    Screen::expectSame(tileBefore, screen.tiles[1], "the tile inside it");
}

TEST(MessagingView, AnObjectOffTheScreenIsLiftedWithItsOwnTransformAndGoesBack) {
    MessagingWorld world;
    auto& script = world.make();
    auto holder = std::make_shared<Sprite>();  // on no stage
    auto tile = std::make_shared<platform::display::Quad>(20, 20);
    tile->x = 7;
    holder->addChild(tile);
    auto loose = std::make_shared<platform::display::Quad>(10, 10);  // on nothing at all
    loose->y = 3;

    // Neither object shares a root with the script, so there is no screen position to preserve.
    // Their own coordinates, x 7 and y 3, are kept as they are, and the one without a parent ends
    // up without one again.
    EXPECT_NO_THROW(script.addDisplayObjects({tile, loose}, false));
    EXPECT_EQ(tile->parent(), script.aboveScrimLayer().get());
    EXPECT_DOUBLE_EQ(tile->x, 7);
    EXPECT_DOUBLE_EQ(loose->y, 3);
    EXPECT_NO_THROW(script.returnDisplayObjectsAboveScrimToParents());
    EXPECT_EQ(tile->parent(), holder.get());
    EXPECT_DOUBLE_EQ(tile->x, 7);
    EXPECT_EQ(loose->parent(), nullptr);
}

TEST(MessagingView, TheSpecialImageIsCentredOnTopAndReplacedByTheNextOne) {
    MessagingWorld world;
    auto& script = world.make();
    script.showSpecialImageAt("whiteSquare32", 100, 200);
    // This copy of the pointer keeps the first image alive after it is replaced, so its parent can
    // still be asked for below.
    const auto first = script.specialImage();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(script.getChildIndex(first.get()), static_cast<int>(script.numChildren()) - 1);
    const auto bounds = first->getBounds(&script);
    EXPECT_DOUBLE_EQ(bounds.x + bounds.width / 2, 100);
    EXPECT_DOUBLE_EQ(bounds.y + bounds.height / 2, 200);
    script.showSpecialImageAt("whiteSquare32", 10, 20);
    EXPECT_EQ(first->parent(), nullptr) << "the old one went";
    script.showSpecialImageAt("noSuchRegion", 10, 20);
    EXPECT_EQ(script.specialImage(), nullptr) << "a missing region shows nothing";
    // Nothing is up at this point, so removing must also cope with no image.
    script.removeSpecialImage();
}

TEST(MessagingView, ShowingSpeechPlaysTheBubbleSound) {
    MessagingWorld world;
    auto& script = world.make();
    script.showSpeechAt(240, 300, "Hello");
    EXPECT_EQ(world.widgets.soundCount("sfx_fuepopup_appear"), 1);
    EXPECT_TRUE(script.narrator()->visible);
    EXPECT_FALSE(script.isListeningForEvents()) << "no event named, so the step waits for a tap";
}

// A rotation in radians and the point where the arrow should be at the far end of its bounce from
// 100, 200. The way out is 30 times (-sin, cos) of the rotation: a quarter turn gives -30, 0 and
// so 70, 200.
struct BouncePoint {
    double rotation;
    double awayX;
    double awayY;
};

TEST(CalloutArrow, BouncesThirtyUnitsAlongItsAxisAndBackUntilHidden) {
    for (const BouncePoint& c : {BouncePoint{0, 100, 230}, BouncePoint{std::numbers::pi, 100, 170},
                                 BouncePoint{std::numbers::pi / 2, 70, 200}}) {
        MessagingWorld world;
        auto arrow = std::make_shared<CalloutArrow>(world.widgets.managers);
        world.widgets.content->addChild(arrow);
        EXPECT_FALSE(arrow->visible);
        EXPECT_FALSE(arrow->touchable);
        arrow->showAt(100, 200, c.rotation);
        EXPECT_TRUE(arrow->visible);
        EXPECT_DOUBLE_EQ(arrow->rotation, c.rotation);
        // Each leg starts on the frame after the one before ended: sample every frame.
        const auto distanceTo = [&arrow](double x, double y) { return std::hypot(arrow->x - x, arrow->y - y); };
        // The first 34 frames, about 0.57 seconds, contain the end of the way out, so the largest
        // distance is kept. The 30 after them contain the end of the way back, so the smallest is
        // kept.
        double farthest = 0;
        double closestAfter = 1e9;
        for (int frame = 0; frame < 64; ++frame) {
            world.run(1.0 / 60);
            const double away = distanceTo(100, 200);
            if (frame < 34) {
                farthest = std::max(farthest, away);
            } else {
                closestAfter = std::min(closestAfter, away);
            }
        }
        EXPECT_NEAR(farthest, CalloutArrow::BOUNCE_DISTANCE, 1e-6) << c.rotation;
        EXPECT_NEAR(closestAfter, 0, 1e-6) << c.rotation << ": back at the target";
        world.run(0.5);
        // About 1.57 seconds in, the arrow is near the far end of its second trip. The tolerance
        // of one unit allows for this moment not being the exact end of the leg.
        EXPECT_NEAR(distanceTo(c.awayX, c.awayY), 0, 1) << c.rotation << ": away again, along its own axis";
        arrow->hide();
        world.run(0.1);
        EXPECT_TRUE(arrow->visible) << "fading";
        world.run(0.1);
        EXPECT_FALSE(arrow->visible);
        // Only the quarter-turn case travels along x, so that is where a bounce still running
        // would change this value.
        const double x = arrow->x;
        world.run(1);
        EXPECT_DOUBLE_EQ(arrow->x, x) << "the bounce stopped";
        arrow->destroy();
    }
}

TEST(CalloutArrow, HangsFromTheMiddleOfItsTopEdgeAndHidingItWhenInvisibleOnlyStopsIt) {
    MessagingWorld world;
    auto arrow = std::make_shared<CalloutArrow>(world.widgets.managers);
    world.widgets.content->addChild(arrow);
    ASSERT_NE(arrow->bodyImage(), nullptr);
    EXPECT_DOUBLE_EQ(arrow->bodyImage()->scaleX, 0.33);
    // Measured in the arrow's own space, so its origin is the middle of the top edge. The region
    // is 120 wide and drawn at 0.33, which makes 39.6 and puts the left edge at -19.8.
    const auto bounds = arrow->getBounds(arrow.get());
    EXPECT_DOUBLE_EQ(bounds.x, -bounds.width / 2);
    EXPECT_DOUBLE_EQ(bounds.y, 0);

    // The arrow was never shown. The odd alpha is a marker that a fade, or a reset after one,
    // would change.
    arrow->alpha = 0.5;
    arrow->hide();
    EXPECT_FALSE(arrow->visible);
    EXPECT_DOUBLE_EQ(arrow->alpha, 0.5) << "no fade on an invisible arrow";
    EXPECT_EQ(world.widgets.tweens->activeCount(), 0U);
    arrow->destroy();
}

TEST(CalloutArrow, DestroyedMidBounceNothingRunsOnIt) {
    MessagingWorld world;
    auto arrow = std::make_shared<CalloutArrow>(world.widgets.managers);
    world.widgets.content->addChild(arrow);
    arrow->showAt(50, 50, 0.3);
    world.run(0.3);
    arrow->destroy();
    // Dropping the test's own pointer after destroy means that a bounce step still scheduled would
    // meet an arrow nobody here holds. The two seconds that follow cover several legs.
    arrow.reset();
    world.run(2);
    EXPECT_EQ(world.widgets.content->numChildren(), 1U) << "only the parent layer is left";
}

}  // namespace
}  // namespace messaging_test
