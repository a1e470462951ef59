// Armatures written from templates: each line of a library's armatures.txt names an armature, its template and
// its numbers, so that pieces that differ only in size, colour or picture are one line each.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/RecipeFile.hpp"
#include "common/SvgTemplate.hpp"

namespace tools {

/// Line format: `name template.armature [param=number ...]`. A template is an armature source (the skeleton
/// format) in which every {{expression}} is computed from the line's numbers as in the SVG templates; a number
/// written into a text ("image": "face_{{k}}") names pictures by index. The armature takes the line's name.
class ArmatureTemplate {
public:
    /// The armature of one template text; errors name `where`.
    [[nodiscard]] static nlohmann::ordered_json expand(std::string_view text, const SvgTemplate::Variables& variables,
                                                       const std::string& name, const std::string& where) {
        std::string filled;
        try {
            filled = SvgTemplate::expand(text, variables);
        } catch (const std::exception& e) {
            throw std::runtime_error(where + ": " + e.what());
        }
        nlohmann::ordered_json armature;
        try {
            armature = nlohmann::ordered_json::parse(filled);
        } catch (const nlohmann::ordered_json::parse_error& e) {
            throw std::runtime_error(where + ": the filled template is not JSON: " + e.what());
        }
        if (!armature.is_object()) throw std::runtime_error(where + ": the template is not an armature object");
        armature["name"] = name;
        return armature;
    }

    /// Every armature of a recipe, in its order; templates are read from `dir` once each. A name given twice
    /// throws.
    [[nodiscard]] static std::vector<nlohmann::ordered_json> fromRecipe(const std::string& recipePath,
                                                                        const std::string& dir) {
        std::vector<nlohmann::ordered_json> out;
        std::map<std::string, std::string, std::less<>> templates;
        std::map<std::string, int, std::less<>> names;
        for (const auto& line : RecipeFile::read(recipePath)) {
            const std::string where = recipePath + ":" + std::to_string(line.number);
            if (line.words.size() < 2) throw std::runtime_error(where + ": expected name template [param=number ...]");
            const std::string& name = line.words[0];
            if (const auto seen = names.find(name); seen != names.end())
                throw std::runtime_error(where + ": armature " + name + " is already made on line " +
                                         std::to_string(seen->second));
            names.emplace(name, line.number);
            SvgTemplate::Variables variables;
            for (const auto& [key, value] : RecipeFile::options(recipePath, line, 2)) {
                try {
                    std::size_t used = 0;
                    variables[key] = std::stod(value, &used);
                    if (used != value.size()) throw std::invalid_argument(value);
                } catch (const std::exception&) {
                    throw std::runtime_error(where + ": parameter " + key + " is not a number");
                }
            }
            const std::string& file = line.words[1];
            auto source = templates.find(file);
            if (source == templates.end())
                source = templates.emplace(file, RecipeFile::readText(dir + "/" + file)).first;
            out.push_back(expand(source->second, variables, name, where + " (" + file + ")"));
        }
        return out;
    }
};

}  // namespace tools
