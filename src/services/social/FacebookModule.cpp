/*
 * Builds one social-network manager from the module's parameters and the stage's extension, then
 * serves it under a single interface name. Until initialize() has run, getRealization() answers
 * empty.
 */
#include "services/social/FacebookModule.hpp"

#include <string>

#include "core/CommonContextParams.hpp"
#include "platform/ext/Extensions.hpp"
#include "platform/native/NativeStage.hpp"
#include "platform/runtime/Runtime.hpp"
#include "services/social/FacebookModuleInfo.hpp"

namespace services::social {

namespace {

// The default applies only when the lookup finds nothing; a text that is present but empty is
// kept. An absent application id becomes empty, which leaves the manager's isEnabled() false.
std::string text(const core::modules::ParametersPtr& params, std::string_view key, std::string_view absent = {}) {
    const auto* value = core::modules::parameterAs<std::string>(params.get(), key);
    return value != nullptr ? *value : std::string(absent);
}

}  // namespace

FacebookModule::FacebookModule() {
    interfaces_.emplace_back(INTERFACE_FACEBOOK_MANAGER);
    info_ = std::make_shared<FacebookModuleInfo>();
}

void FacebookModule::initialize(core::IApplicationContext& context, const core::modules::ParametersPtr& params) {
    if (manager_) return;
    BaseModule::initialize(context, params);
    // The parameter itself holds a pointer, so both levels are checked. Without a stage the
    // extension stays null and the manager is still made.
    const auto* stage = core::modules::parameterAs<platform::native::NativeStage*>(
        params.get(), core::CommonContextParams::PARAM_STAGE);
    std::shared_ptr<platform::ext::ISocialNetworkExtension> extension;
    if (stage != nullptr && *stage != nullptr) extension = (*stage)->runtime().extensions().socialNetworkRef();
    manager_ = std::make_shared<FacebookManager>(
        text(params, PARAM_APP_ID), text(params, PARAM_AUTHENTICATE_LOCATION, FacebookManager::DEFAULT_LOCATION),
        text(params, PARAM_AUTHENTICATE_RS, FacebookManager::DEFAULT_RS),
        text(params, PARAM_API_VERSION, FacebookManager::DEFAULT_API_VERSION), std::move(extension));
    // manager_ is set before readiness is reported, so getRealization() can already answer by
    // then.
    manager_->initialize();
    handleModuleInitialization();
}

std::any FacebookModule::getRealization(std::string_view interfaceName) const {
    if (interfaceName != INTERFACE_FACEBOOK_MANAGER || !manager_) return {};
    // std::any_cast needs the exact stored type, so callers must ask for the interface pointer,
    // not FacebookManager.
    return std::shared_ptr<IFacebookManager>(manager_);
}

void FacebookModule::destroy() {
    if (manager_) manager_->destroy();
    BaseModule::destroy();
}

}  // namespace services::social
