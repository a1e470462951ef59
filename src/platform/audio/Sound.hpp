// A decoded sound: float stereo PCM at its device's mixer rate, made from MP3 bytes or PCM samples.
// Sounds are shared (std::shared_ptr); every voice playing one holds it, so a playing sound stays alive.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/SampleFormat.hpp"
#include "platform/audio/SoundTransform.hpp"

namespace platform::audio {

class IAudioDevice;
class Mixer;
class Mp3Decoder;
class SoundChannel;
class Sound;

/// The sound, or null with a message saying what was wrong with the input.
struct SoundResult {
    std::shared_ptr<Sound> sound;
    std::string error;
    explicit operator bool() const { return sound != nullptr; }
};

/// How an MP3 is decoded. Auto decodes a stream announcing more than kBackgroundDecodeMs on a worker
/// thread and shorter ones before returning; Sliced decodes every stream on the game thread, at most
/// kSliceMpegFramesPerPump MPEG frames at each pump of its device for all such sounds together, the shortest first,
/// so that no frame stalls however many sounds a list loads at once, and runs still repeat exactly (headless runs);
/// Now always decodes before returning (tests).
enum class Mp3Decode { Auto, Now, Sliced };

class Sound : public std::enable_shared_from_this<Sound> {
    struct Passkey {};

public:
    enum class State {
        Decoding,  ///< an MP3 still decoding on its worker; length 0, plays wait
        Ready,     ///< samples and length known
        Failed,    ///< the worker met bad data; an empty sound with decodeError() saying why
    };

    static constexpr double kBackgroundDecodeMs = 2000;
    /// MPEG frames (about 26 ms of audio each) decoded per pump of a device in Sliced mode, for all its sounds.
    static constexpr std::size_t kSliceMpegFramesPerPump = 60;

    /// Little-endian interleaved samples: `frames` frames of `channels` (1 or 2) samples each at `sampleRate`.
    /// Bytes past those frames are ignored; fewer bytes than they need are an error.
    [[nodiscard]] static SoundResult fromPcm(IAudioDevice& device, std::span<const std::uint8_t> bytes,
                                             std::size_t frames, SampleFormat format, int channels, int sampleRate);
    /// An MP3 file's bytes. Bytes holding no MPEG audio frame are an error at once. A long stream
    /// (see Mp3Decode) returns a sound in State::Decoding: its length reads 0 until the worker is done, and a
    /// play meanwhile gives a channel whose playhead stays at its start, silent, until the samples are there
    /// (then it plays from that start). A stream found broken later leaves the sound Failed and empty: its
    /// waiting channels complete as those of an empty sound do.
    [[nodiscard]] static SoundResult fromMp3(IAudioDevice& device, std::vector<std::uint8_t> bytes,
                                             Mp3Decode mode = Mp3Decode::Auto);

    Sound(Passkey, std::weak_ptr<Mixer> mixer, int sampleRate);
    /// Stops a running decode and waits for its worker (it checks between frames).
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    [[nodiscard]] State state() const { return state_.load(std::memory_order_acquire); }
    /// Why a background decode failed; empty otherwise.
    [[nodiscard]] std::string decodeError() const;
    /// Milliseconds of audio; 0 while decoding (or for a failed decode).
    [[nodiscard]] double lengthMs() const;
    /// Frames at sampleRate(); 0 until Ready.
    [[nodiscard]] std::size_t frames() const { return samples().size() / 2; }
    [[nodiscard]] int sampleRate() const { return sampleRate_; }
    /// Interleaved stereo floats; empty until Ready. Never changes once Ready.
    [[nodiscard]] std::span<const float> samples() const;

    /// Starts a playback from `startMs` (clamped at 0), played once, on the device the sound was made for.
    /// Null when the device has no free voice or is gone.
    std::shared_ptr<SoundChannel> play(double startMs = 0, SoundTransform transform = {});

    /// Game thread, for the mixer: decodes up to `mpegFrames` more of a Sliced sound, adding how many it decoded to
    /// `decoded`; true once it is Ready or Failed (at once for any other sound).
    bool decodeSlice(std::size_t mpegFrames, std::size_t& decoded);

private:
    void decodeInBackground(std::unique_ptr<Mp3Decoder>& decoder);

    std::weak_ptr<Mixer> mixer_;
    int sampleRate_;
    // Written once, before state_ leaves Decoding (release); read only after seeing that (acquire).
    std::vector<float> samples_;
    std::string decodeError_;
    std::atomic<State> state_{State::Ready};
    std::atomic<bool> cancel_{false};
    std::thread worker_;
    /// The decoder of a Sliced sound until its last slice (game thread only).
    std::unique_ptr<Mp3Decoder> sliced_;
};

}  // namespace platform::audio
