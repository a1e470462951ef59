// One playback's supply of a long sound: decodes and converts it a slice at a time into a ring of a few hundred
// milliseconds that the mixer drains. Made by Sound::openStream; the voice playing it holds it.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/ResampleFilter.hpp"
#include "platform/audio/SampleFormat.hpp"

namespace platform::audio {

class Mp3Decoder;
class PcmConverter;

/// Two sides: one refiller (any thread but the mixer's; calls are serialised by the stream's own lock) fills
/// the ring, the mixer drains it without locking or allocating. The frames a stream gives are those of its
/// sound decoded whole, from its start frame on.
class SoundStream {
public:
    /// What every stream of one sound reads; never changes once made.
    struct Source {
        std::shared_ptr<const std::vector<std::uint8_t>> bytes;  ///< the MP3 file, or the PCM frames
        bool mp3 = true;
        SampleFormat format = SampleFormat::Float32;  ///< of PCM frames
        int channels = 0;                             ///< of the source
        int rate = 0;                                 ///< of the source
        int targetRate = 0;
        std::uint64_t sourceFrames = 0;  ///< as the source announces them
        std::uint64_t frames = 0;        ///< at targetRate: the sound's length
        std::shared_ptr<const ResampleFilter> filter;
    };

    static constexpr double kRingMs = 400;
    /// A stream whose data ends more than this short of its length ends with an error.
    static constexpr double kShortfallMs = 60;

    SoundStream(std::shared_ptr<const Source> source, std::uint64_t startFrame);
    ~SoundStream();
    SoundStream(const SoundStream&) = delete;
    SoundStream& operator=(const SoundStream&) = delete;

    /// Refiller: decodes and converts until the ring is full or the stream has ended.
    void refill();
    /// Mixer: adds up to `frames` frames of the ring to `out` (interleaved stereo) with the gains, and gives
    /// how many it took; fewer while the refiller is behind.
    std::size_t mixInto(float* out, std::size_t frames, float left, float right) noexcept;
    /// Mixer: every frame was mixed and no more will come.
    [[nodiscard]] bool drained() const noexcept;
    /// Once drained(): why the stream ended before the sound's length, or empty.
    [[nodiscard]] const std::string& error() const { return error_; }
    [[nodiscard]] std::uint64_t startFrame() const { return start_; }

private:
    bool open();
    bool pull();
    void end(std::string error);

    std::shared_ptr<const Source> source_;
    std::uint64_t start_;
    std::size_t capacity_;
    std::unique_ptr<float[]> ring_;
    // Frames written and read since the start; the ring holds written - read of them.
    std::atomic<std::uint64_t> written_{0};
    std::atomic<std::uint64_t> read_{0};
    std::atomic<bool> ended_{false};

    // The refiller's, under its lock.
    std::mutex refill_;
    bool opened_ = false;
    bool sourceDone_ = false;
    std::unique_ptr<Mp3Decoder> decoder_;
    std::unique_ptr<PcmConverter> converter_;
    std::uint64_t nextPcmFrame_ = 0;
    std::string error_;
};

}  // namespace platform::audio
