// Display-framework events: a type, a bubbles flag and a data value; target and current target.
#pragma once

#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace platform::display {

class EventDispatcher;

class Event {
public:
    static constexpr std::string_view ADDED = "added";
    static constexpr std::string_view ADDED_TO_STAGE = "addedToStage";
    static constexpr std::string_view REMOVED = "removed";
    static constexpr std::string_view REMOVED_FROM_STAGE = "removedFromStage";
    static constexpr std::string_view ENTER_FRAME = "enterFrame";
    static constexpr std::string_view RESIZE = "resize";
    static constexpr std::string_view TRIGGERED = "triggered";
    static constexpr std::string_view COMPLETE = "complete";
    static constexpr std::string_view CHANGE = "change";
    /// Sent by DisplayObjectContainer::flatten to every object of the subtree.
    static constexpr std::string_view FLATTEN = "flatten";
    static constexpr std::string_view ROOT_CREATED = "rootCreated";
    static constexpr std::string_view CONTEXT3D_CREATE = "context3DCreate";

    explicit Event(std::string type, bool bubbles = false, std::any data = {});
    /// A copy holds its own copy of lent data (see lendData).
    Event(const Event& other);
    Event& operator=(const Event& other);
    virtual ~Event() = default;

    [[nodiscard]] const std::string& type() const noexcept { return type_; }
    [[nodiscard]] bool bubbles() const noexcept { return bubbles_; }
    [[nodiscard]] const std::any& data() const noexcept { return data_; }
    [[nodiscard]] EventDispatcher* target() const noexcept { return target_; }
    [[nodiscard]] EventDispatcher* currentTarget() const noexcept { return currentTarget_; }

    /// The data as T, held or lent, or null when it is something else.
    template <class T>
    [[nodiscard]] const T* dataAs() const noexcept {
        if (lent_ != nullptr) return *lentType_ == typeid(T) ? static_cast<const T*>(lent_) : nullptr;
        return std::any_cast<T>(&data_);
    }
    /// Lends `value` as the data instead of copying it into data(): dataAs<T> finds it, data() stays empty. The
    /// caller keeps it alive and unchanged while the event is sent; copies of the event copy it.
    template <class T>
    void lendData(const T& value) noexcept {
        data_.reset();
        lent_ = &value;
        lentType_ = &typeid(T);
        copyLent_ = [](const void* lent) { return std::any(*static_cast<const T*>(lent)); };
    }
    template <class T>
    void lendData(const T&&) = delete;

    void stopPropagation() noexcept { stopsPropagation_ = true; }
    void stopImmediatePropagation() noexcept {
        stopsPropagation_ = true;
        stopsImmediatePropagation_ = true;
    }
    [[nodiscard]] bool stopsPropagation() const noexcept { return stopsPropagation_; }
    [[nodiscard]] bool stopsImmediatePropagation() const noexcept { return stopsImmediatePropagation_; }

    template <class T>
    [[nodiscard]] T* as() noexcept {
        return dynamic_cast<T*>(this);
    }

    /// A plain event from the shared free list, set up with the values; give it back with toPool. A pooled
    /// event keeps the room of its type text, so a warm pool allocates nothing.
    [[nodiscard]] static std::unique_ptr<Event> fromPool(std::string_view type, bool bubbles = false,
                                                         std::any data = {});
    /// As fromPool, lending `data` (see lendData).
    template <class T>
    [[nodiscard]] static std::unique_ptr<Event> fromPoolLending(std::string_view type, bool bubbles, const T& data) {
        auto event = fromPool(type, bubbles);
        event->lendData(data);
        return event;
    }
    template <class T>
    static std::unique_ptr<Event> fromPoolLending(std::string_view, bool, const T&&) = delete;
    /// Clears the event's fields and keeps it for the next fromPool.
    static void toPool(std::unique_ptr<Event> event);

protected:
    /// Puts the event back in its pre-dispatch state with new values (the type text reuses its room).
    void reset(std::string_view type, bool bubbles, std::any data);
    /// Clears target, current target and the stop flags, so that a reused event can be sent again.
    void resetDispatchState() noexcept;

private:
    friend class EventDispatcher;
    std::string type_;
    bool bubbles_;
    std::any data_;
    const void* lent_ = nullptr;
    const std::type_info* lentType_ = nullptr;
    std::any (*copyLent_)(const void*) = nullptr;
    EventDispatcher* target_ = nullptr;
    EventDispatcher* currentTarget_ = nullptr;
    bool stopsPropagation_ = false;
    bool stopsImmediatePropagation_ = false;
};

}  // namespace platform::display
