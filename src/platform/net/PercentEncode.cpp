/*
 * Encodes byte by byte in one loop that copies kept bytes and writes each other one as three
 * characters.
 */
#include "platform/net/PercentEncode.hpp"

namespace platform::net {

std::string percentEncode(std::string_view text) {
    return percentEncodeAllBut(text, "-._~");
}

std::string percentEncodeAllBut(std::string_view text, std::string_view plain) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // Unsigned, so that a byte above 0x7f still shifts to a table index from 0 to 15: 0xC3
        // becomes "%C3".
        const auto c = static_cast<unsigned char>(ch);
        const bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          plain.find(ch) != std::string_view::npos;
        if (kept) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0f];
        }
    }
    return out;
}

}  // namespace platform::net
