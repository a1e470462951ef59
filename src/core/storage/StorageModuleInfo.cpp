/*
 * Fills in the storage module's description: its name, taken from StorageModule, and its version.
 */
#include "core/storage/StorageModuleInfo.hpp"

#include "core/storage/StorageModule.hpp"

namespace core::storage {

StorageModuleInfo::StorageModuleInfo() : BaseModuleInfo(std::string(StorageModule::MODULE_NAME)) {
    version_ = "1.0.0 stable";
}

}  // namespace core::storage
