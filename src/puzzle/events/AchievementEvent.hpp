// The achievement reports of the board, the game panel, the HUD and the popups on the bus, with their data
// records, and the trackers' own progress reports.
#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/common/BigInt.hpp"
#include "platform/display/Event.hpp"

namespace puzzle::events {

/// "onStartLevel" (the game panel, when a level opens), "onBoardUpdate" (the board, when a merging sequence
/// ends) and "onCompleteLevel" (the game-over popup): the level in play and where it stands.
struct LevelAndBoardParams {
    int levelNum = 0;
    std::string levelType;
    bool didWinLevel = false;
    int movesRemaining = 0;
};

/// "onTileReleased": the dragged tile of a counted move.
struct TileReleasedData {
    int size = 0;
    int color = 0;
};

/// "onAnyMergeMade".
struct AnyMergeMadeData {
    int levelNum = 0;
    std::string levelType;
    int color = 0;
    int size = 0;
    core::common::BigInt highScore;
    core::common::BigInt lowScore;
};

/// "onMamaMatchMade".
struct MamaMatchMadeData {
    int levelNum = 0;
    std::string levelType;
    int color = 0;
    int size = 0;
    core::common::BigInt score;
};

/// "onScoreIncrease": the level in play and its score.
struct ScoreIncreaseData {
    std::int32_t levelNum = 0;
    std::string levelType;
    core::common::BigInt score;
};

/// The three end events a tracker sends on itself: the achievement's provider id and the progress.
struct AchievementProgressData {
    std::string id;
    std::int32_t progress = 0;
};

/// A display event with one of the types below; the data is one of the records above, or none.
class AchievementEvent : public platform::display::Event {
public:
    static constexpr std::string_view ON_START_LEVEL = "onStartLevel";
    static constexpr std::string_view ON_TILE_RELEASED = "onTileReleased";
    static constexpr std::string_view ON_ANY_MERGE_MADE = "onAnyMergeMade";
    static constexpr std::string_view ON_MAMA_MATCH_MADE = "onMamaMatchMade";
    static constexpr std::string_view ON_BOARD_UPDATE = "onBoardUpdate";
    static constexpr std::string_view ON_SCORE_INCREASE = "onScoreIncrease";
    static constexpr std::string_view ON_COMPLETE_LEVEL = "onCompleteLevel";
    /// No data.
    static constexpr std::string_view ON_UNDO = "onUndo";
    /// No data.
    static constexpr std::string_view ON_OPEN_CREDITS = "onOpenCredits";
    /// Declared; nothing sends it.
    static constexpr std::string_view ON_LOSE_LEVEL = "onLoseLevel";
    static constexpr std::string_view ON_ACHIEVEMENT_COMPLETE = "onAchievementComplete";
    static constexpr std::string_view ON_ACHIEVEMENT_PERCENT = "onAchievementPercent";
    static constexpr std::string_view ON_ACHIEVEMENT_STEP = "onAchievementStep";

    explicit AchievementEvent(std::string type, std::any data = {}, bool bubbles = false)
        : Event(std::move(type), bubbles, std::move(data)) {}

    /// An equal event with its own copy of the data (lent data too), not yet dispatched.
    [[nodiscard]] std::unique_ptr<AchievementEvent> clone() const {
        Event copy(*this);
        return std::make_unique<AchievementEvent>(type(), copy.data(), bubbles());
    }
};

}  // namespace puzzle::events
