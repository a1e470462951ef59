/*
 * Reads its name from the module's constant, so a rename there carries over here.
 */
#include "services/analytics/AnalyticModuleInfo.hpp"

#include "services/analytics/AnalyticModule.hpp"

namespace services::analytics {

AnalyticModuleInfo::AnalyticModuleInfo() : BaseModuleInfo(std::string(AnalyticModule::MODULE_NAME)) {
    version_ = "2.0.4 stable";
}

}  // namespace services::analytics
