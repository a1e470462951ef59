// Signed integers of any size in 16-bit limbs; each value owns its limbs, and digits() is a view into the value.
#pragma once

#include <any>
#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace core::common {

class BigIntOperand;

/// A sign and a magnitude in 16-bit limbs, least significant first. Values never change after they are made.
class BigInt {
public:
    using Limb = std::uint16_t;

    /// Zero, held in one zero limb, non-negative.
    BigInt() noexcept;
    /// The operand's value, copied. Text that is not a number throws std::invalid_argument.
    explicit BigInt(const BigIntOperand& value);
    /// A zero of limbCount zero limbs with that sign (true for non-negative).
    BigInt(std::int32_t limbCount, bool sign);

    BigInt(const BigInt& other);
    BigInt(BigInt&& other) noexcept;
    BigInt& operator=(const BigInt& other);
    BigInt& operator=(BigInt&& other) noexcept;
    ~BigInt();

    [[nodiscard]] static BigInt plus(const BigIntOperand& x, const BigIntOperand& y);
    [[nodiscard]] static BigInt minus(const BigIntOperand& x, const BigIntOperand& y);
    [[nodiscard]] static BigInt multiply(const BigIntOperand& x, const BigIntOperand& y);
    /// The quotient truncated toward zero; no value when y is zero.
    [[nodiscard]] static std::optional<BigInt> divide(const BigIntOperand& x, const BigIntOperand& y);
    /// The remainder of that quotient, with the sign of x; no value when y is zero.
    [[nodiscard]] static std::optional<BigInt> mod(const BigIntOperand& x, const BigIntOperand& y);
    /// -1, 0 or 1 as x is less than, equal to or greater than y; every zero equals every other.
    [[nodiscard]] static int compare(const BigIntOperand& x, const BigIntOperand& y);

    /// Strict decimal: an optional "+" or "-" and one or more digits 0-9, nothing else; else no value.
    [[nodiscard]] static std::optional<BigInt> fromDecimal(std::string_view text);

    [[nodiscard]] std::string toString() const;
    /// Base 10 or 16 (lower-case, no prefix); other bases throw std::invalid_argument.
    [[nodiscard]] std::string toStringBase(int base) const;
    [[nodiscard]] double toNumber() const;
    [[nodiscard]] BigInt clone() const;
    [[nodiscard]] BigInt negative() const;

    [[nodiscard]] bool sign() const noexcept { return sign_; }
    [[nodiscard]] std::int32_t length() const noexcept { return length_; }
    /// The whole limb array; entries from length() on are not part of the value.
    [[nodiscard]] std::span<const Limb> digits() const noexcept { return {data_, static_cast<std::size_t>(size_)}; }

private:
    friend class BigIntOperand;

    /// Limbs held in the value itself: the product of two values of up to 77 digits needs no allocation.
    static constexpr std::int32_t kLocalLimbs = 32;

    static std::optional<BigInt> getBigIntFromString(std::string_view text);
    static BigInt getBigIntFromInt(std::uint32_t magnitude, bool sign);
    static BigInt getBigIntFromNumber(double value);
    static BigInt getBigIntFromWide(std::uint64_t magnitude, bool sign);
    static BigInt parseDigits(std::string_view digits, int base, bool sign);
    static BigInt add(const BigInt& x, const BigInt& y, int sign);
    /// |longer| + |shorter| with that sign; `longer` has at least as many limbs.
    static BigInt addMagnitudes(const BigInt& longer, const BigInt& shorter, bool sign);
    static BigInt subtract(const BigInt& x, const BigInt& y);
    static std::optional<BigInt> divideAndMod(const BigInt& x, const BigInt& y, int modulo);
    static int compareMagnitude(const BigInt& x, const BigInt& y) noexcept;

    /// A zero of limbCount limbs whose buffer holds at least `capacity` (the operations' working room).
    BigInt(std::int32_t limbCount, std::int32_t capacity, bool sign);

    /// Room for `size` limbs (at least `capacity`, and whole words), all zero.
    void allocate(std::int32_t size, std::int32_t capacity = 0);
    void release() noexcept;
    /// Takes `other`'s limbs (copying inline ones) and leaves it empty.
    void steal(BigInt& other) noexcept;
    void normalize() noexcept;
    [[nodiscard]] std::int32_t normalizedLength() const noexcept;

    // The buffer holds size_ limbs rounded up to a whole word of the arithmetic (or more), and every limb
    // from length_ to its end is zero.
    Limb* data_;
    std::int32_t size_ = 0;    // entries in data_
    std::int32_t length_ = 0;  // limbs in use
    bool sign_ = true;
    alignas(8) Limb local_[kLocalLimbs];
};

/// One operand of BigInt's operations: a BigInt (referred to, not copied), a number, text, or anything else (zero).
/// It refers to its argument, so it lives only as long as the call it is passed to.
class BigIntOperand {
public:
    BigIntOperand(const BigInt& value) noexcept : ref_(&value) {}  // NOLINT(google-explicit-constructor)
    BigIntOperand(const std::optional<BigInt>& value) noexcept     // NOLINT(google-explicit-constructor)
        : ref_(value ? &*value : &zero()) {}
    BigIntOperand(std::nullopt_t /*none*/) noexcept : ref_(&zero()) {}  // NOLINT(google-explicit-constructor)
    BigIntOperand(std::nullptr_t /*none*/) noexcept : ref_(&zero()) {}  // NOLINT(google-explicit-constructor)
    BigIntOperand(bool /*flag*/) noexcept : ref_(&zero()) {}            // NOLINT(google-explicit-constructor)
    BigIntOperand(double value) { setNumber(value); }                   // NOLINT(google-explicit-constructor)
    BigIntOperand(std::string_view text) { setText(text); }             // NOLINT(google-explicit-constructor)
    BigIntOperand(const std::string& text) { setText(text); }           // NOLINT(google-explicit-constructor)
    BigIntOperand(const char* text);                                    // NOLINT(google-explicit-constructor)
    BigIntOperand(const std::any& value);                               // NOLINT(google-explicit-constructor)

    template <std::integral T>
    requires(!std::same_as<T, bool>) BigIntOperand(T value) {  // NOLINT(google-explicit-constructor)
        if constexpr (std::is_signed_v<T>) {
            setSigned(static_cast<std::int64_t>(value));
        } else {
            setUnsigned(static_cast<std::uint64_t>(value));
        }
    }

    BigIntOperand(const BigIntOperand&) = delete;
    BigIntOperand& operator=(const BigIntOperand&) = delete;
    ~BigIntOperand() = default;

    [[nodiscard]] const BigInt& value() const noexcept { return *ref_; }

private:
    /// The zero that stands for no value and for kinds that are no number: one zero limb, non-negative.
    static const BigInt& zero() noexcept;

    void setOwned(BigInt&& value);
    void setNumber(double value);
    void setText(std::string_view text);
    void setSigned(std::int64_t value);
    void setUnsigned(std::uint64_t value);

    const BigInt* ref_ = nullptr;
    std::optional<BigInt> owned_;
};

}  // namespace core::common
