// The game's analytics constants: the version text, the run's session id, the play in progress and the analytics
// server addresses.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::runtime {
class IUniqueIdGenerator;
}

namespace puzzle::constants {

/// Class-wide, with a reset for tests.
class AnalyticsProperties {
public:
    static constexpr std::string_view AppVersion = "1.0.37";

    /// A unique id made from `ids` the first time it is asked for, then the same text for the rest of the run.
    [[nodiscard]] static const std::string& sessionID(platform::runtime::IUniqueIdGenerator& ids);
    /// Forgets the session id (tests).
    static void reset() { sessionID_.reset(); }

    /// A new id for each game screen built; "" once the end of play has been reported.
    static inline std::string gameplayID;

    /// Settings: the plain and the secure base address of the maker's analytics server ("" until set).
    static inline std::string TelvoServerUrl;
    static inline std::string SecureTelvoServerUrl;
    /// The address handed to the analytics module: the secure one, or the plain one moved to https; never an
    /// http address. "" when neither is set.
    [[nodiscard]] static std::string analyticsServerUrl();

private:
    static inline std::optional<std::string> sessionID_;
};

}  // namespace puzzle::constants
