/*
 * Turns each recipe line into a finished picture: the words are checked, the template is expanded
 * with the line's numbers, and the resulting SVG is rasterized. The first bad line throws and ends
 * the whole run, so the caller gets either every item, in recipe order, or none.
 */
#include "common/ArtRecipe.hpp"

#include <map>
#include <stdexcept>

#include "common/RecipeFile.hpp"
#include "common/SvgRasterizer.hpp"
#include "common/SvgTemplate.hpp"

namespace tools {

std::vector<ArtRecipe::Item> ArtRecipe::render(const std::string& recipePath, const std::string& artDir) {
    std::vector<Item> items;
    // Template texts by file name, so a template shared by many lines is read once.
    std::map<std::string, std::string> sources;
    for (const auto& line : RecipeFile::read(recipePath)) {
        const std::string where = recipePath + ":" + std::to_string(line.number);
        if (line.words.size() < 4) throw std::runtime_error(where + ": expected name source width height");
        Item item;
        item.name = line.words[0];
        int width = 0;
        int height = 0;
        try {
            width = std::stoi(line.words[2]);
            height = std::stoi(line.words[3]);
        } catch (const std::exception&) {
            throw std::runtime_error(where + ": width and height must be whole numbers");
        }
        if (width <= 0 || height <= 0 || width > 2048 || height > 2048)
            throw std::runtime_error(where + ": size out of range");
        std::size_t first = 4;
        // The flag counts only as the fifth word. Further on it would reach `options` and throw
        // for want of a "=".
        if (line.words.size() > 4 && line.words[4] == "extrude") {
            item.extrude = true;
            first = 5;
        }
        // W and H go in first, so a parameter of the same name replaces them in the expressions,
        // while the raster size stays as given.
        SvgTemplate::Variables variables{{"W", width}, {"H", height}};
        for (const auto& [key, value] : RecipeFile::options(recipePath, line, first)) {
            try {
                variables[key] = std::stod(value);
            } catch (const std::exception&) {
                throw std::runtime_error(where + ": parameter " + key + " is not a number");
            }
        }
        const std::string& file = line.words[1];
        auto source = sources.find(file);
        if (source == sources.end()) source = sources.emplace(file, RecipeFile::readText(artDir + "/" + file)).first;
        std::string svg;
        try {
            svg = SvgTemplate::expand(source->second, variables);
        } catch (const std::exception& e) {
            throw std::runtime_error(where + " (" + file + "): " + e.what());
        }
        item.picture = SvgRasterizer::rasterize(svg, width, height, where + " (" + file + ")");
        // Two pixels of colour around the shape, alpha still 0.
        item.picture.bleedColors(2);
        items.push_back(std::move(item));
    }
    return items;
}

}  // namespace tools
