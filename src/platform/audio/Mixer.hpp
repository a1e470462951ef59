// The voice table (a fixed kMaxVoices) and the mixing of its voices into float stereo frames.
// The game thread starts, changes, stops and collects voices; mix() runs on the audio thread (or on
// the game thread for the null device); refillStreams() runs on a thread of the device's choosing, never
// inside mix(). One mutex guards the table; no side holds it for long.
// A voice holds its sound (and a streamed sound's stream); the mixer holds each playing voice's channel until
// it has ended.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "platform/audio/SoundTransform.hpp"

namespace platform::events {
class TaskQueue;
}

namespace platform::audio {

class ResampleFilter;
class Sound;
class SoundChannel;
class SoundStream;

class Mixer : public std::enable_shared_from_this<Mixer> {
public:
    /// At most this many voices play at once; a play beyond it gives no channel. A voice that ended
    /// keeps its place until deliverEnded() has collected it.
    static constexpr std::size_t kMaxVoices = 32;

    /// Names one use of a voice slot; a stale id (the slot was freed or reused) names nothing.
    struct VoiceId {
        std::uint32_t slot = 0;
        std::uint32_t generation = 0;
    };

    static constexpr int kMaxSampleRate = 384000;

    /// Throws std::invalid_argument for a rate outside 1..kMaxSampleRate.
    explicit Mixer(int sampleRate);
    /// Channels still playing are stopped (no "soundComplete"), their playheads kept where they were.
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    [[nodiscard]] int sampleRate() const { return sampleRate_; }

    /// Audio side: writes `frames` interleaved stereo frames, the sum of the playing voices, each side
    /// clipped to -1..1, and moves their playheads. A voice whose sound is still decoding adds nothing and
    /// keeps its playhead, and so does a streamed voice for the frames its stream has not made yet; a voice
    /// that reaches its sound's end (or its stream's) is marked ended. Allocates nothing and never waits for a
    /// stream.
    void mix(float* out, std::size_t frames) noexcept;

    /// Any thread but the one that runs mix(), one at a time: tops up the ring of every playing stream. The null
    /// device calls it before each block it mixes, so that what streams give follows the clock exactly.
    void refillStreams();

    /// Game thread: a voice of `sound` from `startMs`; null when all voices are taken.
    [[nodiscard]] std::shared_ptr<SoundChannel> play(std::shared_ptr<Sound> sound, double startMs,
                                                     const SoundTransform& transform);
    /// Game thread: frees every ended voice and posts its channel's "soundComplete" to `tasks`, so that
    /// listeners run on the queue's next turn, never inside this call or on the audio thread. A stream that
    /// ended early first posts its sound's Sound::streamFailed.
    void deliverEnded(events::TaskQueue& tasks);
    /// Voices taken, ended ones not yet collected included.
    [[nodiscard]] std::size_t activeVoices() const;

    /// Game thread: a sound decoding in slices, held weakly, placed after those announcing no longer a stream;
    /// decodeSlices() moves it on until it is done.
    void addSlicedDecode(const std::shared_ptr<Sound>& sound, double estimatedMs);
    /// Game thread, once a pump of the device: Sound::kSliceMpegFramesPerPump MPEG frames in all, the shortest
    /// sounds first; sounds that finished or went are forgotten.
    void decodeSlices();
    [[nodiscard]] std::size_t slicedDecodes() const { return sliced_.size(); }

    /// Game thread: the filter that converts `sourceRate` to the mixer's rate, made once per rate and shared by
    /// the sounds of that rate; null when the rates are equal or cannot be converted.
    [[nodiscard]] std::shared_ptr<const ResampleFilter> filterFrom(int sourceRate);

    /// For SoundChannel: the playhead of a live voice in ms; nothing for a stale id.
    [[nodiscard]] std::optional<double> positionMs(VoiceId id) const;
    void setTransform(VoiceId id, const SoundTransform& transform);
    /// Frees the voice without completion; gives its last playhead, nothing for a stale id.
    std::optional<double> stop(VoiceId id);

private:
    enum class VoiceState : std::uint8_t { Free, Playing, Ended };
    struct Voice {
        std::shared_ptr<Sound> sound;
        std::shared_ptr<SoundStream> stream;
        std::uint64_t frame = 0;
        float left = 1;
        float right = 1;
        std::uint32_t generation = 0;
        VoiceState state = VoiceState::Free;
    };

    [[nodiscard]] bool live(VoiceId id) const;
    [[nodiscard]] double toMs(std::uint64_t frame) const;

    int sampleRate_;
    mutable std::mutex mutex_;
    std::array<Voice, kMaxVoices> voices_;
    // The refiller's: the streams it tops up, taken from the table under the lock.
    std::mutex refill_;
    std::array<std::shared_ptr<SoundStream>, kMaxVoices> refilling_;
    // Game thread only: the channel of each taken slot.
    std::array<std::shared_ptr<SoundChannel>, kMaxVoices> channels_;
    // Game thread only: the sounds decoding in slices, shortest first.
    struct Sliced {
        std::weak_ptr<Sound> sound;
        double estimatedMs;
    };
    std::vector<Sliced> sliced_;
    // Game thread only: the rate filters made so far, by source rate.
    std::vector<std::pair<int, std::shared_ptr<const ResampleFilter>>> filters_;
};

}  // namespace platform::audio
