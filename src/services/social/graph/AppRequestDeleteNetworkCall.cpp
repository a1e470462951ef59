/*
 * Sends a DELETE for one app request and turns the outcome into a small status object. Unlike the
 * sibling calls that parse the body, it keeps the reply as plain text and judges success just by
 * whether there is a reply.
 */
#include "services/social/graph/AppRequestDeleteNetworkCall.hpp"

#include "core/common/Logger.hpp"
#include "services/platformservice/calls/JsonReply.hpp"
#include "services/platformservice/calls/ServiceErrorCodes.hpp"

namespace services::social::graph {

using platformservice::calls::ServiceErrorCodes;

AppRequestDeleteNetworkCall::AppRequestDeleteNetworkCall(const std::string& requestId,
                                                         platformservice::calls::CallCallback callback)
    : GraphApiNetworkCall(isSafePathId(requestId) ? requestId : std::string("refused"), std::move(callback), "DELETE") {
    if (!isSafePathId(requestId)) refuse();
}

// An absent reply is logged as an empty string, so the log line alone does not tell a failure from
// an empty body.
platformservice::calls::ResultData AppRequestDeleteNetworkCall::processData(const std::optional<std::string>& reply) {
    core::common::Logger::log(std::string("AppRequestDeleteNetworkCall - onCallComplete:") + reply.value_or(""));
    nlohmann::ordered_json result;
    // The test is on presence, not content: an empty body from a completed call still counts as
    // success.
    if (reply) {
        // A list of pairs that each start with a string becomes a JSON object. The body is not
        // parsed, so true arrives as the text "true".
        result = {{"ErrorCode", ServiceErrorCodes::SUCCESS}, {"ErrorMessage", "OK"}, {"Result", *reply}};
    } else {
        result = {{"ErrorCode", ServiceErrorCodes::BAD_RESULT}, {"ErrorMessage", "BAD_RESULT"}, {"Result", nullptr}};
    }
    return std::make_shared<platformservice::calls::JsonReply>(std::move(result));
}

}  // namespace services::social::graph
