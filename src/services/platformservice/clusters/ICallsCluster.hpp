// The marker of a call cluster: a thin front that builds calls and hands them to its service.
#pragma once

#include <optional>
#include <string>

#include "services/platformservice/calls/INetworkCall.hpp"

namespace services::platformservice::clusters {

/// A text argument of a cluster operation; none is sent as the call sends a null.
using Text = std::optional<std::string>;

class ICallsCluster {
public:
    virtual ~ICallsCluster() = default;
};

}  // namespace services::platformservice::clusters
