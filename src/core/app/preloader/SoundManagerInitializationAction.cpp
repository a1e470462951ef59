/*
 * Starts the sound manager from the sound list and reports when it is ready. execute() takes both
 * from the context, subscribes and calls initialize(); onInitialized() drops the subscription and
 * reports completion.
 */
#include "core/app/preloader/SoundManagerInitializationAction.hpp"

#include <string>

#include "core/IApplicationContext.hpp"
#include "core/assets/fileManager/IFileManager.hpp"
#include "core/common/Logger.hpp"
#include "core/sounds/ISoundManager.hpp"
#include "core/sounds/SoundManagerEvent.hpp"

namespace core::app::preloader {

using common::Logger;

SoundManagerInitializationAction::SoundManagerInitializationAction()
    : BaseApplicationPreloaderAction(std::string(ID), PROGRESS_WEIGHT) {}

SoundManagerInitializationAction::~SoundManagerInitializationAction() = default;

void SoundManagerInitializationAction::execute(IApplicationContext& context) {
    // Running the action again must not leave the earlier subscription in place.
    listener_.reset();
    soundManager_ = context.getRealization<sounds::ISoundManager>();
    const auto files = context.getRealization<assets::fileManager::IFileManager>();
    const auto file = files ? files->getFile(SOUNDS_CONFIG) : nullptr;
    const std::string text = file ? file->content().asText() : std::string();
    // Tested left to right, so the text is parsed only when there is a manager; XML without a root
    // element also counts as a failure.
    if (!soundManager_ || text.empty() || !sounds_.load_string(text.c_str()) || !sounds_.document_element()) {
        Logger::log(std::string("--- Preloader action execution. No sound manager or no sound list ") +
                    std::string(SOUNDS_CONFIG));
        soundManager_.reset();
        handleExecutionFailed();
        return;
    }
    // Subscribed before initialize(), because a report sent inside that call would otherwise be
    // missed and the action would never end.
    listener_ = soundManager_->subscribe(sounds::SoundManagerEvent::INITIALIZED,
                                         [this](platform::events::Event&) { onInitialized(); });
    Logger::log("--- Preloader action execution. Sound Manager initialization started");
    // The manager may report inside the call, when it has nothing to load.
    const auto manager = soundManager_;
    // The node is a handle into sounds_, so that document has to stay loaded for as long as the
    // node is used.
    manager->initialize(sounds_.document_element());
}

void SoundManagerInitializationAction::onInitialized() {
    Logger::log("--- Preloader action execution. Sound Manager initialization completed");
    // The manager is kept: it may still be dispatching the report that got us here.
    listener_.reset();
    handleExecutionCompleted();
}

}  // namespace core::app::preloader
