/*
 * Builds the ad provider from two optional parameters and serves it under one interface name. A
 * missing key becomes an empty string and a missing switch means false; before initialize() there
 * is no provider and getRealization() returns empty.
 */
#include "core/ads/AdsModuleHeyzap.hpp"

#include <string>

#include "core/ads/AdsModuleHeyzapInfo.hpp"

namespace core::ads {

AdsModuleHeyzap::AdsModuleHeyzap() {
    interfaces_.emplace_back(INTERFACE_HEYZAP_PROVIDER);
    info_ = std::make_shared<AdsModuleHeyzapInfo>();
}

void AdsModuleHeyzap::initialize(IApplicationContext& /*context*/, const modules::ParametersPtr& params) {
    const auto* key = modules::parameterAs<std::string>(params.get(), PARAM_APP_ID);
    const auto* disable = modules::parameterAs<bool>(params.get(), PARAM_DISABLE_AUTO_FETCH);
    provider_ = std::make_shared<HeyzapProvider>(key != nullptr ? *key : std::string(), disable != nullptr && *disable);
    handleModuleInitialization();
}

std::any AdsModuleHeyzap::getRealization(std::string_view interfaceName) const {
    if (interfaceName != INTERFACE_HEYZAP_PROVIDER || !provider_) return {};
    // The any must hold exactly this pointer type, or the context's getRealization<I>() returns
    // null.
    return std::shared_ptr<IHeyzapProvider>(provider_);
}

}  // namespace core::ads
