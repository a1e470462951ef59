/*
 * Runs the shared network engine against the asset address by swapping the service address in a
 * copy of the parameter bag before the base class receives it. Both initialize and
 * setServiceParams go through onAssetAddress, so a bag set later is redirected too.
 */
#include "services/platformservice/AssetService.hpp"

#include <utility>

namespace services::platformservice {

using calls::ServiceParams;

AssetService::AssetService(std::string defaultPingUrl) : BaseNetworkService(std::move(defaultPingUrl)) {}

void AssetService::initialize(bool enabled, double flushIntervalSeconds, calls::ServiceParamsPtr params,
                              bool isEnabledStateController, int checkConnection) {
    BaseNetworkService::initialize(enabled, flushIntervalSeconds, onAssetAddress(params), isEnabledStateController,
                                   checkConnection);
}

void AssetService::setServiceParams(calls::ServiceParamsPtr params) {
    BaseNetworkService::setServiceParams(onAssetAddress(params));
}

calls::ServiceParamsPtr AssetService::onAssetAddress(const calls::ServiceParamsPtr& params) {
    if (!params) return params;
    // The copy leaves the caller's bag and its common address unchanged. With no asset address the
    // common one is removed, so asset calls cannot fall through to the common service.
    auto copy = params->clone();
    if (const auto address = params->getData(ServiceParams::ASSET_SERVICE))
        copy->setData(ServiceParams::ORVENA_COMMON_SERVICE, *address);
    else
        copy->removeData(ServiceParams::ORVENA_COMMON_SERVICE);
    return copy;
}

}  // namespace services::platformservice
