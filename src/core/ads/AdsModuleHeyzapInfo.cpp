/*
 * Takes the module's name from AdsModuleHeyzap::MODULE_NAME, so the two cannot differ, and sets
 * the version.
 */
#include "core/ads/AdsModuleHeyzapInfo.hpp"

#include "core/ads/AdsModuleHeyzap.hpp"

namespace core::ads {

AdsModuleHeyzapInfo::AdsModuleHeyzapInfo() : BaseModuleInfo(std::string(AdsModuleHeyzap::MODULE_NAME)) {
    version_ = "1.0.0";
}

}  // namespace core::ads
