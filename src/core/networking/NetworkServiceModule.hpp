// The module that makes the network-service creator and serves it as INetworkServiceCreator.
#pragma once

#include <any>
#include <memory>
#include <string_view>

#include "core/modules/BaseModule.hpp"
#include "core/networking/NetworkServiceCreator.hpp"

namespace core::networking {

/// Owns the creator until destroy().
class NetworkServiceModule : public modules::BaseModule {
public:
    static constexpr std::string_view MODULE_NAME = "NetworkServiceModule";
    static constexpr std::string_view INTERFACE_NETWORK_SERVICE_CREATOR = INetworkServiceCreator::kQualifiedName;

    NetworkServiceModule();
    /// Makes the creator and reports ready at once; reads no parameter.
    void initialize(IApplicationContext& context, const modules::ParametersPtr& params) override;
    /// std::shared_ptr<INetworkServiceCreator> for its interface once initialised; empty otherwise.
    [[nodiscard]] std::any getRealization(std::string_view interfaceName) const override;
    void destroy() override;

private:
    std::shared_ptr<NetworkServiceCreator> creator_;
};

}  // namespace core::networking
