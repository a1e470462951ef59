// Runtime ("plain") events: a type text, bubbles and cancelable flags; subclasses add their data.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace platform::events {

class EventDispatcher;

class Event {
public:
    static constexpr std::string_view COMPLETE = "complete";
    static constexpr std::string_view CANCEL = "cancel";
    static constexpr std::string_view CHANGE = "change";
    static constexpr std::string_view ADDED = "added";
    static constexpr std::string_view ADDED_TO_STAGE = "addedToStage";
    static constexpr std::string_view REMOVED = "removed";
    static constexpr std::string_view REMOVED_FROM_STAGE = "removedFromStage";
    static constexpr std::string_view ACTIVATE = "activate";
    static constexpr std::string_view DEACTIVATE = "deactivate";
    static constexpr std::string_view RESIZE = "resize";
    static constexpr std::string_view ENTER_FRAME = "enterFrame";
    static constexpr std::string_view EXIT_FRAME = "exitFrame";
    static constexpr std::string_view RENDER = "render";
    static constexpr std::string_view CONTEXT3D_CREATE = "context3DCreate";
    static constexpr std::string_view OPEN = "open";
    static constexpr std::string_view CLOSE = "close";
    static constexpr std::string_view INIT = "init";

    explicit Event(std::string type, bool bubbles = false, bool cancelable = false);
    Event(const Event&) = default;
    Event& operator=(const Event&) = default;
    virtual ~Event() = default;

    [[nodiscard]] const std::string& type() const noexcept { return type_; }
    [[nodiscard]] bool bubbles() const noexcept { return bubbles_; }
    [[nodiscard]] bool cancelable() const noexcept { return cancelable_; }
    /// The dispatcher the event was sent on; null before dispatch.
    [[nodiscard]] EventDispatcher* target() const noexcept { return target_; }
    [[nodiscard]] EventDispatcher* currentTarget() const noexcept { return currentTarget_; }

    void preventDefault() noexcept {
        if (cancelable_) defaultPrevented_ = true;
    }
    [[nodiscard]] bool isDefaultPrevented() const noexcept { return defaultPrevented_; }
    void stopImmediatePropagation() noexcept { stopped_ = true; }
    [[nodiscard]] bool isStopped() const noexcept { return stopped_; }

    /// A copy with the same type, flags and data, not yet dispatched (for sending an event on again).
    [[nodiscard]] virtual std::shared_ptr<Event> clone() const;

    template <class T>
    [[nodiscard]] T* as() noexcept {
        return dynamic_cast<T*>(this);
    }
    template <class T>
    [[nodiscard]] const T* as() const noexcept {
        return dynamic_cast<const T*>(this);
    }

protected:
    /// Clears the dispatch state so that a clone or a pooled event can be sent again.
    void resetDispatchState() noexcept;
    void setType(std::string type) { type_ = std::move(type); }

private:
    friend class EventDispatcher;
    std::string type_;
    bool bubbles_;
    bool cancelable_;
    bool defaultPrevented_ = false;
    bool stopped_ = false;
    EventDispatcher* target_ = nullptr;
    EventDispatcher* currentTarget_ = nullptr;
};

}  // namespace platform::events
