// The transaction step: a call that, when executed on its own, first fetches a transaction id and then sends
// itself with what the id brings. It owns the id request until that request has answered.
#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "services/platformservice/catalogue/CatalogueNetworkCall.hpp"

namespace services::platformservice::catalogue {

class AbstractUniqueTransactionNetworkCall : public CatalogueNetworkCall {
public:
    /// Also destroys an id request still in flight.
    void destroy() override;

    /// The id in a transaction-id result: the whole number in Result (a number or its decimal text); 0 for no
    /// result, a failed one, or anything else.
    [[nodiscard]] static std::int64_t transactionIdOf(const calls::ResultData& result);

protected:
    AbstractUniqueTransactionNetworkCall(std::string_view methodPath, std::vector<nlohmann::ordered_json> arguments,
                                         calls::CallCallback callback = {}, bool useCachedData = true,
                                         bool preventDuplicateSends = false);

    /// Sends a "Security/TransactionUniqIdCreate" call directly on the same settings (no cache, no watch), and
    /// sends this call once it has answered, whatever its outcome. A batched call never comes here.
    void execute() override;
    /// Adds what the id brings; runs once, before the request goes out.
    virtual void onGetTransactionId(const calls::ResultData& result) = 0;

private:
    void transactionIdArrived(const calls::ResultData& result);

    std::shared_ptr<calls::AbstractNetworkCall> idCall_;
};

}  // namespace services::platformservice::catalogue
