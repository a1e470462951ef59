#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/Stage.hpp"

namespace {

using platform::display::DisplayObject;
using platform::display::Quad;
using platform::display::Sprite;
using platform::display::Stage;
using platform::geom::Point;
using platform::geom::Rectangle;

// Stage 200 x 200; a panel at (50, 50) holding two overlapping 40 x 40 quads: `low` at (0, 0) and
// `high` at (20, 20) above it.
class HitTest : public ::testing::Test {
protected:
    HitTest() {
        panel->x = 50;
        panel->y = 50;
        high->x = 20;
        high->y = 20;
        panel->addChild(low);
        panel->addChild(high);
        stage->addChild(panel);
    }
    DisplayObject* at(double x, double y) { return stage->hitTest({x, y}); }

    std::shared_ptr<Stage> stage = std::make_shared<Stage>(200, 200);
    std::shared_ptr<Sprite> panel = std::make_shared<Sprite>();
    std::shared_ptr<Quad> low = std::make_shared<Quad>(40, 40);
    std::shared_ptr<Quad> high = std::make_shared<Quad>(40, 40);
};

TEST_F(HitTest, TopMostChildWinsAndTheStageCatchesTheRest) {
    EXPECT_EQ(at(55, 55), low.get());
    EXPECT_EQ(at(75, 75), high.get());  // both overlap here
    EXPECT_EQ(at(105, 105), high.get());
    EXPECT_EQ(at(110, 110), stage.get());  // right and bottom edges are outside
    EXPECT_EQ(at(10, 10), stage.get());
    EXPECT_EQ(at(-1, 10), nullptr);  // off the stage
    EXPECT_EQ(at(200, 10), nullptr);
    panel->setChildIndex(low.get(), 1);
    EXPECT_EQ(at(75, 75), low.get());
}

TEST_F(HitTest, InvisibleAndUntouchableObjectsAreSkipped) {
    high->visible = false;
    EXPECT_EQ(at(75, 75), low.get());
    high->visible = true;
    high->touchable = false;
    EXPECT_EQ(at(75, 75), low.get());
    high->touchable = true;
    panel->touchable = false;  // the whole subtree
    EXPECT_EQ(at(75, 75), stage.get());
    panel->touchable = true;
    panel->visible = false;
    EXPECT_EQ(at(75, 75), stage.get());
    panel->visible = true;
    high->alpha = 0;  // transparent objects are still hit
    EXPECT_EQ(at(75, 75), high.get());
    high->scaleX = 0;  // a flattened one is not
    EXPECT_EQ(at(75, 75), low.get());
}

TEST_F(HitTest, ClipRectLimitsHitsToItsArea) {
    panel->clipRect = Rectangle{0, 0, 30, 30};
    EXPECT_EQ(at(55, 55), low.get());
    EXPECT_EQ(at(75, 75), high.get());
    EXPECT_EQ(at(85, 85), stage.get());  // inside `high`, outside the clip
    panel->scaleX = 2;                   // the clip is in the panel's own space
    EXPECT_EQ(at(150, 75), stage.get());
    EXPECT_EQ(at(105, 75), high.get());
}

TEST_F(HitTest, CustomHitAreaReplacesTheBoundsTest) {
    // A circle of radius 20 around the quad's centre.
    high->hitArea = [](Point p) { return std::hypot(p.x - 20, p.y - 20) <= 20; };
    EXPECT_EQ(at(90, 90), high.get());
    EXPECT_EQ(at(72, 72), low.get());                               // a corner of `high`, outside its circle
    high->hitArea = [](Point p) { return p.x >= 50 && p.x < 60; };  // outside the bounds counts too
    EXPECT_EQ(at(125, 75), high.get());

    panel->hitArea = [](Point p) { return p.x < 10; };  // a container's area replaces its children
    EXPECT_EQ(at(55, 55), panel.get());
    EXPECT_EQ(at(75, 75), stage.get());
}

TEST_F(HitTest, MirroredAndTurnedObjectsAreHitWhereTheyAreDrawn) {
    high->scaleX = -1;  // now covers panel x -20..20
    EXPECT_EQ(at(45, 75), high.get());
    EXPECT_EQ(at(85, 75), low.get());
    high->scaleX = 1;
    high->rotation = std::numbers::pi / 2;  // covers panel x -20..20, y 20..60
    EXPECT_EQ(at(45, 105), high.get());
    EXPECT_EQ(at(85, 85), low.get());
}

}  // namespace
