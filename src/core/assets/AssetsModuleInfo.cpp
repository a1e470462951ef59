/*
 * Names the module through the base class and stamps its version.
 */
#include "core/assets/AssetsModuleInfo.hpp"

namespace core::assets {

AssetsModuleInfo::AssetsModuleInfo(std::string name) : BaseModuleInfo(std::move(name)) {
    version_ = VERSION;
}

}  // namespace core::assets
