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

    NetworkServiceModule();
    /// Makes the creator and reports ready at once; reads no parameter.
    void initialize(core::IApplicationContext& context, const core::modules::ParametersPtr& params) override;
    /// std::shared_ptr<INetworkServiceCreator> for its interface once initialised; empty otherwise.
    [[nodiscard]] std::any getRealization(std::string_view interfaceName) const override;
    void destroy() override;

private:
    std::shared_ptr<NetworkServiceCreator> creator_;
};

}  // namespace services::platformservice
