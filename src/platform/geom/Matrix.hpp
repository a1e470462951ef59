// 2D affine transforms, in the row-vector convention of the display tree.
#pragma once

#include "platform/geom/Point.hpp"
#include "platform/geom/Rectangle.hpp"

namespace platform::geom {

/// Maps (x, y) to (a·x + c·y + tx, b·x + d·y + ty).
struct Matrix {
    double a = 1;
    double b = 0;
    double c = 0;
    double d = 1;
    double tx = 0;
    double ty = 0;

    /// This transform followed by `after` (this := this then after).
    void concat(const Matrix& after);
    /// The inverse; a singular matrix gives the identity with the translation removed.
    [[nodiscard]] Matrix inverted() const;
    [[nodiscard]] Point transformPoint(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /// The axis-aligned bounds of the rectangle's four transformed corners.
    [[nodiscard]] Rectangle transformRect(const Rectangle& r) const;
    /// Whether the matrix can be inverted (a non-zero, finite determinant).
    [[nodiscard]] bool isInvertible() const;
    void translate(double dx, double dy);
    void scale(double sx, double sy);
    void rotate(double radians);
    void identity() { *this = Matrix{}; }

    /// scale, then skew, then rotation, then translation, with the pivot moved to the origin first.
    [[nodiscard]] static Matrix compose(double x, double y, double pivotX, double pivotY, double scaleX, double scaleY,
                                        double rotation, double skewX, double skewY);
    friend bool operator==(const Matrix&, const Matrix&) = default;
};

}  // namespace platform::geom
