// The game analytics' transport to the maker's collector: the SDK's endpoints over the TA package's client, with
// a trace naming it on each send and batch. It owns its requests in flight; dropping it cancels them. The runtime
// must outlive it.
#pragma once

#include <memory>
#include <string>

#include "services/analytics/sdk/HttpEventSender.hpp"
#include "services/analytics/ta/HttpClient.hpp"

namespace services::analytics::ta {

class TAEventSender : public sdk::HttpEventSender {
public:
    static constexpr std::string_view kQualifiedName = "analytics.ta::TAEventSender";

    /// `baseAddress`: the TA info's server address, else the SDK's default one; it ends with "/".
    TAEventSender(platform::runtime::Runtime& runtime, std::string baseAddress)
        : sdk::HttpEventSender(runtime, std::move(baseAddress)) {}

    void send(const sdk::EventMessage& eventMessage, Callback callback = {}) override;
    void sendBatch(const sdk::EventMessageBatch& eventMessageBatch, Callback callback = {}) override;

protected:
    [[nodiscard]] std::shared_ptr<sdk::HttpClient> makeClient(std::string requestUri) override;
};

}  // namespace services::analytics::ta
