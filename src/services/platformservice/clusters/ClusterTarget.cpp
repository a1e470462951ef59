/*
 * Routes a call to the bound service, or stops it when none is alive.
 */
#include "services/platformservice/clusters/ClusterTarget.hpp"

namespace services::platformservice::clusters {

void ClusterTarget::send(bool batch, const std::shared_ptr<calls::AbstractNetworkCall>& call) const {
    // Holds the service alive until the send returns.
    const auto service = service_.lock();
    if (!service) {
        call->stop();
        return;
    }
    if (batch)
        service->batchCall(call);
    else
        service->executeCall(call);
}

}  // namespace services::platformservice::clusters
