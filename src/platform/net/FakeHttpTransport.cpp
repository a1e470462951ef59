/*
 * Answers HTTP requests from a table of scripted replies, without touching a network. A reply is
 * chosen and checked against the request's limits in send(), then waits in a queue until pump()
 * hands it to its completion. Scripting a reply after send() therefore does not change a request
 * already waiting.
 */
#include "platform/net/FakeHttpTransport.hpp"

#include <algorithm>
#include <utility>

namespace platform::net {

// Keeps one entry per key: a second call with the same string replaces the reply, so replyFor()
// meets no duplicates.
void FakeHttpTransport::respond(std::string urlOrPrefix, HttpResponse response) {
    const auto same = std::find_if(scripted_.begin(), scripted_.end(),
                                   [&](const Scripted& s) { return s.urlOrPrefix == urlOrPrefix; });
    if (same != scripted_.end())
        same->response = std::move(response);
    else
        scripted_.push_back({std::move(urlOrPrefix), std::move(response)});
}

HttpResponse FakeHttpTransport::replyFor(const std::string& url) const {
    const Scripted* best = nullptr;
    for (const auto& s : scripted_) {
        if (s.urlOrPrefix == url) {
            best = &s;
            break;
        }
        // Of two matching prefixes with 10 and 14 characters, the longer wins, whichever was
        // scripted first.
        if (url.starts_with(s.urlOrPrefix) && (best == nullptr || s.urlOrPrefix.size() > best->urlOrPrefix.size()))
            best = &s;
    }
    HttpResponse reply;
    // The URL rule comes before the script, so a scripted reply cannot make a forbidden URL
    // succeed.
    if (!isAllowedRequestUrl(url)) {
        reply.outcome = HttpOutcome::SecurityError;
        reply.errorText = "URL not allowed: " + url;
    } else if (best != nullptr) {
        reply = best->response;
    } else {
        reply.outcome = HttpOutcome::IoError;
        reply.errorText = "network is off";
    }
    if (reply.url.empty()) reply.url = url;
    return reply;
}

IHttpTransport::RequestId FakeHttpTransport::send(HttpRequest request, Completion completion) {
    const RequestId id = nextId_++;
    HttpResponse reply = replyFor(request.url);
    // A cap of 10 lets a body of 10 bytes through and fails one of 11. The IoError set here also
    // keeps the redirect check below from applying.
    if (request.maxBodyBytes > 0 && reply.body.size() > request.maxBodyBytes) {
        reply.outcome = HttpOutcome::IoError;
        reply.status = 0;
        reply.body.clear();
        reply.errorText = "response body too large (more than " + std::to_string(request.maxBodyBytes) + " bytes)";
    }
    // It follows nothing itself; a scripted redirect the request refuses ends as the real transport ends it.
    if (!request.followRedirects && reply.outcome == HttpOutcome::Completed && reply.status >= 300 &&
        reply.status <= 399 && reply.status != 304) {
        reply.outcome = HttpOutcome::IoError;
        reply.errorText = "redirect refused: status " + std::to_string(reply.status);
        reply.body.clear();
    }
    pending_.push_back({id, std::move(reply), std::move(completion)});
    requests_.push_back(std::move(request));
    return id;
}

void FakeHttpTransport::cancel(RequestId id) {
    const auto it = std::find_if(pending_.begin(), pending_.end(), [id](const Pending& p) { return p.id == id; });
    if (it != pending_.end()) pending_.erase(it);
}

void FakeHttpTransport::pump() {
    // Only the requests sent before this pump; each leaves the queue before its completion runs,
    // so completions may send or cancel freely.
    const RequestId firstLater = nextId_;
    // Ids rise from front to back, so the first one sent during this pump ends the loop.
    while (!pending_.empty() && pending_.front().id < firstLater) {
        Pending next = std::move(pending_.front());
        pending_.pop_front();
        if (next.completion) next.completion(next.response);
    }
}

}  // namespace platform::net
