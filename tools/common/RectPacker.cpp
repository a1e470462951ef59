/*
 * Tries one page size after another, each with a fresh packing run, and returns the first that
 * takes every rectangle.
 */
#include "common/RectPacker.hpp"

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>

namespace tools {

namespace {

bool tryPack(const std::vector<RectPacker::Size>& sizes, int width, int height, RectPacker::Page& page) {
    // One node per pixel of width, which lets stb place at exact positions instead of rounding
    // widths up.
    std::vector<stbrp_node> nodes(static_cast<std::size_t>(width));
    std::vector<stbrp_rect> rects(sizes.size());
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        rects[i].id = static_cast<int>(i);
        rects[i].w = sizes[i].width;
        rects[i].h = sizes[i].height;
    }
    stbrp_context context;
    stbrp_init_target(&context, width, height, nodes.data(), static_cast<int>(nodes.size()));
    stbrp_setup_heuristic(&context, STBRP_HEURISTIC_Skyline_BL_sortHeight);
    if (stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size())) == 0) return false;
    page.width = width;
    page.height = height;
    page.placements.assign(sizes.size(), {});
    // Stored by id, so placements follow the input whatever order stb leaves the rectangles in.
    for (const auto& r : rects) page.placements[static_cast<std::size_t>(r.id)] = {r.x, r.y};
    return true;
}

}  // namespace

std::optional<RectPacker::Page> RectPacker::pack(const std::vector<Size>& sizes, int maxSide) {
    // Nothing to place: the smallest page (stb would sort a null array).
    if (sizes.empty()) return maxSide >= 64 ? std::optional<Page>(Page{64, 32, {}}) : std::nullopt;
    // The area doubles at each step: 64 x 32, 64 x 64, 128 x 64, 128 x 128. A `maxSide` between
    // powers of two acts as the lower one: 100 stops at 64 x 64.
    for (int side = 64; side <= maxSide; side *= 2) {
        for (const auto& [w, h] : {std::pair{side, side / 2}, std::pair{side, side}}) {
            if (h < 32) continue;
            Page page;
            if (tryPack(sizes, w, h, page)) return page;
        }
    }
    return std::nullopt;
}

}  // namespace tools
