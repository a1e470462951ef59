// The platform's user operations of the common service (not the social network's user cluster).
#pragma once

#include <string_view>

#include "services/platformservice/clusters/ICallsCluster.hpp"

namespace services::platformservice::clusters {

class IUserCluster {
public:
    static constexpr std::string_view kQualifiedName = "core.networking::IUserCluster";
    virtual ~IUserCluster() = default;

    /// Always executed at once, never batched.
    virtual void callUserAuthenticateLogin(Text login, Text password, Text IP, Text location, Text rs,
                                           bool forceCreate, calls::CallCallback callback = {},
                                           bool useCachedData = true, bool preventDuplicateSends = true) = 0;
};

}  // namespace services::platformservice::clusters
