/*
 * Implements large signed integers as a sign flag plus a magnitude of 16-bit limbs, lowest limb
 * first, kept in an inline buffer or on the heap. Numbers, text and std::any values pass through
 * BigIntOperand, which either builds a BigInt of its own or refers to an existing one, and the
 * arithmetic works on those references. Sums and products read whole machine words and so depend
 * on allocation zero-filling storage up to a word boundary; division and parsing go limb by limb.
 * Results are built in a fresh object sized for the largest outcome and then trimmed of leading
 * zero limbs. Zero may have no limbs or carry a negative sign, so comparing and printing handle it
 * apart.
 */
#include "core/common/BigInt.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <vector>

#include "core/common/util/NumberText.hpp"

namespace core::common {

namespace {

// With 16-bit limbs a product plus two more limb values still fits 32 unsigned bits: 65535 * 65535
// + 2 * 65535 = 4294967295. The limb loops for division and parsing rely on this.
constexpr std::uint32_t kLimbBase = 65536;
constexpr std::uint32_t kLimbMask = 0xFFFF;
// Magnitudes up to this bound take the short path through getBigIntFromInt, which makes one or two
// limbs.
constexpr std::int32_t kMaxSmallNumber = 2147483647;
constexpr char kDigitChars[] = "0123456789abcdef";  // NOLINT(modernize-avoid-c-arrays)

/// The number kinds an std::any operand may hold (bool is none of them).
constexpr std::tuple<std::type_identity<char>, std::type_identity<signed char>, std::type_identity<unsigned char>,
                     std::type_identity<wchar_t>, std::type_identity<char8_t>, std::type_identity<char16_t>,
                     std::type_identity<char32_t>, std::type_identity<short>, std::type_identity<unsigned short>,
                     std::type_identity<int>, std::type_identity<unsigned>, std::type_identity<long>,
                     std::type_identity<unsigned long>, std::type_identity<long long>,
                     std::type_identity<unsigned long long>, std::type_identity<float>, std::type_identity<double>,
                     std::type_identity<long double>>
    kNumberKinds{};

/// The value of a digit character, or 99 for anything that is no digit.
int digitValue(char c) noexcept {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // 99 is above every base in use, so the one test `d >= base` in parseDigits stops at foreign
    // characters and at digits too large for the base alike.
    return 99;
}

// The sums and products run on words of several limbs, the lowest limb in the lowest bits: 64-bit words with
// 128-bit products where the compiler has them, else 32-bit words with 64-bit products. A value's limbs are
// stored up to a whole word, and those from its limb count on are zero, so its top word reads whole.
#if defined(__SIZEOF_INT128__)
using Word = std::uint64_t;
__extension__ typedef unsigned __int128 WideWord;  // NOLINT(modernize-use-using): __extension__ needs typedef
#else
using Word = std::uint32_t;
using WideWord = std::uint64_t;
#endif
constexpr std::int32_t kLimbsPerWord = sizeof(Word) / sizeof(BigInt::Limb);
constexpr int kWordBits = 8 * sizeof(Word);

/// Words that hold `limbs` limbs.
constexpr std::int32_t wordsFor(std::int32_t limbs) noexcept {
    constexpr auto kPerWord = static_cast<std::uint32_t>(kLimbsPerWord);
    // Rounds up: with four limbs per word, 5 limbs need (5 + 3) / 4 = 2 words, and 0 limbs need
    // none.
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(limbs) + kPerWord - 1) / kPerWord);
}

// Reads a whole word even when the value ends inside it, so the storage must reach the word
// boundary and be zero past the last limb. `word` counts words, not limbs.
inline Word loadWord(const BigInt::Limb* limbs, std::int32_t word) noexcept {
    const BigInt::Limb* p = limbs + static_cast<std::ptrdiff_t>(word) * kLimbsPerWord;
    Word v = 0;
    // Little-endian memory already has the lowest limb in the lowest bits, so a plain copy will
    // do, and memcpy needs no word alignment. Other byte orders assemble the word from the highest
    // limb down.
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&v, p, sizeof v);
    } else {
        for (std::int32_t k = kLimbsPerWord - 1; k >= 0; --k) v = (v << 16) | p[k];
    }
    return v;
}

/// -1, 0 or 1 as the first n limbs of a are less than, equal to or greater than those of b.
inline int compareLimbs(const BigInt::Limb* a, const BigInt::Limb* b, std::int32_t n) noexcept {
    // The highest differing word decides, so the scan starts at the top. Limbs past n within the
    // top word take part too; they must be zero on both sides, which holds when n is the
    // normalized length of both values.
    for (std::int32_t w = wordsFor(n) - 1; w >= 0; --w) {
        const Word u = loadWord(a, w);
        const Word v = loadWord(b, w);
        if (u != v) return u < v ? -1 : 1;
    }
    return 0;
}

inline void storeWord(BigInt::Limb* limbs, std::int32_t word, Word v) noexcept;

/// Adds `factor` times the first n words of `from` to the first n words of `into`; gives the carry word.
[[gnu::noinline]] Word addProductRow(BigInt::Limb* into, const BigInt::Limb* from, std::int32_t n,
                                     Word factor) noexcept {
    Word carry = 0;
    for (std::int32_t j = 0; j < n; ++j) {
        // factor * word + into + carry fits in two words: the high one takes the low one's carries.
        const WideWord product = WideWord{factor} * loadWord(from, j);
        auto low = static_cast<Word>(product);
        auto high = static_cast<Word>(product >> kWordBits);
        const Word before = loadWord(into, j);
        low += before;
        // An unsigned sum that wrapped is smaller than either addend, so each comparison recovers
        // one carry bit. The high word cannot overflow: with B as the word base, (B-1)*(B-1) +
        // 2*(B-1) = B*B - 1.
        high += low < before ? 1 : 0;
        low += carry;
        high += low < carry ? 1 : 0;
        storeWord(into, j, low);
        carry = high;
    }
    return carry;
}

inline void storeWord(BigInt::Limb* limbs, std::int32_t word, Word v) noexcept {
    BigInt::Limb* p = limbs + static_cast<std::ptrdiff_t>(word) * kLimbsPerWord;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(p, &v, sizeof v);
    } else {
        for (std::int32_t k = 0; k < kLimbsPerWord; ++k) p[k] = static_cast<BigInt::Limb>(v >> (16 * k));
    }
}

std::invalid_argument notANumber(std::string_view text) {
    std::string message = "BigInt: text is not a number: \"";
    message += text;
    message += '"';
    return std::invalid_argument(message);
}

}  // namespace

// ---- storage ----

BigInt::BigInt() noexcept : data_(local_), size_(1), length_(1) {
    std::fill_n(local_, kLocalLimbs, Limb{0});
}

BigInt::BigInt(const BigIntOperand& value) : BigInt(value.value()) {}

// Makes a zero-filled value of exactly `limbCount` limbs for the caller to fill. Until normalize()
// runs, leading zero limbs still count in length_.
BigInt::BigInt(std::int32_t limbCount, bool sign) : data_(local_), sign_(sign) {
    if (limbCount < 0) throw std::invalid_argument("BigInt: negative limb count");
    allocate(limbCount);
    length_ = limbCount;
}

// `capacity` is a minimum in limbs, for callers that write whole words beyond the limbs they
// count, as multiply does.
BigInt::BigInt(std::int32_t limbCount, std::int32_t capacity, bool sign) : data_(local_), sign_(sign) {
    allocate(limbCount, capacity);
    length_ = limbCount;
}

BigInt::BigInt(const BigInt& other) : data_(local_), sign_(other.sign_) {
    // Allocation zero-fills the rest of the top word, so copying just the counted limbs keeps word
    // reads valid.
    allocate(other.length_);
    length_ = other.length_;
    std::copy_n(other.data_, other.length_, data_);
}

BigInt::BigInt(BigInt&& other) noexcept : data_(local_) {
    steal(other);
}

// Takes over the value without freeing anything held here, so an assignment must call release()
// first. The source is left as an empty, non-negative value on its own inline buffer.
void BigInt::steal(BigInt& other) noexcept {
    size_ = other.size_;
    length_ = other.length_;
    sign_ = other.sign_;
    // Inline limbs live inside the other object and have to be copied; only a heap block can
    // change hands by pointer.
    if (other.data_ == other.local_) {
        data_ = local_;
        std::copy_n(other.local_, kLocalLimbs, local_);  // all of them: the top word reads whole
    } else {
        data_ = other.data_;
        // Pointing the source back at its own buffer keeps its destructor from deleting the block
        // that now belongs here.
        other.data_ = other.local_;
    }
    other.size_ = 0;
    other.length_ = 0;
    other.sign_ = true;
}

BigInt& BigInt::operator=(const BigInt& other) {
    if (this != &other) {
        // The copy is made before the old storage is released, so a failed allocation leaves this
        // value as it was.
        BigInt copy(other);
        *this = std::move(copy);
    }
    return *this;
}

BigInt& BigInt::operator=(BigInt&& other) noexcept {
    if (this != &other) {
        release();
        steal(other);
    }
    return *this;
}

BigInt::~BigInt() {
    release();
}

void BigInt::allocate(std::int32_t size, std::int32_t capacity) {
    // Rounds up to whole words: with four limbs per word, 5 limbs get room for 8. That spare room
    // is what loadWord and storeWord touch at the top.
    capacity = std::max(capacity, wordsFor(size) * kLimbsPerWord);
    if (capacity > kLocalLimbs) {
        // The trailing parentheses zero the block, which the word reads need. data_ is overwritten
        // without freeing, so it must not own a heap block on entry.
        data_ = new Limb[static_cast<std::size_t>(capacity)]();
    } else {
        data_ = local_;
        std::fill_n(local_, kLocalLimbs, Limb{0});
    }
    size_ = size;
}

void BigInt::release() noexcept {
    if (data_ != local_) delete[] data_;
    // Going back to the inline buffer makes a second release() harmless, for example when the
    // destructor runs later.
    data_ = local_;
    size_ = 0;
}

void BigInt::normalize() noexcept {
    length_ = normalizedLength();
}

// Counts limbs up to the highest non-zero one without changing the value; zero gives 0. Operands
// may still hold leading zero limbs, so comparisons use this rather than length_.
std::int32_t BigInt::normalizedLength() const noexcept {
    std::int32_t n = length_;
    while (n > 0 && data_[n - 1] == 0) --n;
    return n;
}

// ---- operand rule ----

const BigInt& BigIntOperand::zero() noexcept {
    static const BigInt value;
    return value;
}

void BigIntOperand::setOwned(BigInt&& value) {
    // ref_ points at the value stored inside this very operand, so it is valid only as long as the
    // operand stays in place.
    ref_ = &owned_.emplace(std::move(value));
}

void BigIntOperand::setNumber(double value) {
    // NaN fails both comparisons and therefore takes the text route below, as do the infinities
    // and larger numbers.
    if (value >= -kMaxSmallNumber && value <= kMaxSmallNumber) {
        // The cast drops the fraction, so 2.9 becomes 2 and -2.9 becomes -2.
        setOwned(BigInt::getBigIntFromInt(static_cast<std::uint32_t>(std::fabs(value)), value >= 0));
    } else {
        setOwned(BigInt::getBigIntFromNumber(value));
    }
}

void BigIntOperand::setText(std::string_view text) {
    auto parsed = BigInt::getBigIntFromString(text);
    // Parsing gives no value only for empty text or a lone sign. Text such as "abc" parses to zero
    // and does not throw.
    if (!parsed) throw notANumber(text);
    setOwned(std::move(*parsed));
}

BigIntOperand::BigIntOperand(const char* text) {
    if (text == nullptr) {
        ref_ = &zero();
    } else {
        setText(text);
    }
}

void BigIntOperand::setSigned(std::int64_t value) {
    const bool sign = value >= 0;
    // Subtracting in unsigned arithmetic gives the magnitude even for the lowest 64-bit value,
    // whose negation does not fit a signed one: it yields 2^63.
    const std::uint64_t magnitude = sign ? static_cast<std::uint64_t>(value) : 0 - static_cast<std::uint64_t>(value);
    if (magnitude <= static_cast<std::uint64_t>(kMaxSmallNumber)) {
        setOwned(BigInt::getBigIntFromInt(static_cast<std::uint32_t>(magnitude), sign));
    } else {
        setOwned(BigInt::getBigIntFromWide(magnitude, sign));
    }
}

void BigIntOperand::setUnsigned(std::uint64_t value) {
    if (value <= static_cast<std::uint64_t>(kMaxSmallNumber)) {
        setOwned(BigInt::getBigIntFromInt(static_cast<std::uint32_t>(value), true));
    } else {
        setOwned(BigInt::getBigIntFromWide(value, true));
    }
}

// Starts at zero, so kinds that match nothing below need no extra step. any_cast matches the exact
// stored type, which is why the text forms are tried one by one.
BigIntOperand::BigIntOperand(const std::any& value) : ref_(&zero()) {
    if (const auto* big = std::any_cast<BigInt>(&value)) {
        // A stored BigInt is referred to, not copied, so the std::any must outlive this operand;
        // the same goes for a filled optional.
        ref_ = big;
    } else if (const auto* maybe = std::any_cast<std::optional<BigInt>>(&value)) {
        if (*maybe) ref_ = &**maybe;
    } else if (const auto* text = std::any_cast<std::string>(&value)) {
        setText(*text);
    } else if (const auto* view = std::any_cast<std::string_view>(&value)) {
        setText(*view);
    } else if (const auto* chars = std::any_cast<const char*>(&value)) {
        if (*chars != nullptr) setText(*chars);
    } else {
        // Every arithmetic kind but bool is a number, as when it is passed directly.
        const auto take = [this, &value]<class T>(std::type_identity<T> /*kind*/) {
            const auto* number = std::any_cast<T>(&value);
            if (number == nullptr) return false;
            if constexpr (std::is_floating_point_v<T>) {
                setNumber(static_cast<double>(*number));
            } else if constexpr (std::is_signed_v<T>) {
                setSigned(static_cast<std::int64_t>(*number));
            } else {
                setUnsigned(static_cast<std::uint64_t>(*number));
            }
            return true;
        };
        // The fold over || stops at the first kind that matches, so at most one setter runs.
        std::apply([&take](auto... kind) { (take(kind) || ...); }, kNumberKinds);
    }
    // No value, a Boolean or any other kind stays zero.
}

BigInt BigInt::getBigIntFromInt(std::uint32_t magnitude, bool sign) {
    // Zero gets one limb here instead of none: 0 gives length 1, and 65536 gives the two limbs 0
    // and 1.
    BigInt r(magnitude > kLimbMask ? 2 : 1, sign);
    r.data_[0] = static_cast<Limb>(magnitude & kLimbMask);
    if (magnitude > kLimbMask) r.data_[1] = static_cast<Limb>(magnitude >> 16);
    return r;
}

BigInt BigInt::getBigIntFromWide(std::uint64_t magnitude, bool sign) {
    // Four limbs cover all 64 bits; normalize() then drops the unused top ones, so 2^32 ends with
    // three limbs.
    BigInt r(4, sign);
    for (std::int32_t i = 0; i < 4; ++i) r.data_[i] = static_cast<Limb>((magnitude >> (16 * i)) & kLimbMask);
    r.normalize();
    return r;
}

BigInt BigInt::getBigIntFromNumber(double value) {
    std::string text = util::numberToText(value);
    const auto e = text.find('e');
    if (e != std::string::npos) {
        std::string mantissa = text.substr(0, e);
        const int exponent = std::stoi(text.substr(e + 1));
        int fractionDigits = 0;
        if (const auto point = mantissa.find('.'); point != std::string::npos) {
            // The digits after the point use up part of the exponent. A text of "1.5e+21" has one
            // such digit, so the mantissa becomes "15" and gets 21 - 1 = 20 zeros.
            fractionDigits = static_cast<int>(mantissa.size() - point - 1);
            mantissa.erase(point, 1);
        }
        if (exponent > fractionDigits) mantissa.append(static_cast<std::size_t>(exponent - fractionDigits), '0');
        text = std::move(mantissa);
    }
    // NaN and the infinities have no digit and give zero.
    const bool negative = !text.empty() && text[0] == '-';
    std::string_view digits(text);
    if (negative) digits.remove_prefix(1);
    // Parsing stops at a decimal point, so a fraction in text without an exponent is cut off:
    // "3000000000.5" gives 3000000000.
    return parseDigits(digits, 10, !negative);
}

// ---- text parsing ----

std::optional<BigInt> BigInt::getBigIntFromString(std::string_view text) {
    bool sign = true;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        sign = text[0] == '+';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    int base = 10;
    // The prefix picks the base: "0x1f" is hexadecimal, "0b101" binary, and another leading zero
    // means octal, so "010" is 8. Plain "0" also goes this way and ends as zero once its digits
    // are stripped.
    if (text[0] == '0') {
        if (text.size() > 1 && (text[1] == 'x' || text[1] == 'X')) {
            base = 16;
            text.remove_prefix(2);
        } else if (text.size() > 1 && (text[1] == 'b' || text[1] == 'B')) {
            base = 2;
            text.remove_prefix(2);
        } else {
            base = 8;
        }
    }
    while (!text.empty() && text[0] == '0') text.remove_prefix(1);
    // Parsing ends quietly at the first character that is no digit of the base: "12abc" gives 12
    // and "08" gives 0. Callers that must reject such text use fromDecimal.
    return parseDigits(text, base, sign);
}

std::optional<BigInt> BigInt::fromDecimal(std::string_view text) {
    bool sign = true;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        sign = text[0] == '+';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    // Every character must be a decimal digit, so "12a" gives no value, and a leading zero does
    // not change the base: "010" is 10.
    if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    while (!text.empty() && text[0] == '0') text.remove_prefix(1);
    return parseDigits(text, 10, sign);
}

BigInt BigInt::parseDigits(std::string_view digits, int base, bool sign) {
    // Upper bound on the bits per digit: exact for octal and hexadecimal, generous for decimal and
    // binary. Room is reserved up front because push() appends limbs without a bounds check.
    const std::size_t bitsPerChar = base == 8 ? 3 : 4;
    const std::size_t limbs = (digits.size() * bitsPerChar + 15) / 16;
    if (limbs > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        throw std::length_error("BigInt: text too long");
    }
    BigInt r(static_cast<std::int32_t>(limbs), sign);
    // The limbs are allocated but none is in use yet; push() raises the length as carries spill
    // over the top.
    r.length_ = 0;
    // Digits go in by groups whose weight stays within one limb: value = value * base^k + group.
    const auto b = static_cast<std::uint32_t>(base);
    std::uint32_t group = 0;
    std::uint32_t weight = 1;
    auto push = [&r](std::uint32_t multiplier, std::uint32_t addend) {
        std::uint32_t carry = addend;
        for (std::int32_t i = 0; i < r.length_; ++i) {
            // Stays within 32 bits even for a multiplier of 65536: 65535 * 65536 + 65535 =
            // 4294967295.
            const std::uint32_t s = r.data_[i] * multiplier + carry;
            r.data_[i] = static_cast<Limb>(s & kLimbMask);
            carry = s >> 16;
        }
        if (carry != 0) r.data_[r.length_++] = static_cast<Limb>(carry);
    };
    for (const char c : digits) {
        const int d = digitValue(c);
        if (d >= base) break;
        group = group * b + static_cast<std::uint32_t>(d);
        weight *= b;
        // Closes the group when one more digit could take its weight past 65536. That makes 4
        // decimal digits (10000), 5 octal (32768), 4 hexadecimal or 16 binary (65536).
        if (weight * b > kLimbBase) {
            push(weight, group);
            group = 0;
            weight = 1;
        }
    }
    // Adds the unfinished last group with its own weight. For "12345" the first push gives 1234
    // and this one computes 1234 * 10 + 5.
    if (weight > 1) push(weight, group);
    r.normalize();
    return r;
}

// ---- arithmetic ----

int BigInt::compareMagnitude(const BigInt& x, const BigInt& y) noexcept {
    const std::int32_t nx = x.normalizedLength();
    const std::int32_t ny = y.normalizedLength();
    if (nx != ny) return nx < ny ? -1 : 1;
    return compareLimbs(x.data_, y.data_, nx);
}

// `sign` is 1 for x + y; other values flip the sign of y and give x - y. With unlike signs the sum
// is the positive operand's magnitude minus the other's, so 5 + (-8) becomes subtract(5, 8) = -3.
BigInt BigInt::add(const BigInt& x, const BigInt& y, int sign) {
    const bool ySign = sign == 1 ? y.sign_ : !y.sign_;
    if (x.sign_ != ySign) return ySign ? subtract(y, x) : subtract(x, y);
    return x.length_ >= y.length_ ? addMagnitudes(x, y, x.sign_) : addMagnitudes(y, x, x.sign_);
}

BigInt BigInt::addMagnitudes(const BigInt& longer, const BigInt& shorter, bool sign) {
    // One extra limb takes the final carry, as in 65535 + 1, which gives the limbs 0 and 1.
    BigInt r(longer.length_ + 1, 0, sign);
    const Limb* const a = longer.data_;
    const Limb* const b = shorter.data_;
    Limb* const out = r.data_;
    const std::int32_t wl = wordsFor(longer.length_);
    const std::int32_t ws = wordsFor(shorter.length_);
    bool carry = false;
    std::int32_t w = 0;
    for (; w < ws; ++w) {
        Word s = 0;
        const bool over = __builtin_add_overflow(loadWord(a, w), loadWord(b, w), &s);
        carry = __builtin_add_overflow(s, Word{carry}, &s) || over;
        storeWord(out, w, s);
    }
    for (; w < wl; ++w) {
        Word s = 0;
        carry = __builtin_add_overflow(loadWord(a, w), Word{carry}, &s);
        storeWord(out, w, s);
    }
    // A carry out of the top word only comes when the longer one fills it, and then the next word is there.
    if (carry) storeWord(out, w, 1);
    r.normalize();
    return r;
}

// Works on magnitudes alone and ignores both signs; the result is negative when |x| < |y|. Equal
// magnitudes do not swap and give a non-negative zero.
BigInt BigInt::subtract(const BigInt& x, const BigInt& y) {
    const bool swapped = compareMagnitude(x, y) < 0;
    const BigInt& larger = swapped ? y : x;
    const BigInt& smaller = swapped ? x : y;
    const std::int32_t nl = larger.normalizedLength();
    const std::int32_t ns = smaller.normalizedLength();
    BigInt r(nl, 0, !swapped);
    const Limb* const a = larger.data_;
    const Limb* const b = smaller.data_;
    Limb* const out = r.data_;
    const std::int32_t wl = wordsFor(nl);
    const std::int32_t ws = wordsFor(ns);
    Word borrow = 0;  // 0 or 1: the limbs' signed borrow of 0 or -1, negated
    std::int32_t w = 0;
    for (; w < ws; ++w) {
        const Word u = loadWord(a, w);
        const Word v = loadWord(b, w);
        const Word d = u - v;
        storeWord(out, w, d - borrow);
        // A borrow arises when u < v, or when u equals v and a borrow was already due: the
        // difference is then 0, which is below 1. Both cannot happen in the same word.
        borrow = static_cast<Word>(u < v) | static_cast<Word>(d < borrow);
    }
    for (; w < wl; ++w) {
        const Word u = loadWord(a, w);
        storeWord(out, w, u - borrow);
        // Beyond the smaller value only the borrow travels on, and it continues just through words
        // that are zero.
        borrow = u < borrow ? 1 : 0;
    }
    r.normalize();
    return r;
}

BigInt BigInt::plus(const BigIntOperand& x, const BigIntOperand& y) {
    return add(x.value(), y.value(), 1);
}

BigInt BigInt::minus(const BigIntOperand& x, const BigIntOperand& y) {
    return add(x.value(), y.value(), 0);
}

BigInt BigInt::multiply(const BigIntOperand& xo, const BigIntOperand& yo) {
    const BigInt& x = xo.value();
    const BigInt& y = yo.value();
    // Schoolbook on words; zero words of x are skipped. A row's last carry may land past the limbs of the
    // product (where it is zero), so the result has room for all the words of both.
    const std::int32_t wx = wordsFor(x.length_);
    const std::int32_t wy = wordsFor(y.length_);
    BigInt r(x.length_ + y.length_ + 1, (wx + wy) * kLimbsPerWord, x.sign_ == y.sign_);
    const Limb* const a = x.data_;
    const Limb* const b = y.data_;
    Limb* const out = r.data_;
    for (std::int32_t i = 0; i < wx; ++i) {
        const Word xi = loadWord(a, i);
        // Row i adds into words i to i + wy - 1, and its carry goes to word i + wy, which no
        // earlier row has written. Storing it rather than adding is therefore right, and a skipped
        // row leaves that word zero.
        if (xi != 0) storeWord(out, i + wy, addProductRow(out + i * kLimbsPerWord, b, wy, xi));
    }
    r.normalize();
    return r;
}

std::optional<BigInt> BigInt::divide(const BigIntOperand& x, const BigIntOperand& y) {
    return divideAndMod(x.value(), y.value(), 0);
}

std::optional<BigInt> BigInt::mod(const BigIntOperand& x, const BigIntOperand& y) {
    return divideAndMod(x.value(), y.value(), 1);
}

// `modulo` of 0 gives the quotient, other values the remainder; a zero divisor gives no value. The
// quotient is cut toward zero and the remainder takes the sign of x: -7 and 3 give -2 and -1.
std::optional<BigInt> BigInt::divideAndMod(const BigInt& x, const BigInt& y, int modulo) {
    const std::int32_t n = y.normalizedLength();
    if (n == 0) return std::nullopt;
    const bool quotientSign = x.sign_ == y.sign_;
    const std::int32_t lx = x.length_;
    const std::int32_t ly = y.length_;

    // A shorter x, or a smaller top limb at equal length, settles the result without dividing:
    // quotient zero, remainder x. Equal top limbs are not settled here and go on to the division.
    if (lx < ly || (lx == ly && x.data_[lx - 1] < y.data_[ly - 1])) {
        if (modulo != 0) return x.clone();
        return BigInt(1, true);
    }

    if (n == 1) {
        const std::uint32_t d = y.data_[0];
        BigInt q(lx, quotientSign);
        std::uint32_t r = 0;
        for (std::int32_t i = lx - 1; i >= 0; --i) {
            // The running remainder is below the divisor, so it fits 16 bits before the shift and
            // the partial quotient fits one limb.
            r = (r << 16) | x.data_[i];
            q.data_[i] = static_cast<Limb>(r / d);
            r %= d;
        }
        if (modulo != 0) {
            BigInt rem = getBigIntFromInt(r, x.sign_);
            rem.normalize();
            return rem;
        }
        q.normalize();
        return q;
    }

    // Knuth's algorithm D with 16-bit digits.
    const bool sameLength = lx == ly;
    // The scaled dividend needs one more limb for its carry. At equal lengths a second one is
    // added because the loop then starts one position higher.
    BigInt w(lx + (sameLength ? 2 : 1), true);
    BigInt yn(n, true);
    // Scaling both numbers by f lifts the divisor's top limb to at least 32768, which keeps the
    // quotient guesses close. A top limb of 3 gives f = 65536 / 4 = 16384 and becomes at least
    // 49152; the quotient is unchanged.
    const std::uint32_t f = kLimbBase / (std::uint32_t{y.data_[n - 1]} + 1);
    if (f != 1) {
        std::uint32_t carry = 0;
        for (std::int32_t i = 0; i < n; ++i) {
            const std::uint32_t p = y.data_[i] * f + carry;
            yn.data_[i] = static_cast<Limb>(p & kLimbMask);
            carry = p >> 16;
        }
        carry = 0;
        for (std::int32_t i = 0; i < lx; ++i) {
            const std::uint32_t p = x.data_[i] * f + carry;
            w.data_[i] = static_cast<Limb>(p & kLimbMask);
            carry = p >> 16;
        }
        w.data_[lx] = static_cast<Limb>(carry);
    } else {
        std::copy_n(y.data_, n, yn.data_);
        std::copy_n(x.data_, lx, w.data_);
    }
    Limb* const wd = w.data_;
    const Limb* const yd = yn.data_;
    const std::uint32_t top = yd[n - 1];

    for (std::int32_t j = sameLength ? lx + 1 : lx; j >= n; --j) {
        // Guesses a quotient digit from the top two dividend limbs and the divisor's top limb
        // alone, so it can be too large but not too small. When the top limbs are equal the
        // division would exceed 16 bits, hence the cap at 65535.
        std::uint32_t q = wd[j] == top ? kLimbMask : ((std::uint32_t{wd[j]} << 16) | wd[j - 1]) / top;
        q &= kLimbMask;
        if (q != 0) {
            Limb* const window = wd + (j - n);
            std::uint32_t carry = 0;
            std::int32_t borrow = 0;
            for (std::int32_t k = 0; k < n; ++k) {
                const std::uint32_t p = q * yd[k] + carry;
                carry = p >> 16;
                const std::int32_t d = std::int32_t{window[k]} - static_cast<std::int32_t>(p & kLimbMask) + borrow;
                window[k] = static_cast<Limb>(d & static_cast<std::int32_t>(kLimbMask));
                // The shift keeps the sign, so the borrow is 0 or -1. In the extreme case 0 -
                // 65535 - 1 = -65536, which stores limb 0 and borrows -1.
                borrow = d >> 16;
            }
            borrow = (std::int32_t{wd[j]} - static_cast<std::int32_t>(carry) + borrow) < 0 ? -1 : 0;
            // A negative result means the guess was too large, so the divisor is added back and q
            // lowered until a carry out of the top cancels the borrow. The overshoot comes only
            // from the divisor's lower limbs and stays under 65536^n, so a borrow of one is enough
            // to track it.
            while (borrow != 0) {
                --q;
                std::uint32_t c = 0;
                for (std::int32_t k = 0; k < n; ++k) {
                    const std::uint32_t s = std::uint32_t{window[k]} + yd[k] + c;
                    window[k] = static_cast<Limb>(s & kLimbMask);
                    c = s >> 16;
                }
                borrow = static_cast<std::int32_t>(c) - 1;
            }
        }
        // The limb above the window is used up by this step, so the quotient digit is kept there.
        // At the end wd holds the scaled remainder in its low n limbs and the quotient above them.
        wd[j] = static_cast<Limb>(q);
    }

    if (modulo == 0) {
        BigInt q(w.length_ - n, quotientSign);
        std::copy_n(wd + n, w.length_ - n, q.data_);
        q.normalize();
        return q;
    }
    BigInt rem(n, x.sign_);
    std::uint32_t r = 0;
    for (std::int32_t i = n - 1; i >= 0; --i) {
        // The remainder is still scaled by f, so a short division by f from the top restores it,
        // and it comes out even.
        r = (r << 16) | wd[i];
        rem.data_[i] = static_cast<Limb>(r / f);
        r %= f;
    }
    rem.normalize();
    return rem;
}

int BigInt::compare(const BigIntOperand& xo, const BigIntOperand& yo) {
    const BigInt& x = xo.value();
    const BigInt& y = yo.value();
    const std::int32_t nx = x.normalizedLength();
    const std::int32_t ny = y.normalizedLength();
    if (nx == 0 && ny == 0) return 0;
    // Zero counts as non-negative whatever its sign flag says, so a negative zero is not ordered
    // below a positive number's zero.
    const bool xSign = x.sign_ || nx == 0;
    const bool ySign = y.sign_ || ny == 0;
    if (xSign != ySign) return xSign ? 1 : -1;
    const int m = nx != ny ? (nx < ny ? -1 : 1) : compareLimbs(x.data_, y.data_, nx);
    // Among negative numbers the larger magnitude is the smaller value: 5 against 3 gives 1, but
    // -5 against -3 gives -1.
    return xSign ? m : -m;
}

// ---- conversions ----

std::string BigInt::toString() const {
    return toStringBase(10);
}

std::string BigInt::toStringBase(int base) const {
    if (base != 10 && base != 16) throw std::invalid_argument("BigInt: only bases 10 and 16 are written");
    const std::int32_t n = normalizedLength();
    if (n == 0) return "0";

    if (base == 16) {
        std::string out;
        out.reserve(4 * static_cast<std::size_t>(n) + 1);
        if (!sign_) out += '-';
        bool leading = true;
        for (std::int32_t i = n - 1; i >= 0; --i) {
            for (int shift = 12; shift >= 0; shift -= 4) {
                const unsigned d = (data_[i] >> shift) & 0xFU;
                // Skips zero digits only until the first non-zero one, so limbs 0 and 1 print as
                // "10000" and not "00010000".
                if (leading && d == 0) continue;
                leading = false;
                out += kDigitChars[d];
            }
        }
        return out;
    }

    // Short division of 32-bit words by 10^9 from the top: nine digits per pass.
    constexpr std::uint64_t kChunk = 1000000000;
    std::int32_t words = (n + 1) / 2;
    std::uint32_t localWork[kLocalLimbs];
    std::vector<std::uint32_t> heapWork;
    std::uint32_t* work = localWork;
    if (words > kLocalLimbs) {
        heapWork.resize(static_cast<std::size_t>(words));
        work = heapWork.data();
    }
    // Packs two limbs into each 32-bit word on a copy, because the divisions below consume it. An
    // odd last limb gets a word of its own.
    for (std::int32_t i = 0; i + 1 < n; i += 2) work[i / 2] = data_[i] | (std::uint32_t{data_[i + 1]} << 16);
    if (n % 2 != 0) work[n / 2] = data_[n - 1];

    // Room for every digit (16 bits hold fewer than 4.82 decimal digits) and the sign.
    std::string out(static_cast<std::size_t>(n) * 241 * 16 / 800 + 12, '0');
    std::size_t pos = out.size();
    while (words > 0) {
        std::uint64_t r = 0;
        for (std::int32_t i = words - 1; i >= 0; --i) {
            // The remainder is below 10^9, so the shifted value fits 64 bits and the quotient fits
            // the 32-bit word.
            r = (r << 32) | work[i];
            work[i] = static_cast<std::uint32_t>(r / kChunk);
            r %= kChunk;
        }
        while (words > 0 && work[words - 1] == 0) --words;
        for (int k = 0; k < 9; ++k) {
            // Lower groups must keep their zeros, and only the last group stops early. For
            // 1000000007 the first pass writes "000000007" and the second just "1".
            if (words == 0 && r == 0) break;
            out[--pos] = static_cast<char>('0' + r % 10);
            r /= 10;
        }
    }
    if (!sign_) out[--pos] = '-';
    return out.substr(pos);
}

double BigInt::toNumber() const {
    double v = 0;
    // Starts at the highest limb, multiplying by 65536 per step. Values up to 2^53 come out exact,
    // larger ones may be rounded, and those beyond the range of double become infinite.
    for (std::int32_t i = length_ - 1; i >= 0; --i) v = static_cast<double>(data_[i]) + 65536.0 * v;
    return sign_ ? v : -v;
}

BigInt BigInt::clone() const {
    return *this;
}

BigInt BigInt::negative() const {
    const std::int32_t n = normalizedLength();
    // The copy is made without leading zero limbs. Negating zero yields a value with no limbs and
    // a flipped sign, which compare and toString still treat as plain zero.
    BigInt r(n, !sign_);
    std::copy_n(data_, n, r.data_);
    return r;
}

}  // namespace core::common
