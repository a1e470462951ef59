/*
 * Carries one HTTP request from send to a single result word. The response handler, or a posted
 * task when the transport throws, leads to report, which dispatches the word and then releases the
 * request. The done flag is shared by report and destroy, so whichever comes first silences the
 * other.
 */
#include "services/analytics/sdk/HttpClient.hpp"

#include <exception>
#include <utility>

namespace services::analytics::sdk {

using platform::net::HttpOutcome;

HttpClient::HttpClient(platform::runtime::Runtime& runtime, std::string requestUri)
    : runtime_(runtime), requestUri_(std::move(requestUri)) {}

HttpClient::~HttpClient() {
    destroy();
}

std::string_view HttpClient::resultFor(HttpOutcome outcome, int status) {
    // Tested before the outcome, so a 403 gives SERVER_DECLINE even if the request did not
    // complete. A completed 204 gives COMPLETE and a completed 404 gives ERROR.
    if (status == BadRequest || status == Forbidden || status == InternalServerError) return SERVER_DECLINE;
    if (outcome == HttpOutcome::Completed && status >= 200 && status < 300) return COMPLETE;
    return ERROR;
}

void HttpClient::send(std::string message, platform::net::HttpMethod requestMethod) {
    if (sent_) return;
    sent_ = true;
    lastStatus_ = 0;

    platform::net::HttpRequest request;
    request.url = requestUri_;
    request.method = requestMethod;
    // The header alone: the transport would add a second Content-Type line for the request's own field.
    request.headers.push_back({"Content-Type", std::string(kContentType)});
    request.body = std::move(message);
    request.maxBodyBytes = kMaxReplyBytes;
    request.followRedirects = false;

    // A weak pointer lets the client be dropped while the request is pending; the late answer then
    // finds nothing to lock.
    std::weak_ptr<HttpClient> weak = weak_from_this();
    try {
        request_ = runtime_.http().send(std::move(request), [weak](const platform::net::HttpResponse& response) {
            if (const auto self = weak.lock()) self->finish(response);
        });
    } catch (const std::exception&) {
        request_ = 0;
        // Posted rather than reported directly, so the word arrives after send has returned, as
        // the caller expects.
        runtime_.tasks().post([weak] {
            if (const auto self = weak.lock()) self->report(ERROR);
        });
    }
}

void HttpClient::destroy() {
    done_ = true;
    if (request_ == 0) return;
    const auto id = request_;
    request_ = 0;
    runtime_.http().cancel(id);
}

void HttpClient::finish(const platform::net::HttpResponse& response) {
    // Cleared first, so the destroy call in report does not cancel a request that has already
    // ended.
    request_ = 0;
    lastStatus_ = response.status;
    report(resultFor(response.outcome, response.status));
}

void HttpClient::report(std::string_view word) {
    if (done_) return;
    done_ = true;
    // Kept alive by the caller's lock while its listeners drop it.
    dispatchEventType(word);
    destroy();
}

}  // namespace services::analytics::sdk
