// One game-play's record: its id, mode, sub-mode and counters; shared between the tracking manager and the
// environment that files it.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace services::analytics::sdk {

struct GamePlayContext {
    explicit GamePlayContext(std::string gamePlayId, std::optional<std::string> gameMode = std::nullopt,
                             std::optional<std::string> gameSubMode = std::nullopt)
        : gamePlayId(std::move(gamePlayId)), gameMode(std::move(gameMode)), gameSubMode(std::move(gameSubMode)) {}

    std::string gamePlayId;
    /// Reported as "GameMode" when set.
    std::optional<std::string> gameMode;
    /// Reported as "GameSubMode" when set.
    std::optional<std::string> gameSubMode;
    /// The game-play's counters; empty at creation and after a reset.
    std::map<std::string, std::int32_t> stats;
};

}  // namespace services::analytics::sdk
