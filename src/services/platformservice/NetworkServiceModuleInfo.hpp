// The network-service module's description: "NetworkServiceModule", version "1.0.5", no dependencies.
#pragma once

#include "core/modules/BaseModuleInfo.hpp"

namespace services::platformservice {

class NetworkServiceModuleInfo : public core::modules::BaseModuleInfo {
public:
    NetworkServiceModuleInfo();
};

}  // namespace services::platformservice
