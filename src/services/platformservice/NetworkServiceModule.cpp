/*
 * Ties the creator's life to the module's: initialize makes it, getRealization serves it and
 * destroy ends it.
 */
#include "services/platformservice/NetworkServiceModule.hpp"

#include <string>

#include "core/common/ErrorLog.hpp"
#include "core/modules/Parameters.hpp"
#include "services/platformservice/NetworkServiceModuleInfo.hpp"

namespace services::platformservice {

NetworkServiceModule::NetworkServiceModule() {
    interfaces_.emplace_back(INTERFACE_NETWORK_SERVICE_CREATOR);
    info_ = std::make_shared<NetworkServiceModuleInfo>();
}

void NetworkServiceModule::initialize(core::IApplicationContext& context, const core::modules::ParametersPtr& params) {
    BaseModule::initialize(context, params);
    const auto* ping = core::modules::parameterAs<std::string>(params.get(), PARAM_DEFAULT_PING_URL);
    creator_ = std::make_shared<NetworkServiceCreator>(ping != nullptr ? *ping : std::string());
    // Reported last, so the creator can already be served when the module counts as ready.
    handleModuleInitialization();
}

std::any NetworkServiceModule::getRealization(std::string_view interfaceName) const {
    if (interfaceName != INTERFACE_NETWORK_SERVICE_CREATOR) {
        core::common::ErrorLog::add("interface not registred");
        return {};
    }
    if (!creator_) return {};
    // std::any matches exact types only, so the pointer is converted to the interface before
    // wrapping; a caller's any_cast to the interface pointer would otherwise fail.
    return std::shared_ptr<INetworkServiceCreator>(creator_);
}

void NetworkServiceModule::destroy() {
    BaseModule::destroy();
    // Others may still share the creator, so it is destroyed explicitly; releasing the pointer
    // alone would leave it working for them.
    if (creator_) creator_->destroy();
    creator_.reset();
}

}  // namespace services::platformservice
