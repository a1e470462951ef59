/*
 * Turns the module's parameters into one ad provider and hands it out by interface name.
 * Construction only registers that name and the module info; the provider exists from initialize()
 * on, and getRealization() answers empty until then.
 */
#include "services/ads/AdsModuleHeyzap.hpp"

#include <string>

#include "core/CommonContextParams.hpp"
#include "platform/ext/Extensions.hpp"
#include "platform/native/NativeStage.hpp"
#include "platform/runtime/Runtime.hpp"
#include "services/ads/AdsModuleHeyzapInfo.hpp"

namespace services::ads {

AdsModuleHeyzap::AdsModuleHeyzap() {
    interfaces_.emplace_back(INTERFACE_HEYZAP_PROVIDER);
    info_ = std::make_shared<AdsModuleHeyzapInfo>();
}

void AdsModuleHeyzap::initialize(core::IApplicationContext& /*context*/, const core::modules::ParametersPtr& params) {
    const auto* key = core::modules::parameterAs<std::string>(params.get(), PARAM_APP_ID);
    const auto* disable = core::modules::parameterAs<bool>(params.get(), PARAM_DISABLE_AUTO_FETCH);
    const auto* stage = core::modules::parameterAs<platform::native::NativeStage*>(
        params.get(), core::CommonContextParams::PARAM_STAGE);
    std::shared_ptr<platform::ext::ads::IAdMediationExtension> extension;
    // The parameter can be absent or hold a null stage; either way the extension stays null and
    // the provider falls back to its unsupported mode.
    if (stage != nullptr && *stage != nullptr) extension = (*stage)->runtime().extensions().adMediationRef();
    provider_ = std::make_shared<AdsProviderHeyzapMobileImpl>(key != nullptr ? *key : std::string(),
                                                              disable != nullptr && *disable, std::move(extension));
    // Comes after provider_ is set, so getRealization() can already answer when readiness is
    // reported.
    handleModuleInitialization();
}

std::any AdsModuleHeyzap::getRealization(std::string_view interfaceName) const {
    if (interfaceName != INTERFACE_HEYZAP_PROVIDER || !provider_) return {};
    // std::any matches exact types only: storing provider_ as it is would make a cast to
    // shared_ptr<IHeyzapProvider> fail.
    return std::shared_ptr<IHeyzapProvider>(provider_);
}

void AdsModuleHeyzap::destroy() {
    if (provider_) provider_->destroy();
    BaseModule::destroy();
}

}  // namespace services::ads
