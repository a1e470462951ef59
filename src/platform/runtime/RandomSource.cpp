#include "platform/runtime/RandomSource.hpp"

namespace platform::runtime {

SeededRandomSource::SeededRandomSource() {
    std::random_device device;
    engine_.seed((static_cast<std::uint64_t>(device()) << 32) ^ device());
}

double SeededRandomSource::next() {
    // The top 53 bits as a fraction: exact, and independent of the standard library's distributions.
    return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

}  // namespace platform::runtime
