/*
 * Connects the cross-promotion manager to the module system. The constructor announces the
 * interface and the module's description; initialize() then builds the manager from the context's
 * services, and getRealization() hands it out until destroy() drops it.
 */
#include "services/crosspromo/CrossPromoModule.hpp"

#include <string>

#include "core/IApplicationContext.hpp"
#include "core/assets/fileManager/IFileManager.hpp"
#include "core/assets/resourceManager/IResourceManager.hpp"
#include "core/assets/textureManager/ITextureManager.hpp"
#include "core/panels/panelManager/IPanelManager.hpp"
#include "core/ui/guiSystem/IGuiBuilder.hpp"
#include "services/crosspromo/CrossPromoModuleInfo.hpp"

namespace services::crosspromo {

CrossPromoModule::CrossPromoModule() {
    interfaces_.emplace_back(INTERFACE_CROSS_PROMOTION_MANAGER);
    info_ = std::make_shared<CrossPromoModuleInfo>();
}

void CrossPromoModule::initialize(core::IApplicationContext& context, const core::modules::ParametersPtr& params) {
    // A null pointer means the parameter is absent; the manager then gets an empty address and its
    // isEnabled() returns false.
    const auto* url = core::modules::parameterAs<std::string>(params.get(), PARAM_REMOTE_SERVER_URL);
    CrossPromotionManager::Services services{
        context.getRealization<core::ui::guiSystem::IGuiBuilder>(),
        context.getRealization<core::panels::panelManager::IPanelManager>(),
        context.getRealization<core::assets::textureManager::ITextureManager>(),
        context.getRealization<core::assets::fileManager::IFileManager>(),
        context.getRealization<core::assets::resourceManager::IResourceManager>(),
    };
    manager_ = std::make_shared<CrossPromotionManager>(url != nullptr ? *url : std::string(), std::move(services));
    // Comes after manager_ is set, because getRealization() returns an empty value while it is
    // null.
    handleModuleInitialization();
}

std::any CrossPromoModule::getRealization(std::string_view interfaceName) const {
    if (interfaceName != INTERFACE_CROSS_PROMOTION_MANAGER || !manager_) return {};
    // The std::any must hold exactly this interface pointer type: std::any_cast does not convert
    // from a pointer to the concrete manager.
    return std::shared_ptr<ICrossPromotionManager>(manager_);
}

}  // namespace services::crosspromo
