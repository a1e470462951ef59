// Advances a tween engine in the animation phase of every runtime frame by the time the runtime's clock
// moved since the last one.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/tween/TweenEngine.hpp"

namespace platform::runtime {
class FramePipeline;
class Runtime;
}  // namespace platform::runtime

namespace platform::tween {

/// Has a step in the runtime's animation phase from construction to destruction and steps the engine by
/// the change of getTimer(). The engine must outlive the driver; the driver holds the frame pipeline
/// weakly (the runtime may go first) and owns nothing.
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
    std::weak_ptr<platform::runtime::FramePipeline> frames_;
    std::int64_t lastMs_ = 0;
};

}  // namespace platform::tween
