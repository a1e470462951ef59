// soliva-armature: builds one skeletal-animation library (texture.png, texture.json, skeleton.json) from
// its art recipe, one armature source per file and the armatures its templates make (armatures.txt in the art
// folder, when there is one), and checks the result with the game's skeleton reader.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "armature/ArmatureTemplate.hpp"
#include "common/ArtRecipe.hpp"
#include "common/AtlasBuilder.hpp"
#include "common/CommandLine.hpp"
#include "common/RecipeFile.hpp"
#include "platform/skeleton/SkeletonParser.hpp"

namespace {

using namespace tools;
using nlohmann::ordered_json;

constexpr int kMaxSide = 2048;

/// Every display image that the armatures name must be a region of the library's atlas.
void checkImages(const ordered_json& skeleton, const std::set<std::string>& regions) {
    for (const auto& armature : skeleton["armatures"]) {
        for (const auto& slot : armature.value("slots", ordered_json::array())) {
            for (const auto& display : slot.value("displays", ordered_json::array())) {
                const std::string image = display.value("image", "");
                if (regions.count(image) == 0)
                    throw std::runtime_error("armature " + armature.value("name", "") + ", slot " +
                                             slot.value("name", "") + ": no picture named '" + image + "'");
            }
        }
    }
}

int run(const CommandLine& args) {
    const std::string name = args.get("name");
    const std::filesystem::path out(args.get("out"));

    AtlasBuilder builder;
    for (auto& item : ArtRecipe::render(args.get("images"), args.get("art")))
        builder.add(std::move(item.name), std::move(item.picture), item.extrude);
    const auto atlas = builder.build(kMaxSide);

    ordered_json skeleton{{"name", name}, {"armatures", ordered_json::array()}};
    std::istringstream sources(args.get("armatures"));
    for (std::string source; std::getline(sources, source, ',');) {
        if (source.empty()) continue;
        try {
            skeleton["armatures"].push_back(ordered_json::parse(RecipeFile::readText(source)));
        } catch (const ordered_json::parse_error& e) {
            throw std::runtime_error(source + ": " + e.what());
        }
    }
    const std::filesystem::path recipe = std::filesystem::path(args.get("art")) / "armatures.txt";
    if (std::filesystem::exists(recipe))
        for (auto& armature : ArmatureTemplate::fromRecipe(recipe.string(), args.get("art")))
            skeleton["armatures"].push_back(std::move(armature));
    std::set<std::string> armatureNames;
    for (const auto& armature : skeleton["armatures"])
        if (!armatureNames.insert(armature.value("name", "")).second)
            throw std::runtime_error(name + ": two armatures are named '" + armature.value("name", "") + "'");
    std::set<std::string> regionNames;
    ordered_json textureJson{{"imagePath", "texture.png"}, {"name", name}, {"SubTexture", ordered_json::array()}};
    for (const auto& r : atlas.regions) {
        regionNames.insert(r.name);
        textureJson["SubTexture"].push_back(
            {{"name", r.name}, {"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height}});
    }
    checkImages(skeleton, regionNames);
    const auto parsed = platform::skeleton::SkeletonParser::parse(skeleton.dump());
    if (!parsed) throw std::runtime_error(name + ": " + parsed.error);

    std::filesystem::create_directories(out);
    atlas.page.savePng((out / "texture.png").string());
    RecipeFile::writeText((out / "texture.json").string(), textureJson.dump(1) + "\n");
    RecipeFile::writeText((out / "skeleton.json").string(), skeleton.dump(1) + "\n");
    std::printf("soliva-armature: %s: %zu armatures, %zu pictures on %d x %d\n", name.c_str(),
                skeleton["armatures"].size(), atlas.regions.size(), atlas.page.width, atlas.page.height);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(CommandLine(argc, argv));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "soliva-armature: %s\n", e.what());
        return 1;
    }
}
