/*
 * Builds the sound manager on a runtime and hands it out as an ISoundManager. The constructor only
 * declares the module's info and interface; getRealization() answers empty until initialize() has
 * made the manager.
 */
#include "core/sounds/SoundModule.hpp"

#include "core/CommonContextParams.hpp"
#include "core/common/ErrorLog.hpp"
#include "core/sounds/SoundModuleInfo.hpp"
#include "platform/native/NativeStage.hpp"
#include "platform/runtime/Runtime.hpp"

namespace core::sounds {

SoundModule::SoundModule() {
    info_ = std::make_shared<SoundModuleInfo>(std::string(MODULE_NAME));
    interfaces_.emplace_back(INTERFACE_SOUND_MANAGER);
}

SoundModule::~SoundModule() {
    // A manager on the module's own runtime must not outlive it.
    if (ownRuntime_ && soundManager_) soundManager_->destroy();
    soundManager_.reset();
}

void SoundModule::initialize(IApplicationContext& context, const modules::ParametersPtr& params) {
    BaseModule::initialize(context, params);
    platform::runtime::Runtime* runtime = nullptr;
    // The parameter holds a pointer, so both the entry and the pointer in it are tested.
    if (const auto* stage =
            modules::parameterAs<platform::native::NativeStage*>(params.get(), CommonContextParams::PARAM_STAGE);
        stage != nullptr && *stage != nullptr)
        runtime = &(*stage)->runtime();
    if (runtime == nullptr) {
        common::ErrorLog::add("SoundManagerModule: no stage parameter, sounds play on a silent device");
        ownRuntime_ = std::make_unique<platform::runtime::Runtime>();
        runtime = ownRuntime_.get();
    }
    // The manager must exist before the next call reports the module ready, as a listener may ask
    // for it at once.
    soundManager_ = std::make_shared<SoundManager>(context, *runtime);
    handleModuleInitialization();
}

std::any SoundModule::getRealization(std::string_view interfaceName) const {
    if (interfaceName != INTERFACE_SOUND_MANAGER || !soundManager_) return {};
    // std::any matches the exact type held, so the pointer is converted to the interface type that
    // callers cast to.
    return std::shared_ptr<ISoundManager>(soundManager_);
}

}  // namespace core::sounds
