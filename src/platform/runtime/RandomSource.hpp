// The runtime's uniform random source in [0, 1); seeded, so that headless runs repeat exactly.
#pragma once

#include <cstdint>
#include <random>

namespace platform::runtime {

class IRandomSource {
public:
    virtual ~IRandomSource() = default;
    /// A uniform real in [0, 1).
    [[nodiscard]] virtual double next() = 0;
};

/// 53 random bits from a 64-bit Mersenne Twister: the same sequence for the same seed on every platform.
class SeededRandomSource final : public IRandomSource {
public:
    explicit SeededRandomSource(std::uint64_t seed) : engine_(seed) {}
    /// Seeded from the system's entropy.
    SeededRandomSource();
    [[nodiscard]] double next() override;

private:
    std::mt19937_64 engine_;
};

}  // namespace platform::runtime
