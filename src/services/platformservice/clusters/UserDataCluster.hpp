// The common service's player-data operations: each builds its call and hands it to the service.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "services/platformservice/clusters/ClusterTarget.hpp"
#include "services/platformservice/clusters/IUserDataCluster.hpp"

namespace services::platformservice::clusters {

/// Made by the common service; keeps no call.
class UserDataCluster final : public IUserDataCluster {
public:
    explicit UserDataCluster(ClusterTargetPtr target) : target_(std::move(target)) {}

    void callUserOrvenaDataGetList(bool batch, Text keys, Text logins, calls::CallCallback callback = {},
                                   bool useCachedData = true, bool preventDuplicateSends = true) override;
    void callUserOrvenaDataSave(bool batch, Text key, Text value, std::optional<std::int64_t> expirationDate,
                                Text referralUserLogin, Text access, calls::CallCallback callback = {},
                                bool useCachedData = true, bool preventDuplicateSends = true) override;
private:
    ClusterTargetPtr target_;
};

}  // namespace services::platformservice::clusters
