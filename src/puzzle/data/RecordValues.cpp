/*
 * Turns loosely typed store values and JSON members into checked numbers, giving no value rather
 * than a rounded or clipped one. Fractional types from both sources pass through the same
 * whole-number check, so a count obeys one set of limits wherever it was saved.
 */
#include "puzzle/data/RecordValues.hpp"

#include <cmath>
#include <limits>
#include <string>

namespace puzzle::data {

namespace {

std::optional<std::int32_t> wholeInt(double value) {
    // Infinity equals its own truncation, so finiteness has to be tested separately.
    if (!std::isfinite(value) || std::trunc(value) != value) return std::nullopt;
    // Casting an out-of-range double is undefined, so the range is settled first: 2147483647.0
    // passes, 2147483648.0 gives none.
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

}  // namespace

bool RecordValues::isDigits(std::string_view text) {
    if (text.empty()) return false;
    for (const char ch : text)
        if (ch < '0' || ch > '9') return false;
    return true;
}

std::optional<core::common::BigInt> RecordValues::bigIntOf(const platform::store::StoreValue& value) {
    const auto* text = std::get_if<std::string>(&value);
    if (text == nullptr) return std::nullopt;
    return core::common::BigInt::fromDecimal(*text);
}

std::optional<std::int32_t> RecordValues::intOf(const platform::store::StoreValue& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) return *i;
    if (const auto* d = std::get_if<double>(&value)) return wholeInt(*d);
    return std::nullopt;
}

std::optional<std::int32_t> RecordValues::intOf(const nlohmann::ordered_json& value) {
    if (value.is_number_integer()) {
        // Unsigned values are read as such, so one above the int64 maximum can't turn negative.
        // The double may round beyond 2^53, but such numbers are refused anyway.
        const auto wide = value.is_number_unsigned() ? static_cast<double>(value.get<std::uint64_t>())
                                                     : static_cast<double>(value.get<std::int64_t>());
        return wholeInt(wide);
    }
    if (value.is_number_float()) return wholeInt(value.get<double>());
    return std::nullopt;
}

std::optional<double> RecordValues::numberOf(const nlohmann::ordered_json& value) {
    if (!value.is_number()) return std::nullopt;
    const double number = value.get<double>();
    if (!std::isfinite(number)) return std::nullopt;
    return number;
}

}  // namespace puzzle::data
