/*
 * Packs RGBA8 pixels into a compressed texture container and unpacks them again. Writing checks
 * the size, appends each smaller level behind the full picture, deflates the whole run and patches
 * its length into the header. Reading validates the header first, then inflates the stream in one
 * pass, keeping only the full picture but counting every byte. Both directions share the size
 * check and the level arithmetic, so the writer's level layout is what the reader expects. Failed
 * checks are reported by throwing TextureError.
 */
#include "platform/display/AtfContainer.hpp"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

#include "platform/display/Texture.hpp"

namespace platform::display {

namespace {

// Low byte first, whatever the host's byte order. The caller has already made sure that the bytes
// exist.
std::uint16_t readU16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t readU32(const std::uint8_t* p) {
    // Each byte is widened before its shift: a top byte of 0x80 or more would not fit in a signed
    // int once moved up 24 bits.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

void putU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void putU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    // Low byte first, mirroring readU32: 300 goes out as 2C 01 00 00.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
}

/// Levels a picture of that size can have (down to 1 x 1).
std::uint8_t maxLevels(std::uint32_t width, std::uint32_t height) {
    std::uint8_t levels = 1;
    // A side that reaches 1 stays there while the other keeps halving: 4 x 2, 2 x 1, 1 x 1 makes
    // three levels.
    while (width > 1 || height > 1) {
        width = std::max<std::uint32_t>(1, width / 2);
        height = std::max<std::uint32_t>(1, height / 2);
        ++levels;
    }
    return levels;
}

// Shared by reader and writer, and run before any size is multiplied or allocated. Zero sides are
// refused first because maxLevels would still grant them one level.
void checkSize(std::uint32_t width, std::uint32_t height, std::uint8_t mipCount) {
    if (width == 0 || height == 0)
        throw TextureError("atf: empty picture (" + std::to_string(width) + " x " + std::to_string(height) + ")");
    if (width > AtfContainer::kMaxSide || height > AtfContainer::kMaxSide)
        throw TextureError("atf: picture too large (" + std::to_string(width) + " x " + std::to_string(height) +
                           ", at most " + std::to_string(AtfContainer::kMaxSide) + " a side)");
    if (mipCount == 0 || mipCount > maxLevels(width, height))
        throw TextureError("atf: bad mip level count " + std::to_string(mipCount));
}

}  // namespace

std::uint64_t AtfContainer::pixelBytes(std::uint32_t width, std::uint32_t height, std::uint8_t mipCount) {
    std::uint64_t total = 0;
    for (std::uint8_t level = 0; level < mipCount; ++level) {
        // Widened to 64 bits before multiplying, so the product is not cut to 32 bits. A 4 x 2
        // picture with three levels gives 32 + 8 + 4 = 44 bytes.
        total += static_cast<std::uint64_t>(width) * height * 4;
        width = std::max<std::uint32_t>(1, width / 2);
        height = std::max<std::uint32_t>(1, height / 2);
    }
    return total;
}

AtfContainer::Header AtfContainer::readHeader(std::span<const std::uint8_t> bytes) {
    // Must come first: the fixed offsets read below all lie inside these bytes.
    if (bytes.size() < kHeaderSize)
        throw TextureError("atf: truncated header (" + std::to_string(bytes.size()) + " bytes)");
    if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) throw TextureError("atf: wrong magic, not an .atf file");
    Header h;
    h.version = readU16(bytes.data() + 4);
    h.format = bytes[6];
    h.mipCount = bytes[7];
    h.width = readU32(bytes.data() + 8);
    h.height = readU32(bytes.data() + 12);
    h.compressedSize = readU32(bytes.data() + 16);
    if (h.version != kVersion) throw TextureError("atf: unsupported version " + std::to_string(h.version));
    if (h.format != kFormatRgba8) throw TextureError("atf: unsupported format " + std::to_string(h.format));
    checkSize(h.width, h.height, h.mipCount);
    // The subtraction cannot wrap, since the buffer is known to hold a full header. Bytes beyond
    // the stated stream length are accepted and ignored.
    if (h.compressedSize > bytes.size() - kHeaderSize)
        throw TextureError("atf: truncated data (" + std::to_string(bytes.size() - kHeaderSize) + " of " +
                           std::to_string(h.compressedSize) + " bytes)");
    return h;
}

AtfContainer::Image AtfContainer::read(std::span<const std::uint8_t> bytes) {
    Image image;
    // Throws before zlib is started, so a bad header leaves no inflate state to end.
    image.header = readHeader(bytes);
    const Header& h = image.header;
    const std::uint64_t expected = pixelBytes(h.width, h.height, h.mipCount);
    const std::uint64_t level0 = static_cast<std::uint64_t>(h.width) * h.height * 4;

    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) throw TextureError("atf: cannot start inflating");
    zs.next_in = const_cast<Bytef*>(bytes.data() + kHeaderSize);  // zlib does not write through it
    // Limits zlib to the stated stream length, so it never reads whatever follows in the buffer.
    zs.avail_in = h.compressedSize;
    image.rgba.resize(static_cast<std::size_t>(level0));
    // Level 0 goes to the picture; the smaller levels are checked and dropped.
    std::vector<std::uint8_t> scratch(std::size_t{64} * 1024);
    std::uint64_t produced = 0;
    int rc = Z_OK;
    // Each round offers fresh output room and continues while zlib reports progress; the stream's
    // end or an error leaves the loop.
    while (rc == Z_OK) {
        if (produced < level0) {
            // avail_out is only a uInt, so a larger remainder is handed over in several rounds,
            // each resuming at produced.
            const std::uint64_t room = std::min<std::uint64_t>(level0 - produced, std::numeric_limits<uInt>::max());
            zs.next_out = image.rgba.data() + produced;
            zs.avail_out = static_cast<uInt>(room);
        } else {
            // Also needed for a single-level picture: when its last pixel fills the room exactly,
            // zlib may still need another call, with output room, to report the stream's end.
            zs.next_out = scratch.data();
            zs.avail_out = static_cast<uInt>(scratch.size());
        }
        const uInt before = zs.avail_out;
        rc = inflate(&zs, Z_NO_FLUSH);
        produced += before - zs.avail_out;
        // Checked each round, so a stream that inflates to far more than the header promises stops
        // within one scratch buffer of the limit instead of running to its end.
        if (produced > expected) {
            inflateEnd(&zs);
            throw TextureError("atf: more pixel data than " + std::to_string(h.width) + " x " +
                               std::to_string(h.height) + " holds");
        }
        if (rc == Z_BUF_ERROR) break;  // input ran out before the stream's end
    }
    inflateEnd(&zs);
    // Running out of input ends the loop with Z_BUF_ERROR, which is reported as truncation; the
    // codes listed here mean that the stream itself could not be decoded.
    if (rc != Z_STREAM_END) {
        if (rc == Z_DATA_ERROR || rc == Z_NEED_DICT || rc == Z_MEM_ERROR || rc == Z_STREAM_ERROR)
            throw TextureError("atf: corrupt compressed data");
        throw TextureError("atf: truncated compressed data");
    }
    // Only too few bytes can get here, as a surplus has already thrown inside the loop.
    if (produced != expected)
        throw TextureError("atf: pixel data is " + std::to_string(produced) + " bytes, " + std::to_string(h.width) +
                           " x " + std::to_string(h.height) + " needs " + std::to_string(expected));
    return image;
}

std::vector<std::uint8_t> AtfContainer::write(std::span<const std::uint8_t> rgba, std::uint32_t width,
                                              std::uint32_t height, std::uint8_t mipCount) {
    checkSize(width, height, mipCount);
    const std::uint64_t level0 = static_cast<std::uint64_t>(width) * height * 4;
    if (rgba.size() != level0)
        throw TextureError("atf: " + std::to_string(rgba.size()) + " bytes of pixels for " + std::to_string(width) +
                           " x " + std::to_string(height));
    // All levels one after the other; each smaller level is a 2 x 2 box filter of the one above.
    std::vector<std::uint8_t> levels(rgba.begin(), rgba.end());
    // Room for all levels at once, so the resizes below need not move the pixels again.
    levels.reserve(static_cast<std::size_t>(pixelBytes(width, height, mipCount)));
    // Offsets rather than pointers mark the level being read, because levels grows while it is in
    // use.
    std::size_t prevOffset = 0;
    std::uint32_t w = width;
    std::uint32_t h = height;
    for (std::uint8_t level = 1; level < mipCount; ++level) {
        const std::uint32_t nw = std::max<std::uint32_t>(1, w / 2);
        const std::uint32_t nh = std::max<std::uint32_t>(1, h / 2);
        const std::size_t offset = levels.size();
        levels.resize(offset + static_cast<std::size_t>(nw) * nh * 4);
        for (std::uint32_t y = 0; y < nh; ++y) {
            for (std::uint32_t x = 0; x < nw; ++x) {
                for (int c = 0; c < 4; ++c) {
                    unsigned sum = 0;
                    for (std::uint32_t dy = 0; dy < 2; ++dy) {
                        for (std::uint32_t dx = 0; dx < 2; ++dx) {
                            // The clamp matters when a side is already 1: the missing second
                            // column or row is replaced by the first, counted twice, so the
                            // divisor stays 4.
                            const std::uint32_t sx = std::min(w - 1, x * 2 + dx);
                            const std::uint32_t sy = std::min(h - 1, y * 2 + dy);
                            sum += levels[prevOffset + (static_cast<std::size_t>(sy) * w + sx) * 4 + c];
                        }
                    }
                    // Adding 2 rounds to nearest, halves upward: samples 1, 2, 3 and 4 sum to 10
                    // and give 3. Each channel is averaged on its own, alpha included.
                    levels[offset + (static_cast<std::size_t>(y) * nw + x) * 4 + c] =
                        static_cast<std::uint8_t>((sum + 2) / 4);
                }
            }
        }
        // The level just made becomes the source of the next one.
        prevOffset = offset;
        w = nw;
        h = nh;
    }

    // Holds the worst-case size going into compress2 and the actual compressed size coming out.
    uLongf bound = compressBound(static_cast<uLong>(levels.size()));
    std::vector<std::uint8_t> out;
    out.reserve(kHeaderSize + bound);
    out.insert(out.end(), std::begin(kMagic), std::end(kMagic));
    putU16(out, kVersion);
    out.push_back(kFormatRgba8);
    out.push_back(mipCount);
    putU32(out, width);
    putU32(out, height);
    putU32(out, 0);  // compressed size, filled in below
    // compress2 writes straight into the vector, so the bytes must exist and not merely be
    // reserved.
    out.resize(kHeaderSize + bound);
    if (compress2(out.data() + kHeaderSize, &bound, levels.data(), static_cast<uLong>(levels.size()),
                  Z_BEST_COMPRESSION) != Z_OK)
        throw TextureError("atf: compression failed");
    // Drops the unused tail, leaving the header and the real stream.
    out.resize(kHeaderSize + bound);
    const auto size = static_cast<std::uint32_t>(bound);
    // Overwrites the zero placeholder at offset 16, where readHeader looks for the stream length.
    for (int i = 0; i < 4; ++i) out[16 + i] = static_cast<std::uint8_t>((size >> (8 * i)) & 0xFF);
    return out;
}

}  // namespace platform::display
