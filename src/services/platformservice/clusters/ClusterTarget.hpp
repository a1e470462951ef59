// Where the clusters of one service send their calls: that service, held weakly (the service owns its clusters).
#pragma once

#include <memory>

#include "services/platformservice/calls/AbstractNetworkCall.hpp"
#include "services/platformservice/service/IBaseNetworkService.hpp"

namespace services::platformservice::clusters {

class ClusterTarget {
public:
    void bind(const std::weak_ptr<service::IBaseNetworkService>& service) { service_ = service; }
    [[nodiscard]] bool bound() const { return !service_.expired(); }
    /// `batch`: the service's batchCall, else its executeCall. Without a live service the call answers none at once.
    void send(bool batch, const std::shared_ptr<calls::AbstractNetworkCall>& call) const;

private:
    std::weak_ptr<service::IBaseNetworkService> service_;
};

using ClusterTargetPtr = std::shared_ptr<ClusterTarget>;

}  // namespace services::platformservice::clusters
