// The base of every call to the platform service: URL from the settings, GET or POST JSON over the runtime's
// transport, the reply as a PlatformCallResult, and the reply's signature check.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/net/Http.hpp"
#include "services/platformservice/calls/AbstractNetworkCall.hpp"

namespace services::platformservice::calls {

class AbstractPlatformNetworkCall : public AbstractNetworkCall {
public:
    /// Every request's reply cap.
    static constexpr std::size_t kMaxReplyBytes = std::size_t{1} << 20;

    AbstractPlatformNetworkCall(std::string methodPath, std::vector<KeyValuePair> params, CallCallback callback = {},
                                bool useCachedData = true, bool preventDuplicateSends = true);
    ~AbstractPlatformNetworkCall() override;

    /// Releases the request, then the base's destroy.
    void destroy() override;

protected:
    /// Sends the request. No base address, a base address the runtime may not reach, or no runtime: 1005 at once.
    /// Completed (any status): the body is the reply; IoError: 1004; SecurityError: 1005.
    void executeInternal() override;
    /// The wrapper's record as a PlatformCallResult (a BatchCallResult for "Misc/BatchExecute"), a top-level
    /// non-zero "ErrorCode" as itself, and 501 when a signed reply does not check.
    [[nodiscard]] ResultData processData(const std::optional<std::string>& reply) override;
    /// The texts of the reply's Result that its signature covers, in order; empty: not examined.
    [[nodiscard]] virtual std::vector<std::string> signatureKeys(const nlohmann::ordered_json& result) const;
    /// Stops listening to the request and cancels it when it still runs.
    void releaseWebServiceCall();

    /// Appends the "startServerTime" text (none when unset) to the sign values and returns
    /// createSignature(sign values, salt).
    [[nodiscard]] std::string signWithServerTime();

    /// The values this call signs, in its own order (`_signParams`).
    std::vector<nlohmann::ordered_json> signParams_;

private:
    /// The transport's end of the request: the body, or the code of its failure, as reply text.
    void handleResponse(const platform::net::HttpResponse& response);
    /// Ends the call with {"ErrorCode": code} as its reply text.
    void endWithCode(std::int32_t code);

    std::optional<platform::net::IHttpTransport::RequestId> request_;
    platform::net::IHttpTransport* transport_ = nullptr;
};

}  // namespace services::platformservice::calls
