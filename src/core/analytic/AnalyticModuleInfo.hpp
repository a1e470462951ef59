// The analytics module's description: "AnalyticModule", version "2.0.4 stable", no dependencies.
#pragma once

#include "core/modules/BaseModuleInfo.hpp"

namespace core::analytic {

class AnalyticModuleInfo : public modules::BaseModuleInfo {
public:
    AnalyticModuleInfo();
};

}  // namespace core::analytic
