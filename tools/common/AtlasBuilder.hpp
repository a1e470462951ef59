// Collects named pictures and packs them onto one atlas page with room between them.
#pragma once

#include <string>
#include <vector>

#include "common/Picture.hpp"

namespace tools {

/// Owns the pictures it is given until `build` hands back the page.
class AtlasBuilder {
public:
    struct Region {
        std::string name;
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };
    struct Result {
        Picture page;
        /// In the order the pictures were added.
        std::vector<Region> regions;
    };

    /// `extrude`: repeat the picture's edge pixels one pixel outward (for pictures that are stretched or tiled),
    /// otherwise the margin stays transparent.
    void add(std::string name, Picture picture, bool extrude);
    /// Throws std::runtime_error when two pictures share a name or they do not fit in maxSide x maxSide.
    [[nodiscard]] Result build(int maxSide) const;

private:
    struct Entry {
        std::string name;
        Picture picture;
        bool extrude = false;
    };
    std::vector<Entry> entries_;
};

}  // namespace tools
