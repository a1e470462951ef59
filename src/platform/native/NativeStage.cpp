/*
 * Turns calls on the stage into events. Size and focus changes are stored before their event goes
 * out, so listeners read the new values, and repeating the current value sends nothing. Key and
 * touch input shares one delivery step, which picks the newest capture or else the stage's own
 * listeners.
 */
#include "platform/native/NativeStage.hpp"

#include "platform/native/EnterFrameEvent.hpp"
#include "platform/time/Clock.hpp"

namespace platform::native {

NativeStage::NativeStage(runtime::Runtime& runtime, const time::IClock& clock) : runtime_(runtime), clock_(clock) {
    stage_ = this;
}

NativeStage::~NativeStage() {
    stage_ = nullptr;
}

void NativeStage::setSize(int width, int height) {
    // Negative sizes become 0 before the comparison, so (-5, 0) on a stage still at 0 x 0 sends no
    // event.
    width = std::max(0, width);
    height = std::max(0, height);
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    dispatchEventType(events::Event::RESIZE);
}

void NativeStage::setActive(bool active) {
    if (active == active_) return;
    active_ = active;
    dispatchEventType(active ? events::Event::ACTIVATE : events::Event::DEACTIVATE);
}

void NativeStage::sendEnterFrame(double passedTime) {
    EnterFrameEvent event{passedTime};
    dispatchEvent(event);
}

void NativeStage::sendKey(std::string_view type, std::uint32_t keyCode, std::uint32_t charCode) {
    events::KeyboardEvent event{std::string(type), keyCode, charCode, true, true};
    deliverInput(event);
}

void NativeStage::sendTouch(std::string_view type, int touchPointID, double stageX, double stageY) {
    events::TouchEvent event{std::string(type), touchPointID, stageX, stageY, touchPointID == 0};
    event.timestampMs = clock_.nowMs();
    deliverInput(event);
}

void NativeStage::captureInput(const void* owner, InputCapture capture) {
    // An owner has at most one capture: capturing again replaces the old one and makes it the
    // newest, while an empty function only ends it.
    releaseInput(owner);
    if (capture) captures_.emplace_back(owner, std::make_shared<InputCapture>(std::move(capture)));
}

void NativeStage::releaseInput(const void* owner) {
    std::erase_if(captures_, [owner](const auto& entry) { return entry.first == owner; });
}

void NativeStage::deliverInput(events::Event& event) {
    if (captures_.empty()) {
        dispatchEvent(event);
        return;
    }
    // Held while it runs: the capture may end itself.
    const std::shared_ptr<InputCapture> capture = captures_.back().second;
    (*capture)(event);
}

}  // namespace platform::native
