/*
 * Splits a moment into local calendar fields and prints them with the zone's offset; a time the
 * system cannot convert gives an empty text.
 */
#include "services/analytics/sdk/DateUtils.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace services::analytics::sdk {

std::string DateUtils::getTimeUtc(double epochMilliseconds) {
    // Rounds down, so -1 ms falls into second -1 and not 0; a value that is not finite counts as
    // 0.
    const double seconds = std::isfinite(epochMilliseconds) ? std::floor(epochMilliseconds / 1000.0) : 0.0;
    const auto whole = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (localtime_r(&whole, &local) == nullptr) return {};
    // Whole minutes east of UTC, cut toward zero.
    const long offsetMinutes = local.tm_gmtoff / 60;
    // The sign is printed apart: -210 minutes gives "-03:30".
    const long absolute = std::labs(offsetMinutes);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02ld:%02ld", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  offsetMinutes < 0 ? '-' : '+', absolute / 60, absolute % 60);
    return text;
}

}  // namespace services::analytics::sdk
