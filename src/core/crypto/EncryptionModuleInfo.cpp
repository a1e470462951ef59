/*
 * Passes the module's name constant to the base class and sets the version.
 */
#include "core/crypto/EncryptionModuleInfo.hpp"

#include "core/crypto/EncryptionModule.hpp"

namespace core::crypto {

EncryptionModuleInfo::EncryptionModuleInfo() : BaseModuleInfo(std::string(EncryptionModule::MODULE_NAME)) {
    version_ = "1.0.0";
}

}  // namespace core::crypto
