/*
 * Fills in the module's description, taking the name from the module class's own constant.
 */
#include "core/gameservice/GameServicesModuleInfo.hpp"

#include "core/gameservice/GameServicesModule.hpp"

namespace core::gameservice {

GameServicesModuleInfo::GameServicesModuleInfo() : BaseModuleInfo(std::string(GameServicesModule::MODULE_NAME)) {
    version_ = "1.0.2";
}

}  // namespace core::gameservice
