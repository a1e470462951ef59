/*
 * Reuses the sender's life cycle for a deletion and replaces only the cluster call, so the manager
 * can record, run and finish both alike.
 */
#include "services/social/requests/RequestDeleter.hpp"

#include <utility>

#include "services/social/IFacebookManager.hpp"
#include "services/social/clusters/IRequestCluster.hpp"

namespace services::social::requests {

// The base gets null data, since the id alone describes a deletion.
RequestDeleter::RequestDeleter(IFacebookManager* social, std::string reqId, std::int32_t id)
    : RequestSender(social, nullptr, id), _reqId(std::move(reqId)) {}

void RequestDeleter::execute() {
    const auto cluster = _social != nullptr ? _social->requestCluster() : nullptr;
    if (!cluster) {
        complete(nullptr);
        return;
    }
    cluster->callAppRequestDelete(_reqId, answerHandler());
}

}  // namespace services::social::requests
