// A machine's change notice on the bus's plain channel; pooled by type, shared by the pool, bus and listeners.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/fsm/IState.hpp"
#include "core/poolmanager/IPoolable.hpp"
#include "platform/events/Event.hpp"

namespace core::fsm {

/// A listener must not keep the event beyond its call: a pooled event is cleared and handed out again.
class FSMEvent : public platform::events::Event, public poolmanager::IPoolable {
public:
    static constexpr std::string_view BEFORE_STATE_CHANGE = "fsm.beforeStateChange";
    static constexpr std::string_view AFTER_STATE_CHANGE = "fsm.afterStateChange";

    explicit FSMEvent(std::string type, bool bubbles = false, bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable) {}

    std::shared_ptr<IState> fromState;
    std::shared_ptr<IState> toState;
    std::string fsmName;

    /// The event's type: each of the two types has its own pool.
    [[nodiscard]] std::optional<std::string> getObjectInfo() const override { return type(); }
    /// Clears fsmName, fromState and toState.
    void onReturnToPool() override;
    void onGetFromPool() override {}
    [[nodiscard]] std::shared_ptr<platform::events::Event> clone() const override;
};

}  // namespace core::fsm
