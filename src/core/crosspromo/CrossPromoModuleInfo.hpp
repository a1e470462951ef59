// The cross-promotion module's description: "CrossPromoModule", version "1.0.1", after "GUI MODULE",
// "PanelManagerModule" and "AssetsModule".
#pragma once

#include "core/modules/BaseModuleInfo.hpp"

namespace core::crosspromo {

class CrossPromoModuleInfo : public modules::BaseModuleInfo {
public:
    CrossPromoModuleInfo();
};

}  // namespace core::crosspromo
