// One line of the game-over leaderboard block: a name, a rank and a score, sliding in and out.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/display/DisplayObjectContainer.hpp"

namespace core::ui::text {
class VelTextField;
}
namespace platform::tween {
class TweenEngine;
}
namespace puzzle::locator {
class CommonManagers;
}

namespace puzzle::screens::gameover {

/// Owns its three labels (its children) until destroy(); the locator must outlive it. Its slides end with
/// destroy().
class GameOverLeaderboardEntry : public platform::display::Sprite {
public:
    static constexpr double LABEL_HEIGHT = 18;
    static constexpr double SLIDE = 20;

    explicit GameOverLeaderboardEntry(const locator::CommonManagers& managers);
    ~GameOverLeaderboardEntry() override;

    /// The name and rank labels right-aligned to 0, the score label from 0 on, half a line lower.
    void initialize(double textWidth, std::uint32_t textColor);
    /// The name upper-cased; a rank above 0 as "#" and digit groups, else no rank and the name on the score's
    /// line; the score in digit groups, kept for sorting.
    void setPlayerData(const std::string& name, std::int32_t rank, double score);
    [[nodiscard]] double score() const { return score_; }
    /// Jumps 20 up, then back down over 0.3 s after 0.1 s.
    void appear();
    /// Over 0.3 s after 0.1 s, 20 down and faded out.
    void disappear();
    void destroy();

    [[nodiscard]] const std::shared_ptr<core::ui::text::VelTextField>& nameLabel() const { return name_; }
    [[nodiscard]] const std::shared_ptr<core::ui::text::VelTextField>& rankLabel() const { return rank_; }
    [[nodiscard]] const std::shared_ptr<core::ui::text::VelTextField>& scoreLabel() const { return scoreText_; }

private:
    const locator::CommonManagers& managers_;
    std::shared_ptr<platform::tween::TweenEngine> tweens_;
    std::shared_ptr<core::ui::text::VelTextField> name_;
    std::shared_ptr<core::ui::text::VelTextField> rank_;
    std::shared_ptr<core::ui::text::VelTextField> scoreText_;
    double score_ = 0;
    bool destroyed_ = false;
};

}  // namespace puzzle::screens::gameover
