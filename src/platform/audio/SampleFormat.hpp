// The sample encodings a sound can be built from: 16-bit integer or 32-bit float, little-endian.
#pragma once

#include <cstddef>

namespace platform::audio {

enum class SampleFormat {
    Int16,    ///< signed 16-bit integer, little-endian
    Float32,  ///< IEEE 32-bit float, little-endian, nominally -1..1
};

[[nodiscard]] constexpr std::size_t bytesPerSample(SampleFormat format) {
    return format == SampleFormat::Int16 ? 2 : 4;
}

}  // namespace platform::audio
