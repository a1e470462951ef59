// The connection watch of one service: a 10 s countdown over the watched calls, one reused ping, and the
// connection events sent on the service. Owned by its service; it holds the service weakly.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/events/EventDispatcher.hpp"
#include "platform/net/Http.hpp"
#include "platform/runtime/ServiceDelays.hpp"
#include "services/platformservice/calls/INetworkCall.hpp"
#include "services/platformservice/calls/ServiceParams.hpp"

namespace services::platformservice::service {

class ServiceStateController : public std::enable_shared_from_this<ServiceStateController> {
public:
    static constexpr int CHECK_CONNECTION_ALWAYS = 0;
    static constexpr int CHECK_CONNECTION_ON_DEMAND = 1;
    static constexpr double MAX_PLATFORM_TIMEOUT = 10000;
    static constexpr int MAX_TRIES = 2;
    static constexpr std::string_view CONNECTION_GOOD = "good";
    static constexpr std::string_view CONNECTION_BAD = "bad";
    /// The reply cap of the ping.
    static constexpr std::size_t kMaxPingBytes = std::size_t{1} << 20;

    /// Made with std::make_shared. The countdown runs on the timers of the settings' runtime; `defaultPingUrl`
    /// is used when the settings have no "pingUrl" at activate.
    ServiceStateController(std::weak_ptr<platform::events::EventDispatcher> sender, calls::ServiceParamsPtr params,
                           int mode = CHECK_CONNECTION_ON_DEMAND, std::string defaultPingUrl = {});
    ~ServiceStateController();
    ServiceStateController(const ServiceStateController&) = delete;
    ServiceStateController& operator=(const ServiceStateController&) = delete;

    /// Becomes active, takes the ping URL and prepares the ping.
    void activate();
    /// Watches a call the service has just started.
    void addCall(calls::INetworkCall& call);
    /// A watched call has completed.
    void completeCall(calls::INetworkCall& call);
    /// Pings now.
    void checkConnection();
    /// Cancels the ping, stops the countdown, forgets the watched calls and the sender. Inert afterwards.
    void destroy();

    [[nodiscard]] bool active() const { return active_; }
    [[nodiscard]] int mode() const { return mode_; }
    [[nodiscard]] bool disconnected() const { return disconnected_; }
    [[nodiscard]] int failedTries() const { return failedTries_; }
    [[nodiscard]] bool countdownRunning() const;
    [[nodiscard]] bool handshakeUnderWay() const { return handshakeUnderWay_; }
    [[nodiscard]] const std::string& pingUrl() const { return ping_.url; }

private:
    void restartCountdown();
    void armCountdown();
    void onCountdownOut();
    void onPingComplete(const platform::net::HttpResponse& response);
    void goodTry();
    void badTry();
    void send(std::string_view type, nlohmann::ordered_json data = nullptr);
    void logFailedCall(const calls::INetworkCall& call, std::int32_t code) const;

    std::weak_ptr<platform::events::EventDispatcher> sender_;
    calls::ServiceParamsPtr params_;
    int mode_;
    std::string defaultPingUrl_;
    bool active_ = false;
    bool destroyed_ = false;
    std::unique_ptr<platform::runtime::ServiceDelays> delays_;
    std::set<std::int32_t> watched_;
    int numCalls_ = 0;
    int failedTries_ = 0;
    bool disconnected_ = false;
    bool handshakeUnderWay_ = false;
    platform::net::HttpRequest ping_;
    platform::net::IHttpTransport* transport_ = nullptr;
    std::optional<platform::net::IHttpTransport::RequestId> pingInFlight_;
};

}  // namespace services::platformservice::service
