#include "core/common/util/PortableMath.hpp"

#include <array>
#include <bit>
#include <cstdint>

namespace core::common::util {

namespace {

// A value hi + lo with |lo| at most half an ulp of hi.
struct DoubleDouble {
    double hi;
    double lo;
};

// 2/pi after the binary point, 32 bits per word, most significant first.
constexpr std::array<std::uint32_t, 48> kTwoOverPi = {
    0xA2F9836E, 0x4E441529, 0xFC2757D1, 0xF534DDC0, 0xDB629599, 0x3C439041, 0xFE5163AB, 0xDEBBC561,
    0xB7246E3A, 0x424DD2E0, 0x06492EEA, 0x09D1921C, 0xFE1DEB1C, 0xB129A73E, 0xE88235F5, 0x2EBB4484,
    0xE99C7026, 0xB45F7E41, 0x3991D639, 0x835339F4, 0x9C845F8B, 0xBDF9283B, 0x1FF897FF, 0xDE05980F,
    0xEF2F118B, 0x5A0A6D1F, 0x6D367ECF, 0x27CB09B7, 0x4F463F66, 0x9E5FEA2D, 0x7527BAC7, 0xEBE5F17B,
    0x3D0739F7, 0x8A5292EA, 0x6BFB5FB1, 0x1F8D5D08, 0x56033046, 0xFC7B6BAB, 0xF0CFBC20, 0x9AF4361D,
    0xA9E39161, 0x5EE61B08, 0x6599855F, 0x14A06840, 0x8DFFD880, 0x4D732731, 0x06061556, 0xCA73A8C9,
};

constexpr DoubleDouble kPiOver2 = {0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54};

// Taylor coefficients (-1)^k / (2k+1)! and (-1)^k / (2k)!, each rounded to double-double.
constexpr std::array<DoubleDouble, 15> kSinCoefficients = {{
    {0x1.0000000000000p+0, 0x0.0p+0},
    {-0x1.5555555555555p-3, -0x1.5555555555555p-57},
    {0x1.1111111111111p-7, 0x1.1111111111111p-63},
    {-0x1.a01a01a01a01ap-13, -0x1.a01a01a01a01ap-73},
    {0x1.71de3a556c734p-19, -0x1.c154f8ddc6c00p-73},
    {-0x1.ae64567f544e4p-26, 0x1.c062e06d1f209p-80},
    {0x1.6124613a86d09p-33, 0x1.f28e0cc748ebep-87},
    {-0x1.ae7f3e733b81fp-41, -0x1.1d8656b0ee8cbp-97},
    {0x1.952c77030ad4ap-49, 0x1.ac981465ddc6cp-103},
    {-0x1.2f49b46814157p-57, -0x1.2650f61dbdcb4p-112},
    {0x1.71b8ef6dcf572p-66, -0x1.d043ae40c4647p-120},
    {-0x1.761b41316381ap-75, 0x1.3423c7d91404fp-130},
    {0x1.3f3ccdd165fa9p-84, -0x1.58ddadf344487p-139},
    {-0x1.d1ab1c2dccea3p-94, -0x1.054d0c78aea14p-149},
    {0x1.259f98b4358adp-103, 0x1.eaf8c39dd9bc5p-157},
}};
constexpr std::array<DoubleDouble, 15> kCosCoefficients = {{
    {0x1.0000000000000p+0, 0x0.0p+0},
    {-0x1.0000000000000p-1, 0x0.0p+0},
    {0x1.5555555555555p-5, 0x1.5555555555555p-59},
    {-0x1.6c16c16c16c17p-10, 0x1.f49f49f49f49fp-65},
    {0x1.a01a01a01a01ap-16, 0x1.a01a01a01a01ap-76},
    {-0x1.27e4fb7789f5cp-22, -0x1.cbbc05b4fa99ap-76},
    {0x1.1eed8eff8d898p-29, -0x1.2aec959e14c06p-83},
    {-0x1.93974a8c07c9dp-37, -0x1.05d6f8a2efd1fp-92},
    {0x1.ae7f3e733b81fp-45, 0x1.1d8656b0ee8cbp-101},
    {-0x1.6827863b97d97p-53, -0x1.eec01221a8b0bp-107},
    {0x1.e542ba4020225p-62, 0x1.ea72b4afe3c2fp-120},
    {-0x1.0ce396db7f853p-70, 0x1.aebcdbd20331cp-124},
    {0x1.f2cf01972f578p-80, -0x1.9ada5fcc1ab14p-135},
    {-0x1.88e85fc6a4e5ap-89, 0x1.71c37ebd16540p-143},
    {0x1.0a18a2635085dp-98, 0x1.b9e2e28e1aa54p-153},
}};

// Error-free transformations (exact only without contraction into fused multiply-adds).
DoubleDouble twoSum(double a, double b) {
    const double s = a + b;
    const double bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}

DoubleDouble fastTwoSum(double a, double b) {
    const double s = a + b;
    return {s, b - (s - a)};
}

DoubleDouble split(double a) {
    const double c = 134217729.0 * a;  // 2^27 + 1
    const double hi = c - (c - a);
    return {hi, a - hi};
}

DoubleDouble twoProduct(double a, double b) {
    const double p = a * b;
    const DoubleDouble as = split(a);
    const DoubleDouble bs = split(b);
    return {p, ((as.hi * bs.hi - p) + as.hi * bs.lo + as.lo * bs.hi) + as.lo * bs.lo};
}

DoubleDouble mul(DoubleDouble a, DoubleDouble b) {
    DoubleDouble p = twoProduct(a.hi, b.hi);
    p.lo += a.hi * b.lo + a.lo * b.hi;
    return fastTwoSum(p.hi, p.lo);
}

DoubleDouble add(DoubleDouble a, DoubleDouble b) {
    DoubleDouble s = twoSum(a.hi, b.hi);
    const DoubleDouble t = twoSum(a.lo, b.lo);
    s.lo += t.hi;
    s = fastTwoSum(s.hi, s.lo);
    s.lo += t.lo;
    return fastTwoSum(s.hi, s.lo);
}

DoubleDouble negate(DoubleDouble a) {
    return {-a.hi, -a.lo};
}

// 2^k for a k in the normal range.
double powerOfTwo(int k) {
    return std::bit_cast<double>(static_cast<std::uint64_t>(k + 1023) << 52);
}

// Horner in double-double over z = y * y.
DoubleDouble series(const std::array<DoubleDouble, 15>& coefficients, DoubleDouble z) {
    DoubleDouble p = coefficients.back();
    for (std::size_t k = coefficients.size() - 1; k-- > 0;) p = add(mul(p, z), coefficients[k]);
    return p;
}

// sin and cos of y, |y| <= pi/4.
DoubleDouble sinKernel(DoubleDouble y) {
    return mul(y, series(kSinCoefficients, mul(y, y)));
}
DoubleDouble cosKernel(DoubleDouble y) {
    return series(kCosCoefficients, mul(y, y));
}

// A 288-bit unsigned integer, least significant word first.
using Wide = std::array<std::uint32_t, 9>;

bool bitAt(const Wide& value, int index) {
    if (index < 0 || index >= 288) return false;
    return ((value[static_cast<std::size_t>(index / 32)] >> (index % 32)) & 1U) != 0;
}

// The 53 bits of value from bit `top` down, as an integer.
std::uint64_t bitsFrom(const Wide& value, int top) {
    std::uint64_t out = 0;
    for (int i = top; i > top - 53; --i) out = (out << 1) | (bitAt(value, i) ? 1U : 0U);
    return out;
}

// For positive finite x >= pi/4: x = (quadrant + y / (pi/2)) modulo 4 multiples of pi/2, |y| <= pi/4.
DoubleDouble reduce(double x, int& quadrant) {
    const auto bits = std::bit_cast<std::uint64_t>(x);
    const std::uint64_t mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    const int e = static_cast<int>((bits >> 52) & 0x7FF) - 1075;  // x = mantissa * 2^e

    // Bits of 2/pi before bit e - 1 give multiples of 4 and drop out; take a window of 224 bits from there.
    const int first = e - 1 > 1 ? e - 1 : 1;  // 1 is the first bit after the binary point
    const int start = first - 1;
    const auto word = static_cast<std::size_t>(start / 32);
    const int shift = start % 32;
    std::array<std::uint32_t, 7> window{};  // most significant first
    for (std::size_t k = 0; k < window.size(); ++k) {
        std::uint64_t w = static_cast<std::uint64_t>(kTwoOverPi[word + k]) << shift;
        if (shift != 0) w |= kTwoOverPi[word + k + 1] >> (32 - shift);
        window[k] = static_cast<std::uint32_t>(w);
    }

    // product = mantissa * window; x * 2/pi = product / 2^fractionBits (modulo 4).
    Wide product{};
    const std::array<std::uint64_t, 2> m = {mantissa & 0xFFFFFFFFU, mantissa >> 32};
    for (std::size_t i = 0; i < m.size(); ++i) {
        std::uint64_t carry = 0;
        for (std::size_t j = 0; j < window.size(); ++j) {  // least significant word first
            const std::size_t at = i + j;
            const std::uint64_t t = m[i] * window[window.size() - 1 - j] + product[at] + carry;
            product[at] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        for (std::size_t at = i + window.size(); carry != 0 && at < product.size(); ++at) {
            const std::uint64_t t = static_cast<std::uint64_t>(product[at]) + carry;
            product[at] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
    }
    const int fractionBits = first + 223 - e;

    quadrant = (bitAt(product, fractionBits) ? 1 : 0) + (bitAt(product, fractionBits + 1) ? 2 : 0);
    // The fraction, taken to (-1/2, 1/2] by rounding the quotient to nearest.
    Wide fraction{};
    for (int i = 0; i < fractionBits; ++i) {
        if (bitAt(product, i)) fraction[static_cast<std::size_t>(i / 32)] |= 1U << (i % 32);
    }
    const bool negative = bitAt(product, fractionBits - 1);
    if (negative) {
        quadrant = (quadrant + 1) & 3;
        // 2^fractionBits - fraction
        std::uint64_t borrow = 0;
        for (auto& limb : fraction) {
            const std::uint64_t t = std::uint64_t{0} - limb - borrow;
            limb = static_cast<std::uint32_t>(t);
            borrow = (t >> 32) != 0 ? 1 : 0;
        }
        for (int i = fractionBits; i < 288; ++i) fraction[static_cast<std::size_t>(i / 32)] &= ~(1U << (i % 32));
    }
    int top = fractionBits - 1;
    while (top >= 0 && !bitAt(fraction, top)) --top;
    if (top < 0) return {0.0, 0.0};

    // 106 significant bits of the fraction as a double-double, then times pi/2.
    const double high = static_cast<double>(bitsFrom(fraction, top)) * powerOfTwo(top - 52 - fractionBits);
    const double low = static_cast<double>(bitsFrom(fraction, top - 53)) * powerOfTwo(top - 105 - fractionBits);
    const DoubleDouble f = fastTwoSum(high, low);
    const DoubleDouble y = mul(f, kPiOver2);
    return negative ? negate(y) : y;
}

}  // namespace

double PortableMath::sin(double x) noexcept {
    if (x != x) return x;
    if (x - x != 0.0) return x - x;  // an infinity gives NaN
    const bool negative = x < 0;
    const double a = negative ? -x : x;
    // Below 2^-26 the cubic term is under a quarter ulp: sin x rounds to x (also keeps -0).
    if (a < 0x1.0p-26) return x;

    DoubleDouble result{};
    if (a <= 0x1.921fb54442d18p-1) {
        result = sinKernel({a, 0.0});
    } else {
        int quadrant = 0;
        const DoubleDouble y = reduce(a, quadrant);
        switch (quadrant) {
            case 0:
                result = sinKernel(y);
                break;
            case 1:
                result = cosKernel(y);
                break;
            case 2:
                result = negate(sinKernel(y));
                break;
            default:
                result = negate(cosKernel(y));
                break;
        }
    }
    const double value = result.hi + result.lo;
    return negative ? -value : value;
}

}  // namespace core::common::util
