// The events a communication manager dispatches on itself; `data` is opaque (the request id as std::string for
// ON_REQUEST_COMPLETED).
#pragma once

#include <any>
#include <memory>
#include <string>
#include <string_view>

#include "platform/events/Event.hpp"

namespace services::platformservice::bridge {

class CommunicationEvent : public platform::events::Event {
public:
    static constexpr std::string_view ON_REQUEST_COMPLETED = "CommunicationManager.ON_REQUEST_COMPLETED";
    static constexpr std::string_view ON_COMMUNICATION_INITIALIZED =
        "CommunicationManager.ON_COMMUNICATION_INITIALIZED";
    static constexpr std::string_view PAUSE = "CommunicationManager.pause";
    static constexpr std::string_view RESUME = "CommunicationManager.resume";

    explicit CommunicationEvent(std::string type, std::any data = {}, bool bubbles = false, bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable), data_(std::move(data)) {}

    [[nodiscard]] const std::any& data() const { return data_; }
    /// The request id carried by ON_REQUEST_COMPLETED; "" for other data.
    [[nodiscard]] std::string requestId() const;

    [[nodiscard]] std::shared_ptr<platform::events::Event> clone() const override;

private:
    std::any data_;
};

}  // namespace services::platformservice::bridge
