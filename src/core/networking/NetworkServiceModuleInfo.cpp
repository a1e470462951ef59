/*
 * Hands the name to the base constructor; the version is an inherited field, hence set in the
 * body.
 */
#include "core/networking/NetworkServiceModuleInfo.hpp"

#include "core/networking/NetworkServiceModule.hpp"

namespace core::networking {

NetworkServiceModuleInfo::NetworkServiceModuleInfo() : BaseModuleInfo(std::string(NetworkServiceModule::MODULE_NAME)) {
    version_ = "1.0.5";
}

}  // namespace core::networking
