/*
 * Reads a single app request, using its id as the whole graph path, and passes the parsed reply on
 * unshaped. The constructor settles whether the id may go into a path, and processData wraps
 * whatever parseReply returns.
 */
#include "services/social/graph/AppGetRequestNetworkCall.hpp"

#include "services/platformservice/calls/JsonReply.hpp"

namespace services::social::graph {

// The base has to be built before refuse() can run, so an unsafe id is first swapped for a
// harmless literal.
AppGetRequestNetworkCall::AppGetRequestNetworkCall(const std::string& requestId,
                                                   platformservice::calls::CallCallback callback)
    : GraphApiNetworkCall(isSafePathId(requestId) ? requestId : std::string("refused"), std::move(callback)) {
    if (!isSafePathId(requestId)) refuse();
}

platformservice::calls::ResultData AppGetRequestNetworkCall::processData(const std::optional<std::string>& reply) {
    return std::make_shared<platformservice::calls::JsonReply>(parseReply(reply));
}

}  // namespace services::social::graph
