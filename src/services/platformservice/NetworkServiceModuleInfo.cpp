/*
 * Describes the module under the name NetworkServiceModule itself declares, so the two cannot
 * drift apart.
 */
#include "services/platformservice/NetworkServiceModuleInfo.hpp"

#include "services/platformservice/NetworkServiceModule.hpp"

namespace services::platformservice {

NetworkServiceModuleInfo::NetworkServiceModuleInfo() : BaseModuleInfo(std::string(NetworkServiceModule::MODULE_NAME)) {
    version_ = "1.0.5";
}

}  // namespace services::platformservice
