// The run's analytics record: the session id made once when the game starts, and the id of the play in
// progress.
#pragma once

#include <string>

namespace platform::runtime {
class IUniqueIdGenerator;
}

namespace puzzle::locator {

/// One per run, made by the product's start-up (or by the game object when none is handed in) and shared.
struct GameSession {
    /// Takes the session id from `ids` now.
    explicit GameSession(platform::runtime::IUniqueIdGenerator& ids);
    explicit GameSession(std::string sessionId) : sessionID(std::move(sessionId)) {}

    /// The analytics session id of the run.
    const std::string sessionID;
    /// A new id for each game screen built; "" once the end of play has been reported.
    std::string gameplayID;
};

}  // namespace puzzle::locator
