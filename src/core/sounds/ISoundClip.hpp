// One registered sound of the sound manager: its decoded sound, its record and its live channels.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/sounds/ISoundClipChannel.hpp"
#include "core/sounds/SoundClipParams.hpp"
#include "platform/events/EventDispatcher.hpp"

namespace core::sounds {

/// Hands out its channels shared; the list of channels() is the live list itself.
class ISoundClip : public platform::events::EventDispatcher {
public:
    static constexpr std::string_view kQualifiedName = "core.sounds::ISoundClip";
    using Callback = ISoundClipChannel::Callback;
    using Channels = std::vector<std::shared_ptr<ISoundClipChannel>>;

    /// A new channel, also when the platform refused to start it (it has then ended and left the list).
    virtual std::shared_ptr<ISoundClipChannel> play(double volume = -1, std::int32_t numLoops = -2,
                                                    double startPosition = 0, Callback onComplete = {},
                                                    Callback onLoop = {}, double pan = 0) = 0;
    /// Removes and stops every channel.
    virtual void stop(bool immediately = false) = 0;
    virtual void pause() = 0;
    virtual void resume(bool forcePlay = false) = 0;
    virtual void mute(bool muted) = 0;
    /// Stops the channels and releases the sound, the manager and the record.
    virtual void destroy() = 0;
    /// Sets the record's volume and every channel's sound volume.
    virtual void setVolume(double volume) = 0;
    [[nodiscard]] virtual double volume() const = 0;
    [[nodiscard]] virtual std::string name() const = 0;
    [[nodiscard]] virtual std::int32_t numChannels() const = 0;
    [[nodiscard]] virtual const Channels& channels() const = 0;
    /// Stops the channel and takes it out of the list; a channel not in the list is logged and left alone.
    virtual void removeChannel(const std::shared_ptr<ISoundClipChannel>& channel, bool immediately = false) = 0;
    [[nodiscard]] virtual std::int32_t type() const = 0;
    [[nodiscard]] virtual std::shared_ptr<SoundClipParams> params() const = 0;
    virtual void setParams(std::shared_ptr<SoundClipParams> params) = 0;
};

}  // namespace core::sounds
