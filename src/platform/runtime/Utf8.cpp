/*
 * Decodes one code point by its lead byte, checking the length before each continuation byte is
 * read.
 */
#include "platform/runtime/Utf8.hpp"

#include <cstdint>

namespace platform::runtime {

Utf8::CodePoint Utf8::decodeAt(std::string_view text, std::size_t i) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    const auto cont = [&](std::size_t k) {
        return i + k < text.size() && (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
    };
    const auto bits = [&](std::size_t k) { return static_cast<std::uint32_t>(text[i + k]) & 0x3F; };
    if (b0 < 0x80) return {b0, 1};
    // Leads 0xC0 and 0xC1 could only begin overlong forms.
    if (b0 >= 0xC2 && b0 < 0xE0 && cont(1)) return {((b0 & 0x1FU) << 6) | bits(1), 2};
    if (b0 >= 0xE0 && b0 < 0xF0 && cont(1) && cont(2)) {
        // E2 82 AC gives 0x2000 | 0x80 | 0x2C = U+20AC.
        const std::uint32_t v = ((b0 & 0x0FU) << 12) | (bits(1) << 6) | bits(2);
        if (v >= 0x800 && (v < 0xD800 || v > 0xDFFF)) return {v, 3};
    } else if (b0 >= 0xF0 && b0 < 0xF5 && cont(1) && cont(2) && cont(3)) {
        const std::uint32_t v = ((b0 & 0x07U) << 18) | (bits(1) << 12) | (bits(2) << 6) | bits(3);
        if (v >= 0x10000 && v <= 0x10FFFF) return {v, 4};
    }
    // One byte only, so that the caller retries at the next byte.
    return {0xFFFD, 1};
}

}  // namespace platform::runtime
