/*
 * Gathers the context's services and the stage's runtime into one bundle, builds the manager from
 * it and hands that manager out in a std::any. Nothing is served before initialize() or after
 * destroy(). A repeated initialize() shuts the earlier manager down before replacing it, and
 * readiness is reported last, once the new manager can be fetched.
 */
#include "services/crosspromo/CrossPromoModule.hpp"

#include <string>

#include "core/CommonContextParams.hpp"
#include "core/IApplicationContext.hpp"
#include "core/assets/TextureContextParameter.hpp"
#include "core/assets/fileManager/IFileManager.hpp"
#include "core/assets/resourceManager/IResourceManager.hpp"
#include "core/assets/textureManager/AdvancedTexture.hpp"
#include "core/assets/textureManager/ITextureContext.hpp"
#include "core/assets/textureManager/ITextureManager.hpp"
#include "core/panels/panelManager/IPanelManager.hpp"
#include "core/ui/guiSystem/IGuiBuilder.hpp"
#include "platform/native/NativeStage.hpp"
#include "platform/runtime/Runtime.hpp"
#include "services/crosspromo/CrossPromoModuleInfo.hpp"

namespace services::crosspromo {

namespace {

platform::runtime::Runtime* runtimeOf(const core::modules::Parameters* params) {
    // The parameter's value is itself a pointer, so this is a pointer to a pointer: the outer one
    // is null when the parameter is absent, the inner one when it holds no stage. Both are checked
    // before use.
    const auto* stage =
        core::modules::parameterAs<platform::native::NativeStage*>(params, core::CommonContextParams::PARAM_STAGE);
    return stage != nullptr && *stage != nullptr ? &(*stage)->runtime() : nullptr;
}

}  // namespace

CrossPromoModule::CrossPromoModule() {
    interfaces_.emplace_back(INTERFACE_CROSS_PROMOTION_MANAGER);
    info_ = std::make_shared<CrossPromoModuleInfo>();
}

CrossPromoModule::~CrossPromoModule() {
    // Inside a destructor the call resolves to this class's own destroy(). After an earlier
    // explicit destroy() the manager is already null and is skipped.
    destroy();
}

void CrossPromoModule::initialize(core::IApplicationContext& context, const core::modules::ParametersPtr& params) {
    const auto* url = core::modules::parameterAs<std::string>(params.get(), PARAM_REMOTE_SERVER_URL);
    platform::runtime::Runtime* runtime = runtimeOf(params.get());
    auto textureContext = core::assets::textureContextOf(params.get());
    BaseCrossPromotionManager::Services services{
        .guiBuilder = context.getRealization<core::ui::guiSystem::IGuiBuilder>(),
        .panelManager = context.getRealization<core::panels::panelManager::IPanelManager>(),
        .textureManager = context.getRealization<core::assets::textureManager::ITextureManager>(),
        .fileManager = context.getRealization<core::assets::fileManager::IFileManager>(),
        .resourceManager = context.getRealization<core::assets::resourceManager::IResourceManager>(),
        .runtime = runtime,
        .random = runtime != nullptr ? &runtime->random() : nullptr,
        .makeTexture = [textureContext](const core::assets::fileManager::Picture& picture)
            -> std::shared_ptr<platform::display::Texture> {
            // The lambda holds its own copy of the texture context, because the manager keeps
            // calling it after initialize() has returned.
            return core::assets::textureManager::AdvancedTexture::fromBitmapData(*textureContext, picture, 1);
        },
    };
    // Others may still share the earlier manager, so dropping the pointer would not be enough to
    // stop it listening to its synchroniser.
    if (manager_) manager_->destroy();
    manager_ =
        std::make_shared<MobileCrossPromotionManager>(url != nullptr ? *url : std::string(), std::move(services));
    handleModuleInitialization();
}

std::any CrossPromoModule::getRealization(std::string_view interfaceName) const {
    if (interfaceName != INTERFACE_CROSS_PROMOTION_MANAGER || !manager_) return {};
    // The conversion to the interface pointer matters: std::any_cast matches the stored type
    // exactly, so a stored MobileCrossPromotionManager pointer would not be found by callers
    // asking for the interface.
    return std::shared_ptr<ICrossPromotionManager>(manager_);
}

void CrossPromoModule::destroy() {
    if (manager_) manager_->destroy();
    manager_.reset();
    BaseModule::destroy();
}

}  // namespace services::crosspromo
