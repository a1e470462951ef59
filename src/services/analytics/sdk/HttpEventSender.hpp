// The SDK's default transport: the three collector endpoints below a base address, over the runtime's HTTP.
// It owns its requests in flight; dropping it cancels them, and their callbacks never run. The runtime must
// outlive it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Runtime.hpp"
#include "services/analytics/sdk/HttpClient.hpp"
#include "services/analytics/sdk/IEventSender.hpp"

namespace services::analytics::sdk {

class HttpEventSender : public IEventSender {
public:
    static constexpr std::string_view TRACK_PATH = "api/event/track";
    static constexpr std::string_view BATCH_PATH = "api/event/batch";
    static constexpr std::string_view PING_PATH = "api/event/ping";

    /// The paths are appended to `baseAddress` unchanged, so it ends with "/". An empty or refused address
    /// answers every request with "error".
    HttpEventSender(platform::runtime::Runtime& runtime, std::string baseAddress);
    ~HttpEventSender() override;
    HttpEventSender(const HttpEventSender&) = delete;
    HttpEventSender& operator=(const HttpEventSender&) = delete;

    void send(const EventMessage& eventMessage, Callback callback = {}) override;
    void sendBatch(const EventMessageBatch& eventMessageBatch, Callback callback = {}) override;
    void sendPing(Callback callback = {}) override;

    [[nodiscard]] const std::string& baseAddress() const { return baseAddress_; }
    [[nodiscard]] std::size_t requestsInFlight() const { return inFlight_.size(); }

protected:
    /// The request client for one full address, made with std::make_shared.
    [[nodiscard]] virtual std::shared_ptr<HttpClient> makeClient(std::string requestUri);
    /// The runtime the requests go out on.
    [[nodiscard]] platform::runtime::Runtime& runtime() const { return runtime_; }

private:
    struct InFlight {
        std::shared_ptr<HttpClient> client;
        Callback callback;
    };

    void start(std::string_view path, std::string body, platform::net::HttpMethod method, Callback callback);
    void finished(const HttpClient* client, std::string_view word);

    platform::runtime::Runtime& runtime_;
    std::string baseAddress_;
    std::vector<InFlight> inFlight_;
    /// Lets a request's outcome notice that a listener dropped the sender.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace services::analytics::sdk
