// The event the app-request manager sends on itself once the received requests are read and pruned.
#pragma once

#include <string_view>

namespace services::social::requests {

struct RequestManagerEvent {
    static constexpr std::string_view REQUESTS_SYNCRONIZED_WITH_FB = "requests_syncronized_with_fb";
};

}  // namespace services::social::requests
