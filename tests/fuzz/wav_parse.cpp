// libFuzzer target: the WAV reader over hostile files; what it gives must fit the format it names.
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/sounds/Utils.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const core::sounds::Wav wav = core::sounds::Utils::parseWavSound(std::span(data, size));
    if (!wav.data) {
        if (wav.error.empty()) __builtin_trap();  // no sound always says why
        return 0;
    }
    if (wav.format != "short" && wav.format != "float") __builtin_trap();
    const std::int32_t sample = wav.format == "short" ? 2 : 4;
    if (wav.blockAlign != sample * (wav.stereo ? 2 : 1)) __builtin_trap();
    if (wav.samplesPerSec <= 0 || wav.samplesPerSec > 384000) __builtin_trap();
    // Samples are never made out of nothing: at most 2 bytes out per byte in (8-bit to 16-bit).
    if (wav.data->size() > 2 * size) __builtin_trap();
    return 0;
}
