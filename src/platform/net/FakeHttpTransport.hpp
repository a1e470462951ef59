// Scriptable IHttpTransport for tests and offline runs: scripted replies, recorded requests, no network.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/net/Http.hpp"

namespace platform::net {

/// Every request completes on a later pump(). Unless a reply is scripted, a request fails with
/// IoError "network is off"; a URL the runtime may not reach fails with SecurityError.
class FakeHttpTransport final : public IHttpTransport {
public:
    /// Scripts the reply for an exact URL or a URL prefix; the exact URL, then the longest prefix wins.
    /// An empty `url` in the reply is filled with the request's URL.
    void respond(std::string urlOrPrefix, HttpResponse response);
    void clearResponses() { scripted_.clear(); }

    /// Every request handed to send(), in order.
    [[nodiscard]] const std::vector<HttpRequest>& requests() const { return requests_; }
    void clearRequests() { requests_.clear(); }

    RequestId send(HttpRequest request, Completion completion) override;
    void cancel(RequestId id) override;
    void pump() override;
    [[nodiscard]] std::size_t activeCount() const override { return pending_.size(); }

private:
    struct Scripted {
        std::string urlOrPrefix;
        HttpResponse response;
    };
    struct Pending {
        RequestId id;
        HttpResponse response;
        Completion completion;
    };

    [[nodiscard]] HttpResponse replyFor(const std::string& url) const;

    std::vector<Scripted> scripted_;
    std::vector<HttpRequest> requests_;
    std::deque<Pending> pending_;
    RequestId nextId_ = 1;
};

}  // namespace platform::net
