// The main loop's parameters: ticks per second, the fixed step, the step cap and the simple mode.
#pragma once

#include <cstdint>

namespace core::app::params {

struct ApplicationMainLoopParameters {
    explicit ApplicationMainLoopParameters(std::int32_t ticksPerSecond = 30, std::int32_t maxFrameSkip = 8,
                                           bool useSimpleGameLoop = false, double dtForSimpleGameLoopMode = 16)
        : ticksPerSecond(ticksPerSecond),
          skipTime(ticksPerSecond > 0 ? 1000 / ticksPerSecond : 1000),
          maxFrameSkip(maxFrameSkip),
          useSimpleGameLoop(useSimpleGameLoop),
          dtForSimpleGameLoopMode(dtForSimpleGameLoopMode) {}

    std::int32_t ticksPerSecond;
    /// 1000 / ticksPerSecond cut toward zero: 33 for 30.
    std::int32_t skipTime;
    std::int32_t maxFrameSkip;
    bool useSimpleGameLoop;
    double dtForSimpleGameLoopMode;
};

}  // namespace core::app::params
