// The base of the second-generation calls: module URL, "format"="json", GET variables or a JSON body, the reply
// as parsed JSON. The request address may hold a token in its query: it is never logged.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/Http.hpp"
#include "services/platformservice/calls/AbstractNetworkCall.hpp"

namespace services::platformservice::platform7 {

class AbstractPlatformNetworkCall : public calls::AbstractNetworkCall {
public:
    /// Every request's reply cap.
    static constexpr std::size_t kMaxReplyBytes = std::size_t{1} << 20;

    AbstractPlatformNetworkCall(std::optional<std::string> moduleUrl, std::string methodPath,
                                std::vector<calls::KeyValuePair> params, calls::CallCallback callback = {},
                                bool useCachedData = true);
    ~AbstractPlatformNetworkCall() override;

    /// Releases the request, then the base's destroy.
    void destroy() override;

    [[nodiscard]] const std::optional<std::string>& moduleUrl() const { return moduleUrl_; }

protected:
    /// No module URL, one the runtime may not reach, or no runtime: 1005 and nothing sent. Completed (any
    /// status): the body; an input/output error: its body when there is one, else 1004; refused: 1005.
    void executeInternal() override;
    /// A JSON reply for the text: parsed, or the text itself when it does not parse; none gives 1006.
    [[nodiscard]] calls::ResultData processData(const std::optional<std::string>& reply) override;
    /// Second-generation replies are not signed: always empty.
    [[nodiscard]] virtual std::vector<std::string> signatureKeys(const nlohmann::ordered_json& result) const;
    /// Stops listening to the request and cancels it when it still runs.
    void releaseWebServiceCall();

private:
    void handleResponse(const platform::net::HttpResponse& response);
    void endWithCode(std::int32_t code);

    std::optional<std::string> moduleUrl_;
    std::optional<platform::net::IHttpTransport::RequestId> request_;
    platform::net::IHttpTransport* transport_ = nullptr;
};

}  // namespace services::platformservice::platform7
