// Random operands checked against __int128 (small values) and GMP (up to 200 digits).
#include <gmp.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/common/BigInt.hpp"

namespace {

using core::common::BigInt;

__extension__ typedef __int128 Int128;            // NOLINT(modernize-use-using)
__extension__ typedef unsigned __int128 UInt128;  // NOLINT(modernize-use-using)

// Builds the decimal text by hand, since std::to_string has no overload for __int128. The
// remainders come out lowest digit first, so each is inserted at the front: 42 gives "2", then
// "42". Zero returns early because the loop would leave the text empty.
std::string int128Text(Int128 v) {
    if (v == 0) return "0";
    const bool negative = v < 0;
    // The cast comes before the negation, so even the lowest Int128, which has no positive
    // counterpart, gets its magnitude: unsigned arithmetic wraps, turning -5 into 2^128 - 5 and
    // then into 5.
    UInt128 m = negative ? -static_cast<UInt128>(v) : static_cast<UInt128>(v);
    std::string out;
    while (m != 0) {
        out.insert(out.begin(), static_cast<char>('0' + static_cast<int>(m % 10)));
        m /= 10;
    }
    return negative ? "-" + out : out;
}

// mpz_cmp promises only the sign of its result, while BigInt::compare is held to exactly -1, 0 or
// 1, so the GMP answer is reduced to those three values first.
int sign3(int v) {
    return (v > 0) - (v < 0);
}

TEST(BigIntCrossCheck, SmallValuesAgainstInt128) {
    std::mt19937_64 rng(20240611);
    // Draws the bit width first, so small operands come up as often as large ones; uniform 64-bit
    // values would almost never be small. With bits = 3 the shift is 61 and leaves 0 to 7.
    auto draw = [&rng]() -> std::int64_t {
        const int bits = static_cast<int>(rng() % 63);
        // Width 0 is handled apart because shifting a 64-bit value by 64 is undefined. The largest
        // width is 62, so the value stays below 2^62 and can be negated without overflow.
        std::int64_t v = bits == 0 ? 0 : static_cast<std::int64_t>(rng() >> (64 - bits));
        return (rng() & 1) != 0 ? -v : v;
    };
    for (int i = 0; i < 20000; ++i) {
        const std::int64_t a = draw();
        const std::int64_t b = draw();
        SCOPED_TRACE(std::to_string(a) + " and " + std::to_string(b));
        // Half of the operands come in as numbers, half as decimal text.
        const BigInt x = (i & 1) != 0 ? BigInt(a) : BigInt(std::to_string(a));
        // Bits 0 and 1 of i choose the forms independently, so four rounds in a row cover text
        // with text, number with text, text with number, and number with number.
        const BigInt y = (i & 2) != 0 ? BigInt(b) : BigInt(std::to_string(b));
        // Widening before the arithmetic keeps the reference exact: both magnitudes are below
        // 2^62, so the product stays below 2^124 and fits.
        const Int128 A = a;
        const Int128 B = b;
        ASSERT_EQ(x.toString(), int128Text(A));
        ASSERT_EQ(BigInt::plus(x, y).toString(), int128Text(A + B));
        ASSERT_EQ(BigInt::minus(x, y).toString(), int128Text(A - B));
        ASSERT_EQ(BigInt::multiply(x, y).toString(), int128Text(A * B));
        ASSERT_EQ(BigInt::compare(x, y), (A > B) - (A < B));
        // The right operand is passed as a plain integer here, so the conversion inside the call
        // is checked too.
        ASSERT_EQ(BigInt::plus(x, b).toString(), int128Text(A + B));
        const auto q = BigInt::divide(x, y);
        const auto r = BigInt::mod(x, y);
        // A zero divisor must give no value. The branch also keeps the reference division A / B
        // from running with zero, which would be undefined.
        if (b == 0) {
            ASSERT_FALSE(q.has_value());
            ASSERT_FALSE(r.has_value());
        } else {
            ASSERT_TRUE(q.has_value() && r.has_value());
            ASSERT_EQ(q->toString(), int128Text(A / B));
            ASSERT_EQ(r->toString(), int128Text(A % B));
        }
        // Up to 2^53 a double holds each integer exactly, so strict equality is fair; above that,
        // rounding would have to be allowed for.
        if (std::abs(a) <= (std::int64_t{1} << 53)) {
            ASSERT_EQ(x.toNumber(), static_cast<double>(a));
        }
    }
}

// Owns one GMP integer from construction to destruction. Copying is deleted because a member-wise
// copy would leave two objects clearing the same limbs.
class Mpz {
public:
    Mpz() { mpz_init(v); }
    explicit Mpz(const std::string& text, int base = 10) { mpz_init_set_str(v, text.c_str(), base); }
    Mpz(const Mpz&) = delete;
    Mpz& operator=(const Mpz&) = delete;
    ~Mpz() { mpz_clear(v); }

    [[nodiscard]] std::string text(int base = 10) const {
        // mpz_sizeinbase counts digits only, so two more bytes are needed for a minus sign and the
        // terminating null.
        std::vector<char> buf(mpz_sizeinbase(v, base) + 2);
        mpz_get_str(buf.data(), base, v);
        return buf.data();
    }

    mpz_t v;
};

/// Random operands up to 200 decimal digits: plain digits, and limb patterns that stress carries and borrows.
class OperandSource {
public:
    explicit OperandSource(std::uint64_t seed) : rng_(seed) {}

    /// Signed decimal text without leading zeros, or hex text "0x..." for the limb patterns; also its GMP value.
    std::string next(Mpz& out) {
        const bool negative = (rng_() & 1) != 0;
        std::string body;
        int base = 10;
        if (rng_() % 3 == 0) {
            base = 16;
            // One to 42 groups of four hex digits give at most 168 digits, or 672 bits, close to
            // the size of the longest decimal operands.
            const int limbs = 1 + static_cast<int>(rng_() % 42);
            for (int i = 0; i < limbs; ++i) body += limbHex();
            while (body.size() > 1 && body[0] == '0') body.erase(0, 1);
        } else {
            const int digits = 1 + static_cast<int>(rng_() % 200);
            // The first digit is never 0. BigInt reads a leading zero as an octal prefix, while
            // GMP is told base 10 below, and the two values would differ.
            body += static_cast<char>('1' + rng_() % 9);
            for (int i = 1; i < digits; ++i) body += static_cast<char>('0' + rng_() % 10);
            // Random digits cannot produce zero, so it is put in on purpose, about once in twenty
            // decimal draws, to reach the zero-divisor branches.
            if (rng_() % 20 == 0) body = "0";
        }
        // GMP gets the bare digits: with an explicit base 16, mpz_set_str does not accept "0x".
        // Sign and prefix are added only to the returned text, which for a zero body can therefore
        // be "-0".
        mpz_set_str(out.v, body.c_str(), base);
        if (negative) mpz_neg(out.v, out.v);
        return std::string(negative ? "-" : "") + (base == 16 ? "0x" : "") + body;
    }

private:
    // Makes four hex digits, one 16-bit limb. Half of the draws take a boundary pattern: a run of
    // "ffff" passes a carry along and a run of "0000" passes a borrow along, which uniform digits
    // would rarely do.
    std::string limbHex() {
        static const char* const patterns[] = {"0000", "ffff", "8000", "7fff", "0001"};
        if (rng_() % 2 == 0) return patterns[rng_() % 5];
        static const char hex[] = "0123456789abcdef";
        std::string s;
        for (int i = 0; i < 4; ++i) s += hex[rng_() % 16];
        return s;
    }

    std::mt19937_64 rng_;
};

TEST(BigIntCrossCheck, LargeValuesAgainstGmp) {
    OperandSource source(77);
    Mpz a;
    Mpz b;
    Mpz r;
    for (int i = 0; i < 4000; ++i) {
        const std::string xs = source.next(a);
        const std::string ys = source.next(b);
        SCOPED_TRACE(xs + " and " + ys);  // NOLINT(performance-inefficient-string-concatenation)
        const BigInt x(xs);
        const BigInt y(ys);
        ASSERT_EQ(x.toString(), a.text());
        ASSERT_EQ(x.toStringBase(16), a.text(16));
        // r is reused for each expected result, so every GMP call must stand directly before the
        // assertion that reads it.
        mpz_add(r.v, a.v, b.v);
        ASSERT_EQ(BigInt::plus(x, y).toString(), r.text());
        mpz_sub(r.v, a.v, b.v);
        ASSERT_EQ(BigInt::minus(x, y).toString(), r.text());
        mpz_mul(r.v, a.v, b.v);
        ASSERT_EQ(BigInt::multiply(x, y).toString(), r.text());
        ASSERT_EQ(BigInt::compare(x, y), sign3(mpz_cmp(a.v, b.v)));
        ASSERT_EQ(BigInt::compare(x, x.toString()), 0);
        const auto q = BigInt::divide(x, y);
        const auto m = BigInt::mod(x, y);
        if (mpz_sgn(b.v) == 0) {
            ASSERT_FALSE(q.has_value());
            ASSERT_FALSE(m.has_value());
        } else {
            ASSERT_TRUE(q.has_value() && m.has_value());
            // The tdiv functions truncate toward zero, as C++ division does, and leave the
            // remainder with the dividend's sign: -7 by 2 gives -3 and -1. The floor variants
            // would give -4 and 1.
            mpz_tdiv_q(r.v, a.v, b.v);
            ASSERT_EQ(q->toString(), r.text());
            mpz_tdiv_r(r.v, a.v, b.v);
            ASSERT_EQ(m->toString(), r.text());
        }
        // toNumber rounds once per limb, so it may differ from a correctly rounded value by a hair.
        const double exact = mpz_get_d(a.v);
        const double got = x.toNumber();
        // The check is on relative error, so a zero reference is left out; dividing by it would
        // give no usable ratio.
        if (std::isfinite(exact) && exact != 0) {
            ASSERT_NEAR(got / exact, 1.0, 1e-14);
        }
    }
}

TEST(BigIntCrossCheck, ResultsMovedAndReusedAsOperands) {
    // Values made by the operations, moved around a pool and fed back in: results of every kind of
    // operation are operands of every other, and moved values keep their value.
    OperandSource source(123);
    std::mt19937_64 rng(8);
    constexpr std::size_t kPool = 12;
    std::vector<BigInt> pool;
    // Entry i must always describe pool[i]; the two are therefore replaced together at the end of
    // a round.
    std::vector<std::string> expected;  // the GMP text of each pool entry
    Mpz a;
    Mpz b;
    Mpz r;
    for (std::size_t i = 0; i < kPool; ++i) {
        const std::string text = source.next(a);
        pool.emplace_back(text);
        expected.push_back(a.text());
    }
    for (int i = 0; i < 6000; ++i) {
        const std::size_t xi = rng() % kPool;
        const std::size_t yi = rng() % kPool;
        const std::size_t into = rng() % kPool;
        SCOPED_TRACE(expected[xi] + " and " + expected[yi]);  // NOLINT(performance-inefficient-string-concatenation)
        mpz_set_str(a.v, expected[xi].c_str(), 10);
        mpz_set_str(b.v, expected[yi].c_str(), 10);
        BigInt result;
        switch (rng() % 5) {
            case 0:
                result = BigInt::plus(pool[xi], pool[yi]);
                mpz_add(r.v, a.v, b.v);
                break;
            case 1:
                result = BigInt::minus(pool[xi], pool[yi]);
                mpz_sub(r.v, a.v, b.v);
                break;
            case 2:
                result = BigInt::multiply(pool[xi], pool[yi]);
                mpz_mul(r.v, a.v, b.v);
                break;
            case 3:
                // This continue leaves the switch and goes on to the next round, so nothing is
                // stored and the empty result of a division by zero is not dereferenced.
                if (mpz_sgn(b.v) == 0) continue;
                result = *BigInt::divide(pool[xi], pool[yi]);
                mpz_tdiv_q(r.v, a.v, b.v);
                break;
            default:
                // next writes the GMP value into r, so the checks after the switch work as they do
                // for a computed result.
                result = BigInt(source.next(r));  // a fresh value keeps the sizes mixed
                break;
        }
        ASSERT_EQ(result.toString(), r.text());
        // This must come before the store below: into may equal yi, and b would then no longer
        // match pool[yi].
        ASSERT_EQ(BigInt::compare(result, pool[yi]), sign3(mpz_cmp(r.v, b.v)));
        // Repeated multiplication would otherwise make the operands grow round after round. An
        // oversized result has been checked by now and is simply not kept.
        if (mpz_sizeinbase(r.v, 10) > 400) {  // keep the pool within a few hundred digits
            continue;
        }
        pool[into] = std::move(result);
        expected[into] = r.text();
    }
    for (std::size_t i = 0; i < kPool; ++i) {
        BigInt moved(std::move(pool[i]));
        EXPECT_EQ(moved.toString(), expected[i]);
        EXPECT_EQ(BigInt::plus(moved, 0).toString(), expected[i]);
    }
}

TEST(BigIntCrossCheck, DivisionOfNearbyMagnitudes) {
    // Divisors a little below or above the dividend's size: the long division's trial digits and add-backs.
    OperandSource source(99);
    std::mt19937_64 rng(5);
    Mpz a;
    Mpz b;
    Mpz r;
    for (int i = 0; i < 3000; ++i) {
        const std::string ys = source.next(b);
        // A zero divisor gives no value, which the assertions below do not allow for, so the draw
        // is skipped.
        if (mpz_sgn(b.v) == 0) continue;
        // x = y * k + e with a small k and a small e.
        mpz_mul_ui(a.v, b.v, rng() % 70000);
        // k runs from 0 to 69999 and so passes 65535, giving quotients of one limb and of two. The
        // addend may exceed a short divisor, so k and e are not the expected answers; GMP divides
        // again below.
        mpz_add_ui(a.v, a.v, rng() % 65536);
        if ((rng() & 1) != 0) mpz_neg(a.v, a.v);
        const std::string xs = a.text();
        SCOPED_TRACE(xs + " and " + ys);  // NOLINT(performance-inefficient-string-concatenation)
        const auto x = BigInt::fromDecimal(xs);
        ASSERT_TRUE(x.has_value());
        // The divisor goes in as text, possibly with a hex prefix, and is parsed by each operation
        // itself.
        const auto q = BigInt::divide(*x, ys);
        const auto m = BigInt::mod(*x, ys);
        ASSERT_TRUE(q.has_value() && m.has_value());
        mpz_tdiv_q(r.v, a.v, b.v);
        ASSERT_EQ(q->toString(), r.text());
        mpz_tdiv_r(r.v, a.v, b.v);
        ASSERT_EQ(m->toString(), r.text());
    }
}

}  // namespace
