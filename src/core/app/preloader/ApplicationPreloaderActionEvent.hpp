// Reports the end of a preloader action; carries the action.
#pragma once

#include <string_view>

#include "platform/events/Event.hpp"

namespace core::app::preloader {

// The type string alone tells success from failure, and the action pointer tells a shared listener
// which action ended.
class IApplicationPreloaderAction;

class ApplicationPreloaderActionEvent : public platform::events::Event {
public:
    static constexpr std::string_view EVENT_ACTION_COMPLETED = "event.preloaderAction.completed";
    static constexpr std::string_view EVENT_ACTION_FAILED = "event.preloaderAction.failed";

    ApplicationPreloaderActionEvent(std::string type, IApplicationPreloaderAction* action, bool bubbles = false,
                                    bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable), action_(action) {}

    [[nodiscard]] IApplicationPreloaderAction* action() const { return action_; }
    // The clone carries the same action pointer, type and flags as this event.
    [[nodiscard]] std::shared_ptr<Event> clone() const override {
        return std::make_shared<ApplicationPreloaderActionEvent>(type(), action_, bubbles(), cancelable());
    }
    [[nodiscard]] std::string toString() const;

private:
    // Not owned: an event or clone kept after the dispatch can be followed to its action only
    // while that action lives.
    IApplicationPreloaderAction* action_;
};

}  // namespace core::app::preloader
