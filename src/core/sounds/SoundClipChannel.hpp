// One play of a clip: a platform playback per pass, fades, pause at the playhead, volume from three parts.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/sounds/ISoundClipChannel.hpp"

namespace platform::audio {
class Sound;
}
namespace platform::tween {
class TweenEngine;
}

namespace core::sounds {

class SoundClip;

/// Holds at most one platform playback; every pass, resume and replay releases the old one (its tweens and
/// delayed calls included) before the next. Fades and delays run on the clip's tween engine, held weakly; the
/// clip too is held weakly and forgotten once the channel has ended.
class SoundClipChannel : public ISoundClipChannel, public std::enable_shared_from_this<SoundClipChannel> {
public:
    SoundClipChannel(std::shared_ptr<platform::audio::Sound> sound, const std::shared_ptr<SoundClip>& soundClip,
                     std::int32_t type, std::int32_t numLoops, double startPosition, Callback onComplete,
                     Callback onLoop, std::weak_ptr<platform::tween::TweenEngine> tweens);
    ~SoundClipChannel() override;

    void play(double volume = -1, double position = 0, double pan = 0) override;
    void stop(bool immediately = false) override;
    void pause() override;
    void mute(bool muted = true) override;
    /// A channel that has ended stays ended.
    void resume(bool forcePlay = true) override;
    void setVolume(double volume) override;
    [[nodiscard]] double volume() const override { return soundVolume_; }
    [[nodiscard]] bool muted() const override { return channelMuted_; }
    void setOnLoopComplete(Callback callback) override { onLoop_ = std::move(callback); }
    void setOnComplete(Callback callback) override { onComplete_ = std::move(callback); }
    void setNumLoops(std::int32_t numLoops) override;
    [[nodiscard]] std::int32_t numLoops() const override { return loops_; }
    [[nodiscard]] std::shared_ptr<platform::audio::SoundChannel> channel() const override { return playback_; }
    [[nodiscard]] double position() const override;

    /// -1 keeps a part; recomputes the final volume (the product clamped to 0..1) and applies it.
    void setVolumeComponents(double typeVolume = -1, double soundVolume = -1);
    void setMuteComponents(bool typeMuted, bool soundMuted, bool channelMuted);
    void fadeIn();
    void fadeOut();
    /// Seconds; a value above 0 while a playback exists starts a fade-in.
    void setFadeInTime(double seconds);
    void setFadeOutTime(double seconds) { fadeOutTime_ = seconds; }
    /// Seconds by which the next pass of a counted loop overlaps the end of this one.
    void setSpawnIntensity(double seconds) { spawnIntensity_ = seconds; }
    [[nodiscard]] double pan() const { return pan_; }
    [[nodiscard]] const Callback& onComplete() const { return onComplete_; }
    [[nodiscard]] const Callback& onLoopComplete() const { return onLoop_; }
    [[nodiscard]] double finalVolume() const { return finalVolume_; }
    [[nodiscard]] bool paused() const { return paused_; }
    /// True once the channel has ended.
    [[nodiscard]] bool removed() const { return removed_; }

private:
    void startPass();
    void passEnded();
    void end();
    void releasePlayback();
    void applyVolume();
    [[nodiscard]] bool anyMuted() const { return typeMuted_ || soundMuted_ || channelMuted_; }
    [[nodiscard]] double clipLength() const;
    [[nodiscard]] std::string clipName() const;
    void tweenVolume(double to, double seconds, Callback done);

    std::shared_ptr<platform::audio::Sound> sound_;
    std::shared_ptr<platform::audio::SoundChannel> playback_;
    std::weak_ptr<SoundClip> clip_;
    std::weak_ptr<platform::tween::TweenEngine> tweens_;
    std::int32_t type_;
    bool typeMuted_ = false;
    bool soundMuted_ = false;
    bool channelMuted_ = false;
    double typeVolume_ = 1;
    double soundVolume_ = 1;
    double finalVolume_ = 1;
    std::int32_t loops_ = 0;
    double position_;
    Callback onComplete_;
    Callback onLoop_;
    bool paused_ = false;
    bool removed_ = false;
    /// Fading out after a stop: anything that cancels that fade, and the end of the pass, end the channel.
    bool stopping_ = false;
    double pan_ = 0;
    double fadeInTime_ = 0;
    double fadeOutTime_ = 0;
    double spawnIntensity_ = 0;
    // Keys of the three kinds of delayed call, so that each can be cancelled alone.
    char fadeOutKey_ = 0;
    char spawnKey_ = 0;
    char completeKey_ = 0;
};

}  // namespace core::sounds
