// The game-services module's description: "GameServicesModule", version "1.0.2", no dependencies.
#pragma once

#include "core/modules/BaseModuleInfo.hpp"

namespace services::gameservices {

class GameServicesModuleInfo : public core::modules::BaseModuleInfo {
public:
    GameServicesModuleInfo();
};

}  // namespace services::gameservices
