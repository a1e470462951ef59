/*
 * Takes the name from the module's own constant, so both share one definition.
 */
#include "core/social/FacebookModuleInfo.hpp"

#include "core/social/FacebookModule.hpp"

namespace core::social {

FacebookModuleInfo::FacebookModuleInfo() : BaseModuleInfo(std::string(FacebookModule::MODULE_NAME)) {
    version_ = "1.0.0 dev";
}

}  // namespace core::social
