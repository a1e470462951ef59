/*
 * Feeds one playback through a ring buffer shared by two threads. refill() opens the source on its
 * first call, then pulls source data through the converter into the ring until it is full or the
 * stream ends. mixInto() takes frames out without a lock. Each side advances only its own counter,
 * written_ or read_, and publishes it with a release store that the other side reads with acquire.
 * Once ended_ is set, further refills do nothing and the mixer plays out what is left.
 */
#include "platform/audio/SoundStream.hpp"

#include <algorithm>
#include <cmath>

#include "platform/audio/Mp3Decoder.hpp"
#include "platform/audio/PcmConverter.hpp"

namespace platform::audio {

namespace {

// Source frames of PCM put into the converter at a time.
constexpr std::uint64_t kPcmSlice = 4096;

std::string msText(std::uint64_t frames, int rate) {
    return std::to_string(static_cast<std::uint64_t>(std::llround(static_cast<double>(frames) * 1000.0 / rate)));
}

}  // namespace

// Members are initialised in declaration order, so source_ is already set when capacity_ reads it;
// the parameter has been moved from by then. At 44100 Hz the ring holds 17640 frames, and the
// floor of 1024 matters only below 2560 Hz. The floats start uninitialised, which is fine as the
// mixer reads only frames counted in written_.
SoundStream::SoundStream(std::shared_ptr<const Source> source, std::uint64_t startFrame)
    : source_(std::move(source)),
      start_(startFrame),
      capacity_(std::max<std::size_t>(
          1024, static_cast<std::size_t>(kRingMs * static_cast<double>(source_->targetRate) / 1000.0))),
      ring_(new float[capacity_ * 2]) {}

SoundStream::~SoundStream() = default;

// ended_ has to be read first. Once it is seen set, written_ is final; checked the other way
// round, frames written between the two reads could be missed and cut off.
bool SoundStream::drained() const noexcept {
    return ended_.load(std::memory_order_acquire) &&
           read_.load(std::memory_order_relaxed) == written_.load(std::memory_order_acquire);
}

std::size_t SoundStream::mixInto(float* out, std::size_t frames, float left, float right) noexcept {
    const std::uint64_t read = read_.load(std::memory_order_relaxed);
    const std::uint64_t ready = written_.load(std::memory_order_acquire) - read;
    const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(frames, ready));
    auto index = static_cast<std::size_t>(read % capacity_);
    std::size_t done = 0;
    // Runs at most twice, the second time after wrapping. With a capacity of 17640, index 17600
    // and 100 frames to mix, the runs are 40 and 60. Samples are added to out, so what it already
    // holds is kept.
    while (done < count) {
        const std::size_t run = std::min(count - done, capacity_ - index);
        const float* in = ring_.get() + index * 2;
        float* to = out + done * 2;
        for (std::size_t i = 0; i < run; ++i) {
            to[2 * i] += in[2 * i] * left;
            to[2 * i + 1] += in[2 * i + 1] * right;
        }
        done += run;
        index = (index + run) % capacity_;
    }
    // Hands the slots back to the refiller. Release order makes sure the reads above are finished
    // before refill() can see the space and overwrite it.
    read_.store(read + count, std::memory_order_release);
    return count;
}

void SoundStream::refill() {
    std::lock_guard lock(refill_);
    if (ended_.load(std::memory_order_relaxed)) return;
    if (!opened_) {
        opened_ = true;
        if (!open()) {
            end(error_);
            return;
        }
    }
    const std::uint64_t length = source_->frames;
    // Each pass either moves converted frames into the ring or pulls more source. A pull may yield
    // no output yet, in which case the loop simply pulls again. Frames waiting in the converter go
    // out before sourceDone_ is looked at, so its tail is not lost.
    for (;;) {
        const std::uint64_t written = written_.load(std::memory_order_relaxed);
        const std::uint64_t at = start_ + written;
        if (at >= length) {
            end({});
            return;
        }
        const std::uint64_t space = capacity_ - (written - read_.load(std::memory_order_acquire));
        if (converter_->available() > 0) {
            if (space == 0) return;
            // Besides the ring's space, the length limits the count, so a source that decodes to
            // more than it announced is cut at the sound's length.
            const auto count =
                static_cast<std::size_t>(std::min<std::uint64_t>({converter_->available(), space, length - at}));
            const auto index = static_cast<std::size_t>(written % capacity_);
            const std::size_t first = std::min(count, capacity_ - index);
            converter_->take(ring_.get() + index * 2, first);
            if (count > first) converter_->take(ring_.get(), count - first);
            written_.store(written + count, std::memory_order_release);
            continue;
        }
        if (sourceDone_) {
            // The data ran out before the length the source announced.
            const int rate = source_->targetRate;
            // A small shortfall counts as a normal end. At 44100 Hz, 2646 missing frames are
            // exactly 60 ms and pass, while 2647 end the stream with an error.
            const bool tooShort = static_cast<double>(length - at) * 1000.0 / rate > kShortfallMs;
            end(tooShort ? "bad MP3 data: the stream ends at " + msText(at, rate) + " ms of the " +
                               msText(length, rate) + " ms it announces"
                         : std::string());
            return;
        }
        if (space == 0) return;
        if (!pull()) {
            end(error_);
            return;
        }
    }
}

bool SoundStream::open() {
    const Source& source = *source_;
    if (source.mp3) {
        auto opened = Mp3Decoder::open(source.bytes);
        if (!opened.decoder) {
            error_ = opened.error;
            return false;
        }
        decoder_ = std::move(opened.decoder);
        // The sound's length and filter were worked out for the rate and channels in the source,
        // so a decoder reporting others cannot be used.
        if (decoder_->rate() != source.rate || decoder_->channels() != source.channels) {
            error_ = "bad MP3 data: the format changes inside the stream";
            return false;
        }
    }
    auto created = PcmConverter::create(source.mp3 ? SampleFormat::Float32 : source.format, source.channels,
                                        source.rate, source.targetRate, source.filter);
    if (!created.converter) {
        error_ = created.error;
        return false;
    }
    converter_ = std::move(created.converter);
    // Output frames and source frames differ in rate, so the converter is placed at start_ and
    // then asked which source frame it must be fed first. Both the PCM and the MP3 path begin
    // reading there.
    converter_->restartAt(start_);
    const std::uint64_t first = converter_->firstSourceFrame(start_);
    if (!source.mp3) {
        nextPcmFrame_ = first;
        return true;
    }
    if (first > 0 && !decoder_->seek(first)) {
        error_ = "bad MP3 data: " + decoder_->error();
        return false;
    }
    return true;
}

bool SoundStream::pull() {
    const Source& source = *source_;
    if (!source.mp3) {
        // The inner min keeps the unsigned subtraction from wrapping when the start lies past the
        // data; count is then 0 and the source finishes at once. For 10000 frames from 0 the
        // slices are 4096, 4096 and 1808.
        const std::uint64_t count =
            std::min(kPcmSlice, source.sourceFrames - std::min(nextPcmFrame_, source.sourceFrames));
        const std::size_t frameBytes = bytesPerSample(source.format) * static_cast<std::size_t>(source.channels);
        if (count > 0 && !converter_->put(source.bytes->data() + nextPcmFrame_ * frameBytes,
                                          static_cast<std::size_t>(count) * frameBytes)) {
            error_ = converter_->error();
            return false;
        }
        nextPcmFrame_ += count;
        if (nextPcmFrame_ >= source.sourceFrames) {
            converter_->finish();
            sourceDone_ = true;
        }
        return true;
    }
    switch (decoder_->next()) {
        case Mp3Decoder::Step::Audio: {
            const auto samples = decoder_->samples();
            if (!converter_->put(samples.data(), samples.size() * sizeof(float))) {
                error_ = "bad MP3 data: " + converter_->error();
                return false;
            }
            return true;
        }
        case Mp3Decoder::Step::Format:
            // A format step that changes nothing is accepted without feeding anything. Unlike a
            // whole decode, a stream does not swap converters midway, so a real change ends it.
            if (decoder_->rate() == source.rate && decoder_->channels() == source.channels) return true;
            error_ = "bad MP3 data: the format changes inside the stream";
            return false;
        case Mp3Decoder::Step::End:
            converter_->finish();
            sourceDone_ = true;
            return true;
        case Mp3Decoder::Step::Fault:
            error_ = "bad MP3 data: " + decoder_->error();
            return false;
    }
    return false;
}

// Takes the error by value because refill() passes error_ itself. The message must be in place
// before the release store, so that whoever sees the stream drained can read it without the lock.
void SoundStream::end(std::string error) {
    error_ = std::move(error);
    decoder_.reset();
    converter_.reset();
    ended_.store(true, std::memory_order_release);
}

}  // namespace platform::audio
