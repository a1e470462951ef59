// The runtime's picture decoder: PNG or JPEG bytes to RGBA8 pixels, without a GPU context.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform::files {

/// Decoded pixels: RGBA8, rows top to bottom, not premultiplied; the holder's own.
struct DecodedPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

/// The picture, or an error text. PNG and JPEG only, told by their magic bytes; at most 8192 pixels a side.
struct PictureDecodeResult {
    DecodedPicture picture;
    std::string error;
    explicit operator bool() const { return error.empty(); }
};

class PictureDecoder {
public:
    [[nodiscard]] static PictureDecodeResult decode(std::span<const std::uint8_t> bytes);
    /// Whether the bytes start like a PNG or a JPEG file.
    [[nodiscard]] static bool looksLikePicture(std::span<const std::uint8_t> bytes);
};

}  // namespace platform::files
