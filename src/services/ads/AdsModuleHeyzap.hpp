// The module that makes the ad provider from its parameters and serves it as IHeyzapProvider.
#pragma once

#include <any>
#include <memory>
#include <string_view>

#include "core/modules/BaseModule.hpp"
#include "services/ads/AdsProviderHeyzapMobileImpl.hpp"

namespace services::ads {

/// Owns the provider; destroy() destroys it, then the base module.
class AdsModuleHeyzap : public core::modules::BaseModule {
public:
    static constexpr std::string_view MODULE_NAME = "AdsModuleHeyzap";
    static constexpr std::string_view INTERFACE_HEYZAP_PROVIDER = IHeyzapProvider::kQualifiedName;
    /// Text: the ad-mediation publisher key.
    static constexpr std::string_view PARAM_APP_ID = "param.AdsModuleHeyzapMobile.appId";
    /// Boolean; only the boolean true counts, anything else is false.
    static constexpr std::string_view PARAM_DISABLE_AUTO_FETCH = "param.AdsModuleHeyzapMobile.disableAutoFetch";

    AdsModuleHeyzap();
    /// Makes the provider with the two values and reports ready at once.
    void initialize(core::IApplicationContext& context, const core::modules::ParametersPtr& params) override;
    /// std::shared_ptr<IHeyzapProvider> for its interface once initialised; empty otherwise.
    [[nodiscard]] std::any getRealization(std::string_view interfaceName) const override;
    void destroy() override;

private:
    std::shared_ptr<AdsProviderHeyzapMobileImpl> provider_;
};

}  // namespace services::ads
