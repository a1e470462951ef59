// The bubbling "touch" event: every touch of a batch, sent along the chain of each touch that changed.
#pragma once

#include <optional>
#include <vector>

#include "platform/display/Event.hpp"
#include "platform/display/Touch.hpp"

namespace platform::display {

class TouchEvent : public Event {
public:
    static constexpr std::string_view TOUCH = "touch";

    /// Holds its own touches.
    TouchEvent(std::vector<Touch> touches, double timestamp, bool shiftKey = false, bool ctrlKey = false);
    /// Borrows `touches`, which the caller keeps alive and unchanged while the event is sent; a copy of the
    /// event holds its own.
    [[nodiscard]] static TouchEvent borrowing(const std::vector<Touch>& touches, double timestamp);
    static TouchEvent borrowing(const std::vector<Touch>&& touches, double timestamp) = delete;
    TouchEvent(const TouchEvent& other);
    TouchEvent& operator=(const TouchEvent& other);
    ~TouchEvent() override = default;

    /// All touches of the event.
    [[nodiscard]] const std::vector<Touch>& touches() const { return *touches_; }
    /// The touches whose bubble chain holds `target` (see Touch::isTouching), optionally of one phase.
    [[nodiscard]] std::vector<const Touch*> getTouches(const DisplayObject* target,
                                                       std::optional<TouchPhase> phase = std::nullopt) const;
    /// The first such touch (optionally with that id), or null.
    [[nodiscard]] const Touch* getTouch(const DisplayObject* target, std::optional<TouchPhase> phase = std::nullopt,
                                        int id = -1) const;
    [[nodiscard]] bool interactsWith(const DisplayObject* target) const;
    [[nodiscard]] double timestamp() const { return timestamp_; }
    bool shiftKey;
    bool ctrlKey;

private:
    struct Borrow {};
    TouchEvent(Borrow, const std::vector<Touch>& touches, double timestamp);

    std::vector<Touch> own_;
    /// own_, or the borrowed list.
    const std::vector<Touch>* touches_;
    double timestamp_;
};

/// "keyDown" / "keyUp" on the display stage, with the runtime's key codes (back = 16777238).
class KeyboardEvent : public Event {
public:
    static constexpr std::string_view KEY_DOWN = "keyDown";
    static constexpr std::string_view KEY_UP = "keyUp";

    KeyboardEvent(std::string type, std::uint32_t keyCode, std::uint32_t charCode = 0)
        : Event(std::move(type), false), keyCode(keyCode), charCode(charCode) {}

    std::uint32_t keyCode;
    std::uint32_t charCode;
    /// A listener may ask the runtime not to run the key's default action (the back key's exit).
    void preventDefault() { defaultPrevented_ = true; }
    [[nodiscard]] bool isDefaultPrevented() const { return defaultPrevented_; }

private:
    bool defaultPrevented_ = false;
};

}  // namespace platform::display
