/*
 * Packs the login fields into one authenticate call and hands it to the target, with the batch
 * flag fixed instead of taken from the caller as in the sibling clusters.
 */
#include "services/platformservice/clusters/UserCluster.hpp"

#include "services/platformservice/catalogue/UserAuthenticateLoginNetworkCall.hpp"

namespace services::platformservice::clusters {

// The texts are taken by value, so moving from them here does not change a variable the caller
// passed in.
void UserCluster::callUserAuthenticateLogin(Text login, Text password, Text IP, Text location, Text rs,
                                            bool forceCreate, calls::CallCallback callback, bool useCachedData,
                                            bool preventDuplicateSends) {
    // A login never waits for a batch.
    target_->send(false, std::make_shared<catalogue::UserAuthenticateLoginNetworkCall>(
                             std::move(login), std::move(password), std::move(IP), std::move(location),
                             std::move(rs), forceCreate, std::move(callback), useCachedData, preventDuplicateSends));
}

}  // namespace services::platformservice::clusters
