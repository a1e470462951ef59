/*
 * Sends a call to the platform service over HTTP and turns the reply into a checked result.
 * executeInternal builds the JSON body and the query from the same parameter list, checks the
 * address and hands the request to the runtime's transport. handleResponse passes the body, or a
 * failure code written as reply text, to the base's handleCallComplete, which calls processData to
 * unwrap the record and check its signature. The request id and transport pointer are held
 * together while a request runs, so that destroying the call can cancel it.
 */
#include "services/platformservice/calls/AbstractPlatformNetworkCall.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>
#include <utility>

#include "core/common/util/NumberText.hpp"
#include "platform/runtime/Runtime.hpp"
#include "services/platformservice/calls/BatchCallResult.hpp"
#include "services/platformservice/calls/NetworkManagerUtil.hpp"
#include "services/platformservice/calls/PlatformCallResult.hpp"
#include "services/platformservice/calls/ServiceErrorCodes.hpp"
#include "services/platformservice/calls/ValueText.hpp"

namespace services::platformservice::calls {

namespace {

constexpr std::string_view kBatchMethod = "Misc/BatchExecute";

/// Percent-encodes every byte but the unreserved ones of a URI component.
void appendUrlEncoded(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (const char ch : text) {
        // Bytes above 127 may be negative as plain char, which would make the table index below
        // negative.
        const auto c = static_cast<unsigned char>(ch);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '_' || c == '.' || c == '!' || c == '~' || c == '*' || c == '\'' ||
                                c == '(' || c == ')';
        if (unreserved) {
            out += ch;
        } else {
            out += '%';
            // High four bits first, then the low four: a space, byte 0x20, becomes "%20". A
            // multi-byte character is encoded byte by byte.
            out += kHex[c >> 4];
            out += kHex[c & 0x0f];
        }
    }
}

/// A top-level "ErrorCode" that is set and is not the number 0.
bool carriesErrorCode(const nlohmann::ordered_json& value) {
    if (!value.is_object()) return false;
    const auto code = value.find("ErrorCode");
    if (code == value.end() || code->is_null()) return false;
    // Only a numeric zero means no error; a code given as text counts as an error, even "0".
    return !(code->is_number() && code->get<double>() == 0);
}

/// The wrapper's record: the first member of an object, the first item of an array; null when there is none.
nlohmann::ordered_json wrappedRecord(const nlohmann::ordered_json& value) {
    if ((value.is_object() || value.is_array()) && !value.empty()) {
        const auto& first = value.is_object() ? value.begin().value() : value.front();
        // Only the first entry is examined: {"d":{"ts":5}} gives {"ts":5}, while {"d":5} gives
        // null even if an object follows.
        if (first.is_object()) return first;
    }
    return nullptr;
}

/// The value as the body carries it: whole reals are written as integers ("500", not "500.0"), as the
/// ECMAScript number text has them.
nlohmann::ordered_json bodyValue(const nlohmann::ordered_json& value) {
    constexpr double kExact = 9007199254740992.0;  // 2^53
    if (value.is_number_float()) {
        const double v = value.get<double>();
        // Strictly inside 2^53 a whole double converts to the integer without loss; larger values,
        // fractions and non-finite numbers stay as they are.
        if (std::isfinite(v) && v == std::trunc(v) && v > -kExact && v < kExact) return static_cast<std::int64_t>(v);
        return value;
    }
    if (value.is_array() || value.is_object()) {
        nlohmann::ordered_json copy = value;
        // Nested values are converted in the copy, so the call's own parameters keep their
        // original form.
        for (auto& item : copy) item = bodyValue(item);
        return copy;
    }
    return value;
}

}  // namespace

AbstractPlatformNetworkCall::AbstractPlatformNetworkCall(std::string methodPath, std::vector<KeyValuePair> params,
                                                         CallCallback callback, bool useCachedData,
                                                         bool preventDuplicateSends)
    : AbstractNetworkCall(std::move(methodPath), std::move(params), std::move(callback), useCachedData,
                          preventDuplicateSends) {}

AbstractPlatformNetworkCall::~AbstractPlatformNetworkCall() {
    // Covers a call dropped before it finished, whose request may still be running.
    releaseWebServiceCall();
}

void AbstractPlatformNetworkCall::destroy() {
    // The request is released before the base clears the rest of the call's state.
    releaseWebServiceCall();
    signParams_.clear();
    AbstractNetworkCall::destroy();
}

void AbstractPlatformNetworkCall::executeInternal() {
    if (destroyed()) return;
    const bool get = requestMethod() == "GET";

    // Both forms from the list in order; a later duplicate takes the earlier one's value.
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    std::vector<std::pair<std::string, std::string>> variables;
    for (const auto& pair : paramData()) {
        body[pair.key] = bodyValue(pair.value);
        std::string text = valueText(pair.value);
        const auto same = std::find_if(variables.begin(), variables.end(),
                                       [&](const auto& variable) { return variable.first == pair.key; });
        if (same != variables.end())
            same->second = std::move(text);
        else
            variables.emplace_back(pair.key, std::move(text));
    }
    std::string query;
    for (const auto& [name, value] : variables) {
        if (!query.empty()) query += '&';
        appendUrlEncoded(query, name);
        query += '=';
        appendUrlEncoded(query, value);
    }
    // Counts the URL-encoded variables for POST as well, although POST sends the JSON body
    // instead.
    setBytesSent(
        static_cast<std::int32_t>(std::min<std::size_t>(query.size(), std::numeric_limits<std::int32_t>::max())));

    const ServiceParamsPtr& params = serviceParams();
    const auto base = params ? params->getData(ServiceParams::ORVENA_COMMON_SERVICE) : std::nullopt;
    platform::runtime::Runtime* runtime = params ? params->runtime() : nullptr;
    if (!base || runtime == nullptr) {
        // This runs the callbacks and destroys the call before it returns, which also empties the
        // settings that params refers to, so nothing of the call may be used afterwards.
        endWithCode(ServiceErrorCodes::NETWORK_ERROR);
        return;
    }
    // A missing key leaves an empty segment, so the address then has "//" before the method name.
    std::string url = *base + "/" + params->getData(ServiceParams::ORVENA_KEY).value_or("") + "/" + executeMethodName();
    if (!platform::net::isAllowedRequestUrl(url)) {
        endWithCode(ServiceErrorCodes::NETWORK_ERROR);
        return;
    }

    platform::net::HttpRequest request;
    request.method = get ? platform::net::HttpMethod::Get : platform::net::HttpMethod::Post;
    request.headers.push_back({"Content-Type", "application/json"});
    request.contentType = "application/json";
    request.maxBodyBytes = kMaxReplyBytes;
    // Only the address built here has passed the check above; a redirect could lead to one that
    // has not.
    request.followRedirects = false;
    if (get) {
        if (!query.empty()) url += "?" + query;
    } else {
        // Invalid UTF-8 in a parameter is written as the replacement character; the default
        // handler would throw instead.
        request.body = body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    }
    request.url = std::move(url);

    // The handler holds no ownership, so a pending request does not keep an abandoned call alive,
    // and a response that comes after its end is ignored.
    std::weak_ptr<AbstractNetworkCall> weak = weak_from_this();
    transport_ = &runtime->http();
    request_ = transport_->send(std::move(request), [weak](const platform::net::HttpResponse& response) {
        if (const auto self = weak.lock()) static_cast<AbstractPlatformNetworkCall&>(*self).handleResponse(response);
    });
}

void AbstractPlatformNetworkCall::handleResponse(const platform::net::HttpResponse& response) {
    // Forgotten before the call is completed, because completion destroys the call and would
    // otherwise cancel a request that has already ended.
    request_.reset();
    transport_ = nullptr;
    switch (response.outcome) {
        case platform::net::HttpOutcome::Completed:
            // The HTTP status is not looked at; an error page that is not JSON ends as a bad
            // result in parseReply.
            handleCallComplete(response.body);
            return;
        case platform::net::HttpOutcome::SecurityError:
            endWithCode(ServiceErrorCodes::NETWORK_ERROR);
            return;
        case platform::net::HttpOutcome::IoError:
            break;
    }
    endWithCode(ServiceErrorCodes::IO_ERROR);
}

void AbstractPlatformNetworkCall::endWithCode(std::int32_t code) {
    // Going through the reply text gives failures the same path as service errors: code 1004
    // becomes {"ErrorCode":1004}, which processData returns as an error result.
    handleCallComplete(R"({"ErrorCode":)" + std::to_string(code) + "}");
}

ResultData AbstractPlatformNetworkCall::processData(const std::optional<std::string>& reply) {
    const nlohmann::ordered_json value = parseReply(reply);
    // An error reply has no wrapper, so it is taken whole and before any signature check.
    if (carriesErrorCode(value)) return std::make_shared<PlatformCallResult>(value);

    // Null when the reply has no wrapped object; the result is then built from null.
    const nlohmann::ordered_json record = wrappedRecord(value);
    std::shared_ptr<PlatformCallResult> result;
    if (id() == kBatchMethod)
        result = std::make_shared<BatchCallResult>(record);
    else
        result = std::make_shared<PlatformCallResult>(record);

    if (result->Result) {
        std::vector<std::string> keys = signatureKeys(*result->Result);
        // The base names no keys, so a reply is checked only for classes that override
        // signatureKeys.
        if (!keys.empty()) {
            // A missing or empty signature, or a time of 0, fails at once without computing
            // anything.
            if (!result->sign || result->sign->empty() || result->ts == 0) {
                result->ErrorCode = ServiceErrorCodes::INVALID_SIGNATURE;
            } else {
                std::vector<nlohmann::ordered_json> values(keys.begin(), keys.end());
                // The time is signed last: keys "a" and "b" with ts 12 sign "a", "b" and the text
                // of 12, in that order. On a mismatch the Result stays in place and only ErrorCode
                // changes.
                values.emplace_back(core::common::util::numberToText(result->ts));
                const auto salt = serviceParams() ? serviceParams()->getData(ServiceParams::MD_5_SIGN) : std::nullopt;
                if (NetworkManagerUtil::createSignature(values, salt.value_or("")) != *result->sign)
                    result->ErrorCode = ServiceErrorCodes::INVALID_SIGNATURE;
            }
        }
    }
    return result;
}

std::vector<std::string> AbstractPlatformNetworkCall::signatureKeys(const nlohmann::ordered_json& /*result*/) const {
    return {};
}

void AbstractPlatformNetworkCall::releaseWebServiceCall() {
    // Both members are cleared before cancel is called, so a repeated or nested release finds
    // nothing to do.
    const auto request = std::exchange(request_, std::nullopt);
    platform::net::IHttpTransport* transport = std::exchange(transport_, nullptr);
    if (request && transport != nullptr) transport->cancel(*request);
}

std::string AbstractPlatformNetworkCall::signWithServerTime() {
    const auto params = serviceParams();
    const auto serverTime = params ? params->getData(ServiceParams::START_SERVER_TIME) : std::nullopt;
    // The time is appended to the member list, so a call adds its own values first and signs once;
    // a second signing would include the time twice. An unset time still takes its place as null.
    signParams_.emplace_back(serverTime ? nlohmann::ordered_json(*serverTime) : nlohmann::ordered_json(nullptr));
    const auto salt = params ? params->getData(ServiceParams::MD_5_SIGN) : std::nullopt;
    return NetworkManagerUtil::createSignature(signParams_, salt.value_or(""));
}

}  // namespace services::platformservice::calls
