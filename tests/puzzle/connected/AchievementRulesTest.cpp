// The rule language of the achievement file: requirements with their eight operators and three readings,
// counter operations, event calls and the progress of the end events.
#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "platform/trace/Trace.hpp"
#include "puzzle/connected/AchievementEffect.hpp"
#include "puzzle/connected/AchievementRequirement.hpp"
#include "puzzle/connected/AchievementTracker.hpp"
#include "puzzle/connected/AchievementValues.hpp"
#include "puzzle/events/AchievementEvent.hpp"

namespace {

using core::common::BigInt;
using puzzle::connected::AchievementCounters;
using puzzle::connected::AchievementEffect;
using puzzle::connected::AchievementParams;
using puzzle::connected::AchievementRequirement;
using puzzle::connected::AchievementValues;
using namespace puzzle::events;

// Given as text because 2^64 is one more than an unsigned 64-bit integer can hold. Reals of this
// size lie 4096 apart, so 2^64 and 2^64 + 1 are the same double and only an exact comparison can
// tell them apart.
const BigInt kTwoTo64("18446744073709551616");

/// A tracker of no achievement and without a bus, for effects that need one to run on.
puzzle::connected::AchievementTracker& detachedTracker() {
    // Built once and shared by the tests. That is harmless because run() gets its counters from
    // the caller, so results do not depend on what an earlier test did with the tracker.
    static puzzle::connected::AchievementTracker tracker(nullptr, pugi::xml_node());
    return tracker;
}

// The result is a std::any holding the event's own struct. An any gives its content back just for
// the exact type stored, so the struct has to be the one the parameters look for.
std::any merge(int size, const BigInt& high, const BigInt& low, std::string type = "Stage") {
    return AnyMergeMadeData{0, std::move(type), 1, size, high, low};
}
// The false is what the rows on didWinLevel rest on. The 7 moves play no part in the table.
std::any level(int num, std::string type) {
    return LevelAndBoardParams{num, std::move(type), false, 7};
}

// An empty any in data stands for an event that carries nothing, and an empty counters map for an
// achievement without counters.
struct CheckCase {
    const char* text;
    AchievementCounters counters;
    std::any data;
    bool holds;
};

// A row can hold through any of several readings. "levelType==0" holds for "Stage" because a word
// reads as 0 in the exact test, although its text differs. "missing==missing" holds through the
// text, since NaN equals nothing. "levelType!=Stage" has to fail for "Stage", so the NaN reading
// alone must not decide a "!=".
TEST(AchievementRequirement, OperatorTable) {
    const auto n = [](const BigInt& v) { return AchievementCounters{{"n", v}}; };
    // The signs "{" and "{=" mean the same as "<" and "<=" and need no escape inside an XML
    // attribute. In the rows around 2^64 both sides would round to the same real, so those rows
    // hold through the exact test alone.
    const std::vector<CheckCase> cases = {
        // Each operator on a counter against a literal.
        {"n==5", n(BigInt(5)), {}, true},
        {"n==5", n(BigInt(4)), {}, false},
        {"n!=5", n(BigInt(4)), {}, true},
        {"n!=5", n(BigInt(5)), {}, false},
        {"n>=5", n(BigInt(5)), {}, true},
        {"n>=5", n(BigInt(4)), {}, false},
        {"n>5", n(BigInt(6)), {}, true},
        {"n>5", n(BigInt(5)), {}, false},
        {"n<=5", n(BigInt(5)), {}, true},
        {"n<=5", n(BigInt(6)), {}, false},
        {"n<5", n(BigInt(4)), {}, true},
        {"n<5", n(BigInt(5)), {}, false},
        {"n{=5", n(BigInt(5)), {}, true},
        {"n{=5", n(BigInt(6)), {}, false},
        {"n{5", n(BigInt(4)), {}, true},
        {"n{5", n(BigInt(5)), {}, false},
        {"n>=-3", n(BigInt(-3)), {}, true},
        // A numeric literal compares exactly beyond the reals' precision.
        {"n>18446744073709551616", n(BigInt::plus(kTwoTo64, 1)), {}, true},
        {"n<18446744073709551617", n(kTwoTo64), {}, true},
        // An int field through the exact test, a word through the text test.
        {"size==3", {}, merge(3, BigInt(1), BigInt(1)), true},
        {"size>3", {}, merge(3, BigInt(1), BigInt(1)), false},
        {"size>3", {}, merge(4, BigInt(1), BigInt(1)), true},
        {"levelType==Stage", {}, level(0, "Stage"), true},
        {"levelType==Stage", {}, level(0, "Tutorial"), false},
        {"levelType!=Stage", {}, level(0, "Stage"), false},
        {"levelType!=Stage", {}, level(0, "Tutorial"), true},
        {"levelNum==0", {}, level(0, "Stage"), true},
        {"levelNum==0", {}, level(1, "Stage"), false},
        // Two BigInt fields: as reals and as texts; a BigInt field against a literal: exactly.
        {"highScore==lowScore", {}, merge(4, BigInt(1000), BigInt(1000)), true},
        {"highScore==lowScore", {}, merge(4, BigInt(1001), BigInt(1000)), false},
        {"highScore>=1000000", {}, merge(2, BigInt(1000000), BigInt(1)), true},
        {"highScore>=1000000", {}, merge(2, BigInt(999999), BigInt(1)), false},
        {"highScore>lowScore", {}, merge(2, BigInt(7), BigInt(3)), true},
        // A counter named on the right reads as its value.
        {"n==m", {{"n", BigInt(9)}, {"m", BigInt(9)}}, {}, true},
        {"n<m", {{"n", BigInt(8)}, {"m", BigInt(9)}}, {}, true},
        // A leading zero is octal in the exact test and decimal in the number test; either may hold "==".
        {"n==010", n(BigInt(8)), {}, true},
        {"n==010", n(BigInt(10)), {}, true},
        {"n==010", n(BigInt(9)), {}, false},
        {"n==0x1f", n(BigInt(31)), {}, true},
        {"n==0b101", n(BigInt(5)), {}, true},
        // A word reads as 0 in the exact test, as NaN as a number and as itself as text.
        {"levelType==0", {}, level(0, "Stage"), true},
        {"missing>0", {}, {}, false},
        {"missing==missing", {}, {}, true},
        {"didWinLevel==false", {}, level(0, "Stage"), true},
        {"didWinLevel==0", {}, level(0, "Stage"), true},
        // No data: only counters and literal texts.
        {"size==3", {}, {}, false},
        {"size==size", {}, {}, true},
        {"n>=10", n(BigInt(10)), {}, true},
        // Malformed texts never hold, whatever "!=" would say.
        {"n", n(BigInt(5)), {}, false},
        {"", {}, {}, false},
        {"n=5", n(BigInt(5)), {}, false},
        {"n==", n(BigInt(5)), {}, false},
        {"==5", n(BigInt(5)), {}, false},
        {"n==5==5", n(BigInt(5)), {}, false},
        {"n<>5", n(BigInt(4)), {}, false},
        {"n!=", n(BigInt(4)), {}, false},
    };
    for (const auto& c : cases) {
        // Building a requirement from a malformed text must succeed, and check() then answers
        // false. "n!=" with n at 4 shows why this matters: read as a comparison with an empty text
        // it could pass as unequal.
        const AchievementRequirement requirement(c.text);
        EXPECT_EQ(requirement.check(c.counters, AchievementParams(c.data)), c.holds)
            << c.text << " with "
            << (c.counters.empty() ? std::string("no counter") : c.counters.begin()->second.toString());
    }
}

// The longest operator has to be taken. Splitting "numMerges>=10" at ">" would leave "=10" as the
// right side.
TEST(AchievementRequirement, KeepsItsPiecesAndTheExactFlag) {
    struct Case {
        const char* text;
        const char* left;
        AchievementRequirement::Comparison comparison;
        const char* right;
        // Depends on the right side alone: a number in any notation, such as "0x10" or "1e3", asks
        // for the exact comparison, while a word or the name of a field does not. A leading blank,
        // as in " 1", does not prevent it.
        bool exact;
    };
    using C = AchievementRequirement::Comparison;
    const Case cases[] = {
        {"numMerges>=10", "numMerges", C::GreaterOrEqual, "10", true},
        {"levelType==Stage", "levelType", C::Equal, "Stage", false},
        {"highScore==lowScore", "highScore", C::Equal, "lowScore", false},
        {"n{=0x10", "n", C::LessOrEqual, "0x10", true},
        {"n<1e3", "n", C::Less, "1e3", true},
        // Nothing is trimmed: a blank is part of the name.
        {"n >= 1", "n ", C::GreaterOrEqual, " 1", true},
    };
    for (const auto& c : cases) {
        const AchievementRequirement requirement(c.text);
        EXPECT_FALSE(requirement.isMalformed()) << c.text;
        EXPECT_EQ(requirement.counterName(), c.left) << c.text;
        EXPECT_EQ(requirement.comparison(), c.comparison) << c.text;
        EXPECT_EQ(requirement.valueText(), c.right) << c.text;
        EXPECT_EQ(requirement.useBigIntComparison(), c.exact) << c.text;
    }
}

struct OperationCase {
    const char* text;
    const char* expected;  ///< n afterwards
};

// Every row starts with n at 7 and m at 5. Division truncates towards zero, so 7 / -2 gives -3,
// and the remainder takes the sign of the dividend, so 7 % -4 gives 3. "n=012" is read as octal: 1
// * 8 + 2 = 10. A word reads as 0, as does didWinLevel when false, which leaves "n+=didWinLevel"
// at 7.
TEST(AchievementEffect, CounterOperationTable) {
    const OperationCase cases[] = {
        {"n=3", "3"},
        {"n+=3", "10"},
        {"n-=10", "-3"},
        {"n*=-2", "-14"},
        {"n/=2", "3"},
        {"n/=-2", "-3"},
        {"n%=4", "3"},
        {"n%=-4", "3"},
        {"n+=n", "14"},
        {"n=m", "5"},
        {"n+=size", "10"},
        {"n=highScore", "100000000000000000000"},
        {"n*=99999999999999999999", "699999999999999999993"},
        {"n=012", "10"},
        {"n=0x1f", "31"},
        {"n=abc", "0"},
        {"n+=didWinLevel", "7"},
        // An empty value does nothing, nor does an operation on a name that is no counter.
        {"n=", "7"},
        {"n+=", "7"},
        {"x+=1", "7"},
        {"size=1", "7"},
    };
    // The size of 3 turns "n+=size" into 10. The high score of 10^20 exceeds 64 bits, so copying
    // it into n shows that no narrower integer is used on the way.
    const std::any data = AnyMergeMadeData{0, "Stage", 1, 3, BigInt("100000000000000000000"), BigInt(1)};
    for (const auto& c : cases) {
        // run() changes the map it is given, so each row needs a new one.
        AchievementCounters counters{{"n", BigInt(7)}, {"m", BigInt(5)}};
        const AchievementEffect effect(c.text);
        ASSERT_TRUE(effect.isCounterOperation()) << c.text;
        effect.run(detachedTracker(), counters, AchievementParams(data));
        EXPECT_EQ(counters.at("n").toString(), c.expected) << c.text;
        // An operation on an unknown name must not add it. Looking up "x" or "size" with the map's
        // [] operator would create a third counter, which this count would reveal.
        EXPECT_EQ(counters.size(), 2U) << c.text;
    }
}

// The divisor becomes 0 in three ways: as a literal, through a counter holding 0, and through a
// word, which reads as 0. The counter must keep its 7 in each of them, for division and remainder
// alike.
TEST(AchievementEffect, DivisionByZeroLeavesTheCounterAndLogs) {
    for (const char* text : {"n/=0", "n%=0", "n/=zero", "n%=abc"}) {
        platform::trace::TraceCapture trace;
        AchievementCounters counters{{"n", BigInt(7)}, {"zero", BigInt(0)}};
        AchievementEffect(text).run(detachedTracker(), counters, {});
        EXPECT_EQ(counters.at("n").toString(), "7") << text;
        // An ASSERT, because the check after it reads the first line.
        ASSERT_EQ(trace.lines().size(), 1U) << text;
        EXPECT_NE(trace.lines()[0].find("divides by 0"), std::string::npos) << trace.lines()[0];
    }
}

// The name ends at the first "(", and the value runs from there to the next parenthesis of either
// kind, so "onCheck(a(b)" gives "a" and the second ")" of "onCheck(5))" is ignored. Blanks are
// kept on both sides.
TEST(AchievementEffect, EventCallsTakeTheNameBeforeTheParenthesisAndTheValueInside) {
    struct Case {
        const char* text;
        const char* name;
        // No value and an empty value are kept apart here: "()" gives an empty text, while a
        // missing or unclosed parenthesis gives none. Both lead to a progress of 1.
        std::optional<std::string> value;
    };
    const Case cases[] = {
        {"onAchievementComplete()", "onAchievementComplete", ""},
        {"onAchievementComplete", "onAchievementComplete", std::nullopt},
        {"onAchievementStep(5)", "onAchievementStep", "5"},
        {"onAchievementStep(numMerges)", "onAchievementStep", "numMerges"},
        {"onCheck(", "onCheck", std::nullopt},
        {"onCheck(a(b)", "onCheck", "a"},
        {"onCheck(5))", "onCheck", "5"},
        {"on Check ( 1 )", "on Check ", " 1 "},
        {"a==b", "a==b", std::nullopt},  // two operators: no counter operation
    };
    for (const auto& c : cases) {
        const AchievementEffect effect(c.text);
        EXPECT_FALSE(effect.isCounterOperation()) << c.text;
        EXPECT_EQ(effect.eventName(), c.name) << c.text;
        EXPECT_EQ(effect.eventValue(), c.value) << c.text;
    }
}

// The lower bound of 1 applies to numbers, to counters and to a missing value. A word that is
// neither a number nor a counter is the exception and gives 0, as "abc" shows.
TEST(AchievementEffect, ProgressIsAtLeastOneAndClampsBeyondThirtyTwoBits) {
    // The values are chosen around the limit: 2147483648 is 2^31, one more than the largest 32-bit
    // int, and 1099511627776 is 2^40, whose low 32 bits are all zero, so plain truncation would
    // give 0.
    const AchievementCounters counters{{"zero", BigInt(0)},
                                       {"negative", BigInt(-5)},
                                       {"some", BigInt(42)},
                                       {"justOver", BigInt("2147483648")},
                                       {"huge", BigInt("1099511627776")}};
    struct Case {
        std::optional<std::string> value;
        std::int32_t progress;
    };
    // Fractions are cut off, not rounded, so 5.9 gives 5. The largest int passes unchanged, and
    // from the next number on the result stays at that same value.
    const Case cases[] = {
        {std::nullopt, 1},
        {"", 1},
        {"5", 5},
        {"5.9", 5},
        {"0", 1},
        {"-3", 1},
        {"abc", 0},
        {"zero", 1},
        {"negative", 1},
        {"some", 42},
        {"2147483647", 2147483647},
        // Beyond 32 bits the progress stays at the largest int; it does not wrap (2^32 + 1 would give 1).
        {"justOver", 2147483647},
        {"huge", 2147483647},
        {"4294967297", 2147483647},
        {"1e20", 2147483647},
        {"Infinity", 2147483647},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AchievementEffect::progressOf(c.value, counters), c.progress) << c.value.value_or("(none)");
}

// The whole text must form a number apart from blanks around it, so "1a" is refused while blank
// text gives 0. The C function strtod would not do on its own: it accepts "inf", "nan" and
// "-0x10", which must give NaN here. "010" is decimal 10 in this reading, where the exact reading
// takes it as octal 8.
TEST(AchievementValues, TextAsNumberFollowsTheScriptRules) {
    struct Case {
        const char* text;
        double number;  ///< NaN as -12345 here
    };
    const Case cases[] = {{"", 0},           {"  ", 0},       {"12", 12},
                          {" 12 ", 12},      {"-1.5", -1.5},  {"+3", 3},
                          {".5", 0.5},       {"5.", 5},       {"1e3", 1000},
                          {"010", 10},       {"0x1F", 31},    {"0b101", 5},
                          {"0o17", 15},      {"abc", -12345}, {"1a", -12345},
                          {"-0x10", -12345}, {"inf", -12345}, {"nan", -12345},
                          {".", -12345},     {"0x", -12345},  {"1e400", std::numeric_limits<double>::infinity()},
                          {"1e-400", 0}};
    for (const auto& c : cases) {
        const double got = AchievementValues::textToNumber(c.text);
        // NaN is not equal to itself, so it cannot stand in the table and be compared with
        // EXPECT_EQ. The marker sends those rows to std::isnan instead.
        if (c.number == -12345) {
            EXPECT_TRUE(std::isnan(got)) << c.text << " gave " << got;
        } else {
            EXPECT_EQ(got, c.number) << c.text;
        }
    }
    // Infinity is recognised by its full name, with or without a minus. The short form "inf" in
    // the table is not.
    EXPECT_EQ(AchievementValues::textToNumber("Infinity"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(AchievementValues::textToNumber("-Infinity"), -std::numeric_limits<double>::infinity());
}

TEST(AchievementValues, ReadingsLookAtCountersThenFieldsThenTheText) {
    const AchievementCounters counters{{"size", BigInt(99)}};
    // The score has 30 digits, more than a double can hold, so the exact reading and the number
    // reading of this one field give different results.
    const std::any data = MamaMatchMadeData{2, "DailyChallenge", 5, 4, BigInt("123456789012345678901234567890")};
    const AchievementParams params(data);
    // The counter hides the field of the same name.
    EXPECT_EQ(AchievementValues::asBigInt("size", counters, params)->toString(), "99");
    EXPECT_EQ(AchievementValues::asBigInt("score", counters, params)->toString(), "123456789012345678901234567890");
    // The number reading is the rounded real, so the expected value comes from converting the same
    // digits with strtod.
    EXPECT_EQ(AchievementValues::asNumber("score", counters, params),
              std::strtod("123456789012345678901234567890", nullptr));
    EXPECT_EQ(AchievementValues::asText("levelType", counters, params), "DailyChallenge");
    EXPECT_EQ(AchievementValues::asText("color", counters, params), "5");
    // The same word is NaN as a number but 0 as a big integer, as the next check shows. Code that
    // picks a reading has to keep this difference in mind.
    EXPECT_TRUE(std::isnan(AchievementValues::asNumber("levelType", counters, params)));
    EXPECT_EQ(AchievementValues::asBigInt("levelType", counters, params)->toString(), "0");
    // A text field that is empty has no big-integer value; the empty literal neither.
    const std::any blank = LevelAndBoardParams{0, "", false, 0};
    // No value is not the same as 0: an effect with an empty value leaves its counter alone, while
    // one with a word such as "abc" sets it to 0. A lone "-" has no digits and falls on the empty
    // side.
    EXPECT_FALSE(AchievementValues::asBigInt("levelType", {}, AchievementParams(blank)).has_value());
    EXPECT_FALSE(AchievementValues::asBigInt("", {}, {}).has_value());
    EXPECT_FALSE(AchievementValues::asBigInt("-", {}, {}).has_value());
    // Data of another kind has no fields.
    const std::any other = std::string("size");
    // With no field to find, the name falls through to the last step and stands for itself as
    // text.
    EXPECT_EQ(AchievementValues::asText("size", {}, AchievementParams(other)), "size");
}

}  // namespace

namespace {

// An event can refer to data that still belongs to the sender, so the sender's later changes would
// show through it. A clone may outlive that data and needs its own copy: after the lender changes
// the size to 9, the clone still reads 3.
TEST(AchievementEventTest, ACloneHoldsItsOwnCopyOfLentData) {
    AchievementEvent event(std::string(AchievementEvent::ON_TILE_RELEASED));
    TileReleasedData lent{3, 2};
    event.lendData(lent);
    const auto copy = event.clone();
    lent.size = 9;
    // The ASSERT stops the test before the next line follows a null pointer.
    ASSERT_NE(copy->dataAs<TileReleasedData>(), nullptr);
    EXPECT_EQ(copy->dataAs<TileReleasedData>()->size, 3);
    EXPECT_EQ(copy->type(), "onTileReleased");
    EXPECT_FALSE(copy->bubbles());
}

}  // namespace
