// The inventory operations of the common service.
#pragma once

#include <string_view>

#include "services/platformservice/clusters/ICallsCluster.hpp"

namespace services::platformservice::clusters {

// Offers inventory reads and one save through an abstract front, with the batch choice first and
// the answer going to the callback. It can be held as an ICallsCluster.
class IInventoryCluster : public ICallsCluster {
public:
    static constexpr std::string_view kQualifiedName = "core.networking::IInventoryCluster";

    // includeEmpty must be given, unlike recursive in the category request.
    virtual void callUserInventoryGetAll(bool batch, Text userId, bool includeEmpty, calls::CallCallback callback = {},
                                         bool useCachedData = true, bool preventDuplicateSends = true) = 0;
    virtual void callUserInventorySaveList(bool batch, Text keyAndQuantityList, Text transactionType,
                                           Text transactionComment, calls::CallCallback callback = {},
                                           bool useCachedData = true, bool preventDuplicateSends = true) = 0;
    // The default for recursive exists at this level; the call class itself demands a value. To
    // pass a callback, a caller must write recursive out first.
    virtual void callUserInventoryGetCategory(bool batch, Text userId, Text categoryKey, bool recursive = true,
                                              calls::CallCallback callback = {}, bool useCachedData = true,
                                              bool preventDuplicateSends = true) = 0;
    // Omitting userId means "me", while std::nullopt is passed on as none.
    virtual void callUserInventoryGet(bool batch, Text key, Text userId = "me", calls::CallCallback callback = {},
                                      bool useCachedData = true, bool preventDuplicateSends = true) = 0;
};

}  // namespace services::platformservice::clusters
