/*
 * Creates the DragonBonesManager from what the context and the parameters offer, then serves it by
 * interface name. initialize() gathers the asset managers and the stage, builds and starts the
 * manager, and only then reports the module ready, so the manager can be served from that moment.
 * destroy() stops and drops it, after which getRealization() returns empty.
 */
#include "core/animation/AnimationModule.hpp"

#include "core/CommonContextParams.hpp"
#include "core/IApplicationContext.hpp"
#include "core/animation/AnimationModuleInfo.hpp"
#include "core/common/ErrorLog.hpp"
#include "platform/native/NativeStage.hpp"

namespace core::animation {

AnimationModule::AnimationModule() {
    info_ = std::make_shared<AnimationModuleInfo>(std::string(MODULE_NAME));
    interfaces_.emplace_back(INTERFACE_DRAGONE_BONES);
}

AnimationModule::~AnimationModule() {
    destroy();
}

void AnimationModule::initialize(IApplicationContext& context, const modules::ParametersPtr& params) {
    BaseModule::initialize(context, params);
    auto textures = context.getRealization<assets::textureManager::ITextureManager>();
    auto resources = context.getRealization<assets::resourceManager::IResourceManager>();
    auto files = context.getRealization<assets::fileManager::IFileManager>();
    platform::native::NativeStage* stage = nullptr;
    if (const auto* p =
            modules::parameterAs<platform::native::NativeStage*>(params.get(), CommonContextParams::PARAM_STAGE))
        stage = *p;
    dragonBonesManager_ =
        std::make_shared<DragonBonesManager>(stage, std::move(resources), std::move(files), std::move(textures));
    // A separate step after make_shared, because it calls weak_from_this(), which is still empty
    // inside the constructor.
    dragonBonesManager_->initialize();
    handleModuleInitialization();
}

std::any AnimationModule::getRealization(std::string_view interfaceName) const {
    if (interfaceName != INTERFACE_DRAGONE_BONES) {
        common::ErrorLog::add("interface not registred");
        return {};
    }
    if (!dragonBonesManager_) return {};
    // Converted to the interface, since any_cast matches the exact type only.
    return std::shared_ptr<IDragonBonesManager>(dragonBonesManager_);
}

void AnimationModule::destroy() {
    BaseModule::destroy();
    // The destructor runs this again; the reset pointer makes the second pass skip the manager.
    if (dragonBonesManager_) dragonBonesManager_->destroy();
    dragonBonesManager_.reset();
}

}  // namespace core::animation
