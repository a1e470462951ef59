/*
 * Turns host input and state changes into events on the stage itself. Size and activity changes
 * are sent only when the value differs; frames, keys and touches are sent on every call.
 */
#include "platform/runtime/NativeStage.hpp"

#include "platform/runtime/Runtime.hpp"

namespace platform::runtime {

NativeStage::NativeStage(Runtime& runtime) : runtime_(runtime) {
    stage_ = this;
}

// Cleared in the body, so the sprite base's destructor, which runs next, finds no stage.
NativeStage::~NativeStage() {
    stage_ = nullptr;
}

// Clamping comes before the comparison: on a 0 by 10 stage, setSize(-5, 10) changes nothing and
// sends nothing.
void NativeStage::setSize(int width, int height) {
    width = std::max(0, width);
    height = std::max(0, height);
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    dispatchEventType(Event::RESIZE);
}

// The new state is stored before the event goes out.
void NativeStage::setActive(bool active) {
    if (active == active_) return;
    active_ = active;
    dispatchEventType(active ? Event::ACTIVATE : Event::DEACTIVATE);
}

void NativeStage::sendEnterFrame() {
    Event event{std::string(Event::ENTER_FRAME)};
    dispatchEvent(event);
}

void NativeStage::sendKey(std::string_view type, std::uint32_t keyCode, std::uint32_t charCode) {
    KeyboardEvent event{std::string(type), keyCode, charCode};
    dispatchEvent(event);
}

void NativeStage::sendTouch(std::string_view type, int touchPointID, double stageX, double stageY) {
    TouchEvent event{std::string(type), touchPointID, stageX, stageY, touchPointID == 0};
    event.timestampMs = runtime_.clock().nowMs();
    dispatchEvent(event);
}

}  // namespace platform::runtime
