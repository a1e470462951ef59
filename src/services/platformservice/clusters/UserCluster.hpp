// The common service's platform user operations: each builds its call and hands it to the service.
#pragma once

#include <utility>

#include "services/platformservice/clusters/ClusterTarget.hpp"
#include "services/platformservice/clusters/IUserCluster.hpp"

namespace services::platformservice::clusters {

/// Made by the common service; keeps no call.
class UserCluster final : public IUserCluster {
public:
    explicit UserCluster(ClusterTargetPtr target) : target_(std::move(target)) {}

    void callUserAuthenticateLogin(Text login, Text password, Text IP, Text location, Text rs, bool forceCreate,
                                   calls::CallCallback callback = {}, bool useCachedData = true,
                                   bool preventDuplicateSends = true) override;
private:
    ClusterTargetPtr target_;
};

}  // namespace services::platformservice::clusters
