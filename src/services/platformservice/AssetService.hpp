// The asset platform service: the service engine sending to the "assetService" address. Made with std::make_shared.
#pragma once

#include <string>

#include "services/platformservice/IAssetService.hpp"
#include "services/platformservice/service/BaseNetworkService.hpp"

namespace services::platformservice {

class AssetService final : public service::BaseNetworkService, public IAssetService {
public:
    explicit AssetService(std::string defaultPingUrl = {});

    /// Runs on a copy of the bag whose service address is the "assetService" value (none: calls answer 1005).
    void initialize(bool enabled, double flushIntervalSeconds, calls::ServiceParamsPtr params,
                    bool isEnabledStateController = true, int checkConnection = 1) override;
    void setServiceParams(calls::ServiceParamsPtr params) override;

private:
    [[nodiscard]] static calls::ServiceParamsPtr onAssetAddress(const calls::ServiceParamsPtr& params);
};

}  // namespace services::platformservice
