// The contract of the service engine: batching, the flush timer, the connection watch and server time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/common/IDestroyable.hpp"
#include "services/platformservice/calls/INetworkCall.hpp"
#include "services/platformservice/service/IService.hpp"

namespace services::platformservice::service {

class IBaseNetworkService : public IService, public core::common::IDestroyable {
public:
    static constexpr std::string_view kQualifiedName = "services.platformservice.service::IBaseNetworkService";

    /// `flushIntervalSeconds` in seconds; `checkConnection` is the watch's mode (0 always, 1 on demand).
    virtual void initialize(bool enabled, double flushIntervalSeconds, calls::ServiceParamsPtr params,
                            bool isEnabledStateController = true, int checkConnection = 1) = 0;
    /// The flush timer's period in milliseconds; only after initialize.
    virtual void setFlushInterval(double ms) = 0;
    /// Queues a call for the next batch (or executes it when it cannot be batched).
    virtual void batchCall(std::shared_ptr<calls::AbstractNetworkCall> call) = 0;
    /// Sends the queued calls now; `callback` gets the batch's result (null at once when nothing is queued).
    virtual void flushBatch(calls::CallCallback callback = {}) = 0;
    [[nodiscard]] virtual bool ifBatchHasCalls() const = 0;
    virtual void removeCallBack(const calls::CallCallback& callback) = 0;
    /// The server's time now in ms since 1970, or the wall clock before a handshake answered.
    [[nodiscard]] virtual std::int64_t getServerTime() const = 0;
    virtual void getSecurityTransactionUniqId(std::optional<std::string> settings,
                                              calls::CallCallback callback = {}) = 0;
    [[nodiscard]] virtual bool isInitialized() const = 0;
};

}  // namespace services::platformservice::service
