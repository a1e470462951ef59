/*
 * Fills in the version and the one dependency of the module.
 */
#include "core/sounds/SoundModuleInfo.hpp"

namespace core::sounds {

SoundModuleInfo::SoundModuleInfo(std::string name) : BaseModuleInfo(std::move(name)) {
    version_ = VERSION_1_0_3;
    addDependency("AssetsModule");
}

}  // namespace core::sounds
