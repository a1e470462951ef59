// Advances a tween engine on every runtime frame by the time the runtime's clock moved since the last one.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/tween/TweenEngine.hpp"

namespace platform::native {
class NativeStage;
}  // namespace platform::native
namespace platform::runtime {
class Runtime;
}  // namespace platform::runtime

namespace platform::tween {

/// Listens for "enterFrame" on the runtime's stage from construction to destruction and steps the engine
/// by the change of getTimer(). The engine and the runtime must outlive the driver's frames; the driver
/// holds the stage weakly and owns nothing.
class EngineDriver {
public:
    EngineDriver(platform::runtime::Runtime& runtime, TweenEngine& engine);
    ~EngineDriver();
    EngineDriver(const EngineDriver&) = delete;
    EngineDriver& operator=(const EngineDriver&) = delete;

private:
    void onFrame();

    platform::runtime::Runtime& runtime_;
    TweenEngine& engine_;
    std::weak_ptr<platform::native::NativeStage> stage_;
    std::int64_t lastMs_ = 0;
};

}  // namespace platform::tween
