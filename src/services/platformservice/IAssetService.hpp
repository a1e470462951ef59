// The asset platform service: the service engine on the "assetService" address; nothing in the game uses it.
#pragma once

#include <string_view>

#include "services/platformservice/service/IBaseNetworkService.hpp"

namespace services::platformservice {

class IAssetService : public virtual service::IBaseNetworkService {
public:
    static constexpr std::string_view kQualifiedName = "core.networking::IAssetService";
};

}  // namespace services::platformservice
