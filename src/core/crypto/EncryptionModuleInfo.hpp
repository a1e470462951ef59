// The encryption module's description: "EncryptionModule", version "1.0.0", no dependencies.
#pragma once

#include "core/modules/BaseModuleInfo.hpp"

namespace core::crypto {

class EncryptionModuleInfo : public modules::BaseModuleInfo {
public:
    EncryptionModuleInfo();
};

}  // namespace core::crypto
