// A classic display text field: a box with a text, measured by fixed metrics; the display framework draws it
// with its built-in font.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/native/NativeDisplayObject.hpp"

namespace platform::native {

/// Its bounds are its box, 100 x 100 until set. Setting width or height resizes the box, not the scale.
class NativeTextField : public NativeDisplayObject {
public:
    /// The metrics of textWidth()/textHeight(): every character (code point) is one cell of
    /// kCharWidth x kLineHeight; "\n", "\r" and "\r\n" break lines.
    static constexpr double kCharWidth = 7;
    static constexpr double kLineHeight = 14;

    enum class Align : std::uint8_t { Left, Center, Right };

    /// UTF-8.
    std::string text;
    /// 0xRRGGBB.
    std::uint32_t textColor = 0x000000;
    /// Pixels of a line when drawn; the metrics above stay fixed.
    double fontSize = 12;
    Align align = Align::Left;

    /// The widest line's cells; 0 for an empty text.
    [[nodiscard]] double textWidth() const;
    /// One cell height per line; 0 for an empty text.
    [[nodiscard]] double textHeight() const;

    [[nodiscard]] std::optional<NativeRectangle> contentBounds() const override {
        return NativeRectangle{0, 0, boxWidth_, boxHeight_};
    }
    /// Resize the box so that width() (height()) becomes `value`, with scale and rotation kept; nothing
    /// changes when the box cannot reach it (a quarter turn, a scale of 0, or the other side is wider).
    void setWidth(double value) override;
    void setHeight(double value) override;

    [[nodiscard]] std::string toString() const override { return "[object NativeTextField]"; }

private:
    double boxWidth_ = 100;
    double boxHeight_ = 100;
};

}  // namespace platform::native
