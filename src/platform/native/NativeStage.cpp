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
    dispatchEvent(event);
}

void NativeStage::sendTouch(std::string_view type, int touchPointID, double stageX, double stageY) {
    events::TouchEvent event{std::string(type), touchPointID, stageX, stageY, touchPointID == 0};
    event.timestampMs = clock_.nowMs();
    dispatchEvent(event);
}

}  // namespace platform::native
