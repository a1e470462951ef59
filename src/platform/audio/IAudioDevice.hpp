// An audio output: the mixer its sounds play on, a pump for the game thread, and pause for the background.
// The device owns its mixer; sounds and channels hold it weakly and go quiet once the device is gone.
#pragma once

#include <memory>
#include <string_view>

#include "platform/audio/Mixer.hpp"
#include "platform/audio/Sound.hpp"

namespace platform::audio {

class IAudioDevice {
public:
    static constexpr std::string_view kQualifiedName = "platform.audio::IAudioDevice";

    virtual ~IAudioDevice() = default;

    [[nodiscard]] virtual const std::shared_ptr<Mixer>& mixer() const = 0;
    [[nodiscard]] int sampleRate() const { return mixer()->sampleRate(); }

    /// Once a frame, on the game thread: brings the voices up to date and posts "soundComplete" of those
    /// that ended to the task queue.
    virtual void pump() = 0;
    /// Stops the output and every playhead (the app went to the background); resume() goes on from there.
    virtual void pause() = 0;
    virtual void resume() = 0;
    [[nodiscard]] virtual bool isPaused() const = 0;

    /// How sounds made for this device are decoded (see Mp3Decode): short ones whole, long ones streamed; a
    /// device whose runs must repeat exactly and never stall decodes the short ones in slices.
    [[nodiscard]] virtual Mp3Decode mp3Decode() const { return Mp3Decode::Auto; }
};

}  // namespace platform::audio
