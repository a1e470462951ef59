// The application view: sets up the native stage and starts the GPU display framework; sends "complete"
// once the framework's root exists.
#pragma once

#include <memory>

#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/events/EventDispatcher.hpp"

namespace platform::native {
class NativeStage;
}
namespace platform::display {
class DisplayFramework;
}

namespace core::app {

class IApplicationView : public platform::events::EventDispatcher {
public:
    [[nodiscard]] virtual platform::native::NativeStage* nativeStage() const = 0;
    virtual void initialize(platform::native::NativeStage& stage) = 0;
    virtual void dispose() = 0;
    virtual void initializeDisplay() = 0;
    /// The framework's root sprite; null until the framework reports it.
    [[nodiscard]] virtual std::shared_ptr<platform::display::Sprite> displayView() const = 0;
    [[nodiscard]] virtual bool displayCreated() const = 0;
    [[nodiscard]] virtual int stageHeight() const = 0;
    [[nodiscard]] virtual int stageWidth() const = 0;
    /// The GPU display framework once initializeDisplay() has made it; null before (and for views without one).
    [[nodiscard]] virtual platform::display::DisplayFramework* displayFramework() const { return nullptr; }
};

}  // namespace core::app
