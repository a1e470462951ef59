// The storage module's description: "StorageModule", version "1.0.0 stable", no dependencies.
#pragma once

#include "core/modules/BaseModuleInfo.hpp"

namespace core::storage {

class StorageModuleInfo : public modules::BaseModuleInfo {
public:
    StorageModuleInfo();
};

}  // namespace core::storage
