/*
 * Turns the names and value texts of achievement rules into big integers, doubles or strings. The
 * three as... functions share one lookup order: a counter wins over an event field, and a text
 * matching neither is read as a literal. The textTo... functions do the literal parsing and also
 * serve fields that hold text. Nothing is kept between calls, and results are copies, independent
 * of the event data.
 */
#include "puzzle/connected/AchievementValues.hpp"

#include <charconv>
#include <cmath>
#include <limits>

namespace puzzle::connected {

namespace {

using core::common::BigInt;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

/// Digits of one base with nothing else; NaN for none or a stray character.
double prefixedDigits(std::string_view digits, int base) {
    if (digits.empty()) return kNaN;
    double value = 0;
    for (const char c : digits) {
        // 99 lies above each base used, so a character that is no digit fails the same test as a
        // digit too large for the base. In base 16 "1F" gives 1, then 1 * 16 + 15 = 31.
        int d = 99;
        if (c >= '0' && c <= '9') d = c - '0';
        if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        if (d >= base) return kNaN;
        value = value * base + d;
    }
    return value;
}

}  // namespace

std::optional<BigInt> AchievementValues::textToBigInt(std::string_view text) {
    std::string_view digits = text;
    // The sign is removed only for the emptiness test; BigInt receives the text with its sign.
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
    if (digits.empty()) return std::nullopt;
    return BigInt(text);
}

double AchievementValues::textToNumber(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    if (text.empty()) return 0;
    // A bare "0x" is too short for this branch and later gives NaN, because from_chars stops at
    // the x. A signed "-0x10" does not start with 0 and ends as NaN too.
    if (text.size() > 2 && text[0] == '0') {
        const char p = text[1];
        if (p == 'x' || p == 'X') return prefixedDigits(text.substr(2), 16);
        if (p == 'o' || p == 'O') return prefixedDigits(text.substr(2), 8);
        if (p == 'b' || p == 'B') return prefixedDigits(text.substr(2), 2);
    }
    bool negative = false;
    std::string_view body = text;
    // The sign is taken off by hand because from_chars accepts no leading plus. A second sign, as
    // in "+-5", then fails the first-character test below.
    if (body.front() == '+' || body.front() == '-') {
        negative = body.front() == '-';
        body.remove_prefix(1);
    }
    if (body == "Infinity")
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    // from_chars also reads "inf" and "nan", which are no numbers here.
    if (body.empty() || !((body.front() >= '0' && body.front() <= '9') || body.front() == '.')) return kNaN;
    double value = 0;
    const auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
    // The whole body must be consumed: "12abc" stops at the a and gives NaN. This comes before the
    // range test because from_chars also reports the end of an out-of-range number.
    if (end != body.data() + body.size()) return kNaN;
    if (ec == std::errc::result_out_of_range) {
        // Too large gives an infinity, too small a zero.
        const auto e = body.find_first_of("eE");
        // from_chars leaves value untouched when out of range, so the exponent's sign decides:
        // "1e400" becomes infinity and "1e-400" becomes 0.
        value = e != std::string_view::npos && body.find('-', e) != std::string_view::npos
                    ? 0.0
                    : std::numeric_limits<double>::infinity();
    } else if (ec != std::errc()) {
        return kNaN;
    }
    return negative ? -value : value;
}

double AchievementValues::bigIntToNumber(const BigInt& value) {
    const std::string text = value.toString();
    double out = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // A whole number can only be out of range by being too large, so the result is an infinity
    // with the sign of the value.
    if (ec == std::errc::result_out_of_range)
        return value.sign() ? std::numeric_limits<double>::infinity() : -std::numeric_limits<double>::infinity();
    return out;
}

std::optional<BigInt> AchievementValues::asBigInt(std::string_view text, const AchievementCounters& counters,
                                                  const AchievementParams& params) {
    if (const auto it = counters.find(text); it != counters.end()) return it->second;
    const AchievementField field = params.field(text);
    if (const auto* n = std::get_if<std::int32_t>(&field)) return BigInt(*n);
    if (const auto* big = std::get_if<const BigInt*>(&field)) return **big;
    // A text field settles the result even when it has no value: an empty field gives none and
    // does not fall back to the name.
    if (const auto* t = std::get_if<std::string_view>(&field)) return textToBigInt(*t);
    if (std::holds_alternative<bool>(field)) return BigInt();
    return textToBigInt(text);
}

// Same lookup order as asBigInt(), but it always yields a double, with NaN for what is no number.
// An unknown name is parsed itself, so "10" gives 10 and "Stage" gives NaN.
double AchievementValues::asNumber(std::string_view text, const AchievementCounters& counters,
                                   const AchievementParams& params) {
    if (const auto it = counters.find(text); it != counters.end()) return bigIntToNumber(it->second);
    const AchievementField field = params.field(text);
    if (const auto* n = std::get_if<std::int32_t>(&field)) return *n;
    if (const auto* big = std::get_if<const BigInt*>(&field)) return bigIntToNumber(**big);
    if (const auto* t = std::get_if<std::string_view>(&field)) return textToNumber(*t);
    if (const auto* b = std::get_if<bool>(&field)) return *b ? 1 : 0;
    return textToNumber(text);
}

std::string AchievementValues::asText(std::string_view text, const AchievementCounters& counters,
                                      const AchievementParams& params) {
    if (const auto it = counters.find(text); it != counters.end()) return it->second.toString();
    const AchievementField field = params.field(text);
    if (const auto* n = std::get_if<std::int32_t>(&field)) return std::to_string(*n);
    if (const auto* big = std::get_if<const BigInt*>(&field)) return (*big)->toString();
    if (const auto* t = std::get_if<std::string_view>(&field)) return std::string(*t);
    // These words let a rule such as "flag==true" match by text, since the literal "true" is NaN
    // as a number.
    if (const auto* b = std::get_if<bool>(&field)) return *b ? "true" : "false";
    // An unknown name stands for itself, which is how a literal such as "Stage" gets compared.
    return std::string(text);
}

}  // namespace puzzle::connected
