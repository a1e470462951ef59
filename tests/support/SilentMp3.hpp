// MP3 files of silence made on the spot: MPEG-1 Layer III frames at 44.1 kHz whose side information is all
// zero, so that they decode to silence of any length without a file in the repository.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <vector>

namespace silent_mp3 {

inline constexpr int kRate = 44100;
inline constexpr int kSamplesPerFrame = 1152;

/// `seconds` of silence at `kbps` (32: 104-byte frames, up to 320: 1044-byte frames); with `announcedFrames`, a
/// first "Xing" frame announcing that many frames, whatever follows.
[[nodiscard]] inline std::vector<std::uint8_t> make(double seconds, int kbps = 32, bool stereo = false,
                                                    std::optional<std::uint32_t> announcedFrames = std::nullopt) {
    static constexpr int kBitrates[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    std::uint8_t index = 1;
    for (std::uint8_t i = 1; i < 15; ++i)
        if (kBitrates[i] == kbps) index = i;
    const std::size_t frameBytes = static_cast<std::size_t>(144 * kBitrates[index] * 1000 / kRate);
    // Sync, MPEG-1, Layer III, no CRC; the bitrate, 44.1 kHz, no padding; stereo or mono.
    const std::uint8_t header[4] = {0xFF, 0xFB, static_cast<std::uint8_t>(index << 4),
                                    static_cast<std::uint8_t>(stereo ? 0x00 : 0xC0)};
    const std::size_t sideInfo = stereo ? 32 : 17;
    const auto frames = static_cast<std::size_t>(seconds * kRate / kSamplesPerFrame + 0.5);

    std::vector<std::uint8_t> out;
    out.reserve((frames + 1) * frameBytes);
    const auto frame = [&] {
        const std::size_t at = out.size();
        out.resize(at + frameBytes, 0);
        std::copy(std::begin(header), std::end(header), out.begin() + static_cast<std::ptrdiff_t>(at));
        return at;
    };
    if (announcedFrames) {
        const std::size_t at = frame() + 4 + sideInfo;
        const std::uint32_t count = *announcedFrames;
        const std::uint8_t tag[12] = {'X',
                                      'i',
                                      'n',
                                      'g',
                                      0,
                                      0,
                                      0,
                                      1,  // flags: the frame count follows
                                      static_cast<std::uint8_t>(count >> 24),
                                      static_cast<std::uint8_t>(count >> 16),
                                      static_cast<std::uint8_t>(count >> 8),
                                      static_cast<std::uint8_t>(count)};
        std::copy(std::begin(tag), std::end(tag), out.begin() + static_cast<std::ptrdiff_t>(at));
    }
    for (std::size_t i = 0; i < frames; ++i) frame();
    return out;
}

}  // namespace silent_mp3
