/*
 * Builds the calls that read and save player data and gives them to the target, which receives the
 * batch flag separately from the call. The methods keep no state between them and report nothing
 * back themselves; the callback moved into the call is the way an answer returns.
 */
#include "services/platformservice/clusters/UserDataCluster.hpp"

#include "services/platformservice/catalogue/UserOrvenaDataGetListNetworkCall.hpp"
#include "services/platformservice/catalogue/UserOrvenaDataSaveNetworkCall.hpp"

namespace services::platformservice::clusters {

using namespace catalogue;

// Keys and logins are each one text, passed on without being split or checked.
void UserDataCluster::callUserOrvenaDataGetList(bool batch, Text keys, Text logins, calls::CallCallback callback,
                                                bool useCachedData, bool preventDuplicateSends) {
    target_->send(batch, std::make_shared<UserOrvenaDataGetListNetworkCall>(std::move(keys), std::move(logins),
                                                                            std::move(callback), useCachedData,
                                                                            preventDuplicateSends));
}

// An empty expiration date stays empty on its way into the call; no default date is put in its
// place here.
void UserDataCluster::callUserOrvenaDataSave(bool batch, Text key, Text value,
                                             std::optional<std::int64_t> expirationDate, Text referralUserLogin,
                                             Text access, calls::CallCallback callback, bool useCachedData,
                                             bool preventDuplicateSends) {
    target_->send(batch, std::make_shared<UserOrvenaDataSaveNetworkCall>(
                             std::move(key), std::move(value), expirationDate, std::move(referralUserLogin),
                             std::move(access), std::move(callback), useCachedData, preventDuplicateSends));
}

}  // namespace services::platformservice::clusters
