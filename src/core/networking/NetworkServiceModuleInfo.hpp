// The network-service module's description: "NetworkServiceModule", version "1.0.5", no dependencies.
#pragma once

#include "core/modules/BaseModuleInfo.hpp"

namespace core::networking {

class NetworkServiceModuleInfo : public modules::BaseModuleInfo {
public:
    NetworkServiceModuleInfo();
};

}  // namespace core::networking
