// "Misc/BatchExecute": queued platform calls sent as one request, each answered from the cache or from its item
// of the reply. The batch owns its queued calls and destroys them with itself.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/platformservice/calls/AbstractPlatformNetworkCall.hpp"

namespace services::platformservice::service {

class BatchCallNetworkCall final : public calls::AbstractPlatformNetworkCall {
public:
    static constexpr std::string_view kMethodPath = "Misc/BatchExecute";

    /// A good cached result for the call (its settings already handed over), or null.
    using CacheLookup = std::function<calls::ResultData(calls::AbstractNetworkCall&)>;

    BatchCallNetworkCall();

    /// Queues a platform call; false (and nothing queued) for any other call.
    bool add(std::shared_ptr<calls::AbstractNetworkCall> call);
    /// Prepares the request: the flush callback becomes the batch's callback; calls answered by `cache` are not
    /// sent; the others become the "methods" records.
    void process(calls::CallCallback callback, const CacheLookup& cache);
    [[nodiscard]] std::int32_t numCalls() const { return static_cast<std::int32_t>(queue_.size()); }

    /// Destroys the queued and replaced calls, then the batch.
    void destroy() override;

protected:
    [[nodiscard]] calls::ResultData processData(const std::optional<std::string>& reply) override;
    /// After a reply: every queued call gets its slot; then the batch's own finish.
    void finishCall() override;

private:
    struct Queued {
        std::shared_ptr<calls::AbstractPlatformNetworkCall> call;
        calls::ResultData slot;  // null: empty
    };

    void answer(const Queued& queued);

    std::vector<Queued> queue_;
    std::map<std::string, std::vector<std::shared_ptr<calls::AbstractPlatformNetworkCall>>> replaced_;
    bool replied_ = false;
    bool answering_ = false;
};

}  // namespace services::platformservice::service
