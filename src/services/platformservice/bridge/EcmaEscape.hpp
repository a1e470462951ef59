// The ECMAScript `escape` and `unescape` functions over UTF-16 code units; pure functions.
#pragma once

#include <string>
#include <string_view>

namespace services::platformservice::bridge {

class EcmaEscape {
public:
    /// Letters, digits and "@*_+-./" stay; other units up to 0xFF become "%XX", larger ones "%uXXXX" (upper-case
    /// hex). Malformed UTF-8 is read as U+FFFD, one per bad byte.
    [[nodiscard]] static std::string escape(std::string_view text);
    /// The same over code units, where a lone surrogate gives its own "%uXXXX".
    [[nodiscard]] static std::string escape(std::u16string_view units);
    /// The inverse of escape. A "%" that starts no "%XX" or "%uXXXX" reads as U+FFFD, and so does a lone
    /// surrogate the sequences make, so the result is always valid UTF-8.
    [[nodiscard]] static std::string unescape(std::string_view text);
};

}  // namespace services::platformservice::bridge
