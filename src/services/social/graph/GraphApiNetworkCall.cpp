/*
 * Carries a graph call from its path to its answer: it builds the address, sends the request
 * through the runtime's transport, and completes with the body or with nothing. Access drives it
 * from outside in a fixed order: token, then service bag, then execute, because setting the bag
 * writes the token into the query. The path and its query grow in one string, methodName_. While a
 * request is in flight the transport's callback holds the call, and destroy() cancels the request
 * to let go of it.
 */
#include "services/social/graph/GraphApiNetworkCall.hpp"

#include <exception>
#include <memory>
#include <utility>

#include "core/common/Logger.hpp"
#include "platform/net/PercentEncode.hpp"
#include "platform/runtime/Runtime.hpp"
#include "services/platformservice/calls/ValueText.hpp"

namespace services::social::graph {

using platformservice::calls::CallCallback;
using platformservice::calls::ServiceParams;
using platformservice::calls::ServiceParamsPtr;

namespace {

constexpr std::string_view kFormType = "application/x-www-form-urlencoded";

// The match is case-sensitive, and any other name falls back to GET.
platform::net::HttpMethod methodOf(std::string_view name) {
    if (name == "POST") return platform::net::HttpMethod::Post;
    if (name == "DELETE") return platform::net::HttpMethod::Delete;
    return platform::net::HttpMethod::Get;
}

/// The graph's error code in an error body; 0 when the body holds none.
long long graphErrorCode(const std::string& body) {
    // The false argument turns off parse exceptions: a body that isn't JSON gives a discarded
    // value, which fails the object test below.
    const auto parsed = nlohmann::ordered_json::parse(body, nullptr, false);
    if (!parsed.is_object()) return 0;
    const auto error = parsed.find("error");
    if (error == parsed.end() || !error->is_object()) return 0;
    const auto code = error->find("code");
    if (code == error->end() || !code->is_number()) return 0;
    return code->get<long long>();
}

}  // namespace

void social_ns::Access::setAccessToken(GraphApiNetworkCall& call, std::string token) {
    if (call.destroyed()) return;
    call.accessToken_ = std::move(token);
}

void social_ns::Access::setServiceParams(GraphApiNetworkCall& call, const ServiceParamsPtr& params) {
    if (call.destroyed()) return;
    call.setServiceParams(params);
}

void social_ns::Access::execute(GraphApiNetworkCall& call) {
    // A call runs once; a second execute or one after destroy() is ignored.
    if (call.destroyed() || call.started_) return;
    call.started_ = true;
    // Completion may drop the last outside owner, so this keeps the object alive until the
    // function returns.
    const auto keepAlive = call.weak_from_this().lock();
    try {
        call.execute();
    } catch (const std::exception& e) {
        core::common::Logger::log("Graph call failed to start: ", e.what());
        // A call that throws while starting still completes, without a reply, so its caller isn't
        // left waiting.
        call.handleCallComplete();
    } catch (...) {
        core::common::Logger::log("Graph call failed to start");
        call.handleCallComplete();
    }
}

void social_ns::Access::setSessionExpiredCallback(GraphApiNetworkCall& call, SessionExpiredCallback callback) {
    if (call.destroyed()) return;
    call.sessionExpiredCallback_ = std::move(callback);
}

// Keep this order: a token set after the bag would miss the query, which is written in
// setServiceParams.
void social_ns::Access::start(GraphApiNetworkCall& call, std::string token, const ServiceParamsPtr& params) {
    setAccessToken(call, std::move(token));
    setServiceParams(call, params);
    execute(call);
}

// The base is initialised first and copies the name; just then may it be moved into the member.
GraphApiNetworkCall::GraphApiNetworkCall(std::string methodName, CallCallback callback, std::string httpMethod)
    : AbstractNetworkCall(methodName, {}, std::move(callback)),
      methodName_(std::move(methodName)),
      httpMethod_(std::move(httpMethod)) {}

// A call in flight is owned by its transport, so it only goes once the transport has let its request go.
GraphApiNetworkCall::~GraphApiNetworkCall() = default;

// The first parameter gets '?' and later ones '&': "me/apprequests" becomes
// "me/apprequests?access_token=T", while a name that already has a query gets "&access_token=T".
// The value is encoded but the key is not, so keys must be plain query names. Null values are
// skipped; empty strings are written.
void GraphApiNetworkCall::setParamValue(std::string_view key, nlohmann::ordered_json value) {
    if (destroyed() || value.is_null()) return;
    methodName_ += methodName_.find('?') == std::string::npos ? '?' : '&';
    methodName_ += key;
    methodName_ += '=';
    methodName_ += encode(platformservice::calls::valueText(value));
}

void GraphApiNetworkCall::destroy() {
    // Cancelling drops the transport's hold on this call.
    const auto keepAlive = weak_from_this().lock();
    // Cancel before the members are cleared, while the request handle is still held.
    release();
    sessionExpiredCallback_ = {};
    accessToken_.reset();
    methodName_.clear();
    AbstractNetworkCall::destroy();
}

std::string GraphApiNetworkCall::encode(std::string_view text) {
    return platform::net::percentEncode(text);
}

// Letters, digits, '_' and '-' pass, so "12_34" is accepted while "1/feed" and "1?x" are not. This
// keeps an id to one path segment with no query of its own.
bool GraphApiNetworkCall::isSafePathId(std::string_view id) {
    if (id == "me") return true;
    if (id.empty()) return false;
    for (const char c : id) {
        const bool ok =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

// Reads picture.data.url, checking the type at each level, so a partial or odd entry gives nullopt
// instead of an exception.
std::optional<std::string> GraphApiNetworkCall::pictureAddress(const nlohmann::ordered_json& entry) {
    if (!entry.is_object()) return std::nullopt;
    const auto picture = entry.find("picture");
    if (picture == entry.end() || !picture->is_object()) return std::nullopt;
    const auto data = picture->find("data");
    if (data == picture->end() || !data->is_object()) return std::nullopt;
    const auto url = data->find("url");
    if (url == data->end() || !url->is_string()) return std::nullopt;
    return url->get<std::string>();
}

void GraphApiNetworkCall::setServiceParams(const ServiceParamsPtr& params) {
    AbstractNetworkCall::setServiceParams(params);
    // Without a token an empty string is passed, so the parameter is still present in the query.
    setParamValue("access_token", accessToken_.value_or(""));
    // Derived calls add their own parameters here, after the token.
    appendParams();
}

std::optional<std::string> GraphApiNetworkCall::bagValue(std::string_view key) const {
    const ServiceParamsPtr& params = serviceParams();
    return params ? params->getData(key) : std::nullopt;
}

void GraphApiNetworkCall::executeInternal() {
    if (destroyed()) return;
    const ServiceParamsPtr& params = serviceParams();
    platform::runtime::Runtime* runtime = params ? params->runtime() : nullptr;
    // A refused id or a missing runtime ends the call at once without a reply; no request is sent.
    if (refused_ || runtime == nullptr) {
        handleCallComplete();
        return;
    }
    std::string version(API_VERSION);
    // An empty setting counts as unset. The version is encoded because it goes into the path as
    // text.
    if (const auto given = params->getData(ServiceParams::FB_API_VERSION); given && !given->empty())
        version = encode(*given);
    std::string base(GRAPH_URL);
    // The base is a full address and so is not encoded. Trailing slashes are trimmed, or the join
    // below would double them.
    if (const auto given = params->getData(GRAPH_URL_KEY); given && !given->empty()) base = *given;
    while (!base.empty() && base.back() == '/') base.pop_back();

    std::string url = base + "/" + version + "/" + methodName_;
    // The check covers the finished address, since the base may come from the bag.
    if (!platform::net::isAllowedRequestUrl(url)) {
        core::common::Logger::log("Graph call refused: the graph base is not an https address");
        handleCallComplete();
        return;
    }
    platform::net::HttpRequest request;
    request.url = std::move(url);
    request.method = methodOf(httpMethod_);
    request.headers.push_back({"Content-Type", std::string(kFormType)});
    request.contentType = kFormType;
    request.maxBodyBytes = kMaxReplyBytes;
    // The token is part of the address, and a redirect would take the call away from the address
    // just checked.
    request.followRedirects = false;

    // The transport owns the call until its reply has been handled.
    auto self = std::static_pointer_cast<GraphApiNetworkCall>(shared_from_this());
    // shared_from_this() needs the call to be owned by a shared_ptr; otherwise it throws and
    // Access::execute completes the call.
    transport_ = &runtime->http();
    request_ = transport_->send(
        std::move(request), [self](const platform::net::HttpResponse& response) { self->handleResponse(response); });
}

void GraphApiNetworkCall::handleResponse(const platform::net::HttpResponse& response) {
    // The request is over, so its handle is dropped first; a destroy() during the handling below
    // then has nothing to cancel.
    request_.reset();
    transport_ = nullptr;
    // A reply that arrives after destroy() is dropped without completing.
    if (destroyed()) return;
    // Both are needed: a completed transfer with status 404 is a failure, and its body is read
    // just for the error code.
    const bool ok =
        response.outcome == platform::net::HttpOutcome::Completed && response.status >= 200 && response.status < 300;
    if (ok) {
        handleCallComplete(response.body);
        return;
    }
    if (sessionExpiredCallback_ && graphErrorCode(response.body) == 190) {
        // A copy is run because the handler may destroy this call, which clears the member while
        // it would still be executing.
        const SessionExpiredCallback handler = sessionExpiredCallback_;
        // The handler receives the caller's callback and takes over the answer; this call does not
        // complete itself on this path.
        handler(id(), callback());
        return;
    }
    handleCallComplete();
}

void GraphApiNetworkCall::release() {
    // Both members are emptied before cancel() runs, so a nested or repeated release finds nothing
    // and the request is cancelled once.
    const auto request = std::exchange(request_, std::nullopt);
    auto* const transport = std::exchange(transport_, nullptr);
    if (request && transport != nullptr) transport->cancel(*request);
}

}  // namespace services::social::graph
