// Decoding of UTF-8 text into code points: the one decoder below the framework's text helpers.
#pragma once

#include <cstddef>
#include <string_view>

namespace platform::runtime {

struct Utf8 {
    struct CodePoint {
        char32_t value;
        /// Bytes it took (1 for a malformed byte).
        std::size_t length;
    };
    /// The code point that starts at `index` (< text.size()). Overlong forms, surrogates, values past
    /// U+10FFFF and cut sequences give U+FFFD for one byte.
    [[nodiscard]] static CodePoint decodeAt(std::string_view text, std::size_t index);
};

}  // namespace platform::runtime
