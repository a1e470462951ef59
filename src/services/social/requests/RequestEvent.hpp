// The event a request sender sends on itself when its call has answered; its data is the call's ResultData.
#pragma once

#include <string_view>

namespace services::social::requests {

struct RequestEvent {
    static constexpr std::string_view COMPLETE = "requestevent.complete";
};

}  // namespace services::social::requests
