/*
 * Watches the calls under way and judges from their silence whether the connection still works.
 * After activate, addCall starts a countdown and completeCall restarts it while it is needed. When
 * it runs out, a ping is sent, or a bad try is counted at once if the server-time call is still
 * pending. Ping outcomes go through goodTry and badTry, which send the connection events on the
 * service. The service is held weakly, and destroy ends timers, ping and events for good.
 */
#include "services/platformservice/service/ServiceStateController.hpp"

#include <ctime>

#include "core/common/Logger.hpp"
#include "platform/runtime/Runtime.hpp"
#include "services/platformservice/calls/PlatformCallResult.hpp"
#include "services/platformservice/calls/ServiceErrorCodes.hpp"
#include "services/platformservice/service/NetworkManagerEvent.hpp"

namespace services::platformservice::service {

using calls::ServiceErrorCodes;
using calls::ServiceParams;

namespace {

constexpr std::string_view kCountdownKey = "countdown";
constexpr std::string_view kServerTimeCall = "Misc/GetServerTime";

// "none" for an unset value.
std::string valueText(const calls::ServiceParamsPtr& params, std::string_view key) {
    if (!params) return "none";
    return params->getData(key).value_or("none");
}

// The offset (the server's clock when the application's clock read 0) as a UTC date.
std::string offsetAsDate(const calls::ServiceParamsPtr& params) {
    const auto text = params ? params->getData(ServiceParams::START_SERVER_TIME) : std::nullopt;
    if (!text || text->empty()) return "none";
    long long ms = 0;
    try {
        // Throws on text that is no number or does not fit, which the log then shows as "none".
        ms = std::stoll(*text);
    } catch (const std::exception&) {
        return "none";
    }
    // Milliseconds to whole seconds: 86400000 becomes 86400, printed as 1970-01-02T00:00:00Z.
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm parts{};
    if (gmtime_r(&seconds, &parts) == nullptr) return "none";
    char buffer[32];
    if (std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &parts) == 0) return "none";
    return buffer;
}

}  // namespace

ServiceStateController::ServiceStateController(std::weak_ptr<platform::events::EventDispatcher> sender,
                                               calls::ServiceParamsPtr params, int mode, std::string defaultPingUrl)
    : sender_(std::move(sender)), params_(std::move(params)), mode_(mode), defaultPingUrl_(std::move(defaultPingUrl)) {
    // Without a runtime there are no timers, so armCountdown does nothing and silence is never
    // noticed.
    if (params_ && params_->runtime() != nullptr) {
        delays_ = std::make_unique<platform::runtime::ServiceDelays>(params_->runtime()->timers());
    }
}

ServiceStateController::~ServiceStateController() {
    destroy();
}

void ServiceStateController::activate() {
    if (destroyed_) return;
    active_ = true;
    // The ping address and transport are read here once; later changes to the settings reach the
    // ping only through another activate.
    const auto pingUrl = params_ ? params_->getData(ServiceParams::PING_URL) : std::nullopt;
    ping_ = platform::net::HttpRequest{};
    ping_.url = pingUrl && !pingUrl->empty() ? *pingUrl : defaultPingUrl_;
    ping_.method = platform::net::HttpMethod::Get;
    ping_.maxBodyBytes = kMaxPingBytes;
    ping_.followRedirects = false;
    transport_ = params_ && params_->runtime() != nullptr ? &params_->runtime()->http() : nullptr;
}

bool ServiceStateController::countdownRunning() const {
    return delays_ && delays_->isWaiting(kCountdownKey);
}

void ServiceStateController::addCall(calls::INetworkCall& call) {
    if (!active_ || !call.logEnabled()) return;
    // The set keeps numCalls_ honest: a call added twice counts once, and completeCall ignores a
    // call that was not added.
    if (!watched_.insert(call.uniqueId()).second) return;
    if (call.id() == kServerTimeCall) handshakeUnderWay_ = true;
    if (numCalls_ == 0) armCountdown();
    // Calls may be pending with no countdown running, so a further call starts it again; a running
    // countdown is not extended by new calls.
    if (!countdownRunning()) armCountdown();
    ++numCalls_;
}

void ServiceStateController::completeCall(calls::INetworkCall& call) {
    if (destroyed_ || watched_.erase(call.uniqueId()) == 0) return;
    if (call.id() == kServerTimeCall) handshakeUnderWay_ = false;
    // Any completed call ends the row of bad tries, even one that carries an error code.
    failedTries_ = 0;
    --numCalls_;
    const auto code = calls::errorCodeOf(call.resultData());
    if (code && *code != ServiceErrorCodes::SUCCESS) {
        logFailedCall(call, *code);
        // The first group is reported as a lost connection, the second as a network error with the
        // call's id and code. Other codes are only logged.
        switch (*code) {
            case ServiceErrorCodes::BAD_CONNECTION:
            case ServiceErrorCodes::USER_SESSION_UNDEFINED:
            case ServiceErrorCodes::IO_ERROR:
                send(NetworkManagerEvent::CONNECTION_LOST);
                break;
            case ServiceErrorCodes::NETWORK_ERROR:
            case ServiceErrorCodes::USER_SESSION_EXPIRED:
            case ServiceErrorCodes::USER_SESSION_INCORRECT:
                send(NetworkManagerEvent::NETWORK_ERROR, {{"id", call.id()}, {"error", *code}});
                break;
            default:
                break;
        }
    }
    // A listener may have destroyed the watch during send; armCountdown checks for that.
    restartCountdown();
}

void ServiceStateController::checkConnection() {
    if (!active_ || destroyed_) return;
    // With nothing usable to ping, the check counts as a failed try instead of being skipped.
    if (transport_ == nullptr || ping_.url.empty() || !platform::net::isAllowedRequestUrl(ping_.url)) {
        badTry();
        send(NetworkManagerEvent::CHECK_CONNECTION, {{"quality", CONNECTION_BAD}});
        return;
    }
    // Only one ping is kept in flight, so an older one cannot report beside the new one.
    if (pingInFlight_) transport_->cancel(*pingInFlight_);
    pingInFlight_.reset();
    // The callback holds the watch weakly, so a pending ping neither keeps it alive nor reaches it
    // after its end.
    std::weak_ptr<ServiceStateController> weak = weak_from_this();
    pingInFlight_ = transport_->send(ping_, [weak](const platform::net::HttpResponse& response) {
        if (const auto self = weak.lock()) self->onPingComplete(response);
    });
}

void ServiceStateController::destroy() {
    if (destroyed_) return;
    // Set first, so that anything reached from the steps below already sees the watch as ended.
    destroyed_ = true;
    active_ = false;
    if (pingInFlight_ && transport_ != nullptr) transport_->cancel(*pingInFlight_);
    pingInFlight_.reset();
    transport_ = nullptr;
    if (delays_) delays_->cancelAll();
    watched_.clear();
    numCalls_ = 0;
    handshakeUnderWay_ = false;
    sender_.reset();
}

void ServiceStateController::armCountdown() {
    if (!delays_ || destroyed_) return;
    std::weak_ptr<ServiceStateController> weak = weak_from_this();
    delays_->call(std::string(kCountdownKey), MAX_PLATFORM_TIMEOUT, weak, [weak] {
        if (const auto self = weak.lock()) self->onCountdownOut();
    });
}

void ServiceStateController::restartCountdown() {
    // In the always mode the countdown goes on with no calls pending; otherwise it stops being
    // renewed once numCalls_ reaches 0.
    if (mode_ == CHECK_CONNECTION_ALWAYS || numCalls_ > 0) armCountdown();
}

void ServiceStateController::onCountdownOut() {
    if (destroyed_) return;
    // A pending handshake that outlasts the countdown is itself taken as the bad sign, so no ping
    // is sent.
    if (handshakeUnderWay_) {
        badTry();
        send(NetworkManagerEvent::CHECK_CONNECTION, {{"quality", CONNECTION_BAD}});
        return;
    }
    checkConnection();
}

void ServiceStateController::onPingComplete(const platform::net::HttpResponse& response) {
    pingInFlight_.reset();
    if (destroyed_) return;
    // Only the outcome counts; the reply's status is not looked at, so an error page also shows
    // that the connection works.
    if (response.outcome == platform::net::HttpOutcome::Completed) {
        goodTry();
    } else {
        badTry();
    }
}

void ServiceStateController::goodTry() {
    // Set only by badTry, so connectionRetrieved follows a loss found by timeout, not one reported
    // through a call's error code.
    if (disconnected_) {
        disconnected_ = false;
        send(NetworkManagerEvent::CONNECTION_RETRIEVED, {{"status", ""}, {"quality", CONNECTION_GOOD}});
        // Listeners run inside send and may destroy the watch, so the state is checked again after
        // each event.
        if (destroyed_) return;
    }
    restartCountdown();
    send(NetworkManagerEvent::CHECK_CONNECTION, {{"quality", CONNECTION_GOOD}});
    if (destroyed_) return;
    restartCountdown();
}

void ServiceStateController::badTry() {
    // The first MAX_TRIES bad tries only count up and wait for another countdown; the next one
    // reports the loss. The counter then stays at the limit, so each further bad try reports it
    // again until a call completes.
    if (failedTries_ < MAX_TRIES) {
        ++failedTries_;
        restartCountdown();
        return;
    }
    disconnected_ = true;
    // Armed before the event goes out, so checking continues while the connection is down and a
    // later good ping can report its return.
    restartCountdown();
    send(NetworkManagerEvent::CONNECTION_LOST, {{"status", "timeout"}, {"quality", CONNECTION_BAD}});
}

void ServiceStateController::send(std::string_view type, nlohmann::ordered_json data) {
    // The lock keeps the service alive for the whole dispatch, even if a listener drops the last
    // other reference.
    const auto sender = sender_.lock();
    if (!sender || destroyed_) return;
    NetworkManagerEvent event{std::string(type), std::move(data)};
    sender->dispatchEvent(event);
}

void ServiceStateController::logFailedCall(const calls::INetworkCall& call, std::int32_t code) const {
    core::common::Logger::log("Platform call failed: login " + valueText(params_, ServiceParams::LOGIN) +
                              ", orvenaKey " + valueText(params_, ServiceParams::ORVENA_KEY) + ", gameKey " +
                              valueText(params_, ServiceParams::GAME_KEY) + ", server time " + offsetAsDate(params_) +
                              ", call " + call.id() + ", code " + std::to_string(code) + ", message " + calls::errorMessageForLog(call.resultData()));
}

}  // namespace services::platformservice::service
