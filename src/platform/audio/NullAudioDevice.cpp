#include "platform/audio/NullAudioDevice.hpp"

#include <cmath>

#include "platform/events/TaskQueue.hpp"
#include "platform/time/Clock.hpp"

namespace platform::audio {

namespace {

constexpr std::uint64_t kBlockFrames = 1024;

}  // namespace

NullAudioDevice::NullAudioDevice(const time::IClock& clock, events::TaskQueue& tasks, int sampleRate)
    : clock_(clock),
      tasks_(tasks),
      mixer_(std::make_shared<Mixer>(sampleRate)),
      lastClockMs_(clock.nowMs()),
      scratch_(kBlockFrames * 2) {}

void NullAudioDevice::advance() {
    const double now = clock_.nowMs();
    if (!paused_ && now > lastClockMs_) playedMs_ += now - lastClockMs_;
    lastClockMs_ = now;
    // From the total played time, so that steps which are not whole frames do not drift.
    const auto due = static_cast<std::uint64_t>(std::floor(playedMs_ * mixer_->sampleRate() / 1000.0 + 1e-6));
    while (framesMixed_ < due) {
        const std::uint64_t frames = std::min(due - framesMixed_, kBlockFrames);
        // At fixed points of the clock, so that streams give the same frames on every run.
        mixer_->refillStreams();
        if (capture_) {
            const std::size_t at = captured_.size();
            captured_.resize(at + frames * 2);
            mixer_->mix(captured_.data() + at, frames);
        } else {
            mixer_->mix(scratch_.data(), frames);
        }
        framesMixed_ += frames;
    }
}

void NullAudioDevice::pump() {
    mixer_->decodeSlices();
    advance();
    mixer_->deliverEnded(tasks_);
}

void NullAudioDevice::pause() {
    if (paused_) return;
    advance();
    paused_ = true;
}

void NullAudioDevice::resume() {
    if (!paused_) return;
    lastClockMs_ = clock_.nowMs();
    paused_ = false;
}

}  // namespace platform::audio
