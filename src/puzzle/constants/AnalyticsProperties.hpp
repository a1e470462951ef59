// The analytics constants: the version text, the play and session ids, and the analytics server addresses.
#pragma once

#include <string>
#include <string_view>

namespace puzzle::constants {

struct AnalyticsProperties {
    static constexpr std::string_view AppVersion = "1.0.37";

    /// A new id for each game screen built; "" once the end of play has been reported.
    static inline std::string gameplayID;

    /// Made once, when first asked for.
    [[nodiscard]] static const std::string& sessionID();
    [[nodiscard]] static const std::string& deviceID();
    [[nodiscard]] static const std::string& userID();

    /// Settings: the plain and the secure base address of the maker's analytics server ("" until set).
    static inline std::string TelvoServerUrl;
    static inline std::string SecureTelvoServerUrl;
    /// The address handed to the analytics module: the secure one, or the plain one moved to https; never an
    /// http address. "" when neither is set.
    [[nodiscard]] static std::string analyticsServerUrl();
};

}  // namespace puzzle::constants
