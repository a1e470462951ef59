// The game-services module's description: "GameServicesModule", version "1.0.2", no dependencies.
#pragma once

#include "core/modules/BaseModuleInfo.hpp"

namespace core::gameservice {

class GameServicesModuleInfo : public modules::BaseModuleInfo {
public:
    GameServicesModuleInfo();
};

}  // namespace core::gameservice
