// The GUI module's description: "GUI MODULE", version "1.0.3", after "EventBusModule".
#pragma once

#include "core/modules/BaseModuleInfo.hpp"

namespace core::ui::guiSystem {

class GuiModuleInfo : public modules::BaseModuleInfo {
public:
    GuiModuleInfo();
};

}  // namespace core::ui::guiSystem
