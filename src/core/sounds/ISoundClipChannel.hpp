// One play of a sound clip: passes, pause and resume at the playhead, volume, pan and mute; shared with callers.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/events/EventDispatcher.hpp"

namespace platform::audio {
class SoundChannel;
}

namespace core::sounds {

/// Sends "sce.complete" once, when it ends (stopped, completed or refused by the platform).
class ISoundClipChannel : public platform::events::EventDispatcher {
public:
    static constexpr std::string_view kQualifiedName = "core.sounds::ISoundClipChannel";
    using Callback = std::function<void()>;

    /// Sets the sound volume (-1 keeps it), the pan and the position (ms, -1 random), and starts a pass.
    virtual void play(double volume = -1, double position = 0, double pan = 0) = 0;
    /// Ends the channel; an endless loop with a fade-out time fades out first unless `immediately`.
    virtual void stop(bool immediately = false) = 0;
    /// Keeps the position and releases the playback.
    virtual void pause() = 0;
    virtual void mute(bool muted = true) = 0;
    /// Starts again from the kept position when paused, or when forced and without a playback.
    virtual void resume(bool forcePlay = true) = 0;
    /// Clamped to 0..1; the sound volume of this play.
    virtual void setVolume(double volume) = 0;
    [[nodiscard]] virtual double volume() const = 0;
    /// The channel's own mute flag.
    [[nodiscard]] virtual bool muted() const = 0;
    virtual void setOnLoopComplete(Callback callback) = 0;
    virtual void setOnComplete(Callback callback) = 0;
    /// -1 endless, 0 this pass is the last, n more passes; -2 stores -1 for type 1 and 0 otherwise.
    virtual void setNumLoops(std::int32_t numLoops) = 0;
    [[nodiscard]] virtual std::int32_t numLoops() const = 0;
    /// The current platform playback; null while paused, ended or not started.
    [[nodiscard]] virtual std::shared_ptr<platform::audio::SoundChannel> channel() const = 0;
    /// Milliseconds into the sound: the playhead while playing, else the kept position.
    [[nodiscard]] virtual double position() const = 0;
};

}  // namespace core::sounds
