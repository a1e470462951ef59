// A registered sound: the decoded platform sound, its record, its live channels and its own mute flag.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/sounds/ISoundClip.hpp"

namespace platform::audio {
class Sound;
}
namespace platform::tween {
class TweenEngine;
}

namespace core::sounds {

class ISoundManager;
class SoundClipChannel;

/// Asks its manager (held weakly) only for the volume and mute flag of its type and listens on it for
/// "sce.volchanged" and "sce.mutechanged"; without a manager it plays at type volume 1, never type-muted.
/// Its channels fade and wait on the given tween engine, which whoever advances it keeps alive.
class SoundClip : public ISoundClip, public std::enable_shared_from_this<SoundClip> {
public:
    /// Throws std::invalid_argument without a tween engine.
    SoundClip(std::shared_ptr<platform::audio::Sound> sound, std::shared_ptr<SoundClipParams> params,
              const std::shared_ptr<ISoundManager>& manager, std::shared_ptr<platform::tween::TweenEngine> tweens);
    ~SoundClip() override;

    std::shared_ptr<ISoundClipChannel> play(double volume = -1, std::int32_t numLoops = -2, double startPosition = 0,
                                            Callback onComplete = {}, Callback onLoop = {}, double pan = 0) override;
    void stop(bool immediately = false) override;
    void pause() override;
    void resume(bool forcePlay = false) override;
    void mute(bool muted) override;
    void destroy() override;
    void setVolume(double volume) override;
    [[nodiscard]] double volume() const override;
    [[nodiscard]] std::string name() const override;
    [[nodiscard]] std::int32_t numChannels() const override { return static_cast<std::int32_t>(channels_.size()); }
    [[nodiscard]] const Channels& channels() const override { return channels_; }
    void removeChannel(const std::shared_ptr<ISoundClipChannel>& channel, bool immediately = false) override;
    [[nodiscard]] std::int32_t type() const override;
    [[nodiscard]] std::shared_ptr<SoundClipParams> params() const override { return params_; }
    void setParams(std::shared_ptr<SoundClipParams> params) override { params_ = std::move(params); }

    /// Milliseconds. Until a value above 0 is set, the sound's own length (which a sound still decoding learns
    /// later); setting 0 or less keeps the old value.
    [[nodiscard]] double length() const;
    void setLength(double length);
    [[nodiscard]] bool muted() const { return muted_; }
    [[nodiscard]] const std::shared_ptr<platform::audio::Sound>& sound() const { return sound_; }
    /// Listens for the channel's "sce.complete" (which removes it) and appends it.
    void addChannel(const std::shared_ptr<ISoundClipChannel>& channel);
    /// The overlapping next pass of a counted loop: plays anew with the channel's lowered count, volume,
    /// callbacks and pan, outside the manager's playback limit.
    void loopSoundHandler(SoundClipChannel& channel);

private:
    void onVolumeChanged();
    void onMuteChanged();
    [[nodiscard]] double typeVolume() const;
    [[nodiscard]] bool typeMuted() const;

    std::weak_ptr<ISoundManager> manager_;
    std::shared_ptr<platform::audio::Sound> sound_;
    std::shared_ptr<SoundClipParams> params_;
    std::shared_ptr<platform::tween::TweenEngine> tweens_;
    Channels channels_;
    bool muted_ = false;
    double length_ = 0;
};

}  // namespace core::sounds
