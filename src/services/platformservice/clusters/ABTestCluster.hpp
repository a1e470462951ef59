// The common service's split-test operations: each builds its call and hands it to the service.
#pragma once

#include <utility>

#include "services/platformservice/clusters/ClusterTarget.hpp"
#include "services/platformservice/clusters/IABTestCluster.hpp"

namespace services::platformservice::clusters {

/// Made by the common service; keeps no call.
class ABTestCluster final : public IABTestCluster {
public:
    // The target must not be null, since the methods use it unchecked. It is shared, so a service
    // bound to it after construction is seen here too.
    explicit ABTestCluster(ClusterTargetPtr target) : target_(std::move(target)) {}

    // Default arguments follow the static type of the object, so these must equal the ones in
    // IABTestCluster, or a call through the interface would behave differently.
    void callABTestAssignUserToGroupNetworkCall(bool batch, Text testKey, Text groupKey,
                                                calls::CallCallback callback = {}, bool useCachedData = true,
                                                bool preventDuplicateSends = true) override;
    void callABTestGetListNetworkCall(bool batch, calls::CallCallback callback = {}, bool useCachedData = true,
                                      bool preventDuplicateSends = true) override;
    void callABTestGetNetworkCall(bool batch, Text key, calls::CallCallback callback = {}, bool useCachedData = true,
                                  bool preventDuplicateSends = true) override;
    // autoAssign has no default and must be chosen by the caller.
    void callABTestUserGroupGetNetworkCall(bool batch, Text testKey, bool autoAssign,
                                           calls::CallCallback callback = {}, bool useCachedData = true,
                                           bool preventDuplicateSends = true) override;
    void callABTestUserTestGetListNetworkCall(bool batch, calls::CallCallback callback = {},
                                              bool useCachedData = true, bool preventDuplicateSends = true) override;
private:
    // Keeps the target alive but not the service, so a cluster may outlive its service; calls sent
    // after that are stopped.
    ClusterTargetPtr target_;
};

}  // namespace services::platformservice::clusters
