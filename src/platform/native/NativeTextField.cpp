/*
 * Measures text in fixed cells and resizes the field's box. The text size comes from one pass over
 * the UTF-8 bytes and does not depend on the box; the setters solve the rotated-bounds formula for
 * one box side while the other stays as it is.
 */
#include "platform/native/NativeTextField.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace platform::native {

namespace {

struct Extent {
    std::size_t longestLine = 0;
    std::size_t lines = 0;
};

Extent measure(const std::string& text) {
    Extent extent;
    if (text.empty()) return extent;
    extent.lines = 1;
    std::size_t line = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\r' || byte == '\n') {
            // Skips the second half of a "\r\n" pair, so "a\r\nbc" gives 2 lines, the longest 2
            // cells wide.
            if (byte == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            extent.longestLine = std::max(extent.longestLine, line);
            line = 0;
            ++extent.lines;
        } else if ((byte & 0xC0U) != 0x80U) {  // continuation bytes belong to the code point before
            ++line;
        }
    }
    // The last line has no break after it to record its length.
    extent.longestLine = std::max(extent.longestLine, line);
    return extent;
}

}  // namespace

double NativeTextField::textWidth() const {
    return static_cast<double>(measure(text).longestLine) * kCharWidth;
}

double NativeTextField::textHeight() const {
    return static_cast<double>(measure(text).lines) * kLineHeight;
}

// width = |scaleX cos| W + |scaleY sin| H, height = |scaleX sin| W + |scaleY cos| H for a box of W x H.
void NativeTextField::setWidth(double value) {
    const Turn turn = absoluteTurn();
    const double rest = std::abs(scaleY) * turn.sin * boxHeight_;
    const double per = std::abs(scaleX) * turn.cos;
    // The negated comparisons also turn away NaN. Without rotation, at scaleX 2, a value of 300
    // gives rest 0 and per 2, so the box becomes 150 wide.
    if (!(per > 0) || !(value >= rest) || !std::isfinite(value)) return;
    boxWidth_ = (value - rest) / per;
}

void NativeTextField::setHeight(double value) {
    const Turn turn = absoluteTurn();
    const double rest = std::abs(scaleX) * turn.sin * boxWidth_;
    const double per = std::abs(scaleY) * turn.cos;
    if (!(per > 0) || !(value >= rest) || !std::isfinite(value)) return;
    boxHeight_ = (value - rest) / per;
}

}  // namespace platform::native
