/*
 * Runs one play as a series of passes, each with a fresh platform playback. play and resume lead
 * to startPass, which starts the playback and schedules the overlapping successor, the fade-out
 * and the end of the pass as the settings demand. passEnded then repeats or finishes, and end
 * releases the playback and sends the complete event once. Volume and mute changes meet in
 * applyVolume. A shared_ptr must own the channel before play, since startPass calls
 * shared_from_this.
 */
#include "core/sounds/SoundClipChannel.hpp"

#include <algorithm>
#include <cmath>

#include "core/common/util/SharedRandomSource.hpp"
#include "core/sounds/SoundClip.hpp"
#include "core/sounds/SoundClipEvent.hpp"
#include "core/sounds/SoundDefines.hpp"
#include "platform/audio/Sound.hpp"
#include "platform/audio/SoundChannel.hpp"
#include "platform/trace/Trace.hpp"
#include "platform/tween/TweenEngine.hpp"

namespace core::sounds {

using platform::audio::SoundChannel;
using platform::audio::SoundTransform;
using platform::events::Event;

SoundClipChannel::SoundClipChannel(std::shared_ptr<platform::audio::Sound> sound,
                                   const std::shared_ptr<SoundClip>& soundClip, std::int32_t type,
                                   std::int32_t numLoops, double startPosition, Callback onComplete, Callback onLoop,
                                   std::weak_ptr<platform::tween::TweenEngine> tweens)
    : sound_(std::move(sound)),
      clip_(soundClip),
      tweens_(std::move(tweens)),
      type_(type),
      position_(startPosition),
      onComplete_(std::move(onComplete)),
      onLoop_(std::move(onLoop)) {
    setNumLoops(numLoops);
}

SoundClipChannel::~SoundClipChannel() {
    // Only silences the playback and cancels its calls; no complete event is sent from here.
    releasePlayback();
}

void SoundClipChannel::setNumLoops(std::int32_t numLoops) {
    if (numLoops == loops_) return;
    // The default stands for endless (-1) with music and no repeat (0) with other types.
    loops_ = numLoops == SoundDefines::DEFAULT_LOOPS ? (type_ == SoundDefines::TYPE_MUSIC ? -1 : 0) : numLoops;
}

double SoundClipChannel::clipLength() const {
    if (const auto clip = clip_.lock()) return clip->length();
    return sound_ ? sound_->lengthMs() : 0;
}

std::string SoundClipChannel::clipName() const {
    const auto clip = clip_.lock();
    return clip ? clip->name() : std::string();
}

double SoundClipChannel::position() const {
    return playback_ ? playback_->position() : position_;
}

void SoundClipChannel::play(double volume, double position, double pan) {
    if (volume != -1) soundVolume_ = volume;
    // A type volume of 0.5 and a sound volume of 0.8 give 0.4.
    finalVolume_ = std::clamp(typeVolume_ * soundVolume_, 0.0, 1.0);
    pan_ = pan;
    position_ = position;
    startPass();
}

void SoundClipChannel::startPass() {
    // Cancels the old pass's listener and delayed calls first, so that none of them can act on the
    // new pass.
    releasePlayback();
    const auto self = shared_from_this();
    const double length = clipLength();
    // The drawn position replaces the marker, since the delays below are computed from it.
    if (position_ == SoundDefines::RANDOM_POSITION) position_ = common::util::SharedRandomSource::next() * length;
    if (sound_) playback_ = sound_->play(position_, SoundTransform{anyMuted() ? 0 : finalVolume_, pan_});
    if (!playback_) {
        platform::trace::Trace::write("sound Failed to create channel " + clipName());
        end();
        return;
    }
    const std::weak_ptr<SoundClipChannel> weak = self;
    const auto tweens = tweens_.lock();
    if (tweens && length > 0 && loops_ > 0 && spawnIntensity_ > 0) {
        // For a 5000 ms clip from 0 with an overlap of 1 second, the successor starts after 4
        // seconds. If no more than the overlap remains, nothing is subtracted and it starts when
        // the remainder is over.
        double t = (length - position_) / 1000;
        if (t > spawnIntensity_) t -= spawnIntensity_;
        tweens->delayedCall(
            t,
            [weak] {
                const auto channel = weak.lock();
                if (!channel) return;
                if (const auto clip = channel->clip_.lock()) clip->loopSoundHandler(*channel);
            },
            &spawnKey_);
    }
    const double rest = (length - playback_->position()) / 1000;
    // Only a channel with no repeats left fades by itself: with 5 seconds to go and a 2 second
    // fade, the fade starts after 3. A remainder no longer than the fade gets none.
    if (tweens && rest > 0 && fadeOutTime_ > 0 && rest > fadeOutTime_ && loops_ == 0) {
        tweens->delayedCall(
            rest - fadeOutTime_,
            [weak] {
                if (const auto channel = weak.lock()) channel->fadeOut();
            },
            &fadeOutKey_);
    }
    // Our platform knows the length of every sound but an empty one (and learns it for one still decoding).
    if (!tweens || sound_->lengthMs() > 0 || sound_->state() == platform::audio::Sound::State::Decoding) {
        playback_->addEventListener(
            SoundChannel::SOUND_COMPLETE, [this](Event&) { passEnded(); }, this);
    } else {
        // A sound without a length of its own ends its pass by a timer over the clip's length
        // instead.
        tweens->delayedCall(
            length / 1000,
            [weak] {
                if (const auto channel = weak.lock()) channel->passEnded();
            },
            &completeKey_);
    }
    paused_ = false;
}

void SoundClipChannel::passEnded() {
    // Keeps the channel alive through the callbacks and the complete event, which may drop other
    // references to it.
    const auto self = shared_from_this();
    // Stopped while fading out: a new pass would start at full volume and loop on unheld, so the channel ends
    // with this pass.
    if (stopping_) {
        stop(true);
        return;
    }
    if (onLoop_) {
        // Runs a copy, because the callback may replace onLoop_ and so destroy the function being
        // executed.
        const Callback onLoop = onLoop_;
        onLoop();
        if (removed_ || paused_) return;  // the callback stopped or paused the channel
    }
    // With an overlap on a type other than music, the successor is a separate channel started
    // through loopSoundHandler, so this one finishes rather than repeats. Otherwise a count of 2
    // gives three passes in all, the repeats starting from 0 even if the first began later.
    if (type_ == SoundDefines::TYPE_MUSIC || spawnIntensity_ == 0) {
        position_ = 0;
        if (loops_ > 0 || loops_ == -1) {
            if (loops_ > 0) --loops_;
            startPass();
            return;
        }
    }
    // Reached only when the last pass runs out: a stop, a finished fade-out or a failed start goes
    // to end without this callback.
    if (onComplete_) {
        const Callback onComplete = onComplete_;
        onComplete();
        if (removed_) return;
    }
    end();
}

void SoundClipChannel::stop(bool immediately) {
    // Only an endless channel with a live playback and a fade-out time fades away; any other stops
    // at once.
    if (!immediately && fadeOutTime_ > 0 && loops_ == -1 && playback_ && !removed_) {
        stopping_ = true;
        fadeOut();
        return;
    }
    paused_ = false;
    setNumLoops(SoundDefines::DEFAULT_LOOPS);
    end();
}

void SoundClipChannel::end() {
    releasePlayback();
    stopping_ = false;
    if (!removed_) {
        // Set before the dispatch, because a listener may call stop again, which comes back here
        // and must not send a second event.
        removed_ = true;
        const auto self = weak_from_this().lock();
        SoundClipEvent complete{std::string(SoundClipEvent::COMPLETE)};
        dispatchEvent(complete);
    }
    clip_.reset();
}

void SoundClipChannel::releasePlayback() {
    if (const auto tweens = tweens_.lock()) {
        if (playback_) tweens->killTweensOf(playback_.get());
        tweens->killDelayedCallsTo(&fadeOutKey_);
        tweens->killDelayedCallsTo(&spawnKey_);
        tweens->killDelayedCallsTo(&completeKey_);
    }
    if (!playback_) return;
    // The member is emptied and the listener removed before stop, so nothing the platform reports
    // while stopping can be taken for the end of a pass.
    const auto playback = std::move(playback_);
    playback_.reset();
    playback->removeEventListenersOf(this);
    playback->stop();
}

void SoundClipChannel::pause() {
    if (!playback_) return;
    // A channel already fading out after a stop is ended, since pausing would let a later resume
    // bring it back.
    if (stopping_) {
        stop(true);
        return;
    }
    paused_ = true;
    const double at = playback_->position();
    const double length = clipLength();
    // Brings the playhead into a single pass: 12500 ms in a 5000 ms clip is kept as 2500. It must
    // be read before the release, which discards the playback.
    position_ = length > 0 ? std::fmod(at, length) : at;
    releasePlayback();
}

void SoundClipChannel::resume(bool forcePlay) {
    if (removed_) return;
    // Restarts from the kept position and leaves a playing channel alone. The fade-in is not
    // repeated, as startPass does not start one.
    if (paused_ || (forcePlay && !playback_)) startPass();
}

void SoundClipChannel::mute(bool muted) {
    channelMuted_ = muted;
    applyVolume();
}

void SoundClipChannel::setVolume(double volume) {
    // The clamp turns -1 into 0, so here it silences the channel instead of meaning "keep".
    setVolumeComponents(-1, std::clamp(volume, 0.0, 1.0));
}

void SoundClipChannel::setVolumeComponents(double typeVolume, double soundVolume) {
    if (typeVolume != -1) typeVolume_ = typeVolume;
    if (soundVolume != -1) soundVolume_ = soundVolume;
    finalVolume_ = std::clamp(typeVolume_ * soundVolume_, 0.0, 1.0);
    applyVolume();
}

void SoundClipChannel::setMuteComponents(bool typeMuted, bool soundMuted, bool channelMuted) {
    typeMuted_ = typeMuted;
    soundMuted_ = soundMuted;
    channelMuted_ = channelMuted;
    applyVolume();
}

void SoundClipChannel::applyVolume() {
    if (!playback_) return;
    // Setting the level would cancel the fade and bring the sound back to full, so a stopping
    // channel ends instead.
    if (stopping_) {
        stop(true);
        return;
    }
    // A running fade would overwrite the new level; a change during a fade-in therefore jumps
    // straight to the final volume. A muted playback runs on at 0, so unmuting joins it at its
    // current place.
    if (const auto tweens = tweens_.lock()) tweens->killTweensOf(playback_.get());
    playback_->setSoundTransform(SoundTransform{anyMuted() ? 0 : finalVolume_, pan_});
}

void SoundClipChannel::setFadeInTime(double seconds) {
    fadeInTime_ = seconds;
    if (seconds > 0 && playback_) fadeIn();
}

// Needs a playback, which both callers check. Without an engine the target is set at once and done
// runs immediately, so a fade-out becomes a plain stop.
void SoundClipChannel::tweenVolume(double to, double seconds, Callback done) {
    const auto tweens = tweens_.lock();
    if (!tweens) {
        playback_->setSoundTransform(SoundTransform{to, pan_});
        if (done) done();
        return;
    }
    platform::tween::TweenVars vars;
    vars.onComplete = std::move(done);
    tweens->to(playback_, seconds,
               {platform::tween::To<SoundChannel>{"volume", [](SoundChannel& c) { return c.soundTransform().volume; },
                                                  [](SoundChannel& c, double v) {
                                                      c.setSoundTransform(SoundTransform{v, c.soundTransform().pan});
                                                  },
                                                  to}},
               std::move(vars));
}

void SoundClipChannel::fadeIn() {
    if (!playback_) return;
    if (const auto tweens = tweens_.lock()) tweens->killTweensOf(playback_.get());
    playback_->setSoundTransform(SoundTransform{0, pan_});
    tweenVolume(anyMuted() ? 0 : finalVolume_, fadeInTime_, {});
}

void SoundClipChannel::fadeOut() {
    if (!playback_) return;
    if (const auto tweens = tweens_.lock()) tweens->killTweensOf(playback_.get());
    // Held weakly so that a pending fade does not keep the channel alive; when it completes,
    // stop(true) ends the channel.
    const std::weak_ptr<SoundClipChannel> weak = weak_from_this();
    tweenVolume(0, fadeOutTime_, [weak] {
        if (const auto channel = weak.lock()) channel->stop(true);
    });
}

}  // namespace core::sounds
