// The game's analytics constants: the version text the analytics session record carries.
#pragma once

#include <string_view>

#include "puzzle/constants/Version.hpp"

namespace puzzle::constants {

struct AnalyticsProperties {
    static constexpr std::string_view AppVersion = Version::text;
};

}  // namespace puzzle::constants
