/*
 * Passes the module's own name constant to the base description, so the two cannot differ.
 */
#include "services/gameservices/GameServicesModuleInfo.hpp"

#include "services/gameservices/GameServicesModule.hpp"

namespace services::gameservices {

GameServicesModuleInfo::GameServicesModuleInfo() : BaseModuleInfo(std::string(GameServicesModule::MODULE_NAME)) {
    version_ = "1.0.2";
}

}  // namespace services::gameservices
