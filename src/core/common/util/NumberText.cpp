/*
 * Writes a double as ECMAScript does: the shortest round-trip form is split into digits and a
 * decimal-point position, which then select the layout. NaN, infinities and zero return first
 * because that split needs a finite, non-zero value.
 */
#include "core/common/util/NumberText.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace core::common::util {

std::string numberToText(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Negative zero also compares equal, so it loses its sign.
    if (value == 0) return "0";

    // Shortest digits that round-trip, in scientific form: d[.ddd]e[+-]x.
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
    const std::string sci(buf, res.ptr);
    const auto ePos = sci.find('e');
    std::string digits;
    for (std::size_t i = 0; i < ePos; ++i)
        if (sci[i] != '.') digits += sci[i];
    const int exponent = std::atoi(sci.c_str() + ePos + 1);
    const int k = static_cast<int>(digits.size());
    // 1234.5 arrives as 1.2345e+03, giving digits "12345" and n = 4.
    const int n = exponent + 1;  // position of the decimal point

    std::string out = value < 0 ? "-" : "";
    // 1500 has digits "15" and n = 4, so two zeros follow.
    if (k <= n && n <= 21) {
        out += digits;
        out.append(static_cast<std::size_t>(n - k), '0');
    } else if (0 < n && n <= 21) {
        out += digits.substr(0, static_cast<std::size_t>(n));
        out += '.';
        out += digits.substr(static_cast<std::size_t>(n));
    } else if (-6 < n && n <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-n), '0');
        out += digits;
    } else {
        // Reached by 1e21 (n = 22), giving "1e+21", and by 1.5e-7 (n = -6).
        out += digits[0];
        if (k > 1) {
            out += '.';
            out += digits.substr(1);
        }
        out += 'e';
        out += (n - 1 >= 0) ? '+' : '-';
        out += std::to_string(std::abs(n - 1));
    }
    return out;
}

}  // namespace core::common::util
