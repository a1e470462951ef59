/*
 * Builds the inventory calls and passes them to target_, which sends them in a batch, executes
 * them or stops them when no service is alive. Three requests read and one saves, yet all take the
 * same path here. The save differs inside its own class, which works with a transaction id.
 */
#include "services/platformservice/clusters/InventoryCluster.hpp"

#include "services/platformservice/catalogue/UserInventoryGetAllNetworkCall.hpp"
#include "services/platformservice/catalogue/UserInventoryGetCategoryNetworkCall.hpp"
#include "services/platformservice/catalogue/UserInventoryGetNetworkCall.hpp"
#include "services/platformservice/catalogue/UserInventorySaveListNetworkCall.hpp"

namespace services::platformservice::clusters {

using namespace catalogue;

// userId is handed to the call even though the request does not send it, so another user's id does
// not select that user's inventory.
void InventoryCluster::callUserInventoryGetAll(bool batch, Text userId, bool includeEmpty,
                                               calls::CallCallback callback, bool useCachedData,
                                               bool preventDuplicateSends) {
    target_->send(batch, std::make_shared<UserInventoryGetAllNetworkCall>(std::move(userId), includeEmpty,
                                                                          std::move(callback), useCachedData,
                                                                          preventDuplicateSends));
}

// The batch choice affects content as well as routing here: a batched save goes without the
// transaction id, time and signature. The list is one text, passed on without being parsed.
void InventoryCluster::callUserInventorySaveList(bool batch, Text keyAndQuantityList, Text transactionType,
                                                 Text transactionComment, calls::CallCallback callback,
                                                 bool useCachedData, bool preventDuplicateSends) {
    target_->send(batch, std::make_shared<UserInventorySaveListNetworkCall>(
                             std::move(keyAndQuantityList), std::move(transactionType), std::move(transactionComment),
                             std::move(callback), useCachedData, preventDuplicateSends));
}

// recursive reaches the call as given; its default belongs to the declarations and cannot be
// repeated in this definition.
void InventoryCluster::callUserInventoryGetCategory(bool batch, Text userId, Text categoryKey, bool recursive,
                                                    calls::CallCallback callback, bool useCachedData,
                                                    bool preventDuplicateSends) {
    target_->send(batch, std::make_shared<UserInventoryGetCategoryNetworkCall>(
                             std::move(userId), std::move(categoryKey), recursive, std::move(callback), useCachedData,
                             preventDuplicateSends));
}

// userId is passed on explicitly, so the default "me" of the call class does not come into play on
// this path. The value from the cluster's own declaration is used instead, and std::nullopt stays
// none.
void InventoryCluster::callUserInventoryGet(bool batch, Text key, Text userId, calls::CallCallback callback,
                                            bool useCachedData, bool preventDuplicateSends) {
    target_->send(batch, std::make_shared<UserInventoryGetNetworkCall>(std::move(key), std::move(userId),
                                                                       std::move(callback), useCachedData,
                                                                       preventDuplicateSends));
}

}  // namespace services::platformservice::clusters
