// The contract of one remote call: built with its parameters and callback, sent once, answered once.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/common/IDestroyable.hpp"
#include "services/platformservice/calls/BaseEntity.hpp"
#include "services/platformservice/calls/KeyValuePair.hpp"

namespace services::platformservice::calls {

class INetworkCall;

/// The caller's callback: one result, which may be null. It may keep the result.
using CallCallback = std::function<void(const ResultData&)>;
/// The engine's hook, called with the call before the caller's callback.
using CompleteCallback = std::function<void(INetworkCall&)>;

class INetworkCall : public core::common::IDestroyable {
public:
    virtual void setCompleteCallback(CompleteCallback callback) = 0;
    /// Ends the call at once with `data` as its result, unprocessed.
    virtual void stop(ResultData data = nullptr) = 0;
    virtual void optimizeBatchCall(INetworkCall& other) = 0;
    /// The value in the lookup; null when the key is not there.
    [[nodiscard]] virtual nlohmann::ordered_json getParamValue(std::string_view key) const = 0;
    /// Null removes the key (and the first pair with it); else replaces the first pair's value or appends one.
    virtual void setParamValue(std::string_view key, nlohmann::ordered_json value) = 0;
    [[nodiscard]] virtual bool logEnabled() const = 0;
    [[nodiscard]] virtual std::int32_t bytesSent() const = 0;
    [[nodiscard]] virtual std::int32_t bytesTotal() const = 0;
    [[nodiscard]] virtual std::int32_t uniqueId() const = 0;
    [[nodiscard]] virtual const std::string& id() const = 0;
    [[nodiscard]] virtual std::string executeMethodName() const = 0;
    /// The id with every "/" removed.
    [[nodiscard]] virtual std::string batchMethodName() const = 0;
    [[nodiscard]] virtual const CallCallback& callback() const = 0;
    virtual void setCallback(CallCallback callback) = 0;
    [[nodiscard]] virtual const ResultData& resultData() const = 0;
    [[nodiscard]] virtual bool useCachedData() const = 0;
    [[nodiscard]] virtual bool preventDuplicateSends() const = 0;
    /// The cache key, computed the first time it is asked for. It holds tokens and the signature: never log it.
    [[nodiscard]] virtual const std::string& hash() = 0;
    [[nodiscard]] virtual bool batchable() const = 0;
    [[nodiscard]] virtual bool batchOptimization() const = 0;
    /// "GET" or "POST".
    [[nodiscard]] virtual std::string_view requestMethod() const = 0;
    [[nodiscard]] virtual bool markedForDelete() const = 0;
    virtual void setMarkedForDelete(bool marked) = 0;
};

}  // namespace services::platformservice::calls
