/*
 * Turns one transport request into a sequence of events. load() drops earlier work, sends the
 * request and announces it; the completion, run from the transport's pump, passes the reply to
 * finish(), which fills the public fields and dispatches the outcome. pending_ tracks the request
 * in flight, and generation_ tells finish() whether a listener has moved on.
 */
#include "platform/net/UrlLoader.hpp"

#include <utility>

namespace platform::net {

// The copy takes the fields, then drops the dispatch state so that it can be dispatched afresh.
std::shared_ptr<events::Event> HttpStatusEvent::clone() const {
    auto copy = std::make_shared<HttpStatusEvent>(*this);
    copy->resetDispatchState();
    return copy;
}

std::shared_ptr<events::Event> ErrorEvent::clone() const {
    auto copy = std::make_shared<ErrorEvent>(*this);
    copy->resetDispatchState();
    return copy;
}

std::shared_ptr<events::Event> ProgressEvent::clone() const {
    auto copy = std::make_shared<ProgressEvent>(*this);
    copy->resetDispatchState();
    return copy;
}

UrlLoader::~UrlLoader() {
    // The completion captures this, so it must not outlive the loader.
    if (pending_ != 0) transport_.cancel(pending_);
}

void UrlLoader::load(const UrlRequest& request) {
    close();
    data.clear();
    bytesLoaded = 0;
    bytesTotal = 0;

    HttpRequest http;
    http.url = request.url;
    http.method = request.method;
    http.headers = request.requestHeaders;
    http.body = request.data;
    http.contentType = request.contentType;
    http.maxBodyBytes = request.maxBodyBytes;
    http.followRedirects = request.followRedirects;
    // The URL is copied because the caller's request may be gone by the time of the pump. pending_
    // is cleared before finish(), so a listener that calls load() does not cancel a finished id.
    pending_ = transport_.send(std::move(http), [this, url = request.url](const HttpResponse& response) {
        pending_ = 0;
        finish(response, url);
    });
    dispatchEventType(events::Event::OPEN);
}

void UrlLoader::close() {
    // Counted even with nothing pending: during finish() pending_ is already 0, and this step
    // alone stops the remaining events.
    ++generation_;
    if (pending_ == 0) return;
    const auto id = pending_;
    pending_ = 0;
    transport_.cancel(id);
}

void UrlLoader::finish(const HttpResponse& response, const std::string& url) {
    const std::uint64_t generation = generation_;
    // A listener may close() or load() again; nothing more is sent for this request then.
    auto send = [&](events::Event& event) {
        dispatchEvent(event);
        return generation == generation_;
    };

    if (response.outcome == HttpOutcome::SecurityError) {
        ErrorEvent error(std::string(ErrorEvent::SECURITY_ERROR), "Error #2048: Security sandbox violation: " + url,
                         2048);
        send(error);
        return;
    }
    data = response.body;
    bytesLoaded = bytesTotal = static_cast<double>(response.body.size());

    // A 404 sends both status events, then ioError; a failed connection with status 0 goes
    // straight to ioError.
    if (response.status > 0) {
        for (const auto type : {HttpStatusEvent::HTTP_RESPONSE_STATUS, HttpStatusEvent::HTTP_STATUS}) {
            HttpStatusEvent status(std::string(type), response.status);
            status.responseHeaders = response.headers;
            status.responseURL = response.url;
            if (!send(status)) return;
        }
    }
    if (response.outcome == HttpOutcome::Completed && response.status >= 200 && response.status < 300) {
        ProgressEvent progress(std::string(ProgressEvent::PROGRESS), bytesLoaded, bytesTotal);
        if (!send(progress)) return;
        events::Event complete{std::string(events::Event::COMPLETE)};
        send(complete);
    } else {
        ErrorEvent error(std::string(ErrorEvent::IO_ERROR), "Error #2032: Stream Error. URL: " + url, 2032);
        send(error);
    }
}

}  // namespace platform::net
