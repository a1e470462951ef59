/*
 * Converts the change of the runtime's millisecond timer into the seconds the engine is stepped
 * by, in a frame step registered with the driver as its owner.
 */
#include "platform/tween/EngineDriver.hpp"

#include "platform/runtime/FramePipeline.hpp"
#include "platform/runtime/Runtime.hpp"

namespace platform::tween {

EngineDriver::EngineDriver(platform::runtime::Runtime& runtime, TweenEngine& engine)
    : runtime_(runtime), engine_(engine), frames_(runtime.framesRef()), lastMs_(runtime.clock().getTimer()) {
    runtime.frames().add(
        platform::runtime::FramePhase::Animation, "tween", [this] { onFrame(); }, this);
}

EngineDriver::~EngineDriver() {
    // The step captures this, so it must leave a pipeline that outlives the driver.
    if (auto frames = frames_.lock()) frames->removeOwner(this);
}

void EngineDriver::onFrame() {
    const std::int64_t now = runtime_.clock().getTimer();
    const std::int64_t elapsed = now - lastMs_;
    lastMs_ = now;
    engine_.advanceTime(static_cast<double>(elapsed) / 1000.0);
}

}  // namespace platform::tween
