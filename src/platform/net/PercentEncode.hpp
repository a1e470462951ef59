// Values placed in an address: RFC 3986 percent-encoding.
#pragma once

#include <string>
#include <string_view>

namespace platform::net {

/// The text with every byte but the unreserved characters (letters, digits, "-", ".", "_", "~") written as %XX, so
/// a value placed in an address cannot add or change a part of it.
[[nodiscard]] std::string percentEncode(std::string_view text);

/// The text with every byte but the ASCII letters, the digits and the bytes of `plain` written as %XX.
[[nodiscard]] std::string percentEncodeAllBut(std::string_view text, std::string_view plain);

}  // namespace platform::net
