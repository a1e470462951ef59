// The game-over popup's content when a daily goal was missed: one message saying why, in place of the score.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "puzzle/screens/gameover/GameOverScoreContent.hpp"

namespace puzzle::screens::gameover {

/// Owns its message (its child) until destroy(); builds none of the base's frame, divider or labels.
class GameOverScoreContentFailed : public GameOverScoreContent {
public:
    /// The board's counts the message quotes.
    struct TileCounts {
        std::int32_t notOverGoalThreshold = 0;
        std::int32_t notUnderGoalThreshold = 0;
    };

    GameOverScoreContentFailed(const locator::CommonManagers& managers, TileCounts counts)
        : GameOverScoreContent(managers), counts_(counts) {}

    /// "AMT" defined for "clearHigh" and "clearLow", then the message of "dailyChallenge_fail_" + the kind.
    void initialize() override;
    /// Visible; the message fades in over 1.25 s after 0.5 s.
    void appear() override;
    /// The message fades out over 0.3 s.
    void disappear() override;
    void destroy() override;

    [[nodiscard]] const std::shared_ptr<core::ui::text::VelTextField>& message() const { return message_; }

private:
    TileCounts counts_;
    std::shared_ptr<core::ui::text::VelTextField> message_;
};

}  // namespace puzzle::screens::gameover
