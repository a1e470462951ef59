// A contact sheet of a run's screenshots: a grid of shrunken frames, each with its time in ms under it, as one PNG.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace e2e_test {

namespace contact_sheet_detail {

/// The digits 0-9 and "s" and "." in a 3 x 5 grid, one row of three bits a line, top line first.
constexpr std::array<std::array<std::uint8_t, 5>, 12> kGlyphs = {{
    {7, 5, 5, 5, 7},  // 0
    {2, 6, 2, 2, 7},  // 1
    {7, 1, 7, 4, 7},  // 2
    {7, 1, 7, 1, 7},  // 3
    {5, 5, 7, 1, 1},  // 4
    {7, 4, 7, 1, 7},  // 5
    {7, 4, 7, 5, 7},  // 6
    {7, 1, 1, 1, 1},  // 7
    {7, 5, 7, 5, 7},  // 8
    {7, 5, 7, 1, 7},  // 9
    {0, 3, 6, 3, 6},  // s
    {0, 0, 0, 0, 2},  // .
}};

inline void drawText(SDL_Surface* sheet, int x, int y, const std::string& text, int scale) {
    const Uint32 white = SDL_MapRGB(sheet->format, 255, 255, 255);
    for (const char c : text) {
        int glyph = -1;
        if (c >= '0' && c <= '9') glyph = c - '0';
        if (c == 's') glyph = 10;
        if (c == '.') glyph = 11;
        if (glyph >= 0)
            for (int row = 0; row < 5; ++row)
                for (int col = 0; col < 3; ++col)
                    if ((kGlyphs[static_cast<std::size_t>(glyph)][static_cast<std::size_t>(row)] >> (2 - col)) & 1) {
                        SDL_Rect dot{x + col * scale, y + row * scale, scale, scale};
                        SDL_FillRect(sheet, &dot, white);
                    }
        x += 4 * scale;
    }
}

}  // namespace contact_sheet_detail

/// Writes `frames` (time in ms, shot) in rows of `columns`, each shot shrunk to a third; false when nothing
/// could be written. Shots that do not load are left as black cells.
inline bool writeContactSheet(const std::vector<std::pair<long, std::filesystem::path>>& frames,
                              const std::filesystem::path& out, int columns = 5) {
    if (frames.empty()) return false;
    constexpr int kCellW = 160;
    constexpr int kCellH = 254;
    constexpr int kLabelH = 18;
    const int rows = (static_cast<int>(frames.size()) + columns - 1) / columns;
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, columns * (kCellW + 4), rows * (kCellH + kLabelH + 4), 32,
                                                        SDL_PIXELFORMAT_ARGB8888);
    if (sheet == nullptr) return false;
    SDL_FillRect(sheet, nullptr, SDL_MapRGB(sheet->format, 0, 0, 0));
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const int x = static_cast<int>(i) % columns * (kCellW + 4) + 2;
        const int y = static_cast<int>(i) / columns * (kCellH + kLabelH + 4) + 2;
        if (SDL_Surface* shot = IMG_Load(frames[i].second.c_str())) {
            SDL_Rect to{x, y, kCellW, kCellH};
            SDL_BlitScaled(shot, nullptr, sheet, &to);
            SDL_FreeSurface(shot);
        }
        const long ms = frames[i].first;
        const std::string label = std::to_string(ms / 1000) + "." + std::to_string(ms % 1000 / 100) + "s";
        contact_sheet_detail::drawText(sheet, x + 4, y + kCellH + 3, label, 2);
    }
    const bool ok = IMG_SavePNG(sheet, out.c_str()) == 0;
    SDL_FreeSurface(sheet);
    return ok;
}

}  // namespace e2e_test
