#include "platform/audio/PcmConverter.hpp"

#include <SDL_error.h>

#include <algorithm>
#include <climits>

namespace platform::audio {

namespace {

constexpr int kOutputChannels = 2;
constexpr std::size_t kOutputFrameBytes = kOutputChannels * sizeof(float);

SDL_AudioFormat sdlFormat(SampleFormat format) {
    return format == SampleFormat::Int16 ? AUDIO_S16LSB : AUDIO_F32LSB;
}

}  // namespace

PcmConverter::CreateResult PcmConverter::create(SampleFormat format, int channels, int sourceRate, int targetRate) {
    if (channels != 1 && channels != 2)
        return {nullptr, "PCM must have 1 or 2 channels, not " + std::to_string(channels)};
    if (sourceRate < 1 || sourceRate > kMaxRate)
        return {nullptr, "PCM sample rate out of range: " + std::to_string(sourceRate)};
    if (targetRate < 1 || targetRate > kMaxRate)
        return {nullptr, "mixer sample rate out of range: " + std::to_string(targetRate)};
    SDL_AudioStream* stream = SDL_NewAudioStream(sdlFormat(format), static_cast<Uint8>(channels), sourceRate,
                                                 AUDIO_F32SYS, kOutputChannels, targetRate);
    if (stream == nullptr) return {nullptr, std::string("cannot create audio converter: ") + SDL_GetError()};
    const std::size_t frameBytes = bytesPerSample(format) * static_cast<std::size_t>(channels);
    return {std::unique_ptr<PcmConverter>(new PcmConverter(stream, frameBytes, sourceRate, targetRate)), {}};
}

PcmConverter::PcmConverter(SDL_AudioStream* stream, std::size_t frameBytes, int sourceRate, int targetRate)
    : stream_(stream), frameBytes_(frameBytes), sourceRate_(sourceRate), targetRate_(targetRate) {}

PcmConverter::~PcmConverter() {
    SDL_FreeAudioStream(stream_);
}

bool PcmConverter::fail(const char* what) {
    error_ = std::string(what) + ": " + SDL_GetError();
    return false;
}

bool PcmConverter::put(const void* data, std::size_t bytes) {
    if (bytes % frameBytes_ != 0) {
        error_ = "PCM data ends inside a frame";
        return false;
    }
    const auto* at = static_cast<const std::uint8_t*>(data);
    staged_.insert(staged_.end(), at, at + bytes);
    return true;
}

bool PcmConverter::finish(std::vector<float>& out) {
    const std::uint64_t framesIn = staged_.size() / frameBytes_;
    const std::uint64_t target =
        (framesIn * static_cast<std::uint64_t>(targetRate_) + static_cast<std::uint64_t>(sourceRate_) / 2) /
        static_cast<std::uint64_t>(sourceRate_);
    // Enough silence for the resampler's held-back frames at any ratio, cut off again below.
    const std::size_t padFrames = 4096 + static_cast<std::size_t>(sourceRate_) / 10;
    staged_.resize(staged_.size() + padFrames * frameBytes_, 0);
    if (staged_.size() > static_cast<std::size_t>(INT_MAX)) {
        error_ = "PCM data too long to convert";
        return false;
    }
    if (SDL_AudioStreamPut(stream_, staged_.data(), static_cast<int>(staged_.size())) != 0) {
        return fail("audio conversion failed");
    }
    staged_.clear();
    staged_.shrink_to_fit();
    if (SDL_AudioStreamFlush(stream_) != 0) return fail("audio conversion failed");

    const std::size_t start = out.size();
    const std::size_t wanted = static_cast<std::size_t>(target) * kOutputChannels;
    out.resize(start + wanted, 0.0f);
    std::size_t filled = 0;
    while (filled < wanted) {
        const int got =
            SDL_AudioStreamGet(stream_, out.data() + start + filled,
                               static_cast<int>(std::min<std::size_t>((wanted - filled) * sizeof(float),
                                                                      INT_MAX - INT_MAX % kOutputFrameBytes)));
        if (got < 0) return fail("audio conversion failed");
        if (got == 0) break;  // short by a few frames: they stay silent
        filled += static_cast<std::size_t>(got) / sizeof(float);
    }
    SDL_AudioStreamClear(stream_);
    return true;
}

}  // namespace platform::audio
