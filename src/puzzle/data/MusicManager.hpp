// The game's one music track on a single channel: played or resumed as screens open, paused with the game and
// faded out at a level's end.
#pragma once

#include <memory>
#include <string_view>

#include "platform/tween/TweenEngine.hpp"

namespace core::sounds {
class ISoundClipChannel;
class ISoundManager;
}  // namespace core::sounds

namespace puzzle::data {

/// Shares the sound manager and the tween engine it is made with, and the channel with the sound manager.
class MusicManager : public std::enable_shared_from_this<MusicManager> {
public:
    MusicManager() = default;
    /// Either may be null: no music without a sound manager, a fade ends at once without a tween engine.
    MusicManager(std::shared_ptr<core::sounds::ISoundManager> sounds,
                 std::shared_ptr<platform::tween::TweenEngine> tweens)
        : sounds_(std::move(sounds)), tweens_(std::move(tweens)) {}

    static constexpr std::string_view GAME_MUSIC = "GameMusic";
    static constexpr double kVolume = 0.5;
    static constexpr int kLoops = -1;
    static constexpr double kFadeOutSeconds = 2.0;

    void onIntroPanelOpened() { playOrResume(); }
    void onLevelSelectPanelOpened() { playOrResume(); }
    void onGamePanelOpened() { playOrResume(); }
    void onGameUnpaused() { playOrResume(); }
    /// Pauses the channel, if any.
    void onGamePaused();
    void onGameFullyEnded() { fadeoutGameMusic(); }
    /// Tweens the channel's volume to 0 over 2 s (cubic ease-out), then stops it; at once without a tween engine.
    void fadeoutGameMusic();
    /// Stops the channel and drops it.
    void stopGameMusic();
    /// Ends a running fade and lets the sound manager and the tween engine go.
    void destroy();

    [[nodiscard]] const std::shared_ptr<core::sounds::ISoundClipChannel>& channel() const { return channel_; }
    [[nodiscard]] bool isFading() const;

private:
    /// Resumes the channel held, or plays the track; a running fade ends and the volume it lowered comes back.
    void playOrResume();
    void cancelFade();

    std::shared_ptr<core::sounds::ISoundManager> sounds_;
    std::shared_ptr<platform::tween::TweenEngine> tweens_;
    std::shared_ptr<core::sounds::ISoundClipChannel> channel_;
    /// The channel's volume before a fade.
    double volume_ = kVolume;
    platform::tween::TweenHandle fade_;
    std::weak_ptr<platform::tween::TweenEngine> fadeEngine_;
};

}  // namespace puzzle::data
