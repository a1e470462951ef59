/*
 * Builds the cross-promotion manager and offers it by interface name. The constructor registers
 * that name and the module's description. initialize() gathers five services from the context and
 * makes the manager, which getRealization() then shares with its callers.
 */
#include "core/crosspromo/CrossPromoModule.hpp"

#include <string>

#include "core/IApplicationContext.hpp"
#include "core/assets/fileManager/IFileManager.hpp"
#include "core/assets/resourceManager/IResourceManager.hpp"
#include "core/assets/textureManager/ITextureManager.hpp"
#include "core/crosspromo/CrossPromoModuleInfo.hpp"
#include "core/panels/panelManager/IPanelManager.hpp"
#include "core/ui/guiSystem/IGuiBuilder.hpp"

namespace core::crosspromo {

CrossPromoModule::CrossPromoModule() {
    interfaces_.emplace_back(INTERFACE_CROSS_PROMOTION_MANAGER);
    info_ = std::make_shared<CrossPromoModuleInfo>();
}

void CrossPromoModule::initialize(IApplicationContext& context, const modules::ParametersPtr& params) {
    const auto* url = modules::parameterAs<std::string>(params.get(), PARAM_REMOTE_SERVER_URL);
    CrossPromotionManager::Services services{
        context.getRealization<ui::guiSystem::IGuiBuilder>(),
        context.getRealization<panels::panelManager::IPanelManager>(),
        context.getRealization<assets::textureManager::ITextureManager>(),
        context.getRealization<assets::fileManager::IFileManager>(),
        context.getRealization<assets::resourceManager::IResourceManager>(),
    };
    // When parameterAs gives null, the manager gets an empty URL and initialisation goes on.
    manager_ = std::make_shared<CrossPromotionManager>(url != nullptr ? *url : std::string(), std::move(services));
    // Reported last, so that manager_ is set by the time the module counts as ready.
    handleModuleInitialization();
}

std::any CrossPromoModule::getRealization(std::string_view interfaceName) const {
    if (interfaceName != INTERFACE_CROSS_PROMOTION_MANAGER || !manager_) return {};
    // std::any gives back only the exact type stored, so the pointer is converted to the interface
    // first.
    return std::shared_ptr<ICrossPromotionManager>(manager_);
}

}  // namespace core::crosspromo
