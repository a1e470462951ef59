// The one conversion between UTF-8 text and the 16-bit code units that lengths and indices count, and the one
// Unicode-aware lower case; pure functions.
#pragma once

#include <string>
#include <string_view>

namespace core::common::util {

class Utf16 {
public:
    /// Malformed UTF-8 becomes U+FFFD, one per bad byte.
    [[nodiscard]] static std::u16string fromUtf8(std::string_view text);
    /// An unpaired surrogate (a cut through a pair) becomes U+FFFD.
    [[nodiscard]] static std::string toUtf8(std::u16string_view units);
    /// Every letter in its lower case (Unicode's simple one-to-one mapping, so "\u0130" gives "i"); malformed
    /// UTF-8 becomes U+FFFD as in fromUtf8.
    [[nodiscard]] static std::string toLowerCase(std::string_view text);
    /// The length in code units.
    [[nodiscard]] static std::size_t length(std::string_view text) { return fromUtf8(text).size(); }
};

}  // namespace core::common::util
