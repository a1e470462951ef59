// Local calendar dates of wall-clock instants in the device's time zone; plain functions, nothing is kept.
#pragma once

#include <cstdint>

namespace platform::time {

/// A local calendar date and weekday; month 0 = January, weekday 0 = Sunday.
struct LocalDate {
    std::int32_t year = 1970;
    std::int32_t month = 0;
    std::int32_t day = 1;
    std::int32_t weekday = 4;
};

class LocalCalendar {
public:
    /// The local date of an instant (milliseconds since 1970).
    [[nodiscard]] static LocalDate dateOf(std::int64_t epochMs);
    /// Local midnight of the date `daysBefore` calendar days before the local date of `epochMs`, in
    /// milliseconds since 1970. Counted in calendar days, so a day of 23 or 25 hours moves no midnight.
    [[nodiscard]] static std::int64_t midnightDaysBefore(std::int64_t epochMs, std::int32_t daysBefore);
};

}  // namespace platform::time
