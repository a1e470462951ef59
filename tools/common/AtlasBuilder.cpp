/*
 * Gathers pictures with `add`, then `build` reserves a padded cell for each, has them packed and
 * copies them onto the page. Building changes nothing in the builder, so it can be repeated with
 * another limit.
 */
#include "common/AtlasBuilder.hpp"

#include <set>
#include <stdexcept>

#include "common/RectPacker.hpp"

namespace tools {

namespace {
// One pixel for the extruded edge and one empty between neighbours.
constexpr int kMargin = 1;
constexpr int kGap = 1;
}  // namespace

void AtlasBuilder::add(std::string name, Picture picture, bool extrude) {
    entries_.push_back({std::move(name), std::move(picture), extrude});
}

AtlasBuilder::Result AtlasBuilder::build(int maxSide) const {
    std::set<std::string> names;
    std::vector<RectPacker::Size> sizes;
    for (const auto& e : entries_) {
        // Regions are looked up by name later, so a duplicate would hide one picture.
        if (!names.insert(e.name).second) throw std::runtime_error("two pictures are named " + e.name);
        // A 10 x 6 picture reserves 13 x 9: a margin on both sides, the gap once.
        sizes.push_back({e.picture.width + 2 * kMargin + kGap, e.picture.height + 2 * kMargin + kGap});
    }
    const auto page = RectPacker::pack(sizes, maxSide);
    if (!page) throw std::runtime_error("the pictures do not fit on a " + std::to_string(maxSide) + " page");
    Result result{Picture(page->width, page->height), {}};
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const auto& e = entries_[i];
        const int x = page->placements[i].x + kMargin;
        const int y = page->placements[i].y + kMargin;
        // Empty pictures draw nothing but keep a region, so regions stay in step with the entries.
        if (e.picture.width > 0 && e.picture.height > 0) {
            result.page.blit(e.picture, x, y);
            if (e.extrude) result.page.extrude(x, y, e.picture.width, e.picture.height, kMargin);
        }
        result.regions.push_back({e.name, x, y, e.picture.width, e.picture.height});
    }
    return result;
}

}  // namespace tools
