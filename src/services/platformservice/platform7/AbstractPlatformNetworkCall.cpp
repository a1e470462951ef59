/*
 * Carries one request from its parameters to a JSON result. executeInternal writes the parameters
 * both as query text and as a JSON object, checks the address and starts the transport;
 * handleResponse then maps the outcome to a reply text. Failures found on this side are written as
 * a reply text too, so they end through the same handleCallComplete as a server's answer. The
 * request id and the transport pointer are set together while a request runs and cleared together
 * when it ends or is released.
 */
#include "services/platformservice/platform7/AbstractPlatformNetworkCall.hpp"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

#include "core/common/Logger.hpp"
#include "platform/net/PercentEncode.hpp"
#include "platform/runtime/Runtime.hpp"
#include "services/platformservice/calls/JsonReply.hpp"
#include "services/platformservice/calls/ServiceErrorCodes.hpp"
#include "services/platformservice/calls/ValueText.hpp"

namespace services::platformservice::platform7 {

using calls::ServiceErrorCodes;
using calls::ServiceParams;
using Json = nlohmann::ordered_json;

AbstractPlatformNetworkCall::AbstractPlatformNetworkCall(std::optional<std::string> moduleUrl, std::string methodPath,
                                                         std::vector<calls::KeyValuePair> params,
                                                         calls::CallCallback callback, bool useCachedData)
    : AbstractNetworkCall(std::move(methodPath), std::move(params), std::move(callback), useCachedData, true),
      moduleUrl_(std::move(moduleUrl)) {}

AbstractPlatformNetworkCall::~AbstractPlatformNetworkCall() {
    releaseWebServiceCall();
}

void AbstractPlatformNetworkCall::destroy() {
    releaseWebServiceCall();
    AbstractNetworkCall::destroy();
}

void AbstractPlatformNetworkCall::releaseWebServiceCall() {
    // Both fields are cleared below, so a repeated release finds nothing to cancel; destroy
    // followed by the destructor is therefore harmless.
    if (request_ && transport_ != nullptr) transport_->cancel(*request_);
    request_.reset();
    transport_ = nullptr;
}

void AbstractPlatformNetworkCall::executeInternal() {
    Json body = Json::object();
    std::vector<std::pair<std::string, std::string>> variables;
    // Stores a value in both forms under its name. A repeated name keeps its first place and takes
    // the last value: a=1, b=2, a=3 becomes a=3&b=2 in the query, and the ordered JSON object
    // keeps the same order.
    const auto put = [&](const std::string& name, const Json& value) {
        body[name] = value;
        std::string text = calls::valueText(value);
        const auto same = std::find_if(variables.begin(), variables.end(),
                                       [&](const auto& variable) { return variable.first == name; });
        if (same != variables.end())
            same->second = std::move(text);
        else
            variables.emplace_back(name, std::move(text));
    };
    for (const auto& pair : paramData()) put(pair.key, pair.value);
    // Written after the parameters, so a parameter that is itself called "format" is overwritten.
    put("format", "json");
    // Built for both methods: GET appends it to the address, and its length is the byte count
    // recorded below whichever method is used.
    std::string query;
    for (const auto& [name, value] : variables) {
        if (!query.empty()) query += '&';
        query += platform::net::percentEncode(name);
        query += '=';
        query += platform::net::percentEncode(value);
    }
    // The length is capped at 2147483647 before the cast, so a huge query cannot turn into a
    // negative count.
    setBytesSent(
        static_cast<std::int32_t>(std::min<std::size_t>(query.size(), std::numeric_limits<std::int32_t>::max())));

    const auto& params = serviceParams();
    platform::runtime::Runtime* runtime = params ? params->runtime() : nullptr;
    if (!moduleUrl_) {
        core::common::Logger::log("Call " + id() + ": no module address");
        endWithCode(ServiceErrorCodes::NETWORK_ERROR);
        return;
    }
    std::string url = *moduleUrl_ + "/" + params->getData(ServiceParams::ORVENA7_KEY).value_or("") + "/" + id();
    if (runtime == nullptr || !platform::net::isAllowedRequestUrl(url)) {
        core::common::Logger::log("Call " + id() + ": the module address may not be reached");
        endWithCode(ServiceErrorCodes::NETWORK_ERROR);
        return;
    }

    const bool get = requestMethod() == "GET";
    platform::net::HttpRequest request;
    request.method = get ? platform::net::HttpMethod::Get : platform::net::HttpMethod::Post;
    request.headers.push_back({"Content-Type", "application/json"});
    request.contentType = "application/json";
    request.maxBodyBytes = kMaxReplyBytes;
    // With redirects off, the address that passed the check above is the one this request asks
    // for, not one named by a reply.
    request.followRedirects = false;
    if (get) {
        if (!query.empty()) url += "?" + query;
    } else {
        // The replace handler puts a substitute character where a text is not valid UTF-8; the
        // library's default handler would throw here.
        request.body = body.dump(-1, ' ', false, Json::error_handler_t::replace);
    }
    request.url = std::move(url);

    // The handler holds the call weakly, so a reply that comes after the call is gone is ignored.
    // The downcast fits because the pointer is taken from this very object.
    std::weak_ptr<AbstractNetworkCall> weak = weak_from_this();
    transport_ = &runtime->http();
    request_ = transport_->send(std::move(request), [weak](const platform::net::HttpResponse& response) {
        if (const auto self = weak.lock()) static_cast<AbstractPlatformNetworkCall&>(*self).handleResponse(response);
    });
}

void AbstractPlatformNetworkCall::handleResponse(const platform::net::HttpResponse& response) {
    // The request is forgotten before the reply is handled. Completing the call may lead to
    // destroy, which would otherwise try to cancel a request that has already answered.
    request_.reset();
    transport_ = nullptr;
    switch (response.outcome) {
        case platform::net::HttpOutcome::Completed:
            handleCallComplete(response.body);
            return;
        case platform::net::HttpOutcome::SecurityError:
            // Our transport refuses before sending, which is the refused start.
            endWithCode(ServiceErrorCodes::NETWORK_ERROR);
            return;
        case platform::net::HttpOutcome::IoError:
            // A body that came along with the failure is handled like a completed reply, so the
            // server's own answer wins over the general code.
            if (!response.body.empty()) {
                handleCallComplete(response.body);
                return;
            }
            break;
    }
    endWithCode(ServiceErrorCodes::IO_ERROR);
}

void AbstractPlatformNetworkCall::endWithCode(std::int32_t code) {
    // For code 1005 the text is {"ErrorCode":1005}.
    handleCallComplete(R"({"ErrorCode":)" + std::to_string(code) + "}");
}

calls::ResultData AbstractPlatformNetworkCall::processData(const std::optional<std::string>& reply) {
    const Json notJson{{"ErrorCode", ServiceErrorCodes::BAD_RESULT}};
    if (!reply) return std::make_shared<calls::JsonReply>(notJson);
    // The bad-result object alone cannot tell unreadable text from a server that really sent that
    // code, so the text is searched for "ErrorCode" as well. A reply of hello becomes the JSON
    // string "hello", while a sent {"ErrorCode":1006} stays an object.
    Json value = parseReply(reply);
    // Text that does not parse is kept as it came.
    if (value == notJson && reply->find("ErrorCode") == std::string::npos) value = *reply;
    return std::make_shared<calls::JsonReply>(std::move(value));
}

std::vector<std::string> AbstractPlatformNetworkCall::signatureKeys(const Json& /*result*/) const {
    return {};
}

}  // namespace services::platformservice::platform7
