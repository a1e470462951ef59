/*
 * Mixes a fixed table of voices into stereo floats and tells the game when each has finished. A
 * voice goes from free to playing in play(), to ended in mix() once its samples run out, and back
 * to free in deliverEnded() or stop(). The mutex guards the voice table alone; channels, sliced
 * decodes and filters belong to the game thread and are used without it. Sounds and streams are
 * moved out of the table under the lock and destroyed after it, so that mix() does not wait while
 * memory is freed.
 */
#include "platform/audio/Mixer.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/audio/ResampleFilter.hpp"
#include "platform/audio/Sound.hpp"
#include "platform/audio/SoundChannel.hpp"
#include "platform/audio/SoundStream.hpp"
#include "platform/events/TaskQueue.hpp"

namespace platform::audio {

Mixer::Mixer(int sampleRate) : sampleRate_(sampleRate) {
    // The rate divides in toMs(), so zero must not get through.
    if (sampleRate < 1 || sampleRate > kMaxSampleRate) {
        throw std::invalid_argument("mixer sample rate out of range: " + std::to_string(sampleRate));
    }
}

Mixer::~Mixer() {
    for (std::size_t slot = 0; slot < kMaxVoices; ++slot) {
        // The playhead is handed over here because a channel's weak pointer to the mixer has
        // already expired. An ended voice not yet collected is told its final playhead the same
        // way.
        if (channels_[slot]) channels_[slot]->detached(toMs(voices_[slot].frame));
    }
}

// Counts frames at the mixer's rate, not the sound's own: at 44100 Hz, frame 66150 is 1500 ms.
double Mixer::toMs(std::uint64_t frame) const {
    return static_cast<double>(frame) * 1000.0 / sampleRate_;
}

// The caller must hold the mutex. An ended voice still counts as live, so its playhead can be read
// until it is collected. play() raises the generation, so an id with generation 4 stops matching
// once the slot is played again as 5.
bool Mixer::live(VoiceId id) const {
    return id.slot < kMaxVoices && voices_[id.slot].state != VoiceState::Free &&
           voices_[id.slot].generation == id.generation;
}

void Mixer::mix(float* out, std::size_t frames) noexcept {
    // Voices are added onto the buffer, so it has to start as silence, also when nothing plays.
    std::memset(out, 0, frames * 2 * sizeof(float));
    std::lock_guard lock(mutex_);
    for (Voice& voice : voices_) {
        if (voice.state != VoiceState::Playing) continue;
        if (voice.stream) {
            voice.frame += voice.stream->mixInto(out, frames, voice.left, voice.right);
            // Asked after mixInto(), so a stream that runs dry in this block ends its voice in the
            // same block.
            if (voice.stream->drained()) voice.state = VoiceState::Ended;
            continue;
        }
        // Must come before the length is taken: a sound with no samples yet would look finished
        // and end its voice at once.
        if (voice.sound->state() == Sound::State::Decoding) continue;
        const std::span<const float> samples = voice.sound->samples();
        const std::uint64_t length = samples.size() / 2;
        // play() accepts a start past the end, and the unsigned subtraction below would wrap for
        // it. With 1000 frames, the playhead at 900 and 256 wanted, 100 are added and the voice
        // ends.
        if (voice.frame < length) {
            const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(frames, length - voice.frame));
            const float* in = samples.data() + voice.frame * 2;
            const float left = voice.left;
            const float right = voice.right;
            for (std::size_t i = 0; i < count; ++i) {
                out[2 * i] += in[2 * i] * left;
                out[2 * i + 1] += in[2 * i + 1] * right;
            }
            voice.frame += count;
        }
        // Outside the block above, so that an empty sound or a start past the end finishes too,
        // instead of holding its slot forever.
        if (voice.frame >= length) voice.state = VoiceState::Ended;
    }
    // Clipped once, after the whole sum: 0.8 + 0.7 - 0.6 comes out as 0.9, where clipping after
    // each voice would give 0.4.
    for (std::size_t i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void Mixer::refillStreams() {
    // Held throughout, because the refilling_ array is shared by all callers. It is taken before
    // the table's mutex, and that order must stay the same everywhere.
    std::lock_guard refill(refill_);
    {
        std::lock_guard lock(mutex_);
        for (std::size_t slot = 0; slot < kMaxVoices; ++slot) {
            // Copying the pointer keeps the stream alive if its voice is stopped during the
            // refill, which runs without the table's lock. Voices without a stream leave a null
            // here.
            if (voices_[slot].state == VoiceState::Playing) refilling_[slot] = voices_[slot].stream;
        }
    }
    for (std::shared_ptr<SoundStream>& stream : refilling_) {
        if (!stream) continue;
        stream->refill();
        // A stream whose voice went meanwhile is freed here.
        stream.reset();
    }
}

std::shared_ptr<SoundChannel> Mixer::play(std::shared_ptr<Sound> sound, double startMs,
                                          const SoundTransform& transform) {
    if (!sound) return nullptr;
    // Far past any sound's end, and still inside the frame counter.
    constexpr double kLatestFrame = 1e15;
    // The start is rounded to a whole frame: 10 ms at 22050 Hz is 220.5 and becomes 221. The cap
    // also catches infinity before the cast to an integer.
    const double startFrame =
        startMs > 0 ? std::min(std::round(startMs * sampleRate_ / 1000.0), kLatestFrame) : 0.0;  // NaN: 0
    // Made before the lock: the callback never waits for an allocation. A start at or past the end needs none.
    std::shared_ptr<SoundStream> stream;
    if (sound->streamed() && startFrame < static_cast<double>(sound->frames())) {
        stream = sound->openStream(static_cast<std::uint64_t>(startFrame));
    }
    VoiceId id;
    std::uint64_t frame = 0;
    {
        std::lock_guard lock(mutex_);
        const auto free = std::find_if(voices_.begin(), voices_.end(),
                                       [](const Voice& voice) { return voice.state == VoiceState::Free; });
        // Ended voices still occupy their slots here. The unused stream was declared outside the
        // lock, so it is destroyed after the unlock.
        if (free == voices_.end()) return nullptr;
        Voice& voice = *free;
        // The slot's old pointers were moved out when it was freed, so these assignments destroy
        // nothing under the lock.
        voice.sound = std::move(sound);
        voice.stream = std::move(stream);
        voice.frame = static_cast<std::uint64_t>(startFrame);
        voice.left = static_cast<float>(transform.leftGain());
        voice.right = static_cast<float>(transform.rightGain());
        voice.generation += 1;
        voice.state = VoiceState::Playing;
        id = VoiceId{static_cast<std::uint32_t>(free - voices_.begin()), voice.generation};
        // Copied while locked: mix() may move the playhead as soon as the lock is gone, and the
        // channel should get the true start.
        frame = voice.frame;
    }
    // Outside the lock: the callback never waits for an allocation. Only this thread reads channels_.
    channels_[id.slot] =
        std::make_shared<SoundChannel>(SoundChannel::Passkey{}, weak_from_this(), id, toMs(frame), transform);
    return channels_[id.slot];
}

void Mixer::deliverEnded(events::TaskQueue& tasks) {
    std::array<std::shared_ptr<Sound>, kMaxVoices> released;
    std::array<std::shared_ptr<SoundStream>, kMaxVoices> streams;
    std::array<double, kMaxVoices> endMs{};
    std::array<bool, kMaxVoices> ended{};
    {
        std::lock_guard lock(mutex_);
        for (std::size_t slot = 0; slot < kMaxVoices; ++slot) {
            Voice& voice = voices_[slot];
            if (voice.state != VoiceState::Ended) continue;
            ended[slot] = true;
            endMs[slot] = toMs(voice.frame);
            released[slot] = std::move(voice.sound);
            streams[slot] = std::move(voice.stream);
            voice.state = VoiceState::Free;
        }
    }
    for (std::size_t slot = 0; slot < kMaxVoices; ++slot) {
        if (!ended[slot]) continue;
        // A drained stream is read only by this thread now.
        if (streams[slot] && !streams[slot]->error().empty()) {
            // The task holds the sound and its own copy of the error text, as the stream is gone
            // by the time it runs. It is posted ahead of the completion.
            tasks.post([sound = released[slot], error = streams[slot]->error()] { sound->streamFailed(error); });
        }
        std::shared_ptr<SoundChannel> channel = std::move(channels_[slot]);
        if (!channel) continue;
        // The channel gets its final position now, since its voice id is already stale; only the
        // completion waits for the queue.
        channel->ended(endMs[slot]);
        tasks.post([channel] { channel->deliverComplete(); });
    }
    // The released sounds and streams go here, outside the lock.
}

void Mixer::addSlicedDecode(const std::shared_ptr<Sound>& sound, double estimatedMs) {
    if (!sound) return;
    // Sounds with equal estimates keep their order of arrival: with 200 and 500 held, another 500
    // goes last and a 300 goes between them.
    const auto after = std::upper_bound(sliced_.begin(), sliced_.end(), estimatedMs,
                                        [](double ms, const Sliced& held) { return ms < held.estimatedMs; });
    sliced_.insert(after, Sliced{sound, estimatedMs});
}

// One budget is shared down the list: out of 10 frames, a first sound that uses 6 leaves 4 for the
// next, and the rest wait for a later call.
void Mixer::decodeSlices() {
    std::size_t budget = Sound::kSliceMpegFramesPerPump;
    std::erase_if(sliced_, [&budget](const Sliced& held) {
        const auto sound = held.sound.lock();
        // Tested before the budget, so that vanished sounds are dropped even when nothing is left
        // to spend.
        if (!sound) return true;
        if (budget == 0) return false;
        std::size_t decoded = 0;
        const bool done = sound->decodeSlice(budget, decoded);
        budget -= std::min(budget, decoded);
        return done;
    });
}

std::shared_ptr<const ResampleFilter> Mixer::filterFrom(int sourceRate) {
    const auto held = std::find_if(filters_.begin(), filters_.end(),
                                   [sourceRate](const auto& filter) { return filter.first == sourceRate; });
    if (held != filters_.end()) return held->second;
    // Tabulating a filter costs about a millisecond: a list of sounds at one rate makes it once.
    auto filter = ResampleFilter::make(sourceRate, sampleRate_);
    // A null filter is stored as well, so a rate that cannot be converted is not tried again.
    filters_.emplace_back(sourceRate, filter);
    return filter;
}

std::size_t Mixer::activeVoices() const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.state != VoiceState::Free; }));
}

std::optional<double> Mixer::positionMs(VoiceId id) const {
    std::lock_guard lock(mutex_);
    if (!live(id)) return std::nullopt;
    return toMs(voices_[id.slot].frame);
}

void Mixer::setTransform(VoiceId id, const SoundTransform& transform) {
    const auto left = static_cast<float>(transform.leftGain());
    const auto right = static_cast<float>(transform.rightGain());
    // Both gains change under one lock, so mix() cannot pair a new left with an old right.
    std::lock_guard lock(mutex_);
    if (!live(id)) return;
    voices_[id.slot].left = left;
    voices_[id.slot].right = right;
}

// Also works on a voice that has ended but is not collected; deliverEnded() then finds the slot
// free and posts no completion.
std::optional<double> Mixer::stop(VoiceId id) {
    std::shared_ptr<Sound> released;
    std::shared_ptr<SoundStream> stream;
    double at = 0;
    {
        std::lock_guard lock(mutex_);
        if (!live(id)) return std::nullopt;
        Voice& voice = voices_[id.slot];
        at = toMs(voice.frame);
        released = std::move(voice.sound);
        stream = std::move(voice.stream);
        voice.state = VoiceState::Free;
    }
    // This may destroy the channel if nobody else holds it.
    channels_[id.slot].reset();
    return at;
}

}  // namespace platform::audio
