// A whole number of milliseconds, in which the SDK gives its periods; a plain value.
#pragma once

#include <cstdint>

namespace services::analytics::sdk {

class TimeSpan {
public:
    static constexpr std::int64_t MILLISECONDS_IN_SECOND = 1000;
    static constexpr std::int64_t MILLISECONDS_IN_MINUTE = 60 * MILLISECONDS_IN_SECOND;
    static constexpr std::int64_t MILLISECONDS_IN_HOUR = 60 * MILLISECONDS_IN_MINUTE;
    static constexpr std::int64_t MILLISECONDS_IN_DAY = 24 * MILLISECONDS_IN_HOUR;

    /// Rounded down to a whole millisecond.
    explicit TimeSpan(double milliseconds = 0);

    [[nodiscard]] static TimeSpan createFromMilliseconds(double milliseconds) { return TimeSpan(milliseconds); }
    [[nodiscard]] static TimeSpan createFromSeconds(double seconds);
    [[nodiscard]] static TimeSpan createFromMinutes(double minutes);
    [[nodiscard]] static TimeSpan createFromHours(double hours);
    [[nodiscard]] static TimeSpan createFromDays(double days);
    /// End minus start; both in ms since 1970-01-01 UTC.
    [[nodiscard]] static TimeSpan createFromDates(double startEpochMilliseconds, double endEpochMilliseconds);

    /// Whole days.
    [[nodiscard]] std::int64_t days() const;
    /// Whole hours within the day (0 to 23).
    [[nodiscard]] std::int32_t hours() const;
    /// Whole minutes within the hour.
    [[nodiscard]] std::int32_t minutes() const;
    /// Whole seconds within the minute.
    [[nodiscard]] std::int32_t seconds() const;
    /// Milliseconds within the second.
    [[nodiscard]] std::int32_t milliseconds() const;

    [[nodiscard]] double totalDays() const;
    [[nodiscard]] double totalHours() const;
    [[nodiscard]] double totalMinutes() const;
    [[nodiscard]] double totalSeconds() const;
    [[nodiscard]] std::int64_t totalMilliseconds() const { return total_; }

    friend bool operator==(const TimeSpan&, const TimeSpan&) = default;

private:
    std::int64_t total_;
};

}  // namespace services::analytics::sdk
