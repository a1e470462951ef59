// "User/Inventory/SaveList": saves a list of inventory quantities under a fresh transaction id; POST, signed over
// the list, the id and the server time. Sent in a batch, it goes without the id, "ts" and "sign".
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "services/platformservice/catalogue/AbstractUniqueTransactionNetworkCall.hpp"

namespace services::platformservice::catalogue {

class UserInventorySaveListNetworkCall final : public AbstractUniqueTransactionNetworkCall {
public:
    UserInventorySaveListNetworkCall(std::optional<std::string> keyAndQuantityList,
                                     std::optional<std::string> transactionType,
                                     std::optional<std::string> transactionComment, calls::CallCallback callback = {},
                                     bool useCachedData = true, bool preventDuplicateSends = true)
        : AbstractUniqueTransactionNetworkCall(
              "User/Inventory/SaveList", {text(keyAndQuantityList), text(transactionType), text(transactionComment)},
              std::move(callback), useCachedData, preventDuplicateSends) {}

protected:
    /// Adds "transactionUniqId", "ts" and "sign".
    void onGetTransactionId(const calls::ResultData& result) override {
        addValues(description().afterTransaction, transactionIdOf(result));
    }
};

}  // namespace services::platformservice::catalogue
