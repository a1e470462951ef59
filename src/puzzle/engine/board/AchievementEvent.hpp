// The achievement reports the board sends on the bus, with their data records.
#pragma once

#include <string>
#include <string_view>

#include "core/common/BigInt.hpp"

namespace puzzle::engine::board {

// Names the board's achievement events and gives plain records for the facts that go with them.
// The start-level and undo names have no record of their own here, while the other four each have
// one of a matching name.
struct AchievementEvent {
    static constexpr std::string_view ON_START_LEVEL = "onStartLevel";
    static constexpr std::string_view ON_TILE_RELEASED = "onTileReleased";
    static constexpr std::string_view ON_ANY_MERGE_MADE = "onAnyMergeMade";
    static constexpr std::string_view ON_MAMA_MATCH_MADE = "onMamaMatchMade";
    static constexpr std::string_view ON_BOARD_UPDATE = "onBoardUpdate";
    static constexpr std::string_view ON_UNDO = "onUndo";
};

struct TileReleasedData {
    int size = 0;
    int color = 0;
};

struct AnyMergeMadeData {
    int levelNum = 0;
    std::string levelType;
    int color = 0;
    int size = 0;
    // Scores are BigInt while the other numbers are int, so a merge's values are not bound by the
    // range of int.
    core::common::BigInt highScore;
    core::common::BigInt lowScore;
};

struct MamaMatchMadeData {
    int levelNum = 0;
    std::string levelType;
    int color = 0;
    int size = 0;
    core::common::BigInt score;
};

struct BoardUpdateData {
    int levelNum = 0;
    std::string levelType;
    bool didWinLevel = false;
    int movesRemaining = 0;
};

}  // namespace puzzle::engine::board
