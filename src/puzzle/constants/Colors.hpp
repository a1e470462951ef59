// The stage palettes, the butterfly tints and the tile colour tables; 24-bit RGB values, process-wide.
#pragma once

#include <array>
#include <cstdint>

namespace puzzle::constants {

struct Colors {
    using Rgb = std::uint32_t;

    /// By colour index: 0 to 3 the stages, 4 the daily challenge.
    static constexpr std::array<Rgb, 5> LEVEL_UI = {0x00A1A0, 0x089100, 0xCBC93D, 0xC71A81, 0x916FFF};
    static constexpr std::array<Rgb, 5> LEVEL_UI_LIGHT = {0x1FD2D1, 0x4ED647, 0xF2F074, 0xFC6DC2, 0xD5C8FF};
    static constexpr std::array<Rgb, 5> LEVEL_UI_LIGHTEST = {0xB3FFFE, 0xBBFFB8, 0xFFFEC4, 0xFFC4E7, 0xFFC4E7};
    /// The last tint is listed twice.
    static constexpr std::array<Rgb, 6> BUTTERFLY_COLORS = {0xFFFFFF, 0x00A1A0, 0x089100, 0xCBC93D, 0xC71A81, 0xC71A81};
    static constexpr std::array<Rgb, 8> SAND_TILES = {0x856F74, 0x877B87, 0x797485, 0x748085,
                                                      0x72867A, 0x72816B, 0x817F6B, 0x81756B};

    /// Tile colour 0 is the colourless (sand) tile, 1 to 3 the tile colours, 4 to 6 the alternate palette.
    /// Colour 0 takes the next sand shade each time (shade 1 first, wrapping after 7). A colour outside 0 to 6
    /// gives black.
    [[nodiscard]] static Rgb getTileFill(std::int32_t tileColor, std::int32_t tileSize);
    [[nodiscard]] static Rgb getTileOutline(std::int32_t tileColor, std::int32_t tileSize);
    [[nodiscard]] static Rgb getTileBack(std::int32_t tileColor, std::int32_t tileSize);
    [[nodiscard]] static Rgb getGridSpaceBackHighlightFill(std::int32_t colorIndex);
    /// The same colour as getGridSpaceBackHighlightFill.
    [[nodiscard]] static Rgb getScoreBurstFill(std::int32_t colorIndex);
    /// Puts the sand shade counter back to its start (tests).
    static void resetSandCounter();
};

}  // namespace puzzle::constants
