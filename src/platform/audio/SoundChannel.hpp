// One playback of a sound: its playhead, its transform, stop, and "soundComplete" at its end.
// Made by Sound::play; the mixer keeps a playing channel alive, so listeners fire without the caller holding it.
#pragma once

#include <memory>
#include <string_view>

#include "platform/audio/Mixer.hpp"
#include "platform/audio/SoundTransform.hpp"
#include "platform/events/EventDispatcher.hpp"

namespace platform::audio {

/// "soundComplete" is sent once, when the sound played to its end, from the runtime's task queue on the
/// turn after the device's pump() saw the end: never from the audio thread and never inside pump().
/// stop() before that delivery cancels it. Nothing is sent after stop() or when the device goes away.
class SoundChannel : public events::EventDispatcher, public std::enable_shared_from_this<SoundChannel> {
    friend class Mixer;
    struct Passkey {};

public:
    static constexpr std::string_view SOUND_COMPLETE = "soundComplete";

    SoundChannel(Passkey, std::weak_ptr<Mixer> mixer, Mixer::VoiceId voice, double startMs,
                 const SoundTransform& transform);

    /// Milliseconds into the sound. While playing, as far as the mixer has mixed; after the end, the
    /// sound's length; after stop(), where it stopped.
    [[nodiscard]] double position() const;
    [[nodiscard]] const SoundTransform& soundTransform() const { return transform_; }
    /// Takes effect from the next mixed frame.
    void setSoundTransform(const SoundTransform& transform);
    /// Silences the playback at once and frees its voice; no "soundComplete" follows.
    void stop();
    /// True until the end was seen, stop() was called or the device went away.
    [[nodiscard]] bool isPlaying() const { return state_ == State::Playing; }

private:
    enum class State { Playing, Ended, Completed, Stopped };

    void ended(double positionMs);
    void detached(double positionMs);
    void deliverComplete();

    std::weak_ptr<Mixer> mixer_;
    Mixer::VoiceId voice_;
    SoundTransform transform_;
    mutable double position_;
    State state_ = State::Playing;
};

}  // namespace platform::audio
