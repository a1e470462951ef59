// The analytics module's description: "AnalyticModule", version "2.0.4 stable", no dependencies.
#pragma once

#include "core/modules/BaseModuleInfo.hpp"

namespace services::analytics {

class AnalyticModuleInfo : public core::modules::BaseModuleInfo {
public:
    AnalyticModuleInfo();
};

}  // namespace services::analytics
