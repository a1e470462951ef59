// The ads module's description: "AdsModuleHeyzap", version "1.0.0", no dependencies.
#pragma once

#include "core/modules/BaseModuleInfo.hpp"

namespace core::ads {

class AdsModuleHeyzapInfo : public modules::BaseModuleInfo {
public:
    AdsModuleHeyzapInfo();
};

}  // namespace core::ads
