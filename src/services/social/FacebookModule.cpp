/*
 * Builds the manager from text parameters and hands it out by interface name. The constructor only
 * announces the interface; the manager itself appears in initialize, and until then a lookup
 * yields an empty any.
 */
#include "services/social/FacebookModule.hpp"

#include <string>

#include "services/social/FacebookModuleInfo.hpp"

namespace services::social {

namespace {

// A missing parameter, or one that isn't a std::string, becomes an empty text. An empty
// application id makes the manager report itself as not enabled.
std::string text(const core::modules::ParametersPtr& params, std::string_view key) {
    const auto* value = core::modules::parameterAs<std::string>(params.get(), key);
    return value != nullptr ? *value : std::string();
}

}  // namespace

FacebookModule::FacebookModule() {
    interfaces_.emplace_back(INTERFACE_FACEBOOK_MANAGER);
    info_ = std::make_shared<FacebookModuleInfo>();
}

void FacebookModule::initialize(core::IApplicationContext& /*context*/, const core::modules::ParametersPtr& params) {
    if (manager_) return;
    manager_ = std::make_shared<FacebookManager>(text(params, PARAM_APP_ID), text(params, PARAM_AUTHENTICATE_LOCATION),
                                                 text(params, PARAM_AUTHENTICATE_RS), text(params, PARAM_API_VERSION));
    manager_->initialize();
    // Reported last, when manager_ is set and initialised, so getRealization can already serve it.
    handleModuleInitialization();
}

std::any FacebookModule::getRealization(std::string_view interfaceName) const {
    if (interfaceName != INTERFACE_FACEBOOK_MANAGER || !manager_) return {};
    // Converted to the interface pointer on purpose: std::any_cast needs the exact stored type and
    // wouldn't find a shared_ptr<FacebookManager> under this one.
    return std::shared_ptr<IFacebookManager>(manager_);
}

void FacebookModule::destroy() {
    if (manager_) manager_->destroy();
}

}  // namespace services::social
