// The ads module's description: "AdsModuleHeyzap", version "1.0.0", no dependencies.
#pragma once

#include "core/modules/BaseModuleInfo.hpp"

namespace services::ads {

class AdsModuleHeyzapInfo : public core::modules::BaseModuleInfo {
public:
    AdsModuleHeyzapInfo();
};

}  // namespace services::ads
