// The application's one source of sound: the sound list, sounds by id, groups, limits and per-type settings.
#pragma once

#include <cstdint>
#include <memory>
#include <pugixml.hpp>
#include <string_view>

#include "core/sounds/ISoundClip.hpp"
#include "core/sounds/ISoundClipChannel.hpp"
#include "core/sounds/ISoundLibrary.hpp"
#include "core/sounds/SoundClipParams.hpp"
#include "platform/events/EventDispatcher.hpp"

namespace platform::audio {
class Sound;
}
namespace core::assets::resourceManager {
class BatchResourceLoader;
}

namespace core::sounds {

/// Sends the SoundManagerEvent events of its loads, and "sce.volchanged" / "sce.mutechanged" (data {"_type": t})
/// when a type's volume or mute flag is set. Shares its clips and channels with callers.
class ISoundManager : public platform::events::EventDispatcher {
public:
    static constexpr std::string_view kQualifiedName = "core.sounds::ISoundManager";
    using Callback = ISoundClipChannel::Callback;
    using BatchPtr = std::shared_ptr<assets::resourceManager::BatchResourceLoader>;

    /// Reads the sound list (its root element) and loads pack 1; "soundmanagerevent.initialized" follows, during
    /// the call when there is nothing to load. A given batch is started by the caller.
    virtual void initialize(const pugi::xml_node& gameSounds = pugi::xml_node(), BatchPtr externalBatchLoader = nullptr,
                            std::shared_ptr<ISoundLibrary> internalLibrary = nullptr) = 0;
    /// The clip of the id; a group name advances its rotation and gives the chosen variant's clip.
    [[nodiscard]] virtual std::shared_ptr<ISoundClip> getSound(std::string_view name) = 0;
    virtual void addSound(std::shared_ptr<platform::audio::Sound> sound, std::shared_ptr<SoundClipParams> params) = 0;
    virtual void removeSound(std::string_view name) = 0;
    /// -1: the registration counter; else the registered clips of that type.
    [[nodiscard]] virtual std::int32_t getNumSounds(std::int32_t type = -1) const = 0;
    /// Plays a sound or a group; null when it is not registered, waits for its load or is at its limit.
    virtual std::shared_ptr<ISoundClipChannel> playSound(std::string_view name, double pan = 0, double volume = -1,
                                                         std::int32_t numLoops = -2, double startPosition = 0,
                                                         Callback onComplete = {}, Callback onLoop = {}) = 0;
    virtual void stopSound(std::string_view name) = 0;
    virtual void pauseSound(std::string_view name) = 0;
    virtual void resumeSound(std::string_view name) = 0;
    virtual void stopAllSounds(std::int32_t type = -1) = 0;
    virtual void pauseAllSounds(std::int32_t type = -1) = 0;
    virtual void resumeAllSounds(std::int32_t type = -1) = 0;
    virtual void toggleSoundType(std::int32_t type) = 0;
    virtual void muteSoundType(std::int32_t type, bool muted) = 0;
    /// -1: true only when all three types are muted.
    [[nodiscard]] virtual bool isSoundTypeMuted(std::int32_t type) const = 0;
    virtual void setSoundTypeVolume(std::int32_t type, double volume) = 0;
    [[nodiscard]] virtual double getSoundTypeVolume(std::int32_t type) const = 0;
    /// Registers a decoded sound under a name with the list's record; `length` in ms, 0 for the sound's own.
    virtual void addSoundWithoutParams(std::shared_ptr<platform::audio::Sound> sound, std::string_view name,
                                       double length = 0) = 0;
    /// Throws std::logic_error before initialize().
    virtual void loadOtherSounds(BatchPtr externalBatchLoader = nullptr) = 0;
    /// Throws std::logic_error before initialize().
    virtual void loadSoundsPack(std::int32_t packNumber, BatchPtr externalBatchLoader = nullptr) = 0;
};

}  // namespace core::sounds
