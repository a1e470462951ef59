/*
 * Names the modules that the cross-promotion module depends on, taking each name from that
 * module's own constant so a rename carries over; the explicit std::string is needed because a
 * string_view does not convert implicitly.
 */
#include "services/crosspromo/CrossPromoModuleInfo.hpp"

#include "core/assets/AssetsModule.hpp"
#include "core/panels/PanelManagerModule.hpp"
#include "core/ui/guiSystem/GuiModule.hpp"
#include "services/crosspromo/CrossPromoModule.hpp"

namespace services::crosspromo {

CrossPromoModuleInfo::CrossPromoModuleInfo() : BaseModuleInfo(std::string(CrossPromoModule::MODULE_NAME)) {
    version_ = "1.0.1";
    addDependency(std::string(core::ui::guiSystem::GuiModule::MODULE_NAME));
    addDependency(std::string(core::panels::PanelManagerModule::MODULE_NAME));
    addDependency(std::string(core::assets::AssetsModule::MODULE_NAME));
}

}  // namespace services::crosspromo
