// The native stage: the window's (or the headless canvas's) root, its size and its runtime events.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/events/InputEvents.hpp"
#include "platform/native/NativeDisplayObject.hpp"
#include "platform/native/RenderSurface.hpp"

namespace platform::runtime {
class Runtime;
}
namespace platform::time {
class IClock;
}

namespace platform::native {

/// Sends "resize" when its size changes, "activate"/"deactivate" on focus changes, "enterFrame"
/// once per frame, key and touch events as they come. Its size is 0 × 0 until the window has one.
class NativeStage final : public NativeSprite {
public:
    /// `runtime` is the context that owns the stage (handed on to what the stage holds); `clock` stamps touches.
    NativeStage(runtime::Runtime& runtime, const time::IClock& clock);
    NativeStage(runtime::Runtime&, const time::IClock&&) = delete;  // the clock is borrowed, never a temporary
    ~NativeStage() override;

    [[nodiscard]] runtime::Runtime& runtime() const { return runtime_; }
    /// A weak reference for holders that may outlive the runtime (the stage is owned by a shared_ptr).
    [[nodiscard]] std::weak_ptr<NativeStage> weakRef() {
        return std::static_pointer_cast<NativeStage>(shared_from_this());
    }

    [[nodiscard]] int stageWidth() const { return width_; }
    [[nodiscard]] int stageHeight() const { return height_; }
    /// Sets the size and sends "resize" when it changed.
    void setSize(int width, int height);

    /// Mouse-cursor form the window shows: "auto", "arrow", "button", "hand" or "ibeam".
    std::string mouseCursor = "auto";

    /// Whether the application is in front (between "activate" and "deactivate").
    [[nodiscard]] bool active() const { return active_; }
    void setActive(bool active);

    /// The surface the host draws into, or null (then the display framework draws nothing).
    /// Borrowed: the host clears it before the surface goes away.
    [[nodiscard]] IRenderSurface* renderSurface() const { return surface_; }
    void setRenderSurface(IRenderSurface* surface) { surface_ = surface; }

    /// Sends an EnterFrameEvent with the seconds since the previous frame (the runtime's frame does this).
    void sendEnterFrame(double passedTime = 0);
    void sendKey(std::string_view type, std::uint32_t keyCode, std::uint32_t charCode = 0);
    void sendTouch(std::string_view type, int touchPointID, double stageX, double stageY);

    /// A system view over the application (a stand-in's overlay) takes the key and touch input while it is
    /// shown: sendKey and sendTouch hand it to the latest capture alone, and the stage's listeners do not hear it.
    using InputCapture = std::function<void(events::Event&)>;
    void captureInput(const void* owner, InputCapture capture);
    /// Ends the owner's capture; nothing when it has none.
    void releaseInput(const void* owner);
    [[nodiscard]] bool inputCaptured() const { return !captures_.empty(); }

    [[nodiscard]] std::string toString() const override { return "[object Stage]"; }

private:
    /// Sends input to the latest capture, or to the listeners when there is none.
    void deliverInput(events::Event& event);

    std::vector<std::pair<const void*, std::shared_ptr<InputCapture>>> captures_;
    runtime::Runtime& runtime_;
    const time::IClock& clock_;
    int width_ = 0;
    int height_ = 0;
    bool active_ = true;
    IRenderSurface* surface_ = nullptr;
};

}  // namespace platform::native
