/*
 * Carries a request to the hosting page through the manager's page bridge and sees it to a single
 * completion. execute() sends the text built by message(); the answer comes back through
 * externalCallBack, which ends in completeRequest. A request may also set a time limit or register
 * its own page callback. When the manager or an available bridge is absent, sending and
 * registering quietly do nothing.
 */
#include "services/platformservice/bridge/AbstractCommunicationRequest.hpp"

#include "platform/ext/IPageBridgeExtension.hpp"
#include "platform/runtime/Timer.hpp"
#include "services/platformservice/bridge/ICommunicationManager.hpp"
#include "services/platformservice/bridge/IConfiguration.hpp"
#include "services/platformservice/bridge/RequestEvent.hpp"
#include "services/platformservice/calls/NetworkManagerUtil.hpp"

namespace services::platformservice::bridge {

// alive_ points to the request without owning it. Page callbacks hold it weakly, and it expires
// with the request, so a late callback finds nothing to call.
AbstractCommunicationRequest::AbstractCommunicationRequest(std::string requestId, std::string requestCallbackId)
    : requestId_(std::move(requestId)),
      requestCallbackId_(std::move(requestCallbackId)),
      alive_(std::make_shared<AbstractCommunicationRequest*>(this)) {}

AbstractCommunicationRequest::~AbstractCommunicationRequest() {
    stopTimer();
}

// Parameters are joined as they are, so each must already be an escaped "name=value". With id
// "login" and parameters "a=1" and "b=2" the text is "event=login&a=1&b=2"; a timed request adds
// "&callback=" and the timed callback's name.
std::string AbstractCommunicationRequest::message() const {
    std::string text = "event=" + requestId_;
    if (!parameters_.empty()) {
        text += '&';
        for (std::size_t i = 0; i < parameters_.size(); ++i) {
            if (i > 0) text += '&';
            text += parameters_[i];
        }
    }
    if (watchesTime_) {
        text += "&callback=";
        text += TIMED_CALLBACK;
    }
    return text;
}

void AbstractCommunicationRequest::execute() {
    const auto manager = communicationManager();
    const auto bridge = manager ? manager->pageBridge() : nullptr;
    if (bridge && bridge->isAvailable()) bridge->call(PAGE_FUNCTION, message());
}

void AbstractCommunicationRequest::externalCallBack(const std::optional<std::string>& /*value*/) {
    completeRequest();
}

// Letting go of the manager also cuts off the bridge and the configuration, so destroy() must come
// after the last use of either.
void AbstractCommunicationRequest::destroy() {
    stopTimer();
    onCompleted_ = nullptr;
    communicationManager_.reset();
}

std::shared_ptr<IConfiguration> AbstractCommunicationRequest::configuration() const {
    const auto manager = communicationManager();
    return manager ? manager->configuration() : nullptr;
}

void AbstractCommunicationRequest::activateOwnCallback() {
    const auto manager = communicationManager();
    const auto bridge = manager ? manager->pageBridge() : nullptr;
    if (!bridge || !bridge->isAvailable()) return;
    std::weak_ptr<AbstractCommunicationRequest*> alive = alive_;
    bridge->addCallback(OWN_CALLBACK, [alive](const std::optional<std::string>& value) {
        if (const auto self = alive.lock()) (*self)->ownCallback(value);
    });
    ownCallbackActive_ = true;
}

// Changes flags only and leaves the bridge's callback as it is. A request that never activated its
// own callback is not marked for restoring.
void AbstractCommunicationRequest::deactivateOwnCallback() {
    if (!ownCallbackActive_) return;
    ownCallbackActive_ = false;
    needsRestoreGlobalCallback_ = true;
}

void AbstractCommunicationRequest::ownCallback(const std::optional<std::string>& /*value*/) {}

void AbstractCommunicationRequest::controlOnRequestExecutionTime() {
    // Set even when no timer can be made below, so the message still names the timed callback.
    // Call this before execute(), because the text is built at sending.
    watchesTime_ = true;
    // A repeated call starts the time limit anew instead of running two timers.
    stopTimer();
    const auto manager = communicationManager();
    auto* scheduler = manager ? manager->timerScheduler() : nullptr;
    const auto config = manager ? manager->configuration() : nullptr;
    if (scheduler == nullptr || !config) return;
    timer_ = std::make_unique<platform::runtime::Timer>(*scheduler, config->callbackExpirationTime(), 1);
    // The timer is ours, so its listener dies with the request; a fired one-shot is dropped by the next stop.
    timerSubscription_ = timer_->subscribe(platform::runtime::TimerEvent::TIMER_COMPLETE,
                                           [this](platform::events::Event&) { onRequestTimeExpired(); });
    timer_->start();
}

// Expiry has no effect here; in particular it does not complete the request.
void AbstractCommunicationRequest::onRequestTimeExpired() {}

void AbstractCommunicationRequest::stopTimer() {
    // The subscription goes before the timer, so stopping the timer cannot reach the listener.
    timerSubscription_.reset();
    if (timer_) timer_->stop();
    timer_.reset();
}

void AbstractCommunicationRequest::completeRequest() {
    // The flag is set before any outside code runs, so a second answer, or a listener that
    // completes the request again, changes nothing.
    if (completed_) return;
    completed_ = true;
    stopTimer();
    deactivateOwnCallback();
    // A copy is called because the handler may call destroy(), which clears onCompleted_ and would
    // otherwise destroy the function while it runs.
    const Completion completion = onCompleted_;
    if (completion) completion(*this);
    RequestEvent event{std::string(RequestEvent::ON_COMPLETED_REQUEST)};
    dispatchEvent(event);
    // Comes last, so that the handler and the listeners can still reach the manager and its
    // configuration.
    destroy();
}

std::string AbstractCommunicationRequest::toString() const {
    return "[" + requestId_ + " error=" + std::to_string(responceError_) +
           " result=" + (responceResult_ ? *responceResult_ : std::string("null")) +
           " message=" + responceErrorMessage_ + "]";
}

// Joins data and secret with an underscore before hashing: "a%3D1" and "key" give the MD5 hex of
// "a%3D1_key". The data must be passed in its escaped form, since other spelling gives another
// digest.
std::string AbstractCommunicationRequest::dataDigest(std::string_view escapedData, std::string_view gameSecret) {
    std::string text;
    text.reserve(escapedData.size() + 1 + gameSecret.size());
    text += escapedData;
    text += '_';
    text += gameSecret;
    return calls::NetworkManagerUtil::md5Hex(text);
}

}  // namespace services::platformservice::bridge
