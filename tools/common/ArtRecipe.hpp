// Reads a list of art regions (name, SVG template, size, parameters) and draws each one.
#pragma once

#include <string>
#include <vector>

#include "common/Picture.hpp"

namespace tools {

/// Line format: `name source.svg width height [extrude] [param=number ...]`. The template sees W, H and
/// the parameters (see SvgTemplate). Every error names the recipe file and line.
class ArtRecipe {
public:
    struct Item {
        std::string name;
        Picture picture;
        bool extrude = false;
    };

    [[nodiscard]] static std::vector<Item> render(const std::string& recipePath, const std::string& artDir);
};

}  // namespace tools
