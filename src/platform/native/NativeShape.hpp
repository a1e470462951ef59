// A classic display object that draws what its graphics record; its graphics belong to it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/native/NativeDisplayObject.hpp"

namespace platform::native {

/// The drawing a shape records: filled rectangles, in drawing order.
class NativeGraphics {
public:
    struct Rect {
        double x = 0;
        double y = 0;
        double width = 0;
        double height = 0;
        /// Whether a fill was open when it was drawn; colour and alpha are that fill's.
        bool filled = false;
        std::uint32_t color = 0;
        double alpha = 1;

        friend bool operator==(const Rect&, const Rect&) = default;
    };

    /// Rectangles drawn from now on are filled with `color` (0xRRGGBB) at `alpha` (0 to 1, clamped).
    void beginFill(std::uint32_t color, double alpha = 1);
    /// Records a rectangle; a negative size extends it to the left (or up).
    void drawRect(double x, double y, double width, double height);
    /// Rectangles drawn from now on are not filled.
    void endFill();
    /// Forgets every rectangle and the open fill.
    void clear();

    [[nodiscard]] const std::vector<Rect>& rects() const { return rects_; }
    /// The union of the rectangles; none when nothing is drawn.
    [[nodiscard]] std::optional<NativeRectangle> bounds() const;

private:
    std::vector<Rect> rects_;
    bool filling_ = false;
    std::uint32_t color_ = 0;
    double alpha_ = 1;
};

class NativeShape : public NativeDisplayObject {
public:
    NativeGraphics graphics;

    [[nodiscard]] std::optional<NativeRectangle> contentBounds() const override { return graphics.bounds(); }
    [[nodiscard]] std::string toString() const override { return "[object NativeShape]"; }
};

}  // namespace platform::native
