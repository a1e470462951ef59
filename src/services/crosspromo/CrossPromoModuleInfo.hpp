// The cross-promotion module's description: "CrossPromoModule", version "1.0.1", after "GUI MODULE",
// "PanelManagerModule" and "AssetsModule".
#pragma once

#include "core/modules/BaseModuleInfo.hpp"

namespace services::crosspromo {

class CrossPromoModuleInfo : public core::modules::BaseModuleInfo {
public:
    CrossPromoModuleInfo();
};

}  // namespace services::crosspromo
