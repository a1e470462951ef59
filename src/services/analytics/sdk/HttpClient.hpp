// One HTTP request of the SDK's senders, from issue to its single result word; a sender makes one per request
// with std::make_shared and drops it after the word. The runtime must outlive it.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/events/EventDispatcher.hpp"
#include "platform/net/Http.hpp"
#include "platform/runtime/Runtime.hpp"
#include "services/analytics/sdk/IEventSender.hpp"

namespace services::analytics::sdk {

class HttpEventSender;

/// Dispatches one event whose type is the result word, on a later loop turn, then releases the request.
class HttpClient : public platform::events::EventDispatcher, public std::enable_shared_from_this<HttpClient> {
public:
    static constexpr std::string_view COMPLETE = IEventSender::COMPLETE;
    static constexpr std::string_view SERVER_DECLINE = IEventSender::SERVER_DECLINE;
    static constexpr std::string_view ERROR = IEventSender::ERROR;

    static constexpr int OK = 200;
    static constexpr int BadRequest = 400;
    static constexpr int Forbidden = 403;
    static constexpr int InternalServerError = 500;

    /// The collector's replies are never read; a larger one ends the request.
    static constexpr std::size_t kMaxReplyBytes = std::size_t{64} * 1024;
    static constexpr std::string_view kContentType = "application/json";

    HttpClient(platform::runtime::Runtime& runtime, std::string requestUri);
    ~HttpClient() override;

    [[nodiscard]] const std::string& requestUri() const { return requestUri_; }
    /// The last HTTP status seen for the request; 0 while none has arrived.
    [[nodiscard]] int lastStatus() const { return lastStatus_; }

    /// The word for an outcome: any 2xx "complete"; 400, 403, 500 "server_decline"; anything else "error".
    [[nodiscard]] static std::string_view resultFor(platform::net::HttpOutcome outcome, int status);

protected:
    /// Issues the request once; a request the HTTP layer refuses still answers, with "error".
    void send(std::string message = {}, platform::net::HttpMethod requestMethod = platform::net::HttpMethod::Post);
    /// Drops the request in flight; no word follows.
    void destroy();

private:
    friend class HttpEventSender;

    void finish(const platform::net::HttpResponse& response);
    void report(std::string_view word);

    platform::runtime::Runtime& runtime_;
    std::string requestUri_;
    platform::net::IHttpTransport::RequestId request_ = 0;
    int lastStatus_ = 0;
    bool sent_ = false;
    bool done_ = false;
};

}  // namespace services::analytics::sdk
