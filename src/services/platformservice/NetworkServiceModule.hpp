// The module that makes the network-service creator and serves it as INetworkServiceCreator.
#pragma once

#include <any>
#include <memory>
#include <string_view>

#include "core/modules/BaseModule.hpp"
#include "services/platformservice/NetworkServiceCreator.hpp"

namespace services::platformservice {

/// Owns the creator until destroy().
class NetworkServiceModule : public core::modules::BaseModule {
public:
    static constexpr std::string_view MODULE_NAME = "NetworkServiceModule";
    static constexpr std::string_view INTERFACE_NETWORK_SERVICE_CREATOR = INetworkServiceCreator::kQualifiedName;
    /// Module parameter (text): the address the services' connection watch pings when the settings name none.
    static constexpr std::string_view PARAM_DEFAULT_PING_URL = "networkService.defaultPingUrl";

    NetworkServiceModule();
    /// Makes the creator (with PARAM_DEFAULT_PING_URL when given) and reports ready at once.
    void initialize(core::IApplicationContext& context, const core::modules::ParametersPtr& params) override;
    /// std::shared_ptr<INetworkServiceCreator> for its interface once initialised; empty before. Any other name
    /// reports "interface not registred" through ErrorLog.add and gives nothing.
    [[nodiscard]] std::any getRealization(std::string_view interfaceName) const override;
    void destroy() override;

private:
    std::shared_ptr<NetworkServiceCreator> creator_;
};

}  // namespace services::platformservice
