/*
 * Answers colour lookups for tiles and grid highlights from fixed tables indexed by tile colour
 * and, in three of them, by tile size. The size lookups share one clamping helper, while sand
 * fills take a separate path through a rotating counter. That counter is shared by the whole
 * process, so the sand shade depends on how many sand fills were asked for before.
 */
#include "puzzle/constants/Colors.hpp"

#include <algorithm>
#include <vector>

namespace puzzle::constants {

namespace {

using Rgb = Colors::Rgb;
/// By tile colour, a list of colours by tile size.
using SizeTable = std::array<std::vector<Rgb>, 7>;

const SizeTable kFills = {{{0x777777}, {0x12BFC5}, {0xFF9B14}, {0xDC3AAC}, {0x42B1E5}, {0x64B61D}, {0xEE766D}}};
const SizeTable kOutlines = {{{0x777777}, {0x56D0AF}, {0xF0B70A}, {0xFF4BCA}, {0x81D7FF}, {0xADF073}, {0xFF9D96}}};
const SizeTable kBacks = {{{0x777777}, {0x006A68}, {0xD04900}, {0x7D0158}, {0x3263E1}, {0x186700}, {0x7D0101}}};
constexpr std::array<Rgb, 7> kHighlights = {0xEEEEEE, 0x40F9FF, 0xFFD488, 0xFF8FDE, 0x81D7FF, 0xADF073, 0xFF9D96};

// Advanced before it is read, so the first sand tile after a reset gets shade 1 and shade 0 comes
// after shade 7.
std::size_t sandCounter = 0;

bool known(std::int32_t color) {
    return color >= 0 && color < 7;
}

// Sizes count from 1 and are clamped to the list, so a one-entry list serves them all: size 4
// gives clamp(3, 0, 0) = 0. A list must hold at least one entry, or the upper bound would be -1.
Rgb bySize(const SizeTable& table, std::int32_t color, std::int32_t size) {
    if (!known(color)) return 0;
    const auto& list = table[static_cast<std::size_t>(color)];
    const auto last = static_cast<std::int32_t>(list.size()) - 1;
    return list[static_cast<std::size_t>(std::clamp(size - 1, 0, last))];
}

}  // namespace

Rgb Colors::getTileFill(std::int32_t tileColor, std::int32_t tileSize) {
    if (tileColor == 0) {
        sandCounter = (sandCounter + 1) % SAND_TILES.size();
        return SAND_TILES[sandCounter];
    }
    return bySize(kFills, tileColor, tileSize);
}

Rgb Colors::getTileOutline(std::int32_t tileColor, std::int32_t tileSize) {
    return bySize(kOutlines, tileColor, tileSize);
}

Rgb Colors::getTileBack(std::int32_t tileColor, std::int32_t tileSize) {
    return bySize(kBacks, tileColor, tileSize);
}

Rgb Colors::getGridSpaceBackHighlightFill(std::int32_t colorIndex) {
    return known(colorIndex) ? kHighlights[static_cast<std::size_t>(colorIndex)] : 0;
}

Rgb Colors::getScoreBurstFill(std::int32_t colorIndex) {
    return getGridSpaceBackHighlightFill(colorIndex);
}

void Colors::resetSandCounter() {
    sandCounter = 0;
}

}  // namespace puzzle::constants
