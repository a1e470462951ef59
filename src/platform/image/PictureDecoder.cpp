#include "platform/image/PictureDecoder.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

namespace platform::image {

namespace {

/// Why a picture is refused; caught at the decoder's edge and handed out as the result's error.
class Refused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

constexpr std::uint8_t kPngMagic[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint8_t kJpegMagic[3] = {0xFF, 0xD8, 0xFF};

enum class ImageFormat : std::uint8_t { Png, Jpeg };

struct PictureSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// The size test comes first so that memcmp stays inside short input, which simply does not match.
bool startsWith(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> magic) {
    return bytes.size() >= magic.size() && std::memcmp(bytes.data(), magic.data(), magic.size()) == 0;
}

// Makes no range check: callers first prove that at + count lies inside the bytes. More than four
// bytes would push the first ones out of the value. The bytes 01 02 give 0x0102, which is 258.
std::uint32_t readBigEndian(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t count) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < count; ++i) value = (value << 8) | bytes[at + i];
    return value;
}

/// The size in the IHDR chunk, which must come first.
PictureSize pngSize(std::span<const std::uint8_t> bytes) {
    // 24 bytes in all, which covers the reads at 12, 16 and 20 below.
    constexpr std::size_t kIhdrEnd = sizeof kPngMagic + 8 + 8;  // length, "IHDR", width, height
    if (bytes.size() < kIhdrEnd || readBigEndian(bytes, 8, 4) != 13 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
        throw Refused("cannot decode image: the PNG header cannot be read");
    return {readBigEndian(bytes, 16, 4), readBigEndian(bytes, 20, 4)};
}

/// Every chunk up to IEND lies inside the bytes. The decoder does not stop at their end: on some cut files it
/// reads the last chunk header again and again.
void checkPngChunks(std::span<const std::uint8_t> bytes) {
    std::size_t at = sizeof kPngMagic;
    for (;;) {
        // The subtraction cannot wrap: `at` starts at 8, behind a header already known to hold 24
        // bytes, and the check below keeps each step within the size.
        if (bytes.size() - at < 12) throw Refused("cannot decode image: the PNG is cut short (no IEND chunk)");
        const std::uint32_t length = readBigEndian(bytes, at, 4);  // data only: length, type and CRC add 12
        // Compares with what remains instead of adding to `at`, so a huge length cannot overflow.
        // With 40 bytes and `at` at 8, a length of 20 is the largest that passes; it moves `at` to
        // 40, and the next round refuses the file for want of IEND.
        if (length > 0x7FFFFFFFU || length > bytes.size() - at - 12)
            throw Refused("cannot decode image: a PNG chunk runs past the end of the bytes");
        if (std::memcmp(bytes.data() + at + 4, "IEND", 4) == 0) return;
        at += 12 + static_cast<std::size_t>(length);
    }
}

/// The size in the first start-of-frame segment, walking the segments before it.
PictureSize jpegSize(std::span<const std::uint8_t> bytes) {
    const auto unreadable = [] { return Refused("cannot decode image: the JPEG header cannot be read"); };
    std::size_t at = 2;  // after the start-of-image marker
    for (;;) {
        if (at >= bytes.size() || bytes[at] != 0xFF) throw unreadable();
        while (at < bytes.size() && bytes[at] == 0xFF) ++at;  // fill bytes before the marker
        if (at >= bytes.size()) throw unreadable();
        const std::uint8_t marker = bytes[at++];
        // Such a marker has no body, so the next one must start right behind it.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // segments without a length
        // Image data or the image's end before any frame header, or no marker at all.
        if (marker == 0x00 || marker == 0xD8 || marker == 0xD9 || marker == 0xDA) throw unreadable();
        if (at + 2 > bytes.size()) throw unreadable();
        const std::size_t length = readBigEndian(bytes, at, 2);  // counts its own two bytes
        if (length < 2 || at + length > bytes.size()) throw unreadable();
        // C4 (Huffman tables), C8 (reserved) and CC (arithmetic coding conditioning) share the
        // range but start no frame.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // Two bytes of length, one of precision, two of height and two of width make 7, so the
            // reads up to at + 6 stay inside the segment. Height is stored before width.
            if (length < 7) throw unreadable();  // precision, height, width
            const PictureSize size{readBigEndian(bytes, at + 5, 2), readBigEndian(bytes, at + 3, 2)};
            if (size.height == 0) throw unreadable();  // height given after the first scan
            return size;
        }
        // `at` still points at the length field, which counts itself, so this lands on the next
        // marker.
        at += length;
    }
}

struct SurfaceFree {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

struct CheckedHeader {
    ImageFormat format{};
    PictureSize size;
};

/// The format and size from the header, checked against the side limit, and the PNG chunk walk; no pixel is read.
CheckedHeader checkHeader(std::span<const std::uint8_t> bytes, std::uint32_t maxSide) {
    if (bytes.empty()) throw Refused("cannot decode image: no bytes");
    ImageFormat format{};
    PictureSize size;
    if (startsWith(bytes, kPngMagic)) {
        format = ImageFormat::Png;
        size = pngSize(bytes);
    } else if (startsWith(bytes, kJpegMagic)) {
        format = ImageFormat::Jpeg;
        size = jpegSize(bytes);
    } else {
        throw Refused("cannot decode image: not PNG or JPEG bytes");
    }
    const std::string kind = format == ImageFormat::Png ? "PNG" : "JPEG";
    const std::uint32_t side = std::min(maxSide, kMaxPictureSide);
    if (size.width == 0 || size.height == 0 || size.width > side || size.height > side)
        throw Refused("cannot decode image: " + kind + " of " + std::to_string(size.width) + " x " +
                      std::to_string(size.height) + ", not between 1 and " + std::to_string(side) + " a side");
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw Refused("cannot decode image: too many bytes");
    if (format == ImageFormat::Png) checkPngChunks(bytes);
    return {format, size};
}

PictureDecodeResult decodeOrThrow(std::span<const std::uint8_t> bytes, std::uint32_t maxSide) {
    const auto [format, size] = checkHeader(bytes, maxSide);
    const std::string kind = format == ImageFormat::Png ? "PNG" : "JPEG";

    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (rw == nullptr) throw Refused(std::string("cannot decode image: ") + SDL_GetError());
    Surface loaded(format == ImageFormat::Png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw));
    SDL_RWclose(rw);
    if (!loaded) throw Refused("cannot decode image: " + kind + ": " + IMG_GetError());
    if (loaded->w != static_cast<int>(size.width) || loaded->h != static_cast<int>(size.height))
        throw Refused("cannot decode image: " + kind + " decoded to another size than its header gives");
    const Surface rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    loaded.reset();
    if (!rgba) throw Refused(std::string("cannot convert image: ") + SDL_GetError());

    PictureDecodeResult result;
    DecodedPicture& image = result.picture;
    image.width = rgba->w;
    image.height = rgba->h;
    const std::size_t row = static_cast<std::size_t>(image.width) * 4;
    image.rgba.resize(row * static_cast<std::size_t>(image.height));
    if (SDL_LockSurface(rgba.get()) != 0) throw Refused(std::string("cannot convert image: ") + SDL_GetError());
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int y = 0; y < image.height; ++y)
        std::memcpy(image.rgba.data() + static_cast<std::size_t>(y) * row,
                    src + static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->pitch), row);
    SDL_UnlockSurface(rgba.get());
    return result;
}

}  // namespace

bool PictureDecoder::looksLikePicture(std::span<const std::uint8_t> bytes) {
    return startsWith(bytes, kPngMagic) || startsWith(bytes, kJpegMagic);
}

std::string PictureDecoder::check(std::span<const std::uint8_t> bytes, std::uint32_t maxSide) {
    try {
        checkHeader(bytes, maxSide);
        return {};
    } catch (const Refused& refused) {
        return refused.what();
    }
}

PictureDecodeResult PictureDecoder::decode(std::span<const std::uint8_t> bytes, std::uint32_t maxSide) {
    try {
        return decodeOrThrow(bytes, maxSide);
    } catch (const Refused& refused) {
        PictureDecodeResult result;
        result.error = refused.what();
        return result;
    }
}

}  // namespace platform::image
