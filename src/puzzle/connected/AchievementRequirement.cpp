/*
 * Splits a rule text into a name, an operator and a value text, then tests it against an
 * achievement's counters and an event's fields. The constructor parses once; check() reads both
 * sides afresh through AchievementValues at each call. Equality can be met by a big integer,
 * number or text reading, while orderings use the first two only.
 */
#include "puzzle/connected/AchievementRequirement.hpp"

#include <array>
#include <cmath>

namespace puzzle::connected {

namespace {

using core::common::BigInt;

// Parallel to kComparisons: cut.which indexes that array, so an entry added or moved here needs
// the same change there. "{=" and "{" are further spellings of "<=" and "<", a character XML
// attributes cannot hold unescaped.
constexpr std::array<std::string_view, 8> kOperators = {"==", "!=", ">=", ">", "<=", "<", "{=", "{"};
constexpr std::array<AchievementRequirement::Comparison, 8> kComparisons = {
    AchievementRequirement::Comparison::Equal,          AchievementRequirement::Comparison::NotEqual,
    AchievementRequirement::Comparison::GreaterOrEqual, AchievementRequirement::Comparison::Greater,
    AchievementRequirement::Comparison::LessOrEqual,    AchievementRequirement::Comparison::Less,
    AchievementRequirement::Comparison::LessOrEqual,    AchievementRequirement::Comparison::Less};

template <class T>
bool holds(AchievementRequirement::Comparison comparison, const T& x, const T& y) {
    using C = AchievementRequirement::Comparison;
    switch (comparison) {
        case C::GreaterOrEqual:
            return x >= y;
        case C::Greater:
            return x > y;
        case C::LessOrEqual:
            return x <= y;
        case C::Less:
            return x < y;
        default:
            return false;
    }
}

}  // namespace

AchievementRequirement::AchievementRequirement(std::string_view text) {
    const Cut cut = cutAtOperators(text, kOperators);
    // Returning here leaves comparison_ at None, which check() answers with false; ">=10" ends
    // here for its empty left side.
    if (cut.operators != 1 || cut.left.empty() || cut.right.empty()) return;
    counterName_ = cut.left;
    valueText_ = cut.right;
    comparison_ = kComparisons[cut.which];
    useBigIntComparison_ = !std::isnan(AchievementValues::textToNumber(valueText_));
}

// One matching reading is enough; a mismatch only moves on to the next. In "levelType==Stage",
// with no counter or field called Stage, the right side is NaN as a number and equals nothing, so
// the text reading decides.
bool AchievementRequirement::equal(const AchievementCounters& counters, const AchievementParams& params) const {
    if (useBigIntComparison_) {
        const auto left = AchievementValues::asBigInt(counterName_, counters, params);
        const auto right = AchievementValues::asBigInt(valueText_, counters, params);
        if (left && right && BigInt::compare(*left, *right) == 0) return true;
    }
    if (AchievementValues::asNumber(counterName_, counters, params) ==
        AchievementValues::asNumber(valueText_, counters, params))
        return true;
    return AchievementValues::asText(counterName_, counters, params) ==
           AchievementValues::asText(valueText_, counters, params);
}

bool AchievementRequirement::check(const AchievementCounters& counters, const AchievementParams& params) const {
    switch (comparison_) {
        case Comparison::None:
            return false;
        case Comparison::Equal:
            return equal(counters, params);
        case Comparison::NotEqual:
            return !equal(counters, params);
        default:
            break;
    }
    if (useBigIntComparison_) {
        const auto left = AchievementValues::asBigInt(counterName_, counters, params);
        const auto right = AchievementValues::asBigInt(valueText_, counters, params);
        // The sign of the comparison stands in for the operands: x >= y becomes compare(x, y) >=
        // 0.
        if (left && right && holds(comparison_, BigInt::compare(*left, *right), 0)) return true;
    }
    // NaN on either side makes each ordering false, so a name that resolves to no number never
    // satisfies one.
    return holds(comparison_, AchievementValues::asNumber(counterName_, counters, params),
                 AchievementValues::asNumber(valueText_, counters, params));
}

}  // namespace puzzle::connected
