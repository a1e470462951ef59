// The rank-up banner of the game-over leaderboard block: two mirrored movies, a title and a rank counting down.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/tween/TweenEngine.hpp"

namespace core::ui::text {
class VelTextField;
}
namespace puzzle::locator {
class CommonManagers;
}
namespace puzzle::widgets {
class MirroredDragonBones;
}

namespace puzzle::screens::gameover {

/// Owns its movies and labels (its children) until destroy(); the locator must outlive it. Invisible until
/// appear(); its tween ends with destroy().
class GameOverLeaderboardRankUp : public platform::display::Sprite {
public:
    struct Ticker {
        double rankTickerPercentage = 1;
    };

    explicit GameOverLeaderboardRankUp(const locator::CommonManagers& managers);
    ~GameOverLeaderboardRankUp() override;

    void initialize(std::int32_t oldRank, std::int32_t newRank);
    /// Visible, "intro", the rank counted from the old to the new over 1 s.
    void appear();
    /// "close".
    void disappear();
    void destroy();

    [[nodiscard]] const std::shared_ptr<core::ui::text::VelTextField>& rankLabel() const { return rank_; }

private:
    void showRank();

    const locator::CommonManagers& managers_;
    std::shared_ptr<platform::tween::TweenEngine> tweens_;
    std::shared_ptr<widgets::MirroredDragonBones> movies_;
    std::shared_ptr<core::ui::text::VelTextField> title_;
    std::shared_ptr<core::ui::text::VelTextField> rank_;
    std::shared_ptr<Ticker> ticker_ = std::make_shared<Ticker>();
    std::int32_t oldRank_ = 0;
    std::int32_t newRank_ = 0;
    bool destroyed_ = false;
};

}  // namespace puzzle::screens::gameover
