// Our .atf texture container: a 20-byte header, then zlib-compressed RGBA8 rows (see docs/atf-format.md).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/image/PictureDecoder.hpp"

namespace platform::display {

/// Reads and writes the container; pure functions on byte buffers, the caller owns what they return.
/// Every reader error is a TextureError naming what is wrong.
class AtfContainer {
public:
    static constexpr std::uint8_t kMagic[4] = {'S', 'A', 'T', 'F'};
    static constexpr std::uint16_t kVersion = 1;
    static constexpr std::uint8_t kFormatRgba8 = 1;
    static constexpr std::size_t kHeaderSize = 20;
    /// Largest side accepted by the reader and the writer.
    static constexpr std::uint32_t kMaxSide = image::kMaxPictureSide;

    struct Header {
        std::uint16_t version = kVersion;
        std::uint8_t format = kFormatRgba8;
        /// Levels stored: the full picture, then each half-size level down to 1 x 1 at most.
        std::uint8_t mipCount = 1;
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        /// Bytes of the zlib stream after the header.
        std::uint32_t compressedSize = 0;
    };

    struct Image {
        Header header;
        /// Level 0 only, RGBA8, rows top to bottom, width * height * 4 bytes.
        std::vector<std::uint8_t> rgba;
    };

    /// Checks magic, version, format, sizes and that the stream fits in the buffer.
    [[nodiscard]] static Header readHeader(std::span<const std::uint8_t> bytes);
    /// Header checks, then inflates every level and keeps level 0.
    [[nodiscard]] static Image read(std::span<const std::uint8_t> bytes);
    /// One level (no mipmaps) unless `mipCount` > 1, then the smaller levels are box-filtered from it.
    [[nodiscard]] static std::vector<std::uint8_t> write(std::span<const std::uint8_t> rgba, std::uint32_t width,
                                                         std::uint32_t height, std::uint8_t mipCount = 1);
    /// Bytes of all levels' pixels together.
    [[nodiscard]] static std::uint64_t pixelBytes(std::uint32_t width, std::uint32_t height, std::uint8_t mipCount);
};

}  // namespace platform::display
