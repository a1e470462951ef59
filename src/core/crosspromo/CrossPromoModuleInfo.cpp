/*
 * Describes the module in its constructor, taking its own name and those of the three modules it
 * depends on from their MODULE_NAME constants, so that a changed constant carries over here.
 */
#include "core/crosspromo/CrossPromoModuleInfo.hpp"

#include "core/assets/AssetsModule.hpp"
#include "core/crosspromo/CrossPromoModule.hpp"
#include "core/panels/PanelManagerModule.hpp"
#include "core/ui/guiSystem/GuiModule.hpp"

namespace core::crosspromo {

CrossPromoModuleInfo::CrossPromoModuleInfo() : BaseModuleInfo(std::string(CrossPromoModule::MODULE_NAME)) {
    version_ = "1.0.1";
    addDependency(std::string(ui::guiSystem::GuiModule::MODULE_NAME));
    addDependency(std::string(panels::PanelManagerModule::MODULE_NAME));
    addDependency(std::string(assets::AssetsModule::MODULE_NAME));
}

}  // namespace core::crosspromo
