// Pixel reads of an ARGB8888 surface, shared by the test canvases.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace render_test {

/// 0xAARRGGBB at a pixel.
inline std::uint32_t argbAt(const SDL_Surface& surface, int x, int y) {
    const auto* row = static_cast<const std::uint8_t*>(surface.pixels) + static_cast<std::ptrdiff_t>(y) * surface.pitch;
    std::uint32_t value = 0;
    std::memcpy(&value, row + static_cast<std::ptrdiff_t>(x) * 4, 4);
    return value;
}

/// Every pixel, row by row.
inline std::vector<std::uint32_t> argbPixels(const SDL_Surface& surface) {
    std::vector<std::uint32_t> out;
    out.reserve(static_cast<std::size_t>(surface.w) * surface.h);
    for (int y = 0; y < surface.h; ++y)
        for (int x = 0; x < surface.w; ++x) out.push_back(argbAt(surface, x, y));
    return out;
}

}  // namespace render_test
