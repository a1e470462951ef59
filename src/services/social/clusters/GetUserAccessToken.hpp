// Reads the extension's access token and expiry, keeps the token in the bag as "fb_app_accesstoken" and hands both
// to the callback at once.
#pragma once

#include <functional>
#include <string>

#include "platform/ext/ISocialNetworkExtension.hpp"
#include "services/platformservice/calls/ServiceParams.hpp"

namespace services::social::clusters {

class GetUserAccessToken {
public:
    using Callback = std::function<void(const std::string& token, long long expiry)>;
    explicit GetUserAccessToken(Callback callback) : callback_(std::move(callback)) {}
    /// Without a callback it does nothing.
    void execute(platform::ext::ISocialNetworkExtension& extension,
                 const platformservice::calls::ServiceParamsPtr& params);

private:
    Callback callback_;
};

}  // namespace services::social::clusters
