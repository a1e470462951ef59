// The service engine behind every platform service: sends calls with the shared settings, caches good results,
// batches, keeps the calls in flight, owns the connection watch and runs the server-time handshake. Made with
// std::make_shared; it holds its calls until they complete and answers each of them once.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/events/Subscription.hpp"
#include "platform/runtime/ServiceDelays.hpp"
#include "services/platformservice/service/BatchCallNetworkCall.hpp"
#include "services/platformservice/service/IBaseNetworkService.hpp"
#include "services/platformservice/service/ResultCache.hpp"
#include "services/platformservice/service/ServiceStateController.hpp"

namespace services::platformservice::service {

class BaseNetworkService;

namespace network_ns {

/// The engine's scope of a service.
struct ServiceEngine {
    /// The active call with that id, or null.
    [[nodiscard]] static std::shared_ptr<calls::AbstractNetworkCall> getCallByUniqueId(
        const BaseNetworkService& service, std::int32_t id);
};

}  // namespace network_ns

class BaseNetworkService : public virtual IBaseNetworkService,
                           public std::enable_shared_from_this<BaseNetworkService> {
public:
    static constexpr int version = 10;

    /// `defaultPingUrl`: what the connection watch pings when the settings have no "pingUrl".
    explicit BaseNetworkService(std::string defaultPingUrl = {});
    ~BaseNetworkService() override;

    void initialize(bool enabled, double flushIntervalSeconds, calls::ServiceParamsPtr params,
                    bool isEnabledStateController = true, int checkConnection = 1) override;
    void setFlushInterval(double ms) override;
    void setServiceParams(calls::ServiceParamsPtr params) override;
    void executeCall(std::shared_ptr<calls::AbstractNetworkCall> call) override;
    void batchCall(std::shared_ptr<calls::AbstractNetworkCall> call) override;
    void flushBatch(calls::CallCallback callback = {}) override;
    [[nodiscard]] bool ifBatchHasCalls() const override;
    void removeCallBack(const calls::CallCallback& callback) override;
    [[nodiscard]] std::int64_t getServerTime() const override;
    void getSecurityTransactionUniqId(std::optional<std::string> settings, calls::CallCallback callback = {}) override;
    [[nodiscard]] bool isInitialized() const override { return initialized_; }
    void invalidateSession() override;
    /// Disables the service for good: active calls answer null, queued calls are dropped, timers and watch end.
    void destroy() override;

    [[nodiscard]] bool enabled() const { return enabled_; }
    [[nodiscard]] const calls::ServiceParamsPtr& serviceParams() const { return params_; }
    /// The connection watch; null when none was asked for.
    [[nodiscard]] const std::shared_ptr<ServiceStateController>& stateController() const { return watch_; }
    [[nodiscard]] std::size_t activeCallCount() const { return activeCalls_.size(); }
    [[nodiscard]] std::size_t cachedResultCount() const { return cache_.size(); }
    [[nodiscard]] bool flushTimerRunning() const;

private:
    friend struct network_ns::ServiceEngine;

    void onCallComplete(calls::INetworkCall& call);
    /// A good cached result for the call, or null; a login whose token has expired is dropped.
    [[nodiscard]] calls::ResultData cachedResult(calls::AbstractNetworkCall& call);
    [[nodiscard]] bool loginStillValid(const calls::ResultData& result) const;
    void armFlushTimer();
    void startHandshake(bool listenForCheck);
    void onHandshake(const calls::ResultData& result);
    void runUserDetailsStep(calls::INetworkCall& call);
    void onUserDetails(const calls::ResultData& result);

    std::string defaultPingUrl_;
    bool enabled_ = false;
    bool initialized_ = false;
    bool initializedOnce_ = false;
    bool destroyed_ = false;
    calls::ServiceParamsPtr params_;
    std::map<std::int32_t, std::shared_ptr<calls::AbstractNetworkCall>> activeCalls_;
    // Calls started outside the table (the transaction id); held until they answer.
    std::map<std::int32_t, std::shared_ptr<calls::AbstractNetworkCall>> directCalls_;
    ResultCache cache_;
    std::shared_ptr<BatchCallNetworkCall> batch_;
    std::unique_ptr<platform::runtime::ServiceDelays> delays_;
    double flushIntervalMs_ = 0;
    std::shared_ptr<ServiceStateController> watch_;
    platform::events::Subscription handshakeCheckListener_;
    platform::events::Subscription handshakeRetryListener_;
    bool userDetailsSucceeded_ = false;
    nlohmann::ordered_json socialUserRecord_;
};

}  // namespace services::platformservice::service
