// The module that creates the sound manager and serves it as ISoundManager; it shares the manager.
#pragma once

#include <any>
#include <memory>
#include <string_view>

#include "core/modules/BaseModule.hpp"
#include "core/sounds/SoundManager.hpp"

namespace platform::runtime {
class Runtime;
}

namespace core::sounds {

/// Reports ready before initialize() returns, with the manager not yet initialised (the preloader's sound
/// action does that). The manager plays on the runtime of the "stage" parameter; without one, on a runtime of
/// the module's own. destroy() leaves the manager as it is.
class SoundModule : public modules::BaseModule {
public:
    static constexpr std::string_view MODULE_NAME = "SoundManagerModule";
    static constexpr std::string_view INTERFACE_SOUND_MANAGER = ISoundManager::kQualifiedName;

    SoundModule();
    ~SoundModule() override;

    void initialize(IApplicationContext& context, const modules::ParametersPtr& params) override;
    /// A std::shared_ptr<ISoundManager> for its one interface once initialised; empty otherwise.
    [[nodiscard]] std::any getRealization(std::string_view interfaceName) const override;

private:
    std::unique_ptr<platform::runtime::Runtime> ownRuntime_;
    std::shared_ptr<SoundManager> soundManager_;
};

}  // namespace core::sounds
