/*
 * Records rectangles, each with the fill in force when it was drawn, and unites them for the
 * bounds. A fill lasts from beginFill to endFill or clear, and later changes leave recorded
 * rectangles alone.
 */
#include "platform/native/NativeShape.hpp"

#include <algorithm>
#include <cmath>

namespace platform::native {

void NativeGraphics::beginFill(std::uint32_t color, double alpha) {
    filling_ = true;
    color_ = color & 0xFFFFFFU;
    // NaN is handled apart because clamp would let it through.
    alpha_ = std::isnan(alpha) ? 1 : std::clamp(alpha, 0.0, 1.0);
}

void NativeGraphics::drawRect(double x, double y, double width, double height) {
    // Negative sizes are turned round: x 10 with width -4 becomes x 6, width 4.
    Rect rect{std::min(x, x + width), std::min(y, y + height), std::abs(width), std::abs(height), filling_, 0, 1};
    if (filling_) {
        rect.color = color_;
        rect.alpha = alpha_;
    }
    rects_.push_back(rect);
}

void NativeGraphics::endFill() {
    filling_ = false;
}

void NativeGraphics::clear() {
    rects_.clear();
    filling_ = false;
}

std::optional<NativeRectangle> NativeGraphics::bounds() const {
    std::optional<NativeRectangle> result;
    for (const Rect& r : rects_) {
        const NativeRectangle box{r.x, r.y, r.width, r.height};
        result = result ? result->united(box) : box;
    }
    return result;
}

}  // namespace platform::native
