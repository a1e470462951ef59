/*
 * Turns PNG or JPEG bytes into tightly packed RGBA8 pixels on the CPU, through SDL and SDL_image.
 * The leading bytes and the input length are checked first; then the surface is loaded, measured,
 * converted to one pixel format and copied into a vector the result owns. A failing step releases
 * the surface it still holds and returns early with an error text.
 */
#include "platform/files/PictureDecoder.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <limits>

#include "platform/display/AtfContainer.hpp"

namespace platform::files {

namespace {
constexpr std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr std::uint8_t kJpeg[3] = {0xFF, 0xD8, 0xFF};
constexpr int kMaxSide = static_cast<int>(display::AtfContainer::kMaxSide);
}  // namespace

bool PictureDecoder::looksLikePicture(std::span<const std::uint8_t> bytes) {
    return (bytes.size() >= sizeof kPng && std::memcmp(bytes.data(), kPng, sizeof kPng) == 0) ||
           (bytes.size() >= sizeof kJpeg && std::memcmp(bytes.data(), kJpeg, sizeof kJpeg) == 0);
}

PictureDecodeResult PictureDecoder::decode(std::span<const std::uint8_t> bytes) {
    PictureDecodeResult result;
    if (!looksLikePicture(bytes)) {
        result.error = "not a PNG or JPEG picture";
        return result;
    }
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        result.error = "picture too large";
        return result;
    }
    // SDL borrows the caller's bytes instead of copying them, so they must stay valid until
    // loading ends. The length check above keeps the cast to int in range.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (rw == nullptr) {
        result.error = SDL_GetError();
        return result;
    }
    // The 1 makes SDL_image close the stream, also on failure, so no path below frees it.
    SDL_Surface* loaded = IMG_Load_RW(rw, 1);
    if (loaded == nullptr) {
        result.error = std::string("cannot decode picture: ") + IMG_GetError();
        return result;
    }
    if (loaded->w <= 0 || loaded->h <= 0 || loaded->w > kMaxSide || loaded->h > kMaxSide) {
        SDL_FreeSurface(loaded);
        result.error = "picture size out of range";
        return result;
    }
    // RGBA32 means the byte order R, G, B, A on any endianness, so rows can be copied as plain
    // bytes.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        result.error = std::string("cannot convert picture: ") + SDL_GetError();
        return result;
    }
    DecodedPicture& out = result.picture;
    out.width = rgba->w;
    out.height = rgba->h;
    // The surface's pitch may include padding, so rows are copied singly: a width of 3 takes 12
    // bytes from each.
    const std::size_t row = static_cast<std::size_t>(out.width) * 4;
    out.rgba.resize(row * static_cast<std::size_t>(out.height));
    SDL_LockSurface(rgba);
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int y = 0; y < out.height; ++y)
        std::memcpy(out.rgba.data() + static_cast<std::size_t>(y) * row,
                    src + static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->pitch), row);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return result;
}

}  // namespace platform::files
