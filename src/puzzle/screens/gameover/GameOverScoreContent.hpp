// The game-over popup's score: the play's score counting up beside the stored best, then the new-best caption.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "core/common/BigInt.hpp"
#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/tween/TweenEngine.hpp"

namespace core::ui::text {
class VelTextField;
}
namespace platform::skeleton {
class Armature;
}
namespace puzzle::locator {
class CommonManagers;
class GameServices;
}  // namespace puzzle::locator
namespace puzzle::widgets {
class MirroredDragonBones;
}

namespace puzzle::screens::gameover {

/// Owns its frame, divider and labels (its children) until destroy(); the locator must outlive it. Invisible until
/// appear(). After destroy() no tween, pending hide or sound of it runs.
class GameOverScoreContent : public platform::display::Sprite {
public:
    static constexpr std::string_view LIBRARY = "dbPopups";
    static constexpr std::string_view FRAME_MOVIE = "popup_endgame_highscore";
    static constexpr std::string_view DIVIDER_MOVIE = "popup_endgame_highscore_divider";
    static constexpr std::string_view COUNT_UP_SOUND = "PointsCountUp";
    static constexpr std::string_view NEW_BEST_SOUND = "BeatHighScore";
    static constexpr double COUNT_UP_SECONDS = 1.25;
    static constexpr double START_PERCENTAGE = 100;
    static constexpr double HIDE_DELAY = 0.5;
    static constexpr std::int32_t ENDLESS_LOOPS = -1;

    /// The tweened number; the count-up keeps only its whole part.
    struct Ticker {
        double scoreTickerPercentage = START_PERCENTAGE;
    };

    explicit GameOverScoreContent(const locator::CommonManagers& managers);
    ~GameOverScoreContent() override;

    /// Reads the play's score and the stored best and builds the frame, divider and labels.
    virtual void initialize();
    /// Visible, a pending hide cancelled, "intro", the count-up with its looped sound.
    virtual void appear();
    /// "close" and the labels faded out; hide() 0.5 s later.
    virtual void disappear();
    /// Invisible, the movies back to "normal".
    void hide();
    virtual void destroy();

    [[nodiscard]] const core::common::BigInt& shownValue() const { return shown_; }
    [[nodiscard]] bool isCounting() const { return counting_; }
    [[nodiscard]] const std::shared_ptr<core::ui::text::VelTextField>& scoreLabel() const { return scoreLabel_; }
    [[nodiscard]] const std::shared_ptr<core::ui::text::VelTextField>& bestCaption() const { return bestCaption_; }
    [[nodiscard]] const std::shared_ptr<core::ui::text::VelTextField>& bestValue() const { return bestValue_; }
    [[nodiscard]] const std::shared_ptr<core::ui::text::VelTextField>& newBestCaption() const {
        return newBestCaption_;
    }

protected:
    /// Fades the element to `to` over `duration` after `delay`, replacing its earlier fades.
    void fade(const std::shared_ptr<platform::display::DisplayObject>& element, double to, double duration,
              double delay);
    [[nodiscard]] bool isDestroyed() const { return destroyed_; }

    const locator::CommonManagers& managers_;
    std::shared_ptr<locator::GameServices> services_;
    std::shared_ptr<platform::tween::TweenEngine> tweens_;

private:
    void onTick();
    void finishCountUp();
    void newBestCheck();
    void playMovies(std::string_view animation);
    [[nodiscard]] std::string grouped(const core::common::BigInt& value) const;

    std::shared_ptr<widgets::MirroredDragonBones> frame_;
    std::shared_ptr<platform::skeleton::Armature> divider_;
    std::shared_ptr<core::ui::text::VelTextField> scoreLabel_;
    std::shared_ptr<core::ui::text::VelTextField> bestCaption_;
    std::shared_ptr<core::ui::text::VelTextField> bestValue_;
    std::shared_ptr<core::ui::text::VelTextField> newBestCaption_;
    core::common::BigInt score_;
    core::common::BigInt best_;
    core::common::BigInt shown_;
    std::shared_ptr<Ticker> ticker_ = std::make_shared<Ticker>();
    platform::tween::TweenHandle countUp_;
    platform::tween::TweenHandle pendingHide_;
    bool counting_ = false;
    bool destroyed_ = false;
};

}  // namespace puzzle::screens::gameover
