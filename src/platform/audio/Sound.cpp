#include "platform/audio/Sound.hpp"

#include <system_error>

#include "platform/audio/IAudioDevice.hpp"
#include "platform/audio/Mixer.hpp"
#include "platform/audio/Mp3Decoder.hpp"
#include "platform/audio/PcmConverter.hpp"

namespace platform::audio {

Sound::Sound(Passkey, std::weak_ptr<Mixer> mixer, int sampleRate) : mixer_(std::move(mixer)), sampleRate_(sampleRate) {}

Sound::~Sound() {
    cancel_.store(true, std::memory_order_relaxed);
    if (worker_.joinable()) worker_.join();
}

SoundResult Sound::fromPcm(IAudioDevice& device, std::span<const std::uint8_t> bytes, std::size_t frames,
                           SampleFormat format, int channels, int sampleRate) {
    const std::shared_ptr<Mixer>& mixer = device.mixer();
    auto created = PcmConverter::create(format, channels, sampleRate, mixer->sampleRate());
    if (!created.converter) return {nullptr, created.error};
    const std::size_t frameBytes = bytesPerSample(format) * static_cast<std::size_t>(channels);
    if (frames > bytes.size() / frameBytes) {
        return {nullptr, "PCM data holds " + std::to_string(bytes.size() / frameBytes) + " frames, not " +
                             std::to_string(frames)};
    }
    auto sound = std::make_shared<Sound>(Passkey{}, mixer, mixer->sampleRate());
    if (!created.converter->put(bytes.data(), frames * frameBytes) || !created.converter->finish(sound->samples_)) {
        return {nullptr, created.converter->error()};
    }
    return {std::move(sound), {}};
}

SoundResult Sound::fromMp3(IAudioDevice& device, std::vector<std::uint8_t> bytes, Mp3Decode mode) {
    const std::shared_ptr<Mixer>& mixer = device.mixer();
    auto opened = Mp3Decoder::open(std::move(bytes), mixer->sampleRate());
    if (!opened.decoder) return {nullptr, opened.error};
    auto sound = std::make_shared<Sound>(Passkey{}, mixer, mixer->sampleRate());
    if (mode == Mp3Decode::Sliced) {
        sound->state_.store(State::Decoding, std::memory_order_relaxed);
        const double estimatedMs = opened.decoder->estimatedMs();
        sound->sliced_ = std::move(opened.decoder);
        mixer->addSlicedDecode(sound, estimatedMs);
        return {std::move(sound), {}};
    }
    if (mode == Mp3Decode::Auto && opened.decoder->estimatedMs() > kBackgroundDecodeMs) {
        sound->state_.store(State::Decoding, std::memory_order_relaxed);
        try {
            sound->decodeInBackground(opened.decoder);
            return {std::move(sound), {}};
        } catch (const std::system_error&) {
            // No thread to be had: decode here instead.
            sound->state_.store(State::Ready, std::memory_order_relaxed);
        }
    }
    if (!opened.decoder->decodeRest(sound->cancel_)) return {nullptr, "bad MP3 data: " + opened.decoder->error()};
    sound->samples_ = opened.decoder->takeSamples();
    return {std::move(sound), {}};
}

void Sound::decodeInBackground(std::unique_ptr<Mp3Decoder>& decoder) {
    // The caller keeps the decoder until the thread has started, so a failed start loses nothing.
    Mp3Decoder* raw = decoder.get();
    worker_ = std::thread([this, raw] {
        std::unique_ptr<Mp3Decoder> owned(raw);
        if (owned->decodeRest(cancel_)) {
            samples_ = owned->takeSamples();
            state_.store(State::Ready, std::memory_order_release);
        } else {
            decodeError_ = "bad MP3 data: " + owned->error();
            state_.store(State::Failed, std::memory_order_release);
        }
    });
    (void)decoder.release();
}

bool Sound::decodeSlice(std::size_t mpegFrames, std::size_t& decoded) {
    if (!sliced_) return true;
    switch (sliced_->decodeSome(mpegFrames, decoded)) {
        case Mp3Decoder::Progress::More:
            return false;
        case Mp3Decoder::Progress::Done:
            samples_ = sliced_->takeSamples();
            sliced_.reset();
            state_.store(State::Ready, std::memory_order_release);
            return true;
        case Mp3Decoder::Progress::Failed:
            decodeError_ = "bad MP3 data: " + sliced_->error();
            sliced_.reset();
            state_.store(State::Failed, std::memory_order_release);
            return true;
    }
    return true;
}

std::string Sound::decodeError() const {
    return state() == State::Failed ? decodeError_ : std::string();
}

double Sound::lengthMs() const {
    return static_cast<double>(frames()) * 1000.0 / sampleRate_;
}

std::span<const float> Sound::samples() const {
    if (state() != State::Ready) return {};
    return samples_;
}

std::shared_ptr<SoundChannel> Sound::play(double startMs, SoundTransform transform) {
    const std::shared_ptr<Mixer> mixer = mixer_.lock();
    if (!mixer) return nullptr;
    return mixer->play(shared_from_this(), startMs, transform);
}

}  // namespace platform::audio
