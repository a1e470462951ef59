/*
 * Turns the text of one effect into a counter operation or an event call, and carries it out
 * later. The constructor decides the kind by counting operators with cutAtOperators(): exactly one
 * makes a counter operation, any other number an event call. run() then follows what was parsed:
 * it changes the caller's counters in place, so later effects see the new number, has the tracker
 * dispatch an end event with a progress, or calls a tracker handler by name.
 */
#include "puzzle/connected/AchievementEffect.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "core/common/Logger.hpp"
#include "puzzle/connected/AchievementTracker.hpp"
#include "puzzle/events/AchievementEvent.hpp"

namespace puzzle::connected {

namespace {

using core::common::BigInt;
using events::AchievementEvent;

// In the order of CounterOperator, from Assign.
constexpr std::array<std::string_view, 6> kCounterOperators = {"=", "+=", "-=", "*=", "/=", "%="};

}  // namespace

// At each place the longest operator that starts there wins, and the scan jumps past it so that
// its characters are not matched again. In "numMerges+=1" the match at 9 is "+=" and the scan goes
// on at 11, so the "=" inside is no second operator: which is 1, left is "numMerges", right is
// "1". Only the first operator sets these, and both views point into the caller's text.
AchievementEffect::Cut AchievementEffect::cutAtOperators(std::string_view text,
                                                         std::span<const std::string_view> operators) {
    Cut cut;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t best = operators.size();
        for (std::size_t k = 0; k < operators.size(); ++k) {
            const auto op = operators[k];
            if (text.compare(i, op.size(), op) == 0 && (best == operators.size() || op.size() > operators[best].size()))
                best = k;
        }
        if (best == operators.size()) {
            ++i;
            continue;
        }
        if (++cut.operators == 1) {
            cut.which = best;
            cut.left = text.substr(0, i);
            cut.right = text.substr(i + operators[best].size());
        }
        i += operators[best].size();
    }
    return cut;
}

AchievementEffect::AchievementEffect(std::string_view text) {
    const Cut cut = cutAtOperators(text, kCounterOperators);
    if (cut.operators == 1) {
        counterName_ = cut.left;
        // None is 0 in the enum, so the list index moves up by one: "+=" has index 1 and becomes
        // Add, which is 2. A new operator needs matching places in both.
        counterOperator_ = static_cast<CounterOperator>(cut.which + 1);
        valueText_ = cut.right;
        return;
    }
    const auto open = text.find('(');
    eventName_ = text.substr(0, open);
    if (open != std::string_view::npos) {
        // The value ends at the next parenthesis of either kind. "onCheck()" stores an empty text,
        // while "onCheck(" and "onCheck" store none.
        const auto close = text.find_first_of("()", open + 1);
        if (close != std::string_view::npos) eventValue_ = std::string(text.substr(open + 1, close - open - 1));
    }
    if (eventName_ == AchievementEvent::ON_ACHIEVEMENT_COMPLETE) endEvent_ = EndEvent::Complete;
    if (eventName_ == AchievementEvent::ON_ACHIEVEMENT_PERCENT) endEvent_ = EndEvent::Percent;
    if (eventName_ == AchievementEvent::ON_ACHIEVEMENT_STEP) endEvent_ = EndEvent::Step;
}

void AchievementEffect::run(AchievementTracker& tracker, AchievementCounters& counters,
                            const AchievementParams& params) const {
    if (isCounterOperation()) {
        runCounterOperation(counters, params);
    } else if (endEvent_ != EndEvent::None) {
        tracker.dispatchAchievementProgressEvent(eventName_, progressOf(eventValue_, counters));
    } else {
        tracker.callEventHandler(eventName_, params);
    }
}

void AchievementEffect::runCounterOperation(AchievementCounters& counters, const AchievementParams& params) const {
    const auto counter = counters.find(counterName_);
    if (counter == counters.end()) return;
    // The value is worked out in full before the counter changes, so the operation starts from the
    // old number on both sides.
    auto value = AchievementValues::asBigInt(valueText_, counters, params);
    if (!value) return;  // an empty value text
    BigInt& target = counter->second;
    switch (counterOperator_) {
        case CounterOperator::Assign:
            target = std::move(*value);
            break;
        case CounterOperator::Add:
            target = BigInt::plus(target, *value);
            break;
        case CounterOperator::Subtract:
            target = BigInt::minus(target, *value);
            break;
        case CounterOperator::Multiply:
            target = BigInt::multiply(target, *value);
            break;
        case CounterOperator::Divide:
        case CounterOperator::Remainder: {
            auto result = counterOperator_ == CounterOperator::Divide ? BigInt::divide(target, *value)
                                                                      : BigInt::mod(target, *value);
            if (!result) {
                core::common::Logger::log("Achievements: " + counterName_ +
                                          (counterOperator_ == CounterOperator::Divide ? "/=" : "%=") + valueText_ +
                                          " divides by 0; the counter stays " + target.toString());
                return;
            }
            target = std::move(*result);
            break;
        }
        case CounterOperator::None:
            break;
    }
}

std::int32_t AchievementEffect::progressOf(const std::optional<std::string>& value,
                                           const AchievementCounters& counters) {
    double v = 0;
    if (value) {
        const auto counter = counters.find(*value);
        v = counter != counters.end() ? AchievementValues::bigIntToNumber(counter->second)
                                      : AchievementValues::textToNumber(*value);
    }
    // NaN has to be caught first, because std::max(1.0, NaN) gives 1.0 and would report progress
    // for a text that is no number. After that 0 and -3 become 1, and 2.7 becomes 2.
    if (std::isnan(v)) return 0;
    v = std::max(1.0, v);
    // Beyond the 32-bit range the progress stays at the largest int instead of wrapping.
    constexpr double kMax = std::numeric_limits<std::int32_t>::max();
    // This test must stay ahead of the cast: casting a double outside the int range is undefined,
    // and infinity ends here too.
    if (v >= kMax) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::trunc(v));
}

}  // namespace puzzle::connected
