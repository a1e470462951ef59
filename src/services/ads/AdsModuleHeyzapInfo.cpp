/*
 * Takes the name from the module's own constant, so the two cannot differ.
 */
#include "services/ads/AdsModuleHeyzapInfo.hpp"

#include "services/ads/AdsModuleHeyzap.hpp"

namespace services::ads {

AdsModuleHeyzapInfo::AdsModuleHeyzapInfo() : BaseModuleInfo(std::string(AdsModuleHeyzap::MODULE_NAME)) {
    version_ = "1.0.0";
}

}  // namespace services::ads
