/*
 * Registers the GUI module's name and version with the base description and declares the event bus
 * module as its dependency.
 */
#include "core/ui/guiSystem/GuiModuleInfo.hpp"

#include "core/eventbus/EventBusModule.hpp"
#include "core/ui/guiSystem/GuiModule.hpp"

namespace core::ui::guiSystem {

GuiModuleInfo::GuiModuleInfo() : BaseModuleInfo(std::string(GuiModule::MODULE_NAME)) {
    version_ = "1.0.3";
    addDependency(std::string(eventbus::EventBusModule::MODULE_NAME));
}

}  // namespace core::ui::guiSystem
