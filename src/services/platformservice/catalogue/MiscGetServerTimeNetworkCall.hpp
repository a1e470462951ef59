// "Misc/GetServerTime": the server-time read of the handshake; GET, no parameters, nothing signed.
#pragma once

#include "services/platformservice/calls/AbstractPlatformNetworkCall.hpp"

namespace services::platformservice::catalogue {

class MiscGetServerTimeNetworkCall final : public calls::AbstractPlatformNetworkCall {
public:
    explicit MiscGetServerTimeNetworkCall(calls::CallCallback callback = {}, bool useCachedData = true,
                                          bool preventDuplicateSends = true);
    [[nodiscard]] std::string_view requestMethod() const override { return "GET"; }
};

}  // namespace services::platformservice::catalogue
