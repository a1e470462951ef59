/*
 * Lists the player's app requests from a fixed path, so there is no id to check, and hands the
 * parsed reply over as a JsonReply without reshaping it.
 */
#include "services/social/graph/AppRequestsListNetworkCall.hpp"

#include "services/platformservice/calls/JsonReply.hpp"

namespace services::social::graph {

AppRequestsListNetworkCall::AppRequestsListNetworkCall(platformservice::calls::CallCallback callback)
    : GraphApiNetworkCall("me/apprequests", std::move(callback)) {}

platformservice::calls::ResultData AppRequestsListNetworkCall::processData(const std::optional<std::string>& reply) {
    return std::make_shared<platformservice::calls::JsonReply>(parseReply(reply));
}

}  // namespace services::social::graph
