// The one picture decoder: PNG or JPEG bytes to RGBA8 pixels, checked before anything is decoded.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform::image {

/// The largest side, in pixels, of any picture or texture.
inline constexpr std::uint32_t kMaxPictureSide = 8192;

/// Decoded pixels: RGBA8, rows top to bottom, not premultiplied; the holder's own.
struct DecodedPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

/// The picture, or an error text that says why there is none.
struct PictureDecodeResult {
    DecodedPicture picture;
    std::string error;
    explicit operator bool() const { return error.empty(); }
};

/// PNG and JPEG only, told by their magic bytes and decoded through the typed SDL_image loaders. The size is read
/// from the PNG IHDR chunk or the JPEG frame header and checked (1 to kMaxPictureSide a side) before anything is
/// decoded; every PNG chunk up to IEND must lie inside the bytes (the decoder does not stop at a cut file's end).
/// Needs no render context and no SDL subsystem.
class PictureDecoder {
public:
    /// `maxSide` tightens the side limit (never beyond kMaxPictureSide); it is checked before decoding too.
    [[nodiscard]] static PictureDecodeResult decode(std::span<const std::uint8_t> bytes,
                                                    std::uint32_t maxSide = kMaxPictureSide);
    /// The checks decode() makes before decoding (format, size within `maxSide`, PNG chunks), without decoding:
    /// empty when they pass, else the reason.
    [[nodiscard]] static std::string check(std::span<const std::uint8_t> bytes,
                                           std::uint32_t maxSide = kMaxPictureSide);
    /// Whether the bytes start like a PNG or a JPEG file.
    [[nodiscard]] static bool looksLikePicture(std::span<const std::uint8_t> bytes);
};

}  // namespace platform::image
