// The game's analytics constants: the version text analytics carries and the run's session id.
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

private:
    static inline std::optional<std::string> sessionID_;
};

}  // namespace puzzle::constants
