/*
 * Serves its callback at most once: execute() takes it out of the object first, so a later call
 * returns without reading the extension or changing the bag.
 */
#include "services/social/clusters/GetUserAccessToken.hpp"

#include <utility>

namespace services::social::clusters {

void GetUserAccessToken::execute(platform::ext::ISocialNetworkExtension& extension,
                                 const platformservice::calls::ServiceParamsPtr& params) {
    const Callback callback = std::exchange(callback_, {});
    if (!callback) return;
    const std::string token = extension.accessToken();
    const long long expiry = extension.accessTokenExpiry();
    // Stored before the callback runs, so the callback can already read the token from the bag.
    if (params) params->setData(platformservice::calls::ServiceParams::FB_APP_ACCESSTOKEN, token);
    callback(token, expiry);
}

}  // namespace services::social::clusters
