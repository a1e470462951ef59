// The game's analytics constants: the version text the analytics session record carries.
#pragma once

#include <string_view>

namespace puzzle::constants {

struct AnalyticsProperties {
    static constexpr std::string_view AppVersion = "1.0.37";
};

}  // namespace puzzle::constants
