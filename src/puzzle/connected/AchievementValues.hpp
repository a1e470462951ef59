// The three readings of a name or value text of the achievement rules: as a big integer, as a number and as
// text, each looking at the achievement's counters first, then at the event's fields, then at the text itself.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/common/BigInt.hpp"
#include "puzzle/connected/AchievementParams.hpp"

namespace puzzle::connected {

/// An achievement's counters by name.
using AchievementCounters = std::map<std::string, core::common::BigInt, std::less<>>;

/// Pure functions; nothing is kept.
class AchievementValues {
public:
    /// None when the text is read by BigInt's text rule and that has no value (an empty text, a lone sign).
    [[nodiscard]] static std::optional<core::common::BigInt> asBigInt(std::string_view text,
                                                                      const AchievementCounters& counters,
                                                                      const AchievementParams& params);
    [[nodiscard]] static double asNumber(std::string_view text, const AchievementCounters& counters,
                                         const AchievementParams& params);
    [[nodiscard]] static std::string asText(std::string_view text, const AchievementCounters& counters,
                                            const AchievementParams& params);

    /// BigInt's text rule (decimal; "0x" base 16, "0b" base 2, a leading "0" base 8; up to the first character
    /// that is no digit); none for the empty text and a lone sign.
    [[nodiscard]] static std::optional<core::common::BigInt> textToBigInt(std::string_view text);
    /// A text as a real by the ECMAScript rules: blanks around it dropped, the empty text 0, decimal with
    /// fraction and exponent, "Infinity", unsigned "0x", "0o" and "0b"; anything else NaN.
    [[nodiscard]] static double textToNumber(std::string_view text);
    /// The value through its decimal text, as the nearest real.
    [[nodiscard]] static double bigIntToNumber(const core::common::BigInt& value);
};

}  // namespace puzzle::connected
