/*
 * Takes the module's name from AnalyticModule::MODULE_NAME, so the two cannot differ, and sets the
 * version.
 */
#include "core/analytic/AnalyticModuleInfo.hpp"

#include "core/analytic/AnalyticModule.hpp"

namespace core::analytic {

AnalyticModuleInfo::AnalyticModuleInfo() : BaseModuleInfo(std::string(AnalyticModule::MODULE_NAME)) {
    version_ = "2.0.4 stable";
}

}  // namespace core::analytic
