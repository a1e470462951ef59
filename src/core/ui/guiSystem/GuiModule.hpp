// The module that makes the GUI builder over the application context and serves it as IGuiBuilder.
#pragma once

#include <any>
#include <memory>
#include <string_view>

#include "core/modules/BaseModule.hpp"
#include "core/ui/guiSystem/GuiBuilder.hpp"

namespace core::ui::guiSystem {

/// Owns the builder until destroy().
class GuiModule : public modules::BaseModule {
public:
    static constexpr std::string_view MODULE_NAME = "GUI MODULE";
    static constexpr std::string_view INTERFACE_GUI_BUILDER = IGuiBuilder::kQualifiedName;

    GuiModule();
    /// Makes the builder and reports ready at once; reads no parameter.
    void initialize(IApplicationContext& context, const modules::ParametersPtr& params) override;
    /// std::shared_ptr<IGuiBuilder> for INTERFACE_GUI_BUILDER once initialised; empty otherwise.
    [[nodiscard]] std::any getRealization(std::string_view interfaceName) const override;
    void destroy() override;

private:
    std::shared_ptr<GuiBuilder> builder_;
};

}  // namespace core::ui::guiSystem
