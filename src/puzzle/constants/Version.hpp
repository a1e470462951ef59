// The game's version, 1.0.37, and its comparison with a version text recorded earlier.
#pragma once

#include <string>
#include <string_view>

namespace puzzle::constants {

struct Version {
    static constexpr int version = 1;
    static constexpr int major = 0;
    static constexpr int minor = 37;
    /// The same three, as the text records and reports carry.
    static constexpr std::string_view text = "1.0.37";
    [[nodiscard]] static std::string getAsString();
    /// Compares the recorded text's parts (split at ".") with 1, 0 and 37, from the first, for as many
    /// positions as the shorter has; a part that is no whole number counts as 0. True when the first part that
    /// differs is smaller in the record; false when all compared parts are equal.
    [[nodiscard]] static bool isCurrentVersionNewer(std::string_view recordedVersion);
};

}  // namespace puzzle::constants
