/*
 * Turns one sound and its parameter record into channels, one per play, and keeps the live ones in
 * a list. A play creates a channel, lists it, hands it volume, mute and fade settings and starts
 * it; the channel's complete event leads back to removeChannel, which unlists it. Manager events
 * push the type's volume and mute flag into the listed channels. Methods that act on all channels
 * walk a copy of the list, because stopping, pausing or resuming a channel can erase it from the
 * original.
 */
#include "core/sounds/SoundClip.hpp"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "core/common/util/SharedRandomSource.hpp"
#include "core/sounds/ISoundManager.hpp"
#include "core/sounds/SoundClipChannel.hpp"
#include "core/sounds/SoundClipEvent.hpp"
#include "core/sounds/SoundDefines.hpp"
#include "platform/audio/Sound.hpp"
#include "platform/trace/Trace.hpp"

namespace core::sounds {

using platform::events::Event;

namespace {

/// A value spread at random over [max(0, value - spread), min(cap, value + spread)], one draw in ten
/// (about) at the top; the value itself without a spread.
double randomized(double value, double spread, double cap) {
    if (spread == 0) return value;
    // For value 0.5, spread 0.2 and cap 1 the range is 0.3 to 0.7, and r = 0.25 gives 0.4. Without
    // a spread the cap is not applied either.
    const double low = std::max(0.0, value - spread);
    const double high = std::min(cap, value + spread);
    double r = common::util::SharedRandomSource::next();
    if (common::util::SharedRandomSource::next() > 0.9) r = 1;
    return low + r * (high - low);
}

}  // namespace

SoundClip::SoundClip(std::shared_ptr<platform::audio::Sound> sound, std::shared_ptr<SoundClipParams> params,
                     const std::shared_ptr<ISoundManager>& manager,
                     std::shared_ptr<platform::tween::TweenEngine> tweens)
    : manager_(manager), sound_(std::move(sound)), params_(std::move(params)), tweens_(std::move(tweens)) {
    if (!tweens_) throw std::invalid_argument("SoundClip needs a tween engine");
    if (!params_) params_ = std::make_shared<SoundClipParams>();
    if (sound_) setLength(sound_->lengthMs());
    if (manager) {
        // The callbacks capture a bare this, so they are registered under this as owner, by which
        // the destructor and destroy remove them.
        manager->addEventListener(
            SoundClipEvent::VOLUME_CHANGED, [this](Event&) { onVolumeChanged(); }, this);
        manager->addEventListener(
            SoundClipEvent::MUTE_CHANGED, [this](Event&) { onMuteChanged(); }, this);
    }
}

SoundClip::~SoundClip() {
    if (const auto manager = manager_.lock()) manager->removeEventListenersOf(this);
    // A caller may still hold a channel returned by play; without this its complete event would
    // call into a destroyed clip.
    for (const auto& channel : channels_) channel->removeEventListenersOf(this);
}

double SoundClip::length() const {
    if (length_ > 0) return length_;
    return sound_ ? sound_->lengthMs() : 0;
}

void SoundClip::setLength(double length) {
    if (length > 0) length_ = length;
}

std::int32_t SoundClip::type() const {
    return params_ ? params_->type() : 0;
}

std::string SoundClip::name() const {
    return params_ ? params_->name() : std::string();
}

double SoundClip::volume() const {
    return params_ ? params_->volume() : 0;
}

double SoundClip::typeVolume() const {
    const auto manager = manager_.lock();
    return manager ? manager->getSoundTypeVolume(type()) : 1;
}

bool SoundClip::typeMuted() const {
    const auto manager = manager_.lock();
    return manager ? manager->isSoundTypeMuted(type()) : false;
}

std::shared_ptr<ISoundClipChannel> SoundClip::play(double volume, std::int32_t numLoops, double startPosition,
                                                   Callback onComplete, Callback onLoop, double pan) {
    // Requires that a shared_ptr owns the clip; otherwise this throws std::bad_weak_ptr.
    const auto self = shared_from_this();
    const double typeVol = typeVolume();
    const bool typeMute = typeMuted();
    std::int32_t loops = numLoops;
    if (loops == SoundDefines::DEFAULT_LOOPS) {
        // The record counts passes while a channel counts repeats: 3 listed passes become 2
        // repeats, and 1 becomes 0. Music ignores the record and repeats endlessly (-1).
        const auto listed = static_cast<std::int64_t>(params_ ? params_->loops() : 1) - 1;
        loops =
            type() == SoundDefines::TYPE_MUSIC
                ? -1
                : static_cast<std::int32_t>(std::min<std::int64_t>(listed, std::numeric_limits<std::int32_t>::max()));
    }
    auto channel = std::make_shared<SoundClipChannel>(sound_, self, type(), loops, startPosition, std::move(onComplete),
                                                      std::move(onLoop), tweens_);
    // Listed before it starts, because a channel that fails to start sends its complete event from
    // within play; the listener must already be there to unlist it.
    addChannel(channel);
    // A volume of 0 or less counts as not given and takes the record's.
    double soundVolume = volume > 0 ? volume : this->volume();
    soundVolume = randomized(soundVolume, params_ ? params_->volumeRand() : 0, 1);
    // The overlap is in seconds and the clip no longer than its length.
    const double lengthSeconds = length() / 1000;
    // A clip of 2000 ms caps the spread overlap at 2 seconds; with an unknown length there is no
    // cap.
    channel->setSpawnIntensity(randomized(params_ ? params_->spawnIntensity() : 0,
                                          params_ ? params_->spawnIntensityRand() : 0,
                                          lengthSeconds > 0 ? lengthSeconds : std::numeric_limits<double>::infinity()));
    // Type volume and mute flags must be in place before play, which computes the first pass's
    // starting level from them.
    channel->setVolumeComponents(typeVol, soundVolume);
    channel->setMuteComponents(typeMute, muted_, false);
    if (pan == 0 && params_) pan = params_->pan();
    // The first pass schedules its fade-out as it starts, so the time is set before play; the
    // fade-in needs an existing playback, so it comes after.
    channel->setFadeOutTime(params_ ? params_->fadeOut() : 0);
    channel->play(soundVolume, startPosition, pan);
    channel->setFadeInTime(params_ ? params_->fadeIn() : 0);
    return channel;
}

void SoundClip::addChannel(const std::shared_ptr<ISoundClipChannel>& channel) {
    if (!channel) return;
    // The channel stores this listener, so capturing a shared_ptr to it would make a cycle that
    // keeps it alive.
    const std::weak_ptr<ISoundClipChannel> weak = channel;
    channel->addEventListener(
        SoundClipEvent::COMPLETE,
        [this, weak](Event&) {
            if (const auto ended = weak.lock()) removeChannel(ended);
        },
        this);
    channels_.push_back(channel);
}

void SoundClip::removeChannel(const std::shared_ptr<ISoundClipChannel>& channel, bool immediately) {
    if (!channel) return;
    // `channel` may name an element of the list itself, which the erase below takes away.
    const std::shared_ptr<ISoundClipChannel> held = channel;  // NOLINT(performance-unnecessary-copy-initialization)
    // Unsubscribing first keeps the complete event sent by stop from re-entering this method. When
    // that event is what led here, the channel is already marked as ended and stop does not send
    // it again.
    held->removeEventListenersOf(this);
    held->stop(immediately);
    const auto it = std::find(channels_.begin(), channels_.end(), held);
    if (it == channels_.end()) {
        platform::trace::Trace::write("sound Cannot remove channel from sound  " + name() + ". Channel not found.");
        return;
    }
    channels_.erase(it);
}

// With 2 repeats left, the count drops to 1 and a new channel starts with 1; that one later starts
// another with 0, which schedules no successor. Passing the old channel's volume to play means a
// volume spread is drawn around the previous pass's level, not the record's.
void SoundClip::loopSoundHandler(SoundClipChannel& channel) {
    if (channel.numLoops() <= 0) return;
    channel.setNumLoops(channel.numLoops() - 1);
    play(channel.volume(), channel.numLoops(), 0, channel.onComplete(), channel.onLoopComplete(), channel.pan());
}

void SoundClip::stop(bool immediately) {
    const Channels all = channels_;
    for (const auto& channel : all) removeChannel(channel, immediately);
}

void SoundClip::pause() {
    const Channels all = channels_;
    for (const auto& channel : all) channel->pause();
}

void SoundClip::resume(bool forcePlay) {
    const Channels all = channels_;
    for (const auto& channel : all) channel->resume(forcePlay);
}

void SoundClip::mute(bool muted) {
    muted_ = muted;
    onMuteChanged();
}

void SoundClip::onVolumeChanged() {
    const double volume = typeVolume();
    const Channels all = channels_;
    // The value -1 leaves each channel's own sound volume as it was.
    for (const auto& channel : all)
        if (auto* own = dynamic_cast<SoundClipChannel*>(channel.get())) own->setVolumeComponents(volume, -1);
}

void SoundClip::onMuteChanged() {
    const bool typeMute = typeMuted();
    const Channels all = channels_;
    for (const auto& channel : all)
        if (auto* own = dynamic_cast<SoundClipChannel*>(channel.get()))
            own->setMuteComponents(typeMute, muted_, own->muted());
}

void SoundClip::setVolume(double volume) {
    // Written to the record too, so that later plays without a volume of their own use it.
    if (params_) params_->setVolume(volume);
    const Channels all = channels_;
    for (const auto& channel : all) channel->setVolume(volume);
}

void SoundClip::destroy() {
    // Channels are stopped before the sound and record go, as removal may still need the name for
    // its trace.
    stop(false);
    sound_.reset();
    if (const auto manager = manager_.lock()) manager->removeEventListenersOf(this);
    manager_.reset();
    params_.reset();
}

}  // namespace core::sounds
