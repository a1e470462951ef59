/*
 * Keeps one sound channel and moves it between playing, paused, fading and stopped. Resuming first
 * cancels a running fade and restores the volume noted before it; a fade left to finish stops and
 * drops the channel, so the next play request starts the track anew.
 */
#include "puzzle/data/MusicManager.hpp"

#include "core/sounds/ISoundClipChannel.hpp"
#include "core/sounds/ISoundManager.hpp"

namespace puzzle::data {

using core::sounds::ISoundClipChannel;

bool MusicManager::isFading() const {
    const auto engine = fadeEngine_.lock();
    return engine && engine->isActive(fade_);
}

void MusicManager::cancelFade() {
    if (!isFading()) return;
    fadeEngine_.lock()->kill(fade_);
    fade_ = {};
    if (channel_) channel_->setVolume(volume_);
}

void MusicManager::playOrResume() {
    cancelFade();
    if (channel_) {
        channel_->resume();
    } else {
        if (!sounds_) return;
        channel_ = sounds_->playSound(GAME_MUSIC, 0, kVolume, kLoops);
        if (!channel_) return;
    }
    volume_ = channel_->volume();
}

void MusicManager::onGamePaused() {
    if (channel_) channel_->pause();
}

void MusicManager::fadeoutGameMusic() {
    // A second request during a fade is ignored; otherwise the half-lowered volume would be noted
    // as the one to restore.
    if (!channel_ || isFading()) return;
    const auto& engine = tweens_;
    if (!engine) {
        stopGameMusic();
        return;
    }
    volume_ = channel_->volume();
    // The callback holds only a weak reference, so a running fade does not keep this object alive.
    // The object must be owned by a shared_ptr, or the lock fails and the music is not stopped at
    // the end.
    std::weak_ptr<MusicManager> weak = weak_from_this();
    platform::tween::TweenVars vars;
    vars.ease = platform::tween::Ease::CubicOut;
    vars.overwrite = platform::tween::Overwrite::None;
    vars.onComplete = [weak] {
        if (auto self = weak.lock()) self->stopGameMusic();
    };
    fade_ =
        engine->to(channel_, kFadeOutSeconds,
                   {platform::tween::To<ISoundClipChannel>{"volume", [](ISoundClipChannel& c) { return c.volume(); },
                                                           [](ISoundClipChannel& c, double v) { c.setVolume(v); }, 0}},
                   std::move(vars));
    fadeEngine_ = engine;
}

void MusicManager::stopGameMusic() {
    if (const auto engine = fadeEngine_.lock(); engine && engine->isActive(fade_)) engine->kill(fade_);
    fade_ = {};
    if (channel_) channel_->stop();
    channel_.reset();
}

void MusicManager::destroy() {
    if (const auto engine = fadeEngine_.lock(); engine && engine->isActive(fade_)) engine->kill(fade_);
    fade_ = {};
    sounds_.reset();
    tweens_.reset();
}

}  // namespace puzzle::data
