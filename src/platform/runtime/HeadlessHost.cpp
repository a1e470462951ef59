/*
 * Runs the runtime without a window, on a clock set by hand. run() pumps the frames, and a step in
 * the input phase advances the clock and delivers the scripted input before the later phases see
 * either. The driving_ flag ties the two together: a frame pumped from outside run() leaves clock
 * and input alone.
 */
#include "platform/runtime/HeadlessHost.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <string>

#include "platform/runtime/FramePipeline.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/time/Clock.hpp"
#include "platform/trace/Trace.hpp"

namespace platform::runtime {

HeadlessHost::HeadlessHost(Runtime& runtime, time::ManualClock& clock, std::optional<RendererBackend> renderer)
    : runtime_(runtime), clock_(clock), startMs_(clock.nowMs()) {
    const int width = runtime.stage().stageWidth() > 0 ? runtime.stage().stageWidth() : 480;
    const int height = runtime.stage().stageHeight() > 0 ? runtime.stage().stageHeight() : 762;
    surface_ = std::make_unique<OffscreenSurface>(width, height, renderer);
    runtime_.stage().setRenderSurface(surface_.get());
    runtime_.frames().add(
        FramePhase::Input, "input", [this] { onInputPhase(); }, this);
}

HeadlessHost::~HeadlessHost() {
    runtime_.frames().removeOwner(this);
    // Cleared only while it is still this host's surface; one that another owner has set since
    // stays in place.
    if (runtime_.stage().renderSurface() == surface_.get()) runtime_.stage().setRenderSurface(nullptr);
}

OffscreenSurface& HeadlessHost::surface() {
    return *surface_;
}

void HeadlessHost::onInputPhase() {
    if (!driving_) return;
    // Set, not summed: a step at 1000 ms lands on frame 60, not one frame late.
    ++frame_;
    clock_.set(startMs_ + static_cast<double>(frame_) * kFrameMs);
    if (input_) input_->deliverDue(clock_.nowMs(), runtime_.stage());
}

std::uint64_t HeadlessHost::run(std::uint64_t frames) {
    std::uint64_t ran = 0;
    runtime_.stage().setRenderSurface(surface_.get());
    while (ran < frames && !runtime_.exitRequested()) {
        driving_ = true;
        // Real time, since the manual clock stands still while a frame works. The hook below falls
        // outside the measurement.
        const auto began = std::chrono::steady_clock::now();
        runtime_.pumpFrame();
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - began;
        driving_ = false;
        longestFrameMs_ = std::max(longestFrameMs_, took.count());
        ++ran;
        if (hook_) {
            try {
                // `ran` starts again with each run() while frame_ goes on: after run(3), a run(2)
                // passes 4, then 5 as the last.
                hook_(frame_, ran == frames || runtime_.exitRequested());
            } catch (const std::exception& e) {
                trace::Trace::write(std::string("Error after a frame: ") + e.what());
            }
        }
    }
    trace::Trace::write("Headless: longest frame " + std::to_string(std::lround(longestFrameMs_)) + " ms");
    return ran;
}

}  // namespace platform::runtime
