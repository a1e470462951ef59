/*
 * Takes the name from FacebookModule::MODULE_NAME, so module and description can't drift apart.
 */
#include "services/social/FacebookModuleInfo.hpp"

#include "services/social/FacebookModule.hpp"

namespace services::social {

FacebookModuleInfo::FacebookModuleInfo() : BaseModuleInfo(std::string(FacebookModule::MODULE_NAME)) {
    version_ = "1.0.0 dev";
}

}  // namespace services::social
