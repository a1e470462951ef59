/*
 * Runs network calls with a result cache, a batch that is flushed on a timer, and an optional
 * connection watch. initialize starts a handshake that asks for the server's time; the answer
 * becomes the basis of getServerTime, which in turn decides whether a cached login still counts.
 * executeCall answers from the cache when it can, and otherwise tracks the call in activeCalls_
 * until onCallComplete stores a success and drops the entry. Events and callbacks can lead back
 * into this object, so destroyed_ is tested again after events are dispatched.
 */
#include "services/platformservice/service/BaseNetworkService.hpp"

#include <charconv>
#include <chrono>
#include <limits>

#include "core/common/Logger.hpp"
#include "core/common/util/NumberText.hpp"
#include "platform/runtime/Runtime.hpp"
#include "services/platformservice/calls/NetworkManagerUtil.hpp"
#include "services/platformservice/calls/PlatformCallResult.hpp"
#include "services/platformservice/catalogue/MiscGetServerTimeNetworkCall.hpp"
#include "services/platformservice/service/NetworkManagerEvent.hpp"

namespace services::platformservice::service {

using calls::AbstractNetworkCall;
using calls::ResultData;
using calls::ServiceErrorCodes;
using calls::ServiceParams;
using Engine = calls::network_ns::Engine;

namespace {

// One key stands for the flush delay, so arming, cancelling and the waiting test all address the
// same entry.
constexpr std::string_view kFlushKey = "flush";
constexpr std::string_view kAuthenticateCall = "User/Authenticate";

// The result's Result as the text the handshake reads; none for a value without a text form of digits.
std::optional<std::string> resultText(const ResultData& result) {
    const auto* platformResult = dynamic_cast<const calls::PlatformCallResult*>(result.get());
    if (platformResult == nullptr || !platformResult->Result) return std::nullopt;
    const auto& value = *platformResult->Result;
    if (value.is_string()) return value.get<std::string>();
    // Integers are written out directly, because a detour through double would lose digits above
    // 2^53.
    if (value.is_number_integer()) return value.dump();
    if (value.is_number()) return core::common::util::numberToText(value.get<double>());
    return std::nullopt;
}

// The first run of decimal digits as a 64-bit count; none without digits or for a run that does not fit.
std::optional<std::int64_t> firstDigitRun(std::string_view text) {
    // "Date(1700000000000)" gives 1700000000000 and "12-34" gives 12. A sign is not part of the
    // run, so "-5" gives 5.
    const auto begin = text.find_first_of("0123456789");
    if (begin == std::string_view::npos) return std::nullopt;
    auto end = text.find_first_not_of("0123456789", begin);
    if (end == std::string_view::npos) end = text.size();
    std::int64_t value = 0;
    const auto [ptr, error] = std::from_chars(text.data() + begin, text.data() + end, value);
    if (error != std::errc{} || ptr != text.data() + end) return std::nullopt;
    return value;
}

}  // namespace

std::shared_ptr<AbstractNetworkCall> network_ns::ServiceEngine::getCallByUniqueId(const BaseNetworkService& service,
                                                                                  std::int32_t id) {
    const auto it = service.activeCalls_.find(id);
    return it == service.activeCalls_.end() ? nullptr : it->second;
}

BaseNetworkService::BaseNetworkService(std::string defaultPingUrl)
    : defaultPingUrl_(std::move(defaultPingUrl)), batch_(std::make_shared<BatchCallNetworkCall>()) {}

BaseNetworkService::~BaseNetworkService() {
    destroy();
}

// May be called again: the old watch, the waiting flush and a pending handshake retry are dropped
// before new ones are set up, so two of them never run side by side. The cache, the current batch
// and calls in flight are kept.
void BaseNetworkService::initialize(bool enabled, double flushIntervalSeconds, calls::ServiceParamsPtr params,
                                    bool isEnabledStateController, int checkConnection) {
    if (destroyed_) return;
    params_ = std::move(params);
    enabled_ = enabled;
    if (initializedOnce_) {
        if (watch_) watch_->destroy();
        watch_.reset();
        if (delays_) delays_->cancel(kFlushKey);
        // The new handshake replaces a retry that waited for the connection to come back.
        handshakeRetryListener_.reset();
    }
    initializedOnce_ = true;
    // Without a runtime there are no delays, so the flush timer never starts and a batch leaves
    // only through a direct flushBatch.
    if (!delays_ && params_ && params_->runtime() != nullptr) {
        delays_ = std::make_unique<platform::runtime::ServiceDelays>(params_->runtime()->timers());
    }
    if (isEnabledStateController) {
        // The watch is there before the handshake starts, because executeCall adds the handshake
        // call to it and a failed handshake asks it to check the connection.
        watch_ = std::make_shared<ServiceStateController>(weak_from_this(), params_, checkConnection, defaultPingUrl_);
        watch_->activate();
    }
    startHandshake(true);
    // The handshake can end and send its events before startHandshake returns, and a listener may
    // destroy the service; no timer may be armed after that.
    if (destroyed_) return;
    // The argument is in seconds and the timer works in milliseconds: 0.5 becomes 500.
    flushIntervalMs_ = flushIntervalSeconds * 1000;
    armFlushTimer();
}

void BaseNetworkService::setFlushInterval(double ms) {
    // Takes milliseconds, unlike initialize. While no flush is waiting, the new value is dropped
    // and not kept for later.
    if (destroyed_ || !flushTimerRunning()) return;
    flushIntervalMs_ = ms;
    armFlushTimer();
}

bool BaseNetworkService::flushTimerRunning() const {
    return delays_ && delays_->isWaiting(kFlushKey);
}

void BaseNetworkService::armFlushTimer() {
    if (!delays_ || destroyed_) return;
    std::weak_ptr<BaseNetworkService> weak = weak_from_this();
    delays_->call(std::string(kFlushKey), flushIntervalMs_, weak, [weak] {
        const auto self = weak.lock();
        if (!self || self->destroyed_) return;
        // Armed again before the flush, because flushing can run callbacks. One that calls
        // setFlushInterval then finds the timer waiting, and one that destroys the service cancels
        // the new delay too.
        self->armFlushTimer();
        self->flushBatch();
    });
}

void BaseNetworkService::setServiceParams(calls::ServiceParamsPtr params) {
    params_ = std::move(params);
}

// Tries the cache first, then the enabled flag, then the network. A disabled service can therefore
// still answer from its cache; a call that finds nothing there is stopped.
void BaseNetworkService::executeCall(std::shared_ptr<AbstractNetworkCall> call) {
    if (!call || call->destroyed()) return;
    bool handedOver = false;
    if (call->useCachedData()) {
        if (params_) {
            // The settings go in before the lookup because a call may change its parameters when
            // it receives them, and the lookup uses the call's hash. handedOver keeps them from
            // being set a second time further down.
            Engine::setServiceParams(*call, params_);
            handedOver = true;
        }
        if (const ResultData cached = cachedResult(*call)) {
            call->stop(cached);
            return;
        }
    }
    if (!enabled_) {
        call->stop();
        return;
    }
    if (!handedOver && params_) Engine::setServiceParams(*call, params_);
    // The entry exists before execute, so a call that completes during its start is found and
    // erased by onCallComplete instead of being left in the table.
    activeCalls_[call->uniqueId()] = call;
    std::weak_ptr<BaseNetworkService> weak = weak_from_this();
    call->setCompleteCallback([weak](calls::INetworkCall& completed) {
        if (const auto self = weak.lock()) self->onCallComplete(completed);
    });
    Engine::execute(*call);
    // A call that ended during its start has been destroyed and has no callback: it is not watched.
    if (watch_ && call->callback()) watch_->addCall(*call);
}

void BaseNetworkService::onCallComplete(calls::INetworkCall& call) {
    if (destroyed_) return;
    const ResultData& result = call.resultData();
    const auto code = calls::errorCodeOf(result);
    // A null result gives no warning; a result with a failure code, or with no code, does.
    if (result && code != ServiceErrorCodes::SUCCESS) {
        core::common::Logger::log("Warning: call " + std::to_string(call.uniqueId()) + " " + call.id() +
                                  " failed with code " + (code ? std::to_string(*code) : std::string("none")) + ": " +
                                  calls::errorMessageForLog(result));
    }
    if (code == ServiceErrorCodes::SUCCESS) {
        runUserDetailsStep(call);
        // Failures are not stored, and neither are results of calls that did not ask for the
        // cache, so a later call cannot be answered with them.
        if (call.useCachedData()) cache_.put(call.hash(), result);
    }
    if (watch_) watch_->completeCall(call);
    // Comes last because the table may hold the last reference to the call; after the erase, call
    // and result may no longer exist.
    activeCalls_.erase(call.uniqueId());
}

ResultData BaseNetworkService::cachedResult(AbstractNetworkCall& call) {
    const std::string& key = call.hash();
    ResultData cached = cache_.find(key);
    if (!cached || calls::errorCodeOf(cached) != ServiceErrorCodes::SUCCESS) return nullptr;
    // A cached login counts only while its own expiry lies ahead. A stale one is removed, so the
    // login goes to the network again and its success takes the free place.
    if (call.id() == kAuthenticateCall && !loginStillValid(cached)) {
        cache_.erase(key);
        return nullptr;
    }
    return cached;
}

// Reads "DateTime" inside "ExpiresIn" of the result. A missing level, another type or an
// unreadable time counts as expired, which costs a new login instead of reusing a doubtful one.
bool BaseNetworkService::loginStillValid(const ResultData& result) const {
    const auto* platformResult = dynamic_cast<const calls::PlatformCallResult*>(result.get());
    if (platformResult == nullptr || !platformResult->Result || !platformResult->Result->is_object()) return false;
    const auto expires = platformResult->Result->find("ExpiresIn");
    if (expires == platformResult->Result->end() || !expires->is_object()) return false;
    const auto dateTime = expires->find("DateTime");
    if (dateTime == expires->end()) return false;
    std::optional<std::int64_t> expiry;
    if (dateTime->is_string()) {
        expiry = calls::NetworkManagerUtil::msFromServerTime(dateTime->get<std::string>());
    } else if (dateTime->is_number_integer()) {
        expiry = calls::NetworkManagerUtil::msFromServerTime(dateTime->dump());
    }
    // An expiry equal to the current time is already over: at server time 1000, 1000 is refused
    // and 1001 accepted.
    return expiry && *expiry > getServerTime();
}

void BaseNetworkService::batchCall(std::shared_ptr<AbstractNetworkCall> call) {
    if (!call || call->destroyed()) return;
    if (!call->batchable()) {
        core::common::Logger::log("Warning: call " + call->id() + " is not batchable; executing it");
        executeCall(std::move(call));
        return;
    }
    // Only platform calls join a batch; refused ones are executed without a second handover of the settings.
    if (!batch_ || !std::dynamic_pointer_cast<calls::AbstractPlatformNetworkCall>(call)) {
        core::common::Logger::log("Warning: call " + call->id() + " cannot join a batch; executing it");
        executeCall(std::move(call));
        return;
    }
    // This branch skips executeCall, which would otherwise hand over the settings.
    if (params_) Engine::setServiceParams(*call, params_);
    batch_->add(std::move(call));
}

// Swaps in a fresh batch and sends the full one as a single call through executeCall, so it is
// tracked and watched like other calls.
void BaseNetworkService::flushBatch(calls::CallCallback callback) {
    if (batch_ && batch_->numCalls() > 0) {
        auto batch = std::move(batch_);
        // The new batch is there before the flush runs, so calls queued from its callbacks wait for the next one.
        batch_ = std::make_shared<BatchCallNetworkCall>();
        // Gives the batch access to cachedResult, so the cache rules for its calls, the login
        // expiry among them, are the same as for single calls.
        batch->process(std::move(callback), [this](AbstractNetworkCall& call) { return cachedResult(call); });
        executeCall(std::move(batch));
        return;
    }
    // Nothing is queued, so the callback is answered with null at once and a caller waiting for
    // the flush is not left hanging.
    if (callback) callback(nullptr);
}

bool BaseNetworkService::ifBatchHasCalls() const {
    return batch_ && batch_->numCalls() > 0;
}

void BaseNetworkService::removeCallBack(const calls::CallCallback&) {}

std::int64_t BaseNetworkService::getServerTime() const {
    const auto* runtime = params_ ? params_->runtime() : nullptr;
    const auto offsetText = params_ ? params_->getData(ServiceParams::START_SERVER_TIME) : std::nullopt;
    if (runtime == nullptr) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    }
    // The setting holds an offset, not a time: server milliseconds minus the runtime's timer.
    // Adding the present timer gives the current server time and does not depend on changes to the
    // device's wall clock.
    if (offsetText && !offsetText->empty()) {
        std::int64_t offset = 0;
        const auto [ptr, error] = std::from_chars(offsetText->data(), offsetText->data() + offsetText->size(), offset);
        if (error == std::errc{}) {
            std::int64_t now = 0;
            if (__builtin_add_overflow(offset, runtime->clock().getTimer(), &now)) {
                // A sum that does not fit gives the largest value, at which no expiry lies ahead,
                // so loginStillValid refuses a cached login.
                return std::numeric_limits<std::int64_t>::max();
            }
            return now;
        }
    }
    // Used as long as the settings have no readable offset, for example before the first
    // successful handshake.
    return runtime->clock().wallClockMs();
}

void BaseNetworkService::invalidateSession() {
    NetworkManagerEvent event{std::string(NetworkManagerEvent::CONNECTION_LOST)};
    dispatchEvent(event);
}

// With listenForCheck, a report of a bad connection also ends the handshake as failed, without
// waiting for the call's own answer. The retry passes false and relies on the call alone.
void BaseNetworkService::startHandshake(bool listenForCheck) {
    if (destroyed_) return;
    if (listenForCheck) {
        handshakeCheckListener_ = subscribe(NetworkManagerEvent::CHECK_CONNECTION, [this](platform::events::Event& e) {
            const auto* event = e.as<NetworkManagerEvent>();
            // The library's value() throws on something that is not an object, so other event data
            // is turned away first.
            if (event == nullptr || !event->data.is_object()) return;
            if (event->data.value("quality", std::string()) == ServiceStateController::CONNECTION_BAD) {
                onHandshake(nullptr);
            }
        });
    }
    std::weak_ptr<BaseNetworkService> weak = weak_from_this();
    executeCall(std::make_shared<catalogue::MiscGetServerTimeNetworkCall>(
        [weak](const ResultData& result) {
            if (const auto self = weak.lock()) self->onHandshake(result);
        },
        false));
}

void BaseNetworkService::onHandshake(const ResultData& result) {
    if (destroyed_) return;
    handshakeCheckListener_.reset();
    const auto text = resultText(result);
    // The handshake succeeds when the result's text holds a digit run that fits 64 bits. The null
    // passed for a bad connection has no text and takes the failure path.
    const auto serverMs = text ? firstDigitRun(*text) : std::nullopt;
    if (serverMs) {
        initialized_ = true;
        NetworkManagerEvent initiated{std::string(NetworkManagerEvent::NETWORK_MANAGER_INITIATED), {{"state", true}}};
        dispatchEvent(initiated);
        // Listeners have just run and may have destroyed the service. The offset is stored only
        // after them, so a listener that asks for the server time still gets it on the earlier
        // basis.
        if (destroyed_ || !params_) return;
        const auto* runtime = params_->runtime();
        const std::int64_t clockMs = runtime != nullptr ? runtime->clock().getTimer() : 0;
        // With a server time of 1700000000000 and a timer at 5000, 1699999995000 is stored; when
        // the timer reads 8000, getServerTime returns 1700000003000.
        params_->setData(ServiceParams::START_SERVER_TIME, std::to_string(*serverMs - clockMs));
        return;
    }
    NetworkManagerEvent initiated{std::string(NetworkManagerEvent::NETWORK_MANAGER_INITIATED), {{"state", false}}};
    dispatchEvent(initiated);
    if (destroyed_) return;
    // A failure sends two events, the initiated one with state false and then the lost connection,
    // with a test for destruction after each.
    invalidateSession();
    if (destroyed_) return;
    // Good for one retry: the listener removes itself before the new handshake starts, and another
    // failure subscribes afresh.
    handshakeRetryListener_ = subscribe(NetworkManagerEvent::CONNECTION_RETRIEVED, [this](platform::events::Event&) {
        handshakeRetryListener_.reset();
        startHandshake(false);
    });
    // Asked for after the retry listener is in place, so a check that reports the connection back
    // at once is not missed.
    if (watch_) watch_->checkConnection();
}

void BaseNetworkService::destroy() {
    if (destroyed_) return;
    // Set before the calls are stopped, because their callbacks can come back here; a repeated
    // destroy then returns at once.
    destroyed_ = true;
    enabled_ = false;
    // The loop walks a moved-out table, so callbacks run by stop cannot change the map under it.
    auto active = std::move(activeCalls_);
    activeCalls_.clear();
    for (auto& [id, call] : active) {
        // The complete callback is removed first, so stopping does not lead into onCallComplete;
        // the call's own callback is left in place to get its answer.
        call->setCompleteCallback({});
        call->stop();
    }
    // Started outside the table, but answered (with null) like the calls in it.
    auto direct = std::move(directCalls_);
    directCalls_.clear();
    for (auto& [id, call] : direct) call->stop();
    cache_.clear();
    if (batch_) batch_->destroy();
    batch_.reset();
    if (delays_) delays_->cancelAll();
    delays_.reset();
    if (watch_) watch_->destroy();
    watch_.reset();
    handshakeCheckListener_.reset();
    handshakeRetryListener_.reset();
}

}  // namespace services::platformservice::service
