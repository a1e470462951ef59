// Drives a runtime without a window: a manual clock moved one frame per turn, scripted input, a frame cap.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/runtime/InputScript.hpp"

namespace platform::runtime {

class ManualClock;
class Runtime;

class HeadlessHost {
public:
    static constexpr double kFrameMs = 1000.0 / 60.0;

    /// The runtime's clock must be `clock`; both must outlive the host.
    HeadlessHost(Runtime& runtime, ManualClock& clock);

    void setInput(InputScript script) { input_ = std::move(script); }
    /// Runs frames until `frames` have run or the runtime asks to exit; returns the frames run.
    std::uint64_t run(std::uint64_t frames);

private:
    Runtime& runtime_;
    ManualClock& clock_;
    std::optional<InputScript> input_;
    double startMs_;
    std::uint64_t frame_ = 0;  ///< frames run so far; frame n runs at startMs_ + n * kFrameMs exactly
};

}  // namespace platform::runtime
