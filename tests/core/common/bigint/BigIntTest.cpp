/*
 * Checks a signed big integer held as 16-bit limbs, lowest first, with fixed cases for
 * construction, parsing, conversion, arithmetic and comparison. Many groups are tables whose rows
 * pair an input or a deferred call with an expected text, run under a SCOPED_TRACE so that a
 * failure names its row. Beside the value, the tests pin the representation: the limb count, and a
 * sign that is true for non-negative values. Zero has several forms, from no limbs to several zero
 * limbs with either sign, and they must print and compare alike.
 */
#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/common/BigInt.hpp"
#include "core/common/TextForm.hpp"

namespace {

using core::common::BigInt;

// Lets one string comparison cover both outcomes of divide and mod. No number prints as "none", so
// a missing value cannot be mistaken for a result.
std::string text(const std::optional<BigInt>& value) {
    return value ? value->toString() : "none";
}

// One way of making a value and what it must look like. The construction is wrapped in a function
// so that it runs inside the loop, where the trace already names the row. Length and sign use -1
// where only the value is pinned.
struct MadeCase {
    const char* what;
    std::function<BigInt()> make;
    const char* expected;
    int length;  // -1: not checked
    int sign;    // -1: not checked, else 0/1
};

TEST(BigIntMake, ValuesFromEveryOperandKind) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Lengths count 16-bit limbs: 65535 fits in one, 65536 needs two, and 2^60 takes four. Zero
    // depends on its source: the number 0 has one limb, the text "0" none. Reals beyond the int32
    // range go through their shortest decimal text, which is why 2^60 as a double ends in 7000
    // while the same value as an int64 is exact. Null, Booleans, non-finite reals and held types
    // that are not numbers or text all become zero.
    const std::vector<MadeCase> cases = {
        {"empty constructor", [] { return BigInt(); }, "0", 1, 1},
        {"number 0", [] { return BigInt(0); }, "0", 1, 1},
        {"number 0.3", [] { return BigInt(0.3); }, "0", 1, -1},
        {"text 0", [] { return BigInt("0"); }, "0", 0, 1},
        {"text -0", [] { return BigInt("-0"); }, "0", 0, 0},
        {"65535 has one limb", [] { return BigInt(65535); }, "65535", 1, 1},
        {"65536 has two limbs", [] { return BigInt(65536); }, "65536", 2, 1},
        {"-65536.0 has two limbs", [] { return BigInt(-65536.0); }, "-65536", 2, 0},
        {"-2.7 truncates toward zero", [] { return BigInt(-2.7); }, "-2", 1, 0},
        {"2147483647.9 goes through its decimal text", [] { return BigInt(2147483647.9); }, "2147483647", 2, 1},
        {"real -2147483648", [] { return BigInt(-2147483648.0); }, "-2147483648", 2, 0},
        {"int32 minimum", [] { return BigInt(std::numeric_limits<std::int32_t>::min()); }, "-2147483648", 2, 0},
        {"int64 is exact", [] { return BigInt(std::int64_t{1} << 60); }, "1152921504606846976", 4, 1},
        {"int64 minimum", [] { return BigInt(std::numeric_limits<std::int64_t>::min()); }, "-9223372036854775808", 4,
         0},
        {"uint64 maximum", [] { return BigInt(std::numeric_limits<std::uint64_t>::max()); }, "18446744073709551615", 4,
         1},
        {"real 2^60 keeps only its shortest digits", [] { return BigInt(std::ldexp(1.0, 60)); }, "1152921504606847000",
         -1, 1},
        {"real 1.5e21 through its exponent form", [] { return BigInt(1.5e21); }, "1500000000000000000000", -1, 1},
        {"real -1.2345e30", [] { return BigInt(-1.2345e30); }, "-1234500000000000000000000000000", -1, 0},
        {"NaN", [nan] { return BigInt(nan); }, "0", -1, -1},
        {"infinity", [inf] { return BigInt(inf); }, "0", -1, -1},
        {"-infinity", [inf] { return BigInt(-inf); }, "0", -1, -1},
        {"null", [] { return BigInt(nullptr); }, "0", 1, 1},
        {"no value", [] { return BigInt(std::nullopt); }, "0", 1, 1},
        {"Boolean true", [] { return BigInt(true); }, "0", 1, 1},
        {"null C text", [] { return BigInt(static_cast<const char*>(nullptr)); }, "0", 1, 1},
        {"std::string", [] { return BigInt(std::string("123456789012345678901234567890")); },
         "123456789012345678901234567890", 7, 1},
        {"any holding a BigInt", [] { return BigInt(std::any(BigInt(77))); }, "77", -1, -1},
        {"any holding text", [] { return BigInt(std::any(std::string("0x10"))); }, "16", -1, -1},
        {"any holding a C text", [] { return BigInt(std::any("12")); }, "12", -1, -1},
        {"any holding an int", [] { return BigInt(std::any(-9)); }, "-9", -1, -1},
        {"any holding a real", [] { return BigInt(std::any(2.5)); }, "2", -1, -1},
        {"any holding a Boolean", [] { return BigInt(std::any(true)); }, "0", 1, 1},
        {"empty any", [] { return BigInt(std::any()); }, "0", 1, 1},
        {"any holding a structure",
         [] {
             return BigInt(std::any(std::vector<int>{1, 2}));
         },
         "0", 1, 1},
        {"any holding no value", [] { return BigInt(std::any(std::optional<BigInt>())); }, "0", 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const BigInt v = c.make();
        EXPECT_EQ(v.toString(), c.expected);
        if (c.length >= 0) {
            EXPECT_EQ(v.length(), c.length);
        }
        // Expected 1 means sign() is true, that is non-negative. The text "-0" expects 0, because
        // its minus is kept although the value is zero.
        if (c.sign >= 0) {
            EXPECT_EQ(v.sign(), c.sign == 1);
        }
    }
}

// std::any gives a value back only under its exact stored type, so a held short is not found by
// asking for an int. Each arithmetic type therefore needs a row of its own.
TEST(BigIntMake, AnyHoldingEachArithmeticKindIsItsNumber) {
    struct Case {
        const char* what;
        std::any value;
        const char* expected;
    };
    // Character types count as their code, so 'A' is 65 and not text. The unsigned long row
    // expects a 64-bit long. A long double too large for a double has no finite double to take
    // digits from and ends as zero, like infinity; bool is the one arithmetic type whose value is
    // ignored.
    const std::vector<Case> cases = {
        {"char", std::any('A'), "65"},
        {"signed char", std::any(static_cast<signed char>(-5)), "-5"},
        {"unsigned char", std::any(static_cast<unsigned char>(200)), "200"},
        {"int8_t", std::any(std::int8_t{-128}), "-128"},
        {"uint8_t", std::any(std::uint8_t{255}), "255"},
        {"wchar_t", std::any(L'z'), "122"},
        {"char8_t", std::any(u8'a'), "97"},
        {"char16_t", std::any(u'\xFFFF'), "65535"},
        {"char32_t", std::any(U'\U0010FFFF'), "1114111"},
        {"short", std::any(static_cast<short>(-32768)), "-32768"},
        {"unsigned short", std::any(static_cast<unsigned short>(65535)), "65535"},
        {"int", std::any(-9), "-9"},
        {"unsigned", std::any(4294967295U), "4294967295"},
        {"long", std::any(-1099511627776L), "-1099511627776"},
        {"unsigned long", std::any(std::numeric_limits<unsigned long>::max()), "18446744073709551615"},
        {"long long", std::any(std::numeric_limits<long long>::min()), "-9223372036854775808"},
        {"unsigned long long", std::any(std::numeric_limits<unsigned long long>::max()), "18446744073709551615"},
        {"float", std::any(2.75F), "2"},
        {"double", std::any(-2.7), "-2"},
        {"long double truncates", std::any(-2.7L), "-2"},
        {"long double past int32 takes the double's digits", std::any(1.5e21L), "1500000000000000000000"},
        {"long double NaN", std::any(std::numeric_limits<long double>::quiet_NaN()), "0"},
        {"long double infinity", std::any(-std::numeric_limits<long double>::infinity()), "0"},
        {"long double beyond any double", std::any(std::numeric_limits<long double>::max()), "0"},
        {"bool stays zero", std::any(true), "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(BigInt(c.value).toString(), c.expected);
        // Here the std::any is handed straight to an operation, so the operand conversion must
        // agree with the constructor used above.
        EXPECT_EQ(BigInt::compare(c.value, std::string(c.expected)), 0);  // as an operand of the operations
        EXPECT_EQ(BigInt::plus(c.value, 1).toString(), BigInt::plus(std::string(c.expected), 1).toString());
    }
}

TEST(BigIntMake, ZerosOfEveryFormEqualEachOtherAndZero) {
    // These zeros differ inside: no limbs, one limb, two or three zero limbs, and both signs.
    // Comparing limb counts or signs before looking at the value would tell them apart.
    const std::vector<BigInt> zeros = {
        BigInt(),    BigInt(0), BigInt("0"), BigInt("-0"), BigInt(3, false), BigInt(2, true), BigInt::multiply(-3, 0),
        BigInt(-0.5)};
    for (const auto& a : zeros) {
        EXPECT_EQ(a.toString(), "0");
        EXPECT_EQ(BigInt::compare(a, 0), 0);
        EXPECT_EQ(BigInt::compare(a, 1), -1);
        // A zero with a negative sign must still rank above -1, just as it must rank below 1.
        EXPECT_EQ(BigInt::compare(a, -1), 1);
        // The inner loop runs over the whole list, so each pair is compared in both orders and
        // each zero with itself.
        for (const auto& b : zeros) EXPECT_EQ(BigInt::compare(a, b), 0);
    }
}

TEST(BigIntMake, ValuesMadeInUsedMemoryComputeAsTheirValue) {
    // Each value is made where other bytes lay before, then used on either side of every operation.
    struct Case {
        const char* what;
        std::function<BigInt()> make;
        const char* value;
    };
    const std::vector<Case> cases = {
        {"empty constructor", [] { return BigInt(); }, "0"},
        {"zero of three limbs", [] { return BigInt(3, false); }, "0"},
        {"small number", [] { return BigInt(65537); }, "65537"},
        {"moved small value",
         [] {
             BigInt v(-5);
             return BigInt(std::move(v));
         },
         "-5"},
        {"moved big value",
         [] {
             BigInt v("123456789012345678901234567890123");
             return BigInt(std::move(v));
         },
         "123456789012345678901234567890123"},
    };
    const BigInt other("-98765432109876543210987654321");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        alignas(BigInt) unsigned char memory[sizeof(BigInt)];
        // The non-zero fill makes a limb or field that a constructor leaves unset show up as a
        // wrong result. Fresh memory is often zero and could hide it.
        std::memset(memory, 0xA5, sizeof memory);
        // make returns by value, so its result initialises the object in the filled buffer
        // directly, without a temporary that is then moved there.
        const BigInt* made = new (memory) BigInt(c.make());
        const BigInt expected(c.value);  // made in fresh memory, for comparison
        EXPECT_EQ(made->toString(), c.value);
        EXPECT_EQ(BigInt::plus(*made, other).toString(), BigInt::plus(expected, other).toString());
        // Each operation runs with the value on both sides, since left and right operands can take
        // different paths through it.
        EXPECT_EQ(BigInt::plus(other, *made).toString(), BigInt::plus(other, expected).toString());
        EXPECT_EQ(BigInt::minus(*made, other).toString(), BigInt::minus(expected, other).toString());
        EXPECT_EQ(BigInt::minus(other, *made).toString(), BigInt::minus(other, expected).toString());
        EXPECT_EQ(BigInt::multiply(*made, other).toString(), BigInt::multiply(expected, other).toString());
        EXPECT_EQ(BigInt::multiply(other, *made).toString(), BigInt::multiply(other, expected).toString());
        EXPECT_EQ(BigInt::compare(*made, expected), 0);
        EXPECT_EQ(BigInt::compare(*made, 1), BigInt::compare(expected, 1));
        // Placement new has no matching delete, so the destructor is called by hand, before the
        // buffer goes out of scope and the next row starts with a new one.
        made->~BigInt();
    }
}

TEST(BigIntMake, LimbCountAndSignConstructor) {
    // The two-argument form sets a limb count and a sign, not a value: this is zero written with
    // three zero limbs and a negative sign.
    const BigInt z(3, false);
    EXPECT_EQ(z.length(), 3);
    EXPECT_FALSE(z.sign());
    ASSERT_EQ(z.digits().size(), 3U);
    for (auto limb : z.digits()) EXPECT_EQ(limb, 0);
    // Arithmetic sees its value, not its limb count.
    EXPECT_EQ(BigInt::minus(BigInt(3, true), 5).toString(), "-5");
    // Four zero limbs against the two of 70000: if the longer operand were taken as the larger
    // one, the result would have the wrong sign or value.
    EXPECT_EQ(BigInt::plus(BigInt(4, true), -70000).toString(), "-70000");
    EXPECT_EQ(text(BigInt::divide(BigInt(5, true), 7)), "0");
    // The divisor has five limbs but is zero by value, so it must be refused like a plain 0.
    EXPECT_EQ(text(BigInt::divide(7, BigInt(5, true))), "none");
    // A negative limb count is rejected by an exception, before an object exists.
    EXPECT_THROW(BigInt(-1, true), std::invalid_argument);
}

TEST(BigIntMake, CopiesShareNoLimbs) {
    const BigInt a("123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890");
    const BigInt small(65536);
    // One long value and one of two limbs, so that copying is checked at both sizes.
    for (const BigInt* v : {&a, &small}) {
        const BigInt copy(*v);
        const BigInt cloned = v->clone();
        for (const BigInt* c : {&copy, &cloned}) {
            EXPECT_EQ(c->length(), v->length());
            EXPECT_EQ(c->sign(), v->sign());
            // The address has to differ while the contents agree, so a copy that merely shares the
            // limbs fails here although its value is right.
            EXPECT_NE(c->digits().data(), v->digits().data());
            EXPECT_TRUE(std::equal(v->digits().begin(), v->digits().begin() + v->length(), c->digits().begin()));
        }
    }
    // Shows the limb order: 65536 is 0 + 1 * 65536, so the low limb 0 comes first and the 1
    // second.
    const std::vector<BigInt::Limb> expected = {0, 1};
    EXPECT_EQ(std::vector<BigInt::Limb>(small.digits().begin(), small.digits().end()), expected);
}

TEST(BigIntMake, MovedValuesKeepTheirLimbs) {
    BigInt big("0x123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef");
    const std::string before = big.toString();
    BigInt moved(std::move(big));
    EXPECT_EQ(moved.toString(), before);
    BigInt target(5);
    // A long value is moved over a one-limb one; the assignment below then goes the other way,
    // from long to short. Limbs left over from the longer value would change the printed number.
    target = std::move(moved);
    EXPECT_EQ(target.toString(), before);
    BigInt small(-12345);
    target = small;
    EXPECT_EQ(target.toString(), "-12345");
    const BigInt& alias = target;
    target = alias;  // self-assignment keeps the value
    EXPECT_EQ(target.toString(), "-12345");
}

struct ParseCase {
    const char* input;
    const char* expected;
};

TEST(BigIntText, PrefixesBasesAndStopCharacters) {
    // After an optional sign, 0x and 0b in either case select the base, and a 0 followed by more
    // characters selects octal: "017" is 1 * 8 + 7 = 15. Reading stops at the first character that
    // is not a digit of the base, so "0B12" gives 1, and "09" gives 0 because 9 is not octal. If
    // nothing was read, as in "abc", " 12" or "0x", the value is zero and no error is raised.
    const std::vector<ParseCase> cases = {
        {"0x1F", "31"},
        {"0XfF", "255"},
        {"0b101", "5"},
        {"0B12", "1"},
        {"017", "15"},
        {"0017", "15"},
        {"09", "0"},
        {"0008", "0"},
        {"-0x10", "-16"},
        {"+42", "42"},
        {"12abc", "12"},
        {"1.9", "1"},
        {"1e5", "1"},
        {"1,000", "1"},
        {" 12", "0"},
        {"abc", "0"},
        {"-abc", "0"},
        {"0x", "0"},
        {"0xg1", "0"},
        {"00", "0"},
        {"-1234567890123456789012345678901234567890", "-1234567890123456789012345678901234567890"},
        {"0xffffffffffffffffffffffffffffffff", "340282366920938463463374607431768211455"},
        {"0b1111111111111111111111111111111111111111111111111111111111111111", "18446744073709551615"},
        {"01777777777777777777777", "18446744073709551615"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(BigInt(c.input).toString(), c.expected);
        // The same text as an operand must follow the same parsing rules as in the constructor;
        // adding 0 leaves the value visible.
        EXPECT_EQ(BigInt::plus(c.input, 0).toString(), c.expected);
    }
}

TEST(BigIntText, EmptyTextOrALoneSignIsNotANumber) {
    // Unlike "abc", which reads as zero, these texts end before there is any character to read,
    // and that is an error. The checks go through the constructor, both operand positions and
    // std::any.
    for (const char* bad : {"", "+", "-"}) {
        SCOPED_TRACE(bad);
        // The braces matter: written as a statement, BigInt(bad) would declare a new variable
        // called bad instead of converting the text, and nothing would throw.
        EXPECT_THROW(BigInt{bad}, std::invalid_argument);
        EXPECT_THROW((void)BigInt::plus(bad, 1), std::invalid_argument);
        EXPECT_THROW((void)BigInt::compare(1, std::string(bad)), std::invalid_argument);
        EXPECT_THROW(BigInt{std::any(std::string(bad))}, std::invalid_argument);
    }
}

TEST(BigIntText, StrictDecimalAcceptsOnlySignAndDigits) {
    // No prefixes here: "007" is decimal 7 and not octal, and "-0" prints without its minus.
    const std::vector<ParseCase> accepted = {
        {"123", "123"},
        {"-45", "-45"},
        {"+7", "7"},
        {"007", "7"},
        {"0", "0"},
        {"-0", "0"},
        {"98765432109876543210987654321", "98765432109876543210987654321"},
    };
    for (const auto& c : accepted) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(text(BigInt::fromDecimal(c.input)), c.expected);
    }
    // Strict parsing reports failure as a missing value, not as an exception, and the whole text
    // has to match: "12abc" gives 12 in the constructor but nothing here, and even a trailing
    // blank is refused.
    for (const char* bad : {"", "-", "+", "0x1F", "0b1", "12abc", " 12", "12 ", "1.5", "1e5", "--1", "1,000", "+-1"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(BigInt::fromDecimal(bad).has_value());
    }
}

TEST(BigIntText, DecimalAndHexForms) {
    // The zeros are the point of these rows. A conversion that produces several digits at a time
    // must pad its lower groups, or 10000 would lose digits; 65536 and 4294967296 have lower limbs
    // that are entirely zero.
    const std::vector<ParseCase> decimal = {
        {"10000", "10000"}, {"100000000", "100000000"},   {"-1234567890123456789", "-1234567890123456789"},
        {"65536", "65536"}, {"4294967296", "4294967296"}, {"-1", "-1"},
    };
    for (const auto& c : decimal) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(BigInt(c.input).toString(), c.expected);
        EXPECT_EQ(BigInt(c.input).toStringBase(10), c.expected);
    }
    EXPECT_EQ(BigInt(255).toStringBase(16), "ff");
    // The limbs are 1 and 0, and the low one must come out as four digits: "1" followed by "0000".
    // Without the padding the text would be "-10".
    EXPECT_EQ(BigInt(-65536).toStringBase(16), "-10000");
    EXPECT_EQ(BigInt("0x1000000000000000000000").toStringBase(16), "1000000000000000000000");
    EXPECT_EQ(BigInt("-0").toStringBase(16), "0");
    // Base 2 is refused by an exception, although "0b" is accepted when text is read.
    EXPECT_THROW((void)BigInt(5).toStringBase(2), std::invalid_argument);
    EXPECT_EQ(core::common::textForm(BigInt(-42)), "-42");
}

TEST(BigIntNumber, RealsFromTheLimbs) {
    EXPECT_EQ(BigInt("9007199254740993").toNumber(), 9007199254740992.0);  // 2^53 + 1 rounds to 2^53
    EXPECT_EQ(BigInt(-5).toNumber(), -5.0);
    EXPECT_EQ(BigInt().toNumber(), 0.0);
    EXPECT_EQ(BigInt("4294967296").toNumber(), 4294967296.0);
    EXPECT_EQ(BigInt("-9007199254740991").toNumber(), -9007199254740991.0);
    // Only closeness is asked for. The value is built from the shortest decimal text, a 1 and 300
    // zeros, which is not exactly what the double holds, and the way back rounds again.
    EXPECT_NEAR(BigInt(1e300).toNumber() / 1e300, 1.0, 1e-15);
}

// run returns an optional so that plus, minus and multiply, which always have a value, fit in one
// table with divide and mod, which may have none.
struct OpCase {
    const char* what;
    std::function<std::optional<BigInt>()> run;
    const char* expected;  // "none" for no value
};

TEST(BigIntArithmetic, EdgeCases) {
    // Its limbs, lowest first, are 0, 1 and 5. Subtracting 1 borrows from the middle limb and
    // stops there, leaving 65535, 0 and 5, which is 21474902015.
    const std::int64_t fiveTimes2To32Plus2To16 = 5LL * 4294967296LL + 65536;
    // Quotients truncate toward zero and remainders follow the dividend. The add-back rows have
    // limbs 32767, 1, 1 over 32768, 63175, highest first: the estimate from the leading limbs,
    // (32767 * 65536 + 1) / 32768 = 65534, is two above the true 65532. In the top-digit rows the
    // leading limbs are both 65535, so the plain estimate 65535 * 65536 / 65535 = 65536 does not
    // fit in a limb and the digit has to be 65535.
    const std::vector<OpCase> cases = {
        {"plus(-5, 0)", [] { return BigInt::plus(-5, 0); }, "-5"},
        {"minus(0, 5)", [] { return BigInt::minus(0, 5); }, "-5"},
        {"plus(0, -5)", [] { return BigInt::plus(0, -5); }, "-5"},
        {"minus(5, 5)", [] { return BigInt::minus(5, 5); }, "0"},
        {"minus(-5, -5)", [] { return BigInt::minus(-5, -5); }, "0"},
        {"plus(5, -0)", [] { return BigInt::plus(5, "-0"); }, "5"},
        {"minus(-3, -0)", [] { return BigInt::minus(-3, "-0"); }, "-3"},
        {"plus(-3, -4)", [] { return BigInt::plus(-3, -4); }, "-7"},
        {"minus(-3, 4)", [] { return BigInt::minus(-3, 4); }, "-7"},
        {"plus carries into a new limb", [] { return BigInt::plus(65535, 1); }, "65536"},
        {"plus carries through limbs", [] { return BigInt::plus("0xffffffffffff", 1); }, "281474976710656"},
        {"borrow runs through a zero limb", [] { return BigInt::minus(4294967296.0, 1); }, "4294967295"},
        {"borrow stops in a higher limb",
         [fiveTimes2To32Plus2To16] { return BigInt::minus(fiveTimes2To32Plus2To16, 1); }, "21474902015"},
        {"minus with mixed operand kinds", [] { return BigInt::minus("100", 0.5); }, "100"},
        {"multiply(-3, 0)", [] { return BigInt::multiply(-3, 0); }, "0"},
        {"multiply(-3, -4)", [] { return BigInt::multiply(-3, -4); }, "12"},
        {"multiply truncates a fraction", [] { return BigInt::multiply(21, 2.9); }, "42"},
        {"multiply across limbs", [] { return BigInt::multiply(65535, 65535); }, "4294836225"},
        {"multiply(-65536, 65536)", [] { return BigInt::multiply(-65536, 65536); }, "-4294967296"},
        {"divide(7, 2)", [] { return BigInt::divide(7, 2); }, "3"},
        {"divide(-7, 2)", [] { return BigInt::divide(-7, 2); }, "-3"},
        {"divide(-7, -2)", [] { return BigInt::divide(-7, -2); }, "3"},
        {"divide(1, 5)", [] { return BigInt::divide(1, 5); }, "0"},
        {"mod(7, 3)", [] { return BigInt::mod(7, 3); }, "1"},
        {"mod(-7, -5)", [] { return BigInt::mod(-7, -5); }, "-2"},
        {"mod(7, -3) keeps the sign of x", [] { return BigInt::mod(7, -3); }, "1"},
        {"mod(-7, 3) keeps the sign of x", [] { return BigInt::mod(-7, 3); }, "-1"},
        {"divide(5, 0)", [] { return BigInt::divide(5, 0); }, "none"},
        {"mod(5, \"0\")", [] { return BigInt::mod(5, "0"); }, "none"},
        {"divide by -0", [] { return BigInt::divide(5, "-0"); }, "none"},
        {"divide by a real below one", [] { return BigInt::divide(5, 0.5); }, "none"},
        {"divide(0, 5)", [] { return BigInt::divide("0", 5); }, "0"},
        {"mod(-3, 70000) is x", [] { return BigInt::mod(-3, 70000); }, "-3"},
        {"divide with one-limb divisor", [] { return BigInt::divide("123456789012345678901234567890", 7); },
         "17636684144620811271604938270"},
        {"mod with one-limb divisor", [] { return BigInt::mod("-123456789012345678901234567891", 7); }, "-1"},
        {"long division, same limb counts", [] { return BigInt::divide("0x1234567890", "0x1234567000"); }, "1"},
        {"long division, same limb counts (mod)", [] { return BigInt::mod("0x1234567890", "0x1234567000"); }, "2192"},
        {"long division adds back twice", [] { return BigInt::divide(140733193453569LL, 2147546823LL); }, "65532"},
        {"long division adds back twice (mod)", [] { return BigInt::mod(140733193453569LL, 2147546823LL); },
         "155048733"},
        {"long division with top trial digit", [] { return BigInt::divide(281470681743361LL, 4294967295LL); }, "65535"},
        {"long division with top trial digit (mod)", [] { return BigInt::mod(281470681743361LL, 4294967295LL); },
         "65536"},
        {"no value as an operand is zero", [] { return BigInt::plus(BigInt::divide(5, 0), 3); }, "3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A missing result prints as "none", so rows with a zero divisor need no branch of their
        // own.
        EXPECT_EQ(text(c.run()), c.expected);
    }
}

TEST(BigIntArithmetic, ShortCutQuotientIsANonNegativeOneLimbZero) {
    // Each dividend has fewer limbs than 70000, which needs two, so the quotient is known to be
    // zero without dividing. It is then one zero limb with a non-negative sign, even for "3" over
    // a negative divisor, where the rule of signs would give a minus. Other zero results, such as
    // 65536 - 65536, have no limbs.
    for (const char* x : {"3", "-3", "0"}) {
        SCOPED_TRACE(x);
        const auto q = BigInt::divide(x, -70000);
        ASSERT_TRUE(q.has_value());
        EXPECT_EQ(q->length(), 1);
        EXPECT_TRUE(q->sign());
    }
    const auto q = BigInt::divide(65537, 65536);  // same limb count, but not smaller
    ASSERT_TRUE(q.has_value());
    EXPECT_EQ(q->toString(), "1");
}

// Results carry no leading zero limbs, however long the operands were.
TEST(BigIntArithmetic, ResultsAreNormalised) {
    // The borrow empties the upper limb: 65536 has two limbs and 65535 only one, so the count has
    // to shrink.
    EXPECT_EQ(BigInt::minus(65536, 1).length(), 1);
    EXPECT_EQ(BigInt::minus(65536, 65536).length(), 0);
    EXPECT_TRUE(BigInt::minus(65536, 65536).sign());
    EXPECT_EQ(BigInt::multiply(2, 3).length(), 1);
    EXPECT_EQ(BigInt::divide(65536 * 3, 65536)->length(), 1);
    // Reading through the optional is allowed because the divisor is not zero; a zero divisor
    // would leave nothing to read.
    EXPECT_EQ(BigInt::mod(65536, 2)->length(), 0);
    // The product's sign comes from the operands' signs, negative times non-negative, and is kept
    // when the limbs shrink to none. Zero can thus carry a minus, so code that tests sign() alone
    // must not take false to mean below zero.
    const BigInt negZero = BigInt::multiply(-3, 0);
    EXPECT_EQ(negZero.length(), 0);
    EXPECT_FALSE(negZero.sign());
}

TEST(BigIntArithmetic, NegativeGivesANormalisedCopy) {
    EXPECT_EQ(BigInt(5).negative().toString(), "-5");
    EXPECT_EQ(BigInt("-123456789012345678901234567890").negative().toString(), "123456789012345678901234567890");
    // BigInt() starts with one zero limb and a non-negative sign. The copy loses that limb and has
    // the sign flipped, so the result is a zero with length 0 and sign false.
    const BigInt z = BigInt().negative();
    EXPECT_EQ(z.length(), 0);
    EXPECT_FALSE(z.sign());
    // The flip works in the other direction too: the minus kept by "-0" becomes a plus.
    EXPECT_TRUE(BigInt("-0").negative().sign());
}

// A deferred comparison with its exact result; the operands may be of any kind that compare
// accepts.
struct CompareCase {
    const char* what;
    std::function<int()> run;
    int expected;
};

TEST(BigIntCompare, ByValue) {
    // For two negative numbers the order of the magnitudes is reversed: -70000 has more limbs than
    // -3 and is the smaller one. "-0" must lie between -1 and 1 in spite of its sign. Operands are
    // converted before they are compared, so true counts as zero and is less than 1, and null
    // equals 0.
    const std::vector<CompareCase> cases = {
        {"compare(\"10\", 9)", [] { return BigInt::compare("10", 9); }, 1},
        {"compare(-1, 0)", [] { return BigInt::compare(-1, 0); }, -1},
        {"compare(BigInt(), BigInt(\"0\"))", [] { return BigInt::compare(BigInt(), BigInt("0")); }, 0},
        {"compare(multiply(-3, 0), 0)", [] { return BigInt::compare(BigInt::multiply(-3, 0), 0); }, 0},
        {"compare(-5, -3)", [] { return BigInt::compare(-5, -3); }, -1},
        {"compare(-3, -5)", [] { return BigInt::compare(-3, -5); }, 1},
        {"compare(-70000, -3)", [] { return BigInt::compare(-70000, -3); }, -1},
        {"compare(65536, 65535)", [] { return BigInt::compare(65536, 65535); }, 1},
        {"compare(65535, 65536)", [] { return BigInt::compare(65535, 65536); }, -1},
        {"compare(\"-0\", 1)", [] { return BigInt::compare("-0", 1); }, -1},
        {"compare(\"-0\", -1)", [] { return BigInt::compare("-0", -1); }, 1},
        {"compare(null, 0)", [] { return BigInt::compare(nullptr, 0); }, 0},
        {"compare(true, 1)", [] { return BigInt::compare(true, 1); }, -1},
        {"compare(2^40 as text, real)", [] { return BigInt::compare("1099511627776", 1099511627776.0); }, 0},
        {"compare same value", [] { return BigInt::compare(BigInt(7), 7); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The result is tested for equality with -1, 0 or 1, so returning some other positive or
        // negative number would fail even with the order right.
        EXPECT_EQ(c.run(), c.expected);
    }
}

}  // namespace
