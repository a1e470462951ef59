// Key and touch events that the native stage sends.
#pragma once

#include <cstdint>

#include "platform/events/Event.hpp"

namespace platform::events {

/// Key codes of the runtime. Escape on the desktop is delivered as BACK.
struct Keyboard {
    static constexpr std::uint32_t BACK = 16777238;
    static constexpr std::uint32_t MENU = 16777234;
    static constexpr std::uint32_t SEARCH = 16777247;
    static constexpr std::uint32_t ENTER = 13;
    static constexpr std::uint32_t ESCAPE = 27;
    static constexpr std::uint32_t SPACE = 32;
    static constexpr std::uint32_t F11 = 122;
};

class KeyboardEvent : public Event {
public:
    static constexpr std::string_view KEY_DOWN = "keyDown";
    static constexpr std::string_view KEY_UP = "keyUp";

    KeyboardEvent(std::string type, std::uint32_t keyCode, std::uint32_t charCode = 0, bool bubbles = true,
                  bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable), keyCode(keyCode), charCode(charCode) {}
    [[nodiscard]] std::shared_ptr<Event> clone() const override;

    std::uint32_t keyCode;
    std::uint32_t charCode;
    bool altKey = false;
    bool ctrlKey = false;
    bool shiftKey = false;
};

/// One finger in "touchPoint" input mode. On the desktop the mouse is finger 0; a mouse moved with
/// no button down sends TOUCH_HOVER.
class TouchEvent : public Event {
public:
    static constexpr std::string_view TOUCH_BEGIN = "touchBegin";
    static constexpr std::string_view TOUCH_MOVE = "touchMove";
    static constexpr std::string_view TOUCH_END = "touchEnd";
    static constexpr std::string_view TOUCH_HOVER = "touchHover";

    TouchEvent(std::string type, int touchPointID, double stageX, double stageY, bool isPrimaryTouchPoint = true)
        : Event(std::move(type), true, false),
          touchPointID(touchPointID),
          stageX(stageX),
          stageY(stageY),
          isPrimaryTouchPoint(isPrimaryTouchPoint) {}
    [[nodiscard]] std::shared_ptr<Event> clone() const override;

    int touchPointID;
    double stageX;
    double stageY;
    bool isPrimaryTouchPoint;
    /// Runtime time of the touch, in milliseconds.
    double timestampMs = 0;
};

}  // namespace platform::events
