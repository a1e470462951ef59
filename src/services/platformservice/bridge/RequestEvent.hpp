// The event a communication request dispatches on itself when it completes.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/events/Event.hpp"

namespace services::platformservice::bridge {

class RequestEvent : public platform::events::Event {
public:
    static constexpr std::string_view ON_COMPLETED_REQUEST = "RequestEvents.ON_COMPLETED_REQUEST";

    using Event::Event;

    [[nodiscard]] std::shared_ptr<platform::events::Event> clone() const override;
};

}  // namespace services::platformservice::bridge
