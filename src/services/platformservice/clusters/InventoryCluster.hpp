// The common service's inventory operations: each builds its call and hands it to the service.
#pragma once

#include <utility>

#include "services/platformservice/clusters/ClusterTarget.hpp"
#include "services/platformservice/clusters/IInventoryCluster.hpp"

namespace services::platformservice::clusters {

/// Made by the common service; keeps no call.
class InventoryCluster final : public IInventoryCluster {
public:
    // Takes a share in the target, which must not be null because the methods use it without a
    // check.
    explicit InventoryCluster(ClusterTargetPtr target) : target_(std::move(target)) {}

    // Useful defaults begin at the callback; batch, userId and includeEmpty must be written out.
    void callUserInventoryGetAll(bool batch, Text userId, bool includeEmpty, calls::CallCallback callback = {},
                                 bool useCachedData = true, bool preventDuplicateSends = true) override;
    void callUserInventorySaveList(bool batch, Text keyAndQuantityList, Text transactionType,
                                   Text transactionComment, calls::CallCallback callback = {},
                                   bool useCachedData = true, bool preventDuplicateSends = true) override;
    // The true given for recursive must match IInventoryCluster, because a default is chosen by
    // the static type, not by the object.
    void callUserInventoryGetCategory(bool batch, Text userId, Text categoryKey, bool recursive = true,
                                      calls::CallCallback callback = {}, bool useCachedData = true,
                                      bool preventDuplicateSends = true) override;
    // The same holds for "me": a different text here would make a direct call and one through the
    // interface ask for different users.
    void callUserInventoryGet(bool batch, Text key, Text userId = "me", calls::CallCallback callback = {},
                              bool useCachedData = true, bool preventDuplicateSends = true) override;
private:
    // The one field, so the cluster carries no state from one request to the next.
    ClusterTargetPtr target_;
};

}  // namespace services::platformservice::clusters
