/*
 * Turns numbers and moments in epoch milliseconds into text. Both date forms go through one helper
 * that checks the range and converts to local time, and they use fixed English names, so the
 * locale does not change them.
 */
#include "services/analytics/EventTexts.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "core/common/util/NumberText.hpp"

namespace services::analytics {

namespace {

constexpr const char* kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// The range of a date value: 10^8 days either side of 1970.
constexpr double kMaxEpochMilliseconds = 8.64e15;

bool localTime(double epochMilliseconds, std::tm& local) {
    // Checked before the cast below, as converting NaN or a value too large for the integer type
    // is undefined.
    if (!std::isfinite(epochMilliseconds) || std::fabs(epochMilliseconds) > kMaxEpochMilliseconds) return false;
    // Rounds down, not towards zero: -500 ms becomes second -1, the last second of 1969 in UTC,
    // and not 0.
    const auto seconds = static_cast<std::time_t>(std::floor(epochMilliseconds / 1000.0));
    return localtime_r(&seconds, &local) != nullptr;
}

}  // namespace

std::string EventTexts::number(double value) {
    return core::common::util::numberToText(value);
}

std::string EventTexts::date(double epochMilliseconds) {
    std::tm local{};
    if (!localTime(epochMilliseconds, local)) return "Invalid Date";
    char text[64];
    std::snprintf(text, sizeof text, "%s %s %d %04d", kWeekdays[local.tm_wday], kMonths[local.tm_mon], local.tm_mday,
                  local.tm_year + 1900);
    return text;
}

std::string EventTexts::fullDate(double epochMilliseconds) {
    std::tm local{};
    if (!localTime(epochMilliseconds, local)) return "Invalid Date";
    const long offsetMinutes = local.tm_gmtoff / 60;
    // The sign is printed apart from the digits: an offset of -12600 seconds is -210 minutes, so
    // 210 / 60 and 210 % 60 give "GMT-0330".
    const long absolute = std::labs(offsetMinutes);
    char text[96];
    std::snprintf(text, sizeof text, "%s %s %d %02d:%02d:%02d GMT%c%02ld%02ld %04d", kWeekdays[local.tm_wday],
                  kMonths[local.tm_mon], local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  offsetMinutes < 0 ? '-' : '+', absolute / 60, absolute % 60, local.tm_year + 1900);
    return text;
}

}  // namespace services::analytics
