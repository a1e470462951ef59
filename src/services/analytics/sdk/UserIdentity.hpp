// A user's identity at an identity provider, as "UserIdentity" reports it; a plain value.
#pragma once

#include <string>

namespace services::analytics::sdk {

struct UserIdentity {
    std::string id;
    std::string provider;
};

}  // namespace services::analytics::sdk
