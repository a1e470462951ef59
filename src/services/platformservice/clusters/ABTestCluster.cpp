/*
 * Turns a split-test request into a call object of the matching catalogue class, then passes it to
 * target_ with the batch choice. Texts and callback are moved into the new call and the flags are
 * copied. The methods return nothing and keep no call, so an answer reaches the caller through the
 * callback, not through a return value.
 */
#include "services/platformservice/clusters/ABTestCluster.hpp"

#include "services/platformservice/catalogue/ABTestAssignUserToGroupNetworkCall.hpp"
#include "services/platformservice/catalogue/ABTestGetListNetworkCall.hpp"
#include "services/platformservice/catalogue/ABTestGetNetworkCall.hpp"
#include "services/platformservice/catalogue/ABTestUserGroupGetNetworkCall.hpp"
#include "services/platformservice/catalogue/ABTestUserTestGetListNetworkCall.hpp"

namespace services::platformservice::clusters {

using namespace catalogue;

// Both keys are Text, so swapping them would compile; their order must match the constructor of
// the call.
void ABTestCluster::callABTestAssignUserToGroupNetworkCall(bool batch, Text testKey, Text groupKey,
                                                           calls::CallCallback callback, bool useCachedData,
                                                           bool preventDuplicateSends) {
    // The pointer made here lives until send returns, so a service that needs the call longer has
    // to keep its own copy.
    target_->send(batch, std::make_shared<ABTestAssignUserToGroupNetworkCall>(
                             std::move(testKey), std::move(groupKey), std::move(callback), useCachedData,
                             preventDuplicateSends));
}

// Its parameters are the same as those of the user-test list below, so the class named in
// make_shared is what tells the two requests apart.
void ABTestCluster::callABTestGetListNetworkCall(bool batch, calls::CallCallback callback, bool useCachedData,
                                                 bool preventDuplicateSends) {
    target_->send(batch,
                  std::make_shared<ABTestGetListNetworkCall>(std::move(callback), useCachedData, preventDuplicateSends));
}

// A key without a value is passed on as none, with no check before the call is built.
void ABTestCluster::callABTestGetNetworkCall(bool batch, Text key, calls::CallCallback callback, bool useCachedData,
                                             bool preventDuplicateSends) {
    target_->send(batch, std::make_shared<ABTestGetNetworkCall>(std::move(key), std::move(callback), useCachedData,
                                                                preventDuplicateSends));
}

// With batch false and autoAssign true, the call is built with autoAssign set and goes to
// executeCall; the two booleans are independent.
void ABTestCluster::callABTestUserGroupGetNetworkCall(bool batch, Text testKey, bool autoAssign,
                                                      calls::CallCallback callback, bool useCachedData,
                                                      bool preventDuplicateSends) {
    target_->send(batch, std::make_shared<ABTestUserGroupGetNetworkCall>(std::move(testKey), autoAssign,
                                                                         std::move(callback), useCachedData,
                                                                         preventDuplicateSends));
}

void ABTestCluster::callABTestUserTestGetListNetworkCall(bool batch, calls::CallCallback callback, bool useCachedData,
                                                         bool preventDuplicateSends) {
    target_->send(batch, std::make_shared<ABTestUserTestGetListNetworkCall>(std::move(callback), useCachedData,
                                                                            preventDuplicateSends));
}

}  // namespace services::platformservice::clusters
