#include "platform/time/LocalCalendar.hpp"

#include <cmath>
#include <ctime>

namespace platform::time {

namespace {

std::tm localFields(std::int64_t epochMs) {
    // Whole seconds toward minus infinity, so an instant just before 1970 stays on its own date.
    const auto seconds = static_cast<std::time_t>(std::floor(static_cast<double>(epochMs) / 1000.0));
    std::tm fields{};
#if defined(_WIN32)
    localtime_s(&fields, &seconds);
#else
    localtime_r(&seconds, &fields);
#endif
    return fields;
}

}  // namespace

LocalDate LocalCalendar::dateOf(std::int64_t epochMs) {
    const std::tm fields = localFields(epochMs);
    return {fields.tm_year + 1900, fields.tm_mon, fields.tm_mday, fields.tm_wday};
}

std::int64_t LocalCalendar::midnightDaysBefore(std::int64_t epochMs, std::int32_t daysBefore) {
    std::tm fields = localFields(epochMs);
    fields.tm_hour = 0;
    fields.tm_min = 0;
    fields.tm_sec = 0;
    fields.tm_mday -= daysBefore;
    // The zone decides whether summer time is in force on that date.
    fields.tm_isdst = -1;
    const std::time_t midnight = std::mktime(&fields);
    return static_cast<std::int64_t>(midnight) * 1000;
}

}  // namespace platform::time
