/*
 * Arithmetic for 2D affine matrices that map x to a*x + c*y + tx and y to b*x + d*y + ty.
 * translate(), scale(), rotate() and concat() change the matrix in place and take effect after
 * what it already does, so their order matters: moving by 10 and then scaling by 2 gives tx = 20,
 * the reverse gives 10.
 */
#include "platform/geom/Matrix.hpp"

#include <algorithm>
#include <cmath>

#include "platform/geom/Bounds.hpp"

namespace platform::geom {

void Matrix::concat(const Matrix& after) {
    // Copied because the old fields are still needed after the first ones are overwritten.
    const Matrix m = *this;
    a = m.a * after.a + m.b * after.c;
    b = m.a * after.b + m.b * after.d;
    c = m.c * after.a + m.d * after.c;
    d = m.c * after.b + m.d * after.d;
    tx = m.tx * after.a + m.ty * after.c + after.tx;
    ty = m.tx * after.b + m.ty * after.d + after.ty;
}

// Two opposite corners are not enough: turning a unit square by 45 degrees puts (0,0) and (1,1) on
// one vertical line, a box without width.
Rectangle Matrix::transformRect(const Rectangle& r) const {
    Bounds box;
    box.add(transformPoint({r.x, r.y}));
    box.add(transformPoint({r.right(), r.y}));
    box.add(transformPoint({r.x, r.bottom()}));
    box.add(transformPoint({r.right(), r.bottom()}));
    return box.rect();
}

bool Matrix::isInvertible() const {
    const double det = a * d - b * c;
    // The finite test also rejects NaN, which compares unequal to 0.
    return det != 0 && std::isfinite(det);
}

Matrix Matrix::inverted() const {
    // A matrix without an inverse gives no error, only its translation undone.
    if (!isInvertible()) return Matrix{1, 0, 0, 1, -tx, -ty};
    const double det = a * d - b * c;
    Matrix m;
    m.a = d / det;
    m.b = -b / det;
    m.c = -c / det;
    m.d = a / det;
    m.tx = -(tx * m.a + ty * m.c);
    m.ty = -(tx * m.b + ty * m.d);
    return m;
}

void Matrix::translate(double dx, double dy) {
    tx += dx;
    ty += dy;
}

void Matrix::scale(double sx, double sy) {
    a *= sx;
    c *= sx;
    tx *= sx;
    b *= sy;
    d *= sy;
    ty *= sy;
}

void Matrix::rotate(double radians) {
    const double cs = std::cos(radians);
    const double sn = std::sin(radians);
    concat(Matrix{cs, sn, -sn, cs, 0, 0});
}

Matrix Matrix::compose(double x, double y, double pivotX, double pivotY, double scaleX, double scaleY, double rotation,
                       double skewX, double skewY) {
    Matrix m;
    if (skewX == 0 && skewY == 0) {
        if (rotation == 0) {
            m = Matrix{scaleX, 0, 0, scaleY, 0, 0};
        } else {
            const double cs = std::cos(rotation);
            const double sn = std::sin(rotation);
            m = Matrix{scaleX * cs, scaleX * sn, -scaleY * sn, scaleY * cs, 0, 0};
        }
    } else {
        // Skew turns the x axis by skewY and the y axis by skewX, then the rotation turns both.
        m = Matrix{scaleX * std::cos(skewY),
                   scaleX * std::sin(skewY),
                   -scaleY * std::sin(skewX),
                   scaleY * std::cos(skewX),
                   0,
                   0};
        if (rotation != 0) m.rotate(rotation);
    }
    // Puts the pivot exactly on (x, y): with x = 100, pivotX = 8, scaleX = 2 and no turn, tx is
    // 84, and 8 * 2 + 84 = 100.
    m.tx = x - pivotX * m.a - pivotY * m.c;
    m.ty = y - pivotX * m.b - pivotY * m.d;
    return m;
}

}  // namespace platform::geom
