/*
 * Tracks one playback as a small state machine and passes requests on to the mixer by voice id.
 * The mixer moves a channel from Playing to Ended and later has it deliver its completion, while
 * stop() can step in at either point. Once the channel has left Playing, it no longer asks the
 * mixer anything.
 */
#include "platform/audio/SoundChannel.hpp"

#include "platform/events/Event.hpp"

namespace platform::audio {

SoundChannel::SoundChannel(Passkey, std::weak_ptr<Mixer> mixer, Mixer::VoiceId voice, double startMs,
                           const SoundTransform& transform)
    : mixer_(std::move(mixer)), voice_(voice), transform_(transform), position_(startMs) {}

double SoundChannel::position() const {
    if (state_ == State::Playing) {
        if (const auto mixer = mixer_.lock()) {
            // The last known position is kept when the mixer is gone or no longer knows the voice.
            if (const auto at = mixer->positionMs(voice_)) position_ = *at;
        }
    }
    return position_;
}

void SoundChannel::setSoundTransform(const SoundTransform& transform) {
    transform_ = transform;
    if (state_ != State::Playing) return;
    if (const auto mixer = mixer_.lock()) mixer->setTransform(voice_, transform_);
}

void SoundChannel::stop() {
    if (state_ == State::Stopped || state_ == State::Completed) return;
    const bool wasPlaying = state_ == State::Playing;
    state_ = State::Stopped;
    if (!wasPlaying) return;
    // The mixer drops its hold on this channel; keep it alive to the end of this call.
    const auto self = shared_from_this();
    if (const auto mixer = mixer_.lock()) {
        if (const auto at = mixer->stop(voice_)) position_ = *at;
    }
}

void SoundChannel::ended(double positionMs) {
    position_ = positionMs;
    state_ = State::Ended;
}

void SoundChannel::detached(double positionMs) {
    position_ = positionMs;
    state_ = State::Stopped;
}

void SoundChannel::deliverComplete() {
    // A stop() after ended() leaves Stopped here, which cancels the event. Completed is set before
    // dispatching, so a listener that calls stop() changes nothing.
    if (state_ != State::Ended) return;
    state_ = State::Completed;
    events::Event event{std::string(SOUND_COMPLETE)};
    dispatchEvent(event);
}

}  // namespace platform::audio
