/*
 * Compares the built-in version with a recorded text by splitting that text at dots and comparing
 * the parts as numbers, most significant first.
 */
#include "puzzle/constants/Version.hpp"

#include <array>
#include <charconv>
#include <cstdint>
#include <vector>

namespace puzzle::constants {

namespace {

/// The whole number the text spells (blanks around it and a sign allowed), else 0.
std::int64_t partValue(std::string_view part) {
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
    // std::from_chars accepts a minus sign but no plus sign, so the plus is removed here.
    if (!part.empty() && part.front() == '+') part.remove_prefix(1);
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    // Parsing stops at the first character that is no digit; comparing the end pointer makes "37b"
    // count as 0 instead of 37.
    if (ec != std::errc() || end != part.data() + part.size() || part.empty()) return 0;
    return value;
}

}  // namespace

std::string Version::getAsString() {
    return std::string(text);
}

bool Version::isCurrentVersionNewer(std::string_view recordedVersion) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t dot = recordedVersion.find('.', start);
        parts.push_back(
            recordedVersion.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    constexpr std::array<std::int64_t, 3> current = {version, major, minor};
    const std::size_t compared = std::min(parts.size(), current.size());
    for (std::size_t i = 0; i < compared; ++i) {
        const std::int64_t recorded = partValue(parts[i]);
        // The first difference decides: "1.0.9" gives 37 > 9, so true, where a text comparison
        // would rank "9" higher. "1.0" has two equal parts and gives false.
        if (current[i] != recorded) return current[i] > recorded;
    }
    return false;
}

}  // namespace puzzle::constants
