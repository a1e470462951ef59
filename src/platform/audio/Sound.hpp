// A sound: float stereo at its device's mixer rate, made from MP3 bytes or PCM samples. A short one is decoded
// whole; a long one keeps its source and streams: each playback decodes and converts it a slice at a time.
// Sounds are shared (std::shared_ptr); every voice playing one holds it, so a playing sound stays alive.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/SampleFormat.hpp"
#include "platform/audio/SoundStream.hpp"
#include "platform/audio/SoundTransform.hpp"
#include "platform/events/EventDispatcher.hpp"

namespace platform::audio {

class IAudioDevice;
class Mixer;
class Mp3Decoder;
class PcmConverter;
class SoundChannel;
class Sound;

/// The sound, or null with a message saying what was wrong with the input.
struct SoundResult {
    std::shared_ptr<Sound> sound;
    std::string error;
    explicit operator bool() const { return sound != nullptr; }
};

/// How a sound is made. Auto decodes a sound of up to kStreamAboveMs whole before returning, and streams a
/// longer one. Sliced does the same, but decodes an MP3 at most kSliceMpegFramesPerPump MPEG frames at each
/// pump of its device for all such sounds together, the shortest first, so that no frame stalls however many
/// sounds a list loads at once and runs repeat exactly (headless runs). Now decodes up to kMaxWholeMs whole
/// before returning and streams only longer ones (tests). Stream streams every sound (tests).
enum class Mp3Decode { Auto, Now, Sliced, Stream };

/// Sends "ioError" (on the game thread, from the task queue) the first time one of its streams meets bad data;
/// decodeError() then says what.
class Sound : public events::EventDispatcher, public std::enable_shared_from_this<Sound> {
    struct Passkey {};

public:
    static constexpr std::string_view IO_ERROR = "ioError";

    enum class State {
        Decoding,  ///< a whole MP3 still decoding in slices; length 0, plays wait
        Ready,     ///< samples (or the stream) and length known
        Failed,    ///< a sliced decode met bad data; an empty sound with decodeError() saying why
    };

    /// Longer sounds stream under Auto and Sliced.
    static constexpr double kStreamAboveMs = 5000;
    /// The longest sound decoded whole.
    static constexpr double kMaxWholeMs = 60000;
    /// The longest sound of either kind.
    static constexpr double kMaxLengthMs = 15 * 60 * 1000;
    /// The largest MP3 file, and the largest PCM data.
    static constexpr std::size_t kMaxSourceBytes = std::size_t{16} * 1024 * 1024;
    /// MPEG frames (about 26 ms of audio each) decoded per pump of a device in Sliced mode, for all its sounds.
    static constexpr std::size_t kSliceMpegFramesPerPump = 60;

    /// Why a source of `bytes` bytes is refused; empty when it is within the cap.
    [[nodiscard]] static std::string sourceSizeError(std::size_t bytes);

    /// Little-endian interleaved samples: `frames` frames of `channels` (1 or 2) samples each at `sampleRate`.
    /// Bytes past those frames are ignored; fewer bytes than they need are an error, and so are more than
    /// kMaxSourceBytes of them or a length over kMaxLengthMs. `mode` chooses whole or streamed as for MP3.
    [[nodiscard]] static SoundResult fromPcm(IAudioDevice& device, std::span<const std::uint8_t> bytes,
                                             std::size_t frames, SampleFormat format, int channels, int sampleRate,
                                             Mp3Decode mode = Mp3Decode::Now);
    /// An MP3 file's bytes, shared with the caller. Bytes holding no MPEG audio frame are an error at once, and
    /// so are more than kMaxSourceBytes of them or a stream announcing more than kMaxLengthMs; a sound decoded
    /// whole that turns out longer than kMaxWholeMs is an error too. A whole sound decoding in slices is in
    /// State::Decoding: its length reads 0 until it is done, and a play meanwhile gives a channel whose playhead
    /// stays at its start, silent, until the samples are there (then it plays from that start). Bad data found
    /// later leaves it Failed and empty: its waiting channels complete as those of an empty sound do.
    [[nodiscard]] static SoundResult fromMp3(IAudioDevice& device,
                                             std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                             Mp3Decode mode = Mp3Decode::Auto);
    [[nodiscard]] static SoundResult fromMp3(IAudioDevice& device, std::vector<std::uint8_t> bytes,
                                             Mp3Decode mode = Mp3Decode::Auto);

    Sound(Passkey, std::weak_ptr<Mixer> mixer, int sampleRate);
    ~Sound() override;
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    [[nodiscard]] State state() const { return state_.load(std::memory_order_acquire); }
    /// Why decoding failed: a sliced decode (Failed), or the first bad data a stream of the sound met.
    [[nodiscard]] const std::string& decodeError() const { return decodeError_; }
    /// Milliseconds of audio; 0 while decoding (or for a failed decode).
    [[nodiscard]] double lengthMs() const;
    /// Frames at sampleRate(); 0 until Ready.
    [[nodiscard]] std::size_t frames() const;
    [[nodiscard]] int sampleRate() const { return sampleRate_; }
    /// Interleaved stereo floats of a sound decoded whole; empty until Ready, and always for a stream. Never
    /// changes once Ready.
    [[nodiscard]] std::span<const float> samples() const;
    /// True for a sound that streams.
    [[nodiscard]] bool streamed() const { return source_ != nullptr; }

    /// Starts a playback from `startMs` (clamped at 0), played once, on the device the sound was made for.
    /// Null when the device has no free voice or is gone.
    std::shared_ptr<SoundChannel> play(double startMs = 0, SoundTransform transform = {});

    /// Game thread, for the mixer: decodes up to `mpegFrames` more of a sliced sound, adding how many it decoded
    /// to `decoded`; true once it is Ready or Failed (at once for any other sound).
    bool decodeSlice(std::size_t mpegFrames, std::size_t& decoded);
    /// Game thread, for the mixer: a stream of this streamed sound from frame `startFrame`.
    [[nodiscard]] std::shared_ptr<SoundStream> openStream(std::uint64_t startFrame) const;
    /// Game thread, for the mixer: a stream of the sound ended early with `error`. The first time, decodeError()
    /// takes it and "ioError" goes out.
    void streamFailed(const std::string& error);

private:
    enum class Progress { More, Done, Failed };
    Progress decodeMp3(std::size_t mpegFrames, std::size_t& decoded);
    bool appendConverted();
    bool fail(std::string error);

    std::weak_ptr<Mixer> mixer_;
    int sampleRate_;
    // Written once, before state_ leaves Decoding (release); read only after seeing that (acquire).
    std::vector<float> samples_;
    std::string decodeError_;
    std::atomic<State> state_{State::Ready};
    std::shared_ptr<const SoundStream::Source> source_;
    // A whole MP3 until its last frame is decoded (game thread only).
    std::unique_ptr<Mp3Decoder> decoder_;
    std::unique_ptr<PcmConverter> converter_;
    std::size_t maxSamples_ = 0;
};

}  // namespace platform::audio
