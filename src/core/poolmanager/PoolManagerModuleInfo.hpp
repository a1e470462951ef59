// Description of the pool module: "PoolManagerModule", version "1.0.0", no dependencies.
#pragma once

#include "core/modules/BaseModuleInfo.hpp"

namespace core::poolmanager {

class PoolManagerModuleInfo : public modules::BaseModuleInfo {
public:
    PoolManagerModuleInfo();
};

}  // namespace core::poolmanager
