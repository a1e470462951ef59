// The event types the friends-leaderboard communicator sends on itself (never on the bus).
#pragma once

#include <string_view>

namespace services::social::leaderboards {

/// "load_failed" and "load_completed" carry an ordered_json {"id": board key, "timeFrame": time frame};
/// "saveFailed" and "saveCompleted" carry {"id": board key}; "initialized" carries nothing.
struct LeaderboardCommunicatorEvent {
    static constexpr std::string_view INITIALIZED = "initialized";
    static constexpr std::string_view LOAD_FAILED = "load_failed";
    static constexpr std::string_view LOAD_COMPLETED = "load_completed";
    static constexpr std::string_view SAVE_FAILED = "saveFailed";
    static constexpr std::string_view SAVE_COMPLETED = "saveCompleted";
};

}  // namespace services::social::leaderboards
