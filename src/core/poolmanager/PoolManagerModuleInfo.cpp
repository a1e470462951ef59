/*
 * Supplies the module's description, taking the name from PoolManagerModule so both stay the same.
 */
#include "core/poolmanager/PoolManagerModuleInfo.hpp"

#include "core/poolmanager/PoolManagerModule.hpp"

namespace core::poolmanager {

PoolManagerModuleInfo::PoolManagerModuleInfo() : BaseModuleInfo(std::string(PoolManagerModule::MODULE_NAME)) {
    version_ = "1.0.0";
}

}  // namespace core::poolmanager
