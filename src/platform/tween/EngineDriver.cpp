#include "platform/tween/EngineDriver.hpp"

#include "platform/native/NativeStage.hpp"
#include "platform/runtime/Runtime.hpp"

namespace platform::tween {

EngineDriver::EngineDriver(platform::runtime::Runtime& runtime, TweenEngine& engine)
    : runtime_(runtime), engine_(engine), stage_(runtime.stage().weakRef()), lastMs_(runtime.clock().getTimer()) {
    runtime.stage().addEventListener(
        platform::events::Event::ENTER_FRAME, [this](platform::events::Event&) { onFrame(); }, this);
}

EngineDriver::~EngineDriver() {
    if (auto stage = stage_.lock()) stage->removeEventListenersOf(this);
}

void EngineDriver::onFrame() {
    const std::int64_t now = runtime_.clock().getTimer();
    const std::int64_t elapsed = now - lastMs_;
    lastMs_ = now;
    engine_.advanceTime(static_cast<double>(elapsed) / 1000.0);
}

}  // namespace platform::tween
