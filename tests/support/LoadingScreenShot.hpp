// Reading the game's screenshots back: pixels of a PNG, the brightness and colour share of a box and the callout arrow
// on one, and what the loading screen shows on one.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace e2e_test {

/// Pixels of a PNG as 0xRRGGBB, or empty when it does not load.
inline std::vector<std::uint32_t> pngPixels(const std::filesystem::path& path, int& width) {
    std::vector<std::uint32_t> out;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) return out;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    width = argb->w;
    for (int y = 0; y < argb->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                                 static_cast<std::ptrdiff_t>(y) * argb->pitch);
        for (int x = 0; x < argb->w; ++x) out.push_back(row[x] & 0xFFFFFF);
    }
    SDL_FreeSurface(argb);
    return out;
}

/// The share of a box of a 480 x 762 shot in a colour (0xRRGGBB), each channel within `tolerance`; -1 when the
/// shot does not load at that size.
inline double colourShare(const std::filesystem::path& png, int x0, int y0, int x1, int y1, std::uint32_t colour,
                          int tolerance) {
    int width = 0;
    const auto pixels = pngPixels(png, width);
    if (pixels.size() != 480u * 762u) return -1;
    int in = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const std::uint32_t p = pixels[static_cast<std::size_t>(y) * 480u + static_cast<std::size_t>(x)];
            bool near = true;
            for (const int shift : {0, 8, 16})
                near = near && std::abs(static_cast<int>((p >> shift) & 0xFF) -
                                        static_cast<int>((colour >> shift) & 0xFF)) <= tolerance;
            in += near ? 1 : 0;
        }
    return static_cast<double>(in) / ((x1 - x0) * (y1 - y0));
}

/// The mean brightness (the brightest channel) of a box of a 480 x 762 shot: a scrim darkens it; -1 when the shot
/// does not load at that size.
inline double brightness(const std::filesystem::path& png, int x0, int y0, int x1, int y1) {
    int width = 0;
    const auto pixels = pngPixels(png, width);
    if (pixels.size() != 480u * 762u) return -1;
    double sum = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const std::uint32_t p = pixels[static_cast<std::size_t>(y) * 480u + static_cast<std::size_t>(x)];
            sum += static_cast<double>(std::max({p >> 16 & 0xFF, p >> 8 & 0xFF, p & 0xFF}));
        }
    return sum / ((x1 - x0) * (y1 - y0));
}

/// The pixels of a box of a 480 x 762 shot in the callout arrow's warm yellow (its fill runs from 0xFFE680 to
/// 0xFFB21E); -1 when the shot does not load at that size.
inline int arrowPixels(const std::filesystem::path& png, int x0, int y0, int x1, int y1) {
    int width = 0;
    const auto pixels = pngPixels(png, width);
    if (pixels.size() != 480u * 762u) return -1;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const std::uint32_t p = pixels[static_cast<std::size_t>(y) * 480u + static_cast<std::size_t>(x)];
            const auto r = static_cast<int>(p >> 16 & 0xFF);
            const auto g = static_cast<int>(p >> 8 & 0xFF);
            const auto b = static_cast<int>(p & 0xFF);
            n += r >= 235 && g >= 165 && g <= 240 && b <= 150 ? 1 : 0;
        }
    return n;
}

/// What a screenshot shows of the loading screen: whether the logo is there, and how many columns of the bar's fill
/// are lit on its middle row (0 for no bar).
struct LoadingScreen {
    bool logo = false;
    int fillColumns = 0;
    int litPixels = 0;
    int whiteBelowTheBar = 0;
};

inline LoadingScreen readLoadingScreen(const std::filesystem::path& shot) {
    int width = 0;
    const auto pixels = pngPixels(shot, width);
    LoadingScreen screen;
    if (pixels.size() != 480u * 762u) return screen;
    const auto at = [&](int x, int y) {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    };
    for (const std::uint32_t p : pixels)
        if (p != 0) ++screen.litPixels;
    // The logo's orange tile, right of the centre above the centre line (the logo is 384 x 192 over y 189-381).
    for (int y = 200; y < 280; ++y)
        for (int x = 250; x < 300; ++x) {
            const std::uint32_t p = at(x, y);
            if ((p >> 16) > 0xD0 && ((p >> 8) & 0xFF) > 0x80 && (p & 0xFF) < 0x90) screen.logo = true;
        }
    // The bar spans x 48-432 and y 399-435; its fill is a bright cyan to green, its back a dark grey.
    for (int x = 48; x < 432; ++x)
        if (((at(x, 417) >> 8) & 0xFF) > 0x90) ++screen.fillColumns;
    for (int y = 460; y < 700; ++y)
        for (int x = 0; x < 480; ++x)
            if (at(x, y) == 0xFFFFFF) ++screen.whiteBelowTheBar;
    return screen;
}

}  // namespace e2e_test
