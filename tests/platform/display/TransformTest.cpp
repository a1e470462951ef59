/*
 * Checks display geometry from the bottom up: first the matrix arithmetic, then what objects build
 * on it, namely bounds, conversion between spaces, sizing, clipping and pivot alignment. The tests
 * set plain fields such as x, scaleX and rotation and then ask for bounds or a mapped point, so a
 * stored transform has to show up in the next query. Expected numbers are worked out by hand from
 * the order pivot, scale, rotation, position. Each test builds its own objects, so no state passes
 * from one to another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/QuadBatch.hpp"
#include "platform/display/Stage.hpp"

namespace {

using platform::display::Quad;
using platform::display::QuadBatch;
using platform::display::Sprite;
using platform::display::Stage;
using platform::geom::Matrix;
using platform::geom::Point;
using platform::geom::Rectangle;

constexpr double kPi = std::numbers::pi;
constexpr double kEps = 1e-9;

// The tolerance absorbs the rounding that sines and cosines leave, since a quarter turn does not
// give exact zeros. The text in what names the table row or step when a check fails.
void expectRect(const Rectangle& r, double x, double y, double w, double h, const std::string& what = {}) {
    EXPECT_NEAR(r.x, x, 1e-6) << what;
    EXPECT_NEAR(r.y, y, 1e-6) << what;
    EXPECT_NEAR(r.width, w, 1e-6) << what;
    EXPECT_NEAR(r.height, h, 1e-6) << what;
}

void expectPoint(Point p, double x, double y, const std::string& what = {}) {
    EXPECT_NEAR(p.x, x, 1e-6) << what;
    EXPECT_NEAR(p.y, y, 1e-6) << what;
}

// The order shows in the numbers: (1, 1) scales to (2, 3) and then moves to (12, 23). Moving first
// would give (11, 21) and then (22, 63).
TEST(Matrix, ConcatAppliesThisFirstThenTheOther) {
    Matrix m;
    m.scale(2, 3);
    Matrix move;
    move.translate(10, 20);
    m.concat(move);
    expectPoint(m.transformPoint({1, 1}), 12, 23);

    Matrix r;
    r.rotate(kPi / 2);  // clockwise on screen: +x goes to +y
    expectPoint(r.transformPoint({1, 0}), 0, 1);
}

TEST(Matrix, InverseUndoesAndSingularDropsOnlyTheTranslation) {
    // The arguments run x, y, pivotX, pivotY, scaleX, scaleY, rotation, skewX, skewY. Mixing a
    // mirror, a turn and unequal skews leaves no matrix entry at a trivial value, so a wrong sign
    // or a swapped term in the inverse shows.
    const Matrix m = Matrix::compose(5, -7, 1, 2, 2, -3, 0.7, 0.1, -0.2);
    Matrix round = m;
    round.concat(m.inverted());
    EXPECT_NEAR(round.a, 1, kEps);
    EXPECT_NEAR(round.b, 0, kEps);
    EXPECT_NEAR(round.c, 0, kEps);
    EXPECT_NEAR(round.d, 1, kEps);
    EXPECT_NEAR(round.tx, 0, kEps);
    EXPECT_NEAR(round.ty, 0, kEps);

    // With a, b and c at zero the determinant is zero and no true inverse exists. The result is
    // then an identity with the offset negated, free of any division by zero.
    const Matrix singular{0, 0, 0, 3, 4, 5};
    EXPECT_EQ(singular.inverted(), (Matrix{1, 0, 0, 1, -4, -5}));
}

TEST(Matrix, SkewFollowsTheAxesAndEqualSkewsAreARotation) {
    // skewY turns the x axis (a, b) and skewX turns the y axis (c, d), each scaled by its own
    // factor. Two different angles make a mix-up of the axes visible.
    const Matrix m = Matrix::compose(0, 0, 0, 0, 2, 3, 0, 0.3, 0.5);
    EXPECT_NEAR(m.a, 2 * std::cos(0.5), kEps);
    EXPECT_NEAR(m.b, 2 * std::sin(0.5), kEps);
    EXPECT_NEAR(m.c, -3 * std::sin(0.3), kEps);
    EXPECT_NEAR(m.d, 3 * std::cos(0.3), kEps);

    const Matrix skewed = Matrix::compose(4, 5, 1, 1, 2, 2, 0, 0.4, 0.4);
    const Matrix rotated = Matrix::compose(4, 5, 1, 1, 2, 2, 0.4, 0, 0);
    EXPECT_NEAR(skewed.a, rotated.a, kEps);
    EXPECT_NEAR(skewed.c, rotated.c, kEps);
    EXPECT_NEAR(skewed.tx, rotated.tx, kEps);
    EXPECT_NEAR(skewed.ty, rotated.ty, kEps);
}

// A 100 x 50 quad under one transform; its bounds in the parent's space.
TEST(Transform, BoundsOfATransformedQuad) {
    struct Case {
        std::string name;
        double x, y, pivotX, pivotY, scaleX, scaleY, rotation;
        Rectangle expected;
    };
    // Two rows traced: "pivot then scaled" puts the left edge at 100 - 50 * 2 = 0 and the top at
    // 100 - 25 * 2 = 50. "mirrored and turned" first spans x -200 to 0 and y 0 to 50, and the turn
    // sends (x, y) to (-y, x), giving x -50 to 0 and y -200 to 0.
    const std::vector<Case> cases = {
        {"plain", 10, 20, 0, 0, 1, 1, 0, {10, 20, 100, 50}},
        {"scaled", 0, 0, 0, 0, 2, 0.5, 0, {0, 0, 200, 25}},
        {"pivot at centre", 0, 0, 50, 25, 1, 1, 0, {-50, -25, 100, 50}},
        {"pivot then scaled", 100, 100, 50, 25, 2, 2, 0, {0, 50, 200, 100}},
        {"mirrored x", 0, 0, 0, 0, -1, 1, 0, {-100, 0, 100, 50}},
        {"mirrored both about a pivot", 0, 0, 100, 50, -1, -1, 0, {0, 0, 100, 50}},
        {"quarter turn", 0, 0, 0, 0, 1, 1, kPi / 2, {-50, 0, 50, 100}},
        {"half turn about the centre", 0, 0, 50, 25, 1, 1, kPi, {-50, -25, 100, 50}},
        {"eighth turn",
         0,
         0,
         0,
         0,
         1,
         1,
         kPi / 4,
         {-50 * std::sqrt(0.5), 0, 150 * std::sqrt(0.5), 150 * std::sqrt(0.5)}},
        {"mirrored and turned", 0, 0, 0, 0, -2, 1, kPi / 2, {-50, -200, 50, 200}},
    };
    Sprite parent;
    for (const auto& c : cases) {
        auto q = std::make_shared<Quad>(100, 50);
        q->x = c.x;
        q->y = c.y;
        q->pivotX = c.pivotX;
        q->pivotY = c.pivotY;
        q->scaleX = c.scaleX;
        q->scaleY = c.scaleY;
        q->rotation = c.rotation;
        parent.addChild(q);
        const Rectangle r = q->getBounds(&parent);
        expectRect(r, c.expected.x, c.expected.y, c.expected.width, c.expected.height, c.name);
        // The width is that of the upright box in the parent's space, so a quarter turn reports 50
        // and not the quad's own 100.
        EXPECT_NEAR(q->width(), c.expected.width, 1e-6) << c.name;
        // Measured in its own space the quad ignores its position, scale and rotation, so this
        // result is the same for every row.
        expectRect(q->getBounds(q.get()), 0, 0, 100, 50, c.name + " (own space)");
        q->removeFromParent();
    }
}

TEST(Transform, NestedObjectsComposeAndCousinsMeetAtTheCommonAncestor) {
    // The quad a sits under a doubled parent and b under a turned one. Going between them has to
    // climb to the stage and come down the other branch, through the inverse of b's side.
    Stage stage(400, 400);
    auto left = std::make_shared<Sprite>();
    left->x = 100;
    left->setScale(2);
    auto right = std::make_shared<Sprite>();
    right->x = 300;
    right->y = 50;
    right->rotation = kPi / 2;
    auto a = std::make_shared<Quad>(10, 10);
    a->x = 5;
    a->y = 5;
    auto b = std::make_shared<Quad>(10, 10);
    b->pivotX = 5;
    b->pivotY = 5;
    stage.addChild(left);
    stage.addChild(right);
    left->addChild(a);
    right->addChild(b);

    expectPoint(a->localToGlobal({0, 0}), 110, 10);
    expectRect(a->getBounds(nullptr), 110, 10, 20, 20, "a on stage");
    expectPoint(b->localToGlobal({5, 0}), 305, 50);  // 5 above the pivot; the quarter turn puts it to the right
    expectPoint(b->localToGlobal({5, 10}), 295, 50);

    // a's origin seen from b: stage (110, 10) -> right's space -> b's space.
    const Matrix aToB = a->getTransformationMatrix(b.get());
    // Stage (110, 10) is (-190, -40) from right's origin. Undoing the quarter turn gives (-40,
    // 190), and adding b's pivot gives (-35, 195).
    const Point inB = aToB.transformPoint({0, 0});
    expectPoint(b->localToGlobal(inB), 110, 10, "round trip through b");
    const Point back = b->getTransformationMatrix(a.get()).transformPoint(inB);
    expectPoint(back, 0, 0, "inverse direction");

    // Ancestor and descendant targets.
    expectPoint(a->getTransformationMatrix(left.get()).transformPoint({1, 1}), 6, 6);
    expectPoint(left->getTransformationMatrix(a.get()).transformPoint({6, 6}), 1, 1);
    // (112 - 100) / 2 = 6 and 12 / 2 = 6 in left's space; less a's offset of 5 this is (1, 1).
    expectPoint(a->globalToLocal({112, 12}), 1, 1);

    // This sprite shares no ancestor with a, so no path joins the two spaces and the request
    // throws.
    Sprite elsewhere;
    EXPECT_THROW((void)a->getTransformationMatrix(&elsewhere), std::invalid_argument);
}

TEST(Transform, WidthAndHeightSettersScaleAndKeepTheMirror) {
    Sprite parent;
    auto q = std::make_shared<Quad>(40, 20);
    parent.addChild(q);
    q->setWidth(80);
    EXPECT_DOUBLE_EQ(q->scaleX, 2);
    EXPECT_DOUBLE_EQ(q->width(), 80);

    q->scaleX = -0.5;
    q->setWidth(120);
    // The size comes from the unscaled width, 120 / 40 = 3, and the sign of the old scale is kept
    // so that resizing does not flip the quad back.
    EXPECT_DOUBLE_EQ(q->scaleX, -3);
    EXPECT_DOUBLE_EQ(q->width(), 120);

    q->scaleY = 0;  // a zero scale can still be sized
    q->setHeight(10);
    EXPECT_DOUBLE_EQ(q->scaleY, 0.5);

    parent.scaleX = 4;  // measured in the parent's space: the parent's own scale does not count
    q->setWidth(30);
    EXPECT_DOUBLE_EQ(q->scaleX, -0.75);

    Sprite empty;  // nothing to measure: unchanged
    empty.setWidth(50);
    EXPECT_DOUBLE_EQ(empty.scaleX, 1);
}

TEST(Transform, ContainerBoundsAreTheUnionAndAClipRectCutsThem) {
    Sprite root;
    auto s = std::make_shared<Sprite>();
    s->x = 10;
    s->y = 10;
    root.addChild(s);
    expectRect(s->getBounds(&root), 10, 10, 0, 0, "empty container: its origin");

    auto a = std::make_shared<Quad>(10, 10);
    a->x = -20;
    auto b = std::make_shared<Quad>(30, 5);
    b->y = 40;
    s->addChild(a);
    s->addChild(b);
    // In s's own space a covers x -20 to -10 and b covers x 0 to 30, with y running from 0 to 45
    // over both. The position of s then adds 10 to each axis.
    expectRect(s->getBounds(&root), -10, 10, 50, 45, "union");
    b->visible = false;  // invisible children still count
    expectRect(s->getBounds(&root), -10, 10, 50, 45, "with a hidden child");

    // The clip rectangle is in the sprite's own space, so it moves and mirrors with the sprite: at
    // scaleX -1 its x range 0 to 20 becomes -10 to 10 in the root.
    s->clipRect = Rectangle{0, 0, 20, 20};
    expectRect(s->getBounds(&root), 10, 10, 20, 20, "clipped");
    s->scaleX = -1;
    expectRect(s->getBounds(&root), -10, 10, 20, 20, "clipped and mirrored");
}

TEST(Transform, QuadBatchBoundsCoverItsCopiedQuads) {
    QuadBatch batch;
    expectRect(batch.getBounds(&batch), 0, 0, 0, 0, "empty");
    Quad q(10, 20);
    q.x = 5;
    q.rotation = kPi / 2;
    batch.addQuad(q);
    Quad r(4, 4);
    r.x = 30;
    r.y = 30;
    batch.addQuad(r);
    EXPECT_EQ(batch.numQuads(), 2u);
    // The turned 10 x 20 quad spans x -15 to 5 and y 0 to 10, the second one 30 to 34 on both
    // axes, so the union is 49 wide and 34 high.
    expectRect(batch.getBounds(&batch), -15, 0, 49, 34, "copied with their transforms");

    Matrix m;
    m.translate(100, 0);
    // Without the reset the two earlier quads would still stretch the bounds.
    batch.reset();
    batch.addQuad(r, 0.5, &m);  // the given matrix replaces the quad's own
    expectRect(batch.getBounds(&batch), 100, 0, 4, 4, "given matrix");

    Sprite parent;
    auto shared = std::make_shared<QuadBatch>();
    shared->addQuad(r, 1, &m);
    shared->scaleX = 2;
    parent.addChild(shared);
    expectRect(shared->getBounds(&parent), 200, 0, 8, 4, "in the parent");
}

TEST(Transform, AlignPivotOnTheOwnBounds) {
    using platform::display::HAlign;
    using platform::display::VAlign;
    struct Case {
        HAlign h;
        VAlign v;
        double pivotX, pivotY;
    };
    // A sprite whose content spans (-10, 20) to (90, 60), scaled and moved: only its own bounds count.
    for (const Case& c : {Case{HAlign::Center, VAlign::Center, 40, 40}, Case{HAlign::Left, VAlign::Top, -10, 20},
                          Case{HAlign::Right, VAlign::Bottom, 90, 60}, Case{HAlign::Left, VAlign::Bottom, -10, 60}}) {
        // The centre is (-10 + 90) / 2 = 40 across and (20 + 60) / 2 = 40 down. Were the parent's
        // space used, the scale of 3 and the offset of 7 would put the left edge at -23.
        Sprite sprite;
        auto quad = std::make_shared<Quad>(100, 40);
        quad->x = -10;
        quad->y = 20;
        sprite.addChild(quad);
        sprite.x = 7;
        sprite.setScale(3);
        sprite.alignPivot(c.h, c.v);
        EXPECT_DOUBLE_EQ(sprite.pivotX, c.pivotX);
        EXPECT_DOUBLE_EQ(sprite.pivotY, c.pivotY);
        quad->setWidth(500);  // set once: later bounds leave it where it is
        // Aligning again at this point would give a centre of 240, so an unchanged pivot shows
        // that it does not follow the content.
        EXPECT_DOUBLE_EQ(sprite.pivotX, c.pivotX);
    }
    Quad plain(30, 10);
    plain.alignPivot();
    EXPECT_DOUBLE_EQ(plain.pivotX, 15);
    EXPECT_DOUBLE_EQ(plain.pivotY, 5);
}

}  // namespace
