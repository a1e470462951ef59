// The preloader action that initialises the sound manager from the sound list the main manifest loaded.
#pragma once

#include <memory>
#include <pugixml.hpp>
#include <string_view>

#include "core/app/preloader/BaseApplicationPreloaderAction.hpp"
#include "platform/events/Subscription.hpp"

namespace core::sounds {
class ISoundManager;
}

namespace core::app::preloader {

/// Completes on the sound manager's "soundmanagerevent.initialized" (sent also when some sounds failed). Fails
/// at once when the context has no sound manager or file manager, or the sound list is not loaded XML, so that
/// the preloader goes on. Keeps the sound list's document and the manager it initialised.
class SoundManagerInitializationAction : public BaseApplicationPreloaderAction {
public:
    static constexpr std::string_view ID = "action.soundManagerInitialization";
    static constexpr double PROGRESS_WEIGHT = 0.05;
    static constexpr std::string_view SOUNDS_CONFIG = "assets/config/sounds.xml";

    SoundManagerInitializationAction();
    ~SoundManagerInitializationAction() override;

    void execute(IApplicationContext& context) override;

private:
    void onInitialized();

    std::shared_ptr<sounds::ISoundManager> soundManager_;
    platform::events::Subscription listener_;
    pugi::xml_document sounds_;
};

}  // namespace core::app::preloader
