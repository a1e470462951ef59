// "uncaughtError" on the native stage: an error that a part of the frame threw and the runtime absorbed.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/events/Event.hpp"

namespace platform::runtime {

class UncaughtErrorEvent : public events::Event {
public:
    static constexpr std::string_view UNCAUGHT_ERROR = "uncaughtError";

    UncaughtErrorEvent(std::string part, std::string message)
        : Event(std::string(UNCAUGHT_ERROR)), part(std::move(part)), message(std::move(message)) {}
    [[nodiscard]] std::shared_ptr<events::Event> clone() const override;

    /// The part of the frame it came from ("task", "timer", a step's name).
    std::string part;
    /// The error's own text ("unknown exception" for one that is not a std::exception).
    std::string message;
};

}  // namespace platform::runtime
