// The samples of a WAV file as the platform takes them: 16-bit integer or 32-bit float, little-endian.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace core::sounds {

struct Wav {
    /// The sample frames; none when the file gave no sound (then `error` says why).
    std::optional<std::vector<std::uint8_t>> data;
    /// "short" (16-bit integer) or "float" (32-bit float).
    std::string format = "short";
    /// Bytes of one sample frame of `data`.
    std::int32_t blockAlign = 0;
    std::int32_t samplesPerSec = 0;
    bool stereo = false;
    std::string error;
};

}  // namespace core::sounds
