/*
 * Measures elapsed time on the steady clock from an origin taken at construction, so a change of
 * the system time shows only in wallClockMs.
 */
#include "platform/time/Clock.hpp"

#include <chrono>

namespace platform::time {

namespace {
std::int64_t monotonicNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

SystemClock::SystemClock() : startNs_(monotonicNs()) {}

double SystemClock::nowMs() const {
    // Subtracts as integers before scaling: 1,500,000 ns gives 1.5 ms.
    return static_cast<double>(monotonicNs() - startNs_) / 1.0e6;
}

std::int64_t SystemClock::wallClockMs() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace platform::time
