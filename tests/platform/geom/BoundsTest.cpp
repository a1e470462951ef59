/*
 * Checks how Bounds grows a box from points and rectangles, and how a Matrix turns a rectangle
 * into an upright box. The first two tests feed shapes in and read the result through rect(); the
 * last takes its box from transformRect().
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/geom/Bounds.hpp"
#include "platform/geom/Matrix.hpp"

namespace {

using platform::geom::Bounds;
using platform::geom::Matrix;
using platform::geom::Point;
using platform::geom::Rectangle;

TEST(Bounds, EmptyUntilTheFirstPointThenTheBoxAroundAll) {
    Bounds box;
    EXPECT_TRUE(box.empty());
    EXPECT_EQ(box.rect(), Rectangle{});
    box.add(Point{5, -2});
    EXPECT_FALSE(box.empty());
    EXPECT_EQ(box.rect(), (Rectangle{5, -2, 0, 0}));
    box.add(-1, 4);
    box.add(Point{2, 1});
    // x runs from -1 to 5 and y from -2 to 4, so both sizes are 6; (2, 1) lies inside and changes
    // nothing.
    EXPECT_EQ(box.rect(), (Rectangle{-1, -2, 6, 6}));
}

TEST(Bounds, RectanglesCountByTheirEdgesWhateverTheirSign) {
    struct Case {
        std::vector<Rectangle> rects;
        Rectangle box;
    };
    const Case cases[] = {
        {{{0, 0, 10, 5}}, {0, 0, 10, 5}},
        {{{0, 0, 10, 5}, {20, 20, 1, 1}}, {0, 0, 21, 21}},
        {{{10, 10, -4, -6}}, {6, 4, 4, 6}},            // negative sizes still span their edges
        {{{3, 3, 0, 0}, {7, 1, 0, 0}}, {3, 1, 4, 2}},  // zero-area rectangles count
        {{{-5, -5, 2, 2}, {-1, -1, 1, 1}}, {-5, -5, 5, 5}},
    };
    for (const Case& c : cases) {
        Bounds box;
        for (const Rectangle& r : c.rects) box.add(r);
        EXPECT_EQ(box.rect(), c.box) << c.rects.size();
    }
}

TEST(Bounds, TransformedRectangleIsTheBoxOfItsFourCorners) {
    Matrix m;
    m.rotate(3.14159265358979323846 / 2);  // a quarter turn: (x, y) -> (-y, x)
    // The corners go to (0, 0), (0, 4), (-2, 4) and (-2, 0). The cosine of this angle is not
    // exactly 0 in a double, hence the tolerances.
    const Rectangle r = m.transformRect({0, 0, 4, 2});
    EXPECT_NEAR(r.x, -2, 1e-12);
    EXPECT_NEAR(r.y, 0, 1e-12);
    EXPECT_NEAR(r.width, 2, 1e-12);
    EXPECT_NEAR(r.height, 4, 1e-12);
}

}  // namespace
