// The module that makes the social-network manager from its parameters and serves it as IFacebookManager.
#pragma once

#include <any>
#include <memory>
#include <string_view>

#include "core/modules/BaseModule.hpp"
#include "services/social/FacebookManager.hpp"

namespace services::social {

/// Owns the manager until destroy().
class FacebookModule : public core::modules::BaseModule {
public:
    static constexpr std::string_view MODULE_NAME = "FacebookModule";
    static constexpr std::string_view INTERFACE_FACEBOOK_MANAGER = IFacebookManager::kQualifiedName;
    static constexpr std::string_view PARAM_APP_ID = "facebook.app.id";
    static constexpr std::string_view PARAM_AUTHENTICATE_LOCATION =
        "facebook.api.facebook_platform_authentificate_location";
    static constexpr std::string_view PARAM_AUTHENTICATE_RS = "facebook.api.facebook_platform_authentificate_rs";
    static constexpr std::string_view PARAM_API_VERSION = "facebook.api.version";

    FacebookModule();
    /// Makes the manager over the stage's social-network extension with the four texts (an absent one keeps the
    /// manager's default), initialises it and reports ready at once; a second call does nothing.
    void initialize(core::IApplicationContext& context, const core::modules::ParametersPtr& params) override;
    /// std::shared_ptr<IFacebookManager> for its interface once initialised; empty otherwise.
    [[nodiscard]] std::any getRealization(std::string_view interfaceName) const override;
    void destroy() override;

private:
    std::shared_ptr<FacebookManager> manager_;
};

}  // namespace services::social
