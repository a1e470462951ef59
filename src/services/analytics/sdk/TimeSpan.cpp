/*
 * Stores a period as whole milliseconds and derives everything else from that count. The factories
 * scale their argument and leave rounding to the constructor, so fractions of a unit survive: 1.5
 * seconds becomes 1500 ms. The total getters divide without rounding, while days() and the smaller
 * parts give rounded pieces.
 */
#include "services/analytics/sdk/TimeSpan.hpp"

#include <cmath>

namespace services::analytics::sdk {

namespace {

// Rounds towards minus infinity, so 1.9 gives 1 and -0.5 gives -1. NaN and the infinities become
// 0, as they have no integer value to cast to.
std::int64_t wholeMilliseconds(double milliseconds) {
    return std::isfinite(milliseconds) ? static_cast<std::int64_t>(std::floor(milliseconds)) : 0;
}

// The whole units within the next bigger one: total / unit, taken modulo `modulo`, rounded down.
std::int32_t within(std::int64_t total, std::int64_t unit, double modulo) {
    // For 90,061,000 ms and the hour as unit, the quotient 25.0169 modulo 24 leaves 1.0169, so
    // hours() gives 1. Minutes and seconds are 1 as well.
    return static_cast<std::int32_t>(
        std::floor(std::fmod(static_cast<double>(total) / static_cast<double>(unit), modulo)));
}

}  // namespace

TimeSpan::TimeSpan(double milliseconds) : total_(wholeMilliseconds(milliseconds)) {}

TimeSpan TimeSpan::createFromSeconds(double seconds) {
    return TimeSpan(seconds * MILLISECONDS_IN_SECOND);
}
TimeSpan TimeSpan::createFromMinutes(double minutes) {
    return TimeSpan(minutes * MILLISECONDS_IN_MINUTE);
}
TimeSpan TimeSpan::createFromHours(double hours) {
    return TimeSpan(hours * MILLISECONDS_IN_HOUR);
}
TimeSpan TimeSpan::createFromDays(double days) {
    return TimeSpan(days * MILLISECONDS_IN_DAY);
}
TimeSpan TimeSpan::createFromDates(double startEpochMilliseconds, double endEpochMilliseconds) {
    return TimeSpan(endEpochMilliseconds - startEpochMilliseconds);
}

std::int64_t TimeSpan::days() const {
    return static_cast<std::int64_t>(std::floor(static_cast<double>(total_) / MILLISECONDS_IN_DAY));
}
std::int32_t TimeSpan::hours() const {
    return within(total_, MILLISECONDS_IN_HOUR, 24);
}
std::int32_t TimeSpan::minutes() const {
    return within(total_, MILLISECONDS_IN_MINUTE, 60);
}
std::int32_t TimeSpan::seconds() const {
    return within(total_, MILLISECONDS_IN_SECOND, 60);
}
std::int32_t TimeSpan::milliseconds() const {
    return static_cast<std::int32_t>(total_ % MILLISECONDS_IN_SECOND);
}

double TimeSpan::totalDays() const {
    return static_cast<double>(total_) / MILLISECONDS_IN_DAY;
}
double TimeSpan::totalHours() const {
    return static_cast<double>(total_) / MILLISECONDS_IN_HOUR;
}
double TimeSpan::totalMinutes() const {
    return static_cast<double>(total_) / MILLISECONDS_IN_MINUTE;
}
double TimeSpan::totalSeconds() const {
    return static_cast<double>(total_) / MILLISECONDS_IN_SECOND;
}

}  // namespace services::analytics::sdk
