#include "services/platformservice/NetworkServiceModule.hpp"

#include "services/platformservice/NetworkServiceModuleInfo.hpp"

namespace services::platformservice {

NetworkServiceModule::NetworkServiceModule() {
    interfaces_.emplace_back(INTERFACE_NETWORK_SERVICE_CREATOR);
    info_ = std::make_shared<NetworkServiceModuleInfo>();
}

void NetworkServiceModule::initialize(core::IApplicationContext& /*context*/,
                                      const core::modules::ParametersPtr& /*params*/) {
    creator_ = std::make_shared<NetworkServiceCreator>();
    handleModuleInitialization();
}

std::any NetworkServiceModule::getRealization(std::string_view interfaceName) const {
    if (interfaceName != INTERFACE_NETWORK_SERVICE_CREATOR || !creator_) return {};
    return std::shared_ptr<INetworkServiceCreator>(creator_);
}

void NetworkServiceModule::destroy() {
    if (creator_) creator_->destroy();
    creator_.reset();
}

}  // namespace services::platformservice
