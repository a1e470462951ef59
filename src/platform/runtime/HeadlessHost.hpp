// Drives a runtime without a window: a manual clock moved one frame per turn, scripted input, a frame cap,
// and an offscreen render surface (OpenGL ES 2 over EGL, falling back to OpenGL, then to SDL's software renderer).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/runtime/InputScript.hpp"
#include "platform/runtime/OffscreenSurface.hpp"
#include "platform/runtime/RendererBackend.hpp"

namespace platform::time {
class ManualClock;
}

namespace platform::runtime {

class Runtime;

class HeadlessHost {
public:
    static constexpr double kFrameMs = 1000.0 / 60.0;

    /// Called after each frame with its number (from 1) and whether it is the last of the run.
    using FrameHook = std::function<void(std::uint64_t frame, bool last)>;

    /// The runtime's clock must be `clock`; both must outlive the host. Makes an offscreen surface of the
    /// stage's size (480 x 762 while the stage has none) on the best back end that starts, or on `renderer` alone,
    /// and sets it on the stage until the host goes; throws RendererUnavailable when none starts.
    /// Make the host before the display framework, which takes the surface when it is created.
    /// While run() drives the frames, the host's input step (the runtime's input phase) sets the clock to
    /// the frame's time and delivers the script's input due by then, before anything else of the frame.
    HeadlessHost(Runtime& runtime, time::ManualClock& clock, std::optional<RendererBackend> renderer = std::nullopt);
    ~HeadlessHost();
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    void setInput(InputScript script) { input_ = std::move(script); }
    void setFrameHook(FrameHook hook) { hook_ = std::move(hook); }
    /// Runs frames until `frames` have run or the runtime asks to exit; returns the frames run. Ends with the
    /// line "Headless: longest frame N ms": the longest wall time one frame took in this host, in whole ms.
    std::uint64_t run(std::uint64_t frames);
    /// The longest wall time one frame (its pump, without the frame hook) has taken so far, in ms.
    [[nodiscard]] double longestFrameMs() const { return longestFrameMs_; }

    /// The offscreen surface (owned by the host).
    [[nodiscard]] OffscreenSurface& surface();

private:
    void onInputPhase();

    Runtime& runtime_;
    std::unique_ptr<OffscreenSurface> surface_;
    FrameHook hook_;
    time::ManualClock& clock_;
    std::optional<InputScript> input_;
    double startMs_;
    std::uint64_t frame_ = 0;  ///< frames run so far; frame n runs at startMs_ + n * kFrameMs exactly
    bool driving_ = false;     ///< inside run(): frames pumped by anyone else leave the clock alone
    double longestFrameMs_ = 0;
};

}  // namespace platform::runtime
