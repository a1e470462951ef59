// Strict Base64 (standard alphabet, "=" padding) over OpenSSL; results are the caller's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core::crypto {

class Base64 {
public:
    using Bytes = std::vector<std::uint8_t>;

    [[nodiscard]] static std::string encode(const Bytes& bytes);
    /// The bytes, or none when the text is not padded Base64 (no white space, no stray characters).
    [[nodiscard]] static std::optional<Bytes> decode(std::string_view text);
};

}  // namespace core::crypto
