// The state-machine module's description: "FSMModule", version "1.0.2", depends on "EventBusModule".
#pragma once

#include "core/modules/BaseModuleInfo.hpp"

namespace core::fsm {

class FSMModuleInfo : public modules::BaseModuleInfo {
public:
    FSMModuleInfo();
};

}  // namespace core::fsm
