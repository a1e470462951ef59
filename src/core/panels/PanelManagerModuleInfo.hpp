// The panel manager module's description: "PanelManagerModule", version "1.0.2 stable", after "FSMModule".
#pragma once

#include "core/modules/BaseModuleInfo.hpp"

namespace core::panels {

class PanelManagerModuleInfo : public modules::BaseModuleInfo {
public:
    PanelManagerModuleInfo();
};

}  // namespace core::panels
