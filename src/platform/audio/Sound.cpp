/*
 * Turns PCM samples or MP3 bytes into a sound and picks one of two shapes for it. A sound within
 * the mode's length limit gets its samples in memory, while a longer one keeps only a description
 * of its source, from which openStream() gives each playback its own stream. Both factories check
 * size and length before converting anything, and report bad input as a null sound with a message.
 * A sliced MP3 keeps its decoder and converter between decodeSlice() calls until it reaches Ready
 * or Failed. Playing goes through the mixer, which the sound holds only weakly.
 */
#include "platform/audio/Sound.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/audio/IAudioDevice.hpp"
#include "platform/audio/Mixer.hpp"
#include "platform/audio/Mp3Decoder.hpp"
#include "platform/audio/PcmConverter.hpp"

namespace platform::audio {

namespace {

// Source frames of PCM converted at a time when a sound is made whole.
constexpr std::size_t kPcmChunk = 65536;

// Rounds up so that a refused length never reads the same as the limit it broke: 900001 ms gives
// 901, against a cap of 900.
std::string secondsText(double ms) {
    return std::to_string(static_cast<long long>(std::ceil(ms / 1000)));
}

// Callers stream a sound when its length is strictly above this limit, so one of exactly 5000 ms
// is still made whole under Auto. The -1 for Stream lies below every length, even 0.
double limitMs(Mp3Decode mode) {
    if (mode == Mp3Decode::Stream) return -1;
    return mode == Mp3Decode::Now ? Sound::kMaxWholeMs : Sound::kStreamAboveMs;
}

// Counts single floats, two for each stereo frame. At 44100 Hz, 60000 ms is 2646000 frames, so the
// result is 5292000. The cast comes before the doubling, which keeps the count even.
std::size_t samplesFor(double ms, int rate) {
    return static_cast<std::size_t>(ms * rate / 1000.0) * 2;
}

}  // namespace

Sound::Sound(Passkey, std::weak_ptr<Mixer> mixer, int sampleRate) : mixer_(std::move(mixer)), sampleRate_(sampleRate) {}

Sound::~Sound() = default;

std::string Sound::sourceSizeError(std::size_t bytes) {
    if (bytes <= kMaxSourceBytes) return {};
    return "sound data of " + std::to_string(bytes) + " bytes is over the cap of " + std::to_string(kMaxSourceBytes) +
           " bytes";
}

SoundResult Sound::fromPcm(IAudioDevice& device, std::span<const std::uint8_t> bytes, std::size_t frames,
                           SampleFormat format, int channels, int sampleRate, Mp3Decode mode) {
    const std::shared_ptr<Mixer>& mixer = device.mixer();
    const int rate = mixer->sampleRate();
    if (sampleRate < 1 || sampleRate > PcmConverter::kMaxRate)
        return {nullptr, "PCM sample rate out of range: " + std::to_string(sampleRate)};
    auto created = PcmConverter::create(format, channels, sampleRate, rate, mixer->filterFrom(sampleRate));
    if (!created.converter) return {nullptr, created.error};
    PcmConverter& converter = *created.converter;
    const std::size_t frameBytes = bytesPerSample(format) * static_cast<std::size_t>(channels);
    // Comparing by division also bounds the product below: once frames passes, frames * frameBytes
    // is at most bytes.size() and cannot overflow. With 4-byte frames, 10 bytes hold 2 frames, so
    // asking for 3 is refused.
    if (frames > bytes.size() / frameBytes) {
        return {nullptr, "PCM data holds " + std::to_string(bytes.size() / frameBytes) + " frames, not " +
                             std::to_string(frames)};
    }
    const std::size_t dataBytes = frames * frameBytes;
    if (auto error = sourceSizeError(dataBytes); !error.empty()) return {nullptr, std::move(error)};
    const std::uint64_t outFrames = converter.outputFrames(frames);
    const double ms = static_cast<double>(outFrames) * 1000.0 / rate;
    if (ms > kMaxLengthMs) {
        return {nullptr, "PCM sound of " + secondsText(ms) + " s is longer than the " + secondsText(kMaxLengthMs) +
                             " s a sound may last"};
    }

    auto sound = std::make_shared<Sound>(Passkey{}, mixer, rate);
    if (ms > limitMs(mode)) {
        auto source = std::make_shared<SoundStream::Source>();
        // The span only borrows the caller's memory, while streams read the source long after this
        // call returns, so the needed bytes are copied. Bytes past the last frame are left out.
        source->bytes = std::make_shared<const std::vector<std::uint8_t>>(
            bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(dataBytes));
        source->mp3 = false;
        source->format = format;
        source->channels = channels;
        source->rate = sampleRate;
        source->targetRate = rate;
        source->sourceFrames = frames;
        source->frames = outFrames;
        // Every stream of this sound builds its own converter but shares this filter. The
        // converter made here served only to check the format and work out the length.
        source->filter = converter.filter();
        sound->source_ = std::move(source);
        return {std::move(sound), {}};
    }
    sound->samples_.reserve(static_cast<std::size_t>(outFrames) * 2);
    // Feeding in chunks and emptying the converter after each one avoids holding a second full
    // copy of the converted sound. For 150000 frames the chunks are 65536, 65536 and 18928.
    for (std::size_t at = 0; at < frames; at += kPcmChunk) {
        const std::size_t count = std::min(kPcmChunk, frames - at);
        if (!converter.put(bytes.data() + at * frameBytes, count * frameBytes)) return {nullptr, converter.error()};
        converter.takeAll(sound->samples_);
    }
    // The converter may still owe frames once the last input is in, so finish() has to come before
    // the final takeAll(), or the end of the sound would be lost.
    converter.finish();
    converter.takeAll(sound->samples_);
    return {std::move(sound), {}};
}

SoundResult Sound::fromMp3(IAudioDevice& device, std::vector<std::uint8_t> bytes, Mp3Decode mode) {
    return fromMp3(device, std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes)), mode);
}

SoundResult Sound::fromMp3(IAudioDevice& device, std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                           Mp3Decode mode) {
    const std::shared_ptr<Mixer>& mixer = device.mixer();
    const int rate = mixer->sampleRate();
    // A null pointer is treated as an empty file, so it takes the same error path as bytes without
    // any MPEG frame instead of being dereferenced.
    if (!bytes) bytes = std::make_shared<const std::vector<std::uint8_t>>();
    if (auto error = sourceSizeError(bytes->size()); !error.empty()) return {nullptr, std::move(error)};
    auto opened = Mp3Decoder::open(bytes);
    if (!opened.decoder) return {nullptr, opened.error};
    std::unique_ptr<Mp3Decoder> decoder = std::move(opened.decoder);
    auto created = PcmConverter::create(SampleFormat::Float32, decoder->channels(), decoder->rate(), rate,
                                        mixer->filterFrom(decoder->rate()));
    if (!created.converter) return {nullptr, "bad MP3 data: " + created.error};

    // A count of 0 means the stream announces no length, so the frames are counted by a scan. The
    // length is needed now, both for the cap and for the choice between whole and streamed.
    std::uint64_t announced = decoder->announcedFrames();
    if (announced == 0) announced = decoder->scanFrames();
    const std::uint64_t outFrames = created.converter->outputFrames(announced);
    const double ms = static_cast<double>(outFrames) * 1000.0 / rate;
    if (ms > kMaxLengthMs) {
        return {nullptr, "MP3 stream of " + secondsText(ms) + " s is longer than the " + secondsText(kMaxLengthMs) +
                             " s a sound may last"};
    }

    auto sound = std::make_shared<Sound>(Passkey{}, mixer, rate);
    // The test on outFrames matters under Stream, whose limit of -1 would let a length of 0
    // through. Such a sound is decoded whole instead. The decoder opened above is dropped on this
    // path, since each stream opens its own; mp3 and format keep their defaults in the source.
    if (ms > limitMs(mode) && outFrames > 0) {
        auto source = std::make_shared<SoundStream::Source>();
        source->bytes = std::move(bytes);
        source->channels = decoder->channels();
        source->rate = decoder->rate();
        source->targetRate = rate;
        source->sourceFrames = announced;
        source->frames = outFrames;
        source->filter = created.converter->filter();
        sound->source_ = std::move(source);
        return {std::move(sound), {}};
    }

    sound->decoder_ = std::move(decoder);
    sound->converter_ = std::move(created.converter);
    sound->maxSamples_ = samplesFor(kMaxWholeMs, rate);
    // The announced length is only a hint from the file, so the reservation is capped at what a
    // whole sound may hold. appendConverted() enforces the real limit as data arrives.
    sound->samples_.reserve(std::min(static_cast<std::size_t>(outFrames) * 2, sound->maxSamples_));
    if (mode == Mp3Decode::Sliced) {
        // Relaxed order is enough because no other thread can know this sound yet. The state must
        // be set before the mixer gets the sound, as decodeSlice() does nothing in any other
        // state.
        sound->state_.store(State::Decoding, std::memory_order_relaxed);
        mixer->addSlicedDecode(sound, ms);
        return {std::move(sound), {}};
    }
    // With no frame limit the loop ends only at the end of the data or at an error. The state
    // stays at its initial Ready throughout, which nobody can observe because the sound has not
    // been handed out.
    std::size_t decoded = 0;
    if (sound->decodeMp3(std::numeric_limits<std::size_t>::max(), decoded) == Progress::Failed)
        return {nullptr, sound->decodeError_};
    return {std::move(sound), {}};
}

// Leaves an empty sound that holds only its error. It returns false so that appendConverted() can
// fail in one statement. Callers build their message from the decoder or converter before the
// call, since both are destroyed here.
bool Sound::fail(std::string error) {
    decodeError_ = std::move(error);
    decoder_.reset();
    converter_.reset();
    samples_.clear();
    samples_.shrink_to_fit();
    return false;
}

// Moves everything the converter has ready into samples_, or fails the sound when that would pass
// maxSamples_. The check comes before any growth, so a file that decodes to far more than it
// announced cannot take unbounded memory.
bool Sound::appendConverted() {
    const std::size_t adding = converter_->available() * 2;
    if (samples_.size() + adding > maxSamples_) {
        return fail("bad MP3 data: it decodes to more than the " + secondsText(kMaxWholeMs) +
                    " s a sound decoded whole may last");
    }
    // Growth at least doubles the capacity, as reserving just enough each time would copy all the
    // samples again for nearly every MPEG frame. With room for 1000000, 999000 used and 2304
    // coming, it reserves 2000000. The cap is still enough, because the check above keeps the new
    // size within it.
    if (samples_.size() + adding > samples_.capacity()) {
        samples_.reserve(std::min(maxSamples_, std::max(samples_.capacity() * 2, samples_.size() + adding)));
    }
    converter_->takeAll(samples_);
    return true;
}

// Only audio steps count towards the limit; a format change does not. Decoder and converter stay
// in place when it returns More, so the next call resumes where this one stopped. A missing
// decoder reads as Done, even after a failure, which is why decodeSlice() checks the state first.
Sound::Progress Sound::decodeMp3(std::size_t mpegFrames, std::size_t& decoded) {
    if (!decoder_) return Progress::Done;
    for (std::size_t count = 0; count < mpegFrames;) {
        switch (decoder_->next()) {
            case Mp3Decoder::Step::Audio: {
                const auto samples = decoder_->samples();
                if (!converter_->put(samples.data(), samples.size() * sizeof(float))) {
                    fail("bad MP3 data: " + converter_->error());
                    return Progress::Failed;
                }
                if (!appendConverted()) return Progress::Failed;
                ++count;
                ++decoded;
                break;
            }
            case Mp3Decoder::Step::Format: {
                // A new format from here on: what came before ends, and converts to its own length.
                converter_->finish();
                if (!appendConverted()) return Progress::Failed;
                // A converter is built for one input rate and channel count, so it is replaced
                // here. Its last frames must already be in samples_, because the assignment below
                // destroys it.
                const auto mixer = mixer_.lock();
                auto created = PcmConverter::create(SampleFormat::Float32, decoder_->channels(), decoder_->rate(),
                                                    sampleRate_, mixer ? mixer->filterFrom(decoder_->rate()) : nullptr);
                if (!created.converter) {
                    fail("bad MP3 data: " + created.error);
                    return Progress::Failed;
                }
                converter_ = std::move(created.converter);
                break;
            }
            case Mp3Decoder::Step::End:
                converter_->finish();
                if (!appendConverted()) return Progress::Failed;
                decoder_.reset();
                converter_.reset();
                samples_.shrink_to_fit();
                return Progress::Done;
            case Mp3Decoder::Step::Fault:
                fail("bad MP3 data: " + decoder_->error());
                return Progress::Failed;
        }
    }
    return Progress::More;
}

bool Sound::decodeSlice(std::size_t mpegFrames, std::size_t& decoded) {
    if (state() != State::Decoding) return true;
    switch (decodeMp3(mpegFrames, decoded)) {
        case Progress::More:
            return false;
        case Progress::Done:
            // The release store publishes the finished samples: a thread that sees Ready through
            // state() also sees all of samples_. Nothing may touch the samples after it.
            state_.store(State::Ready, std::memory_order_release);
            return true;
        case Progress::Failed:
            state_.store(State::Failed, std::memory_order_release);
            return true;
    }
    return true;
}

std::shared_ptr<SoundStream> Sound::openStream(std::uint64_t startFrame) const {
    if (!source_) return nullptr;
    return std::make_shared<SoundStream>(source_, startFrame);
}

// decodeError_ doubles as the mark that a failure was reported, so later failing streams send
// nothing. A stream that ended normally passes an empty error and is ignored. The text is stored
// before the event goes out, so listeners can read it.
void Sound::streamFailed(const std::string& error) {
    if (error.empty() || !decodeError_.empty()) return;
    decodeError_ = error;
    dispatchEventType(IO_ERROR);
}

double Sound::lengthMs() const {
    return static_cast<double>(frames()) * 1000.0 / sampleRate_;
}

// A streamed sound knows its length from its source without decoding. For a whole one samples() is
// empty unless the state is Ready, which makes the length 0 while decoding.
std::size_t Sound::frames() const {
    if (source_) return static_cast<std::size_t>(source_->frames);
    return samples().size() / 2;
}

std::span<const float> Sound::samples() const {
    if (state() != State::Ready || source_) return {};
    return samples_;
}

std::shared_ptr<SoundChannel> Sound::play(double startMs, SoundTransform transform) {
    const std::shared_ptr<Mixer> mixer = mixer_.lock();
    if (!mixer) return nullptr;
    return mixer->play(shared_from_this(), startMs, transform);
}

}  // namespace platform::audio
