// Reading the game's stored values back: strict decimal texts and numbers checked for their kind; static.
#pragma once

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "core/common/BigInt.hpp"
#include "platform/store/SharedObject.hpp"

namespace puzzle::data {

/// Nothing here guesses: a value of another kind, or text that is not plainly a number, reads as none.
class RecordValues {
public:
    /// One or more digits 0-9 and nothing else.
    [[nodiscard]] static bool isDigits(std::string_view text);
    /// A stored best: decimal text, read strictly (no octal, no hexadecimal, no blanks).
    [[nodiscard]] static std::optional<core::common::BigInt> bigIntOf(const platform::store::StoreValue& value);
    /// A stored count: an int, or a whole number within the int range.
    [[nodiscard]] static std::optional<std::int32_t> intOf(const platform::store::StoreValue& value);
    /// The same for a JSON member.
    [[nodiscard]] static std::optional<std::int32_t> intOf(const nlohmann::ordered_json& value);
    /// A finite JSON number.
    [[nodiscard]] static std::optional<double> numberOf(const nlohmann::ordered_json& value);
    /// A stored counter plus one, held at the int maximum instead of wrapping.
    [[nodiscard]] static std::int32_t oneMore(std::int32_t count) {
        return count < std::numeric_limits<std::int32_t>::max() ? count + 1 : count;
    }
};

}  // namespace puzzle::data
