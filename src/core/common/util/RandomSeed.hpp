// The seeded pseudo-random generator from which boards are built; the class owns its one shared instance.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace core::common::util {

/// The n-th value after seeding is the fraction of 10000 * sin(seed + n mod 2000000), the sine taken with
/// PortableMath so that a seed gives the same board on every device. Callers use the static operations, which
/// serve the shared generator; the instance operations carry the same rules under get/set/next names.
class RandomSeed {
public:
    static constexpr std::uint32_t kPeriod = 2000000;

    /// Stores the seed as given (no reduction) with the counter at 0.
    explicit RandomSeed(double seed = 0);

    // Shared generator, made on first use with seed 0.
    [[nodiscard]] static RandomSeed& instance();
    [[nodiscard]] static double seed();
    /// Reduced to an unsigned 32-bit integer (NaN and the infinities give 0, -1 gives 4294967295); counter 0.
    static void seed(double value);
    [[nodiscard]] static std::uint32_t pointer();
    static void pointer(std::uint32_t value);
    [[nodiscard]] static double random();
    /// Counter to 0; the seed stays.
    static void reset();
    [[nodiscard]] static bool boolean(double chance = 0.5);
    /// floor(float_(min, max)) as a 32-bit integer: integer(3) gives 0, 1 or 2.
    [[nodiscard]] static std::int32_t integer(double min, double max = std::numeric_limits<double>::quiet_NaN());
    /// random() * (max - min) + min; without max the range is [0, min).
    [[nodiscard]] static double float_(double min, double max = std::numeric_limits<double>::quiet_NaN());
    /// 1 when random() < chance, else -1.
    [[nodiscard]] static int sign(double chance = 0.5);
    /// Forgets the shared generator (tests).
    static void resetInstance();

    // This generator.
    [[nodiscard]] std::uint32_t getSeed() const;
    void setSeed(double value);
    [[nodiscard]] std::uint32_t getPointer() const { return pointer_; }
    void setPointer(std::uint32_t value) { pointer_ = value; }
    [[nodiscard]] double nextRandom();
    [[nodiscard]] double nextFloat(double min, double max = std::numeric_limits<double>::quiet_NaN());
    [[nodiscard]] bool nextBoolean(double chance = 0.5);
    [[nodiscard]] int nextSign(double chance = 0.5);
    [[nodiscard]] std::int32_t nextInteger(double min, double max = std::numeric_limits<double>::quiet_NaN());
    void resetPointer() { pointer_ = 0; }

private:
    double seed_;
    std::uint32_t pointer_ = 0;
};

}  // namespace core::common::util
