// The split-test operations of the common service.
#pragma once

#include <string_view>

#include "services/platformservice/clusters/ICallsCluster.hpp"

namespace services::platformservice::clusters {

// Lets callers start split-test requests without knowing the call classes or the service behind
// them. Each operation takes the batch choice first and ends with a callback and two flags that
// have defaults. The interface stands apart from ICallsCluster, so it cannot be handled through a
// pointer to that marker.
class IABTestCluster {
public:
    // A fixed text that does not follow the C++ namespace, so renaming the namespace leaves it as
    // it is.
    static constexpr std::string_view kQualifiedName = "core.networking::IABTestCluster";
    // Declared here because no base supplies a virtual destructor; deleting an implementation
    // through this interface needs it.
    virtual ~IABTestCluster() = default;

    virtual void callABTestAssignUserToGroupNetworkCall(bool batch, Text testKey, Text groupKey,
                                                        calls::CallCallback callback = {}, bool useCachedData = true,
                                                        bool preventDuplicateSends = true) = 0;
    virtual void callABTestGetListNetworkCall(bool batch, calls::CallCallback callback = {},
                                              bool useCachedData = true, bool preventDuplicateSends = true) = 0;
    virtual void callABTestGetNetworkCall(bool batch, Text key, calls::CallCallback callback = {},
                                          bool useCachedData = true, bool preventDuplicateSends = true) = 0;
    virtual void callABTestUserGroupGetNetworkCall(bool batch, Text testKey, bool autoAssign,
                                                   calls::CallCallback callback = {}, bool useCachedData = true,
                                                   bool preventDuplicateSends = true) = 0;
    virtual void callABTestUserTestGetListNetworkCall(bool batch, calls::CallCallback callback = {},
                                                      bool useCachedData = true,
                                                      bool preventDuplicateSends = true) = 0;
};

}  // namespace services::platformservice::clusters
