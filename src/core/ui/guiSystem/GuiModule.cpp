/*
 * Announces the builder's interface at construction, creates the builder in initialize() and hands
 * it out until destroy() drops the module's reference.
 */
#include "core/ui/guiSystem/GuiModule.hpp"

#include "core/ui/guiSystem/GuiModuleInfo.hpp"

namespace core::ui::guiSystem {

GuiModule::GuiModule() {
    interfaces_.emplace_back(INTERFACE_GUI_BUILDER);
    info_ = std::make_shared<GuiModuleInfo>();
}

void GuiModule::initialize(IApplicationContext& context, const modules::ParametersPtr& /*params*/) {
    builder_ = std::make_shared<GuiBuilder>(&context);
    handleModuleInitialization();
}

std::any GuiModule::getRealization(std::string_view interfaceName) const {
    if (interfaceName != INTERFACE_GUI_BUILDER || !builder_) return {};
    // Converted first because any_cast needs the exact type: callers must ask for
    // shared_ptr<IGuiBuilder>.
    return std::shared_ptr<IGuiBuilder>(builder_);
}

void GuiModule::destroy() {
    BaseModule::destroy();
    builder_.reset();
}

}  // namespace core::ui::guiSystem
