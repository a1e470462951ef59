// The values of the "type" member of a game request's data.
#pragma once

#include <string_view>

namespace services::social::requests {

struct RequestType {
    static constexpr std::string_view WISH = "wish";
    static constexpr std::string_view RESPOND = "respond";
    static constexpr std::string_view GIFT = "gift";
    static constexpr std::string_view INVITE = "invite";
};

}  // namespace services::social::requests
