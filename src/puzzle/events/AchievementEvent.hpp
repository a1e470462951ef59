// The achievement reports of the board and the game panel on the bus, with their data records.
#pragma once

#include <string>
#include <string_view>

#include "core/common/BigInt.hpp"

namespace puzzle::events {

/// "onStartLevel" (the game panel, when a level opens) and "onBoardUpdate" (the board, when a merging sequence
/// ends): the level in play and where it stands.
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

struct AchievementEvent {
    static constexpr std::string_view ON_START_LEVEL = "onStartLevel";
    static constexpr std::string_view ON_TILE_RELEASED = "onTileReleased";
    static constexpr std::string_view ON_ANY_MERGE_MADE = "onAnyMergeMade";
    static constexpr std::string_view ON_MAMA_MATCH_MADE = "onMamaMatchMade";
    static constexpr std::string_view ON_BOARD_UPDATE = "onBoardUpdate";
    /// No data.
    static constexpr std::string_view ON_UNDO = "onUndo";
};

}  // namespace puzzle::events
