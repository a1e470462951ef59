// The one injectable clock: milliseconds since start (getTimer) and the wall clock.
#pragma once

#include <cstdint>

namespace platform::time {

class IClock {
public:
    virtual ~IClock() = default;
    /// Milliseconds since the runtime started, with a fraction.
    [[nodiscard]] virtual double nowMs() const = 0;
    /// Milliseconds since the Unix epoch.
    [[nodiscard]] virtual std::int64_t wallClockMs() const = 0;
    /// Whole milliseconds since start, as the runtime's getTimer() gives them.
    [[nodiscard]] std::int64_t getTimer() const { return static_cast<std::int64_t>(nowMs()); }
};

/// Real time: a monotonic counter from construction, and the system's wall clock.
class SystemClock final : public IClock {
public:
    SystemClock();
    [[nodiscard]] double nowMs() const override;
    [[nodiscard]] std::int64_t wallClockMs() const override;

private:
    std::int64_t startNs_;
};

/// Time that moves only when told to; tests and headless runs use it so that runs repeat exactly.
class ManualClock final : public IClock {
public:
    explicit ManualClock(double startMs = 0.0, std::int64_t wallStartMs = 1798761600000 /* 2027-01-01 */)
        : now_(startMs), wallStart_(wallStartMs) {}
    [[nodiscard]] double nowMs() const override { return now_; }
    [[nodiscard]] std::int64_t wallClockMs() const override { return wallStart_ + static_cast<std::int64_t>(now_); }
    void advance(double ms) { now_ += ms; }
    void set(double ms) { now_ = ms; }
    void setWallStart(std::int64_t wallStartMs) { wallStart_ = wallStartMs; }

private:
    double now_;
    std::int64_t wallStart_;
};

}  // namespace platform::time
