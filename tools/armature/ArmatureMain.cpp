// soliva-armature: builds one skeletal-animation library (texture.json, skeleton.json, and texture.png unless its
// pictures are packed into the game atlas: --atlas-xml) from its art recipe, one armature source per file and the
// armatures its templates make (armatures.txt in the art folder, when there is one), and checks the result with the
// game's skeleton reader.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "armature/ArmatureTemplate.hpp"
#include "common/ArtRecipe.hpp"
#include "common/AtlasBuilder.hpp"
#include "common/CommandLine.hpp"
#include "common/RecipeFile.hpp"
#include "platform/skeleton/SkeletonParser.hpp"

namespace {

using namespace tools;
using nlohmann::ordered_json;

// Collects picture regions and armatures, checks them against each other and only then writes the
// library's files. The regions come either from the XML of an already packed game atlas, which
// must therefore exist first, or from a page built here with this limit on its sides. Both ways
// fill the same AtlasBuilder::Result, so the later steps hardly differ. Failures travel as
// exceptions up to main, which prints them and returns 1.
constexpr int kMaxSide = 2048;

/// Every display image that the armatures name must be a region of the library's atlas.
void checkImages(const ordered_json& skeleton, const std::set<std::string>& regions) {
    // The const lookup of "armatures" does not create a missing key, so the caller must supply it;
    // run puts the array in from the start. Missing slots or displays are read as empty lists and
    // pass.
    for (const auto& armature : skeleton["armatures"]) {
        for (const auto& slot : armature.value("slots", ordered_json::array())) {
            for (const auto& display : slot.value("displays", ordered_json::array())) {
                // A display without an image is looked up as the empty name, so it is reported
                // like a misspelt one unless a region bears that name.
                const std::string image = display.value("image", "");
                if (regions.count(image) == 0)
                    throw std::runtime_error("armature " + armature.value("name", "") + ", slot " +
                                             slot.value("name", "") + ": no picture named '" + image + "'");
            }
        }
    }
}

/// The regions of the game atlas's XML that hold the library's pictures ("<library>/<picture>"), named by picture;
/// `imagePath` becomes the atlas's image.
std::vector<AtlasBuilder::Region> packedRegions(const std::string& xmlPath, const std::string& library,
                                                std::string& imagePath) {
    pugi::xml_document doc;
    const auto parsed = doc.load_file(xmlPath.c_str());
    if (!parsed) throw std::runtime_error(xmlPath + ": " + parsed.description());
    const auto root = doc.child("TextureAtlas");
    imagePath = root.attribute("imagePath").as_string();
    // This also catches a file with another root element: pugixml then yields a null node, whose
    // attribute reads as empty text.
    if (imagePath.empty()) throw std::runtime_error(xmlPath + ": no imagePath");
    const std::string prefix = library + "/";
    std::vector<AtlasBuilder::Region> regions;
    for (const auto sub : root.children("SubTexture")) {
        const std::string full = sub.attribute("name").as_string();
        // rfind from position 0 tests for a prefix. For library dbFrames, "dbFrames/wall" becomes
        // "wall"; the slash in the prefix keeps out a library whose name merely begins the same
        // way.
        if (full.rfind(prefix, 0) != 0) continue;
        regions.push_back({full.substr(prefix.size()), sub.attribute("x").as_int(), sub.attribute("y").as_int(),
                           sub.attribute("width").as_int(), sub.attribute("height").as_int()});
    }
    // No match gives an empty list rather than an error; checkPictures then fails on the first
    // picture the recipe names.
    return regions;
}

/// Every picture of the recipe is in the packed atlas.
void checkPictures(const std::string& recipe, const std::vector<AtlasBuilder::Region>& regions,
                   const std::string& xmlPath) {
    // The check runs one way: each non-empty recipe line needs its first word among the regions,
    // while packed regions that the recipe does not name are accepted.
    std::set<std::string> names;
    for (const auto& region : regions) names.insert(region.name);
    for (const auto& line : RecipeFile::read(recipe))
        if (!line.words.empty() && names.count(line.words[0]) == 0)
            throw std::runtime_error(recipe + ":" + std::to_string(line.number) + ": '" + line.words[0] +
                                     "' is not packed in " + xmlPath);
}

int run(const CommandLine& args) {
    const std::string name = args.get("name");
    const std::filesystem::path out(args.get("out"));

    // The pictures: packed into the game atlas already (--atlas-xml, each under "<library>/<picture>"), or onto
    // the library's own page.
    const bool packed = args.has("atlas-xml");
    // In the packed case only the regions are filled in. The page keeps its default state, so it
    // must be neither saved nor reported below.
    AtlasBuilder::Result atlas;
    std::string imagePath = "texture.png";
    if (packed) {
        // imagePath is passed by reference and overwritten, so texture.json will point at the game
        // atlas's image instead of texture.png.
        atlas.regions = packedRegions(args.get("atlas-xml"), name, imagePath);
        checkPictures(args.get("images"), atlas.regions, args.get("atlas-xml"));
    } else {
        AtlasBuilder builder;
        for (auto& item : ArtRecipe::render(args.get("images"), args.get("art")))
            builder.add(std::move(item.name), std::move(item.picture), item.extrude);
        // Packing comes after the loop because it needs all the pictures; the regions it returns
        // are what the armatures are checked against.
        atlas = builder.build(kMaxSide);
    }

    ordered_json skeleton{{"name", name}, {"armatures", ordered_json::array()}};
    std::istringstream sources(args.get("armatures"));
    // The list is split at commas, so a path cannot contain one. "a.json,,b.json" gives three
    // pieces, of which the empty one is skipped.
    for (std::string source; std::getline(sources, source, ',');) {
        if (source.empty()) continue;
        try {
            // Only parse errors are caught and given the source's path; other exceptions reach
            // main unchanged.
            skeleton["armatures"].push_back(ordered_json::parse(RecipeFile::readText(source)));
        } catch (const ordered_json::parse_error& e) {
            throw std::runtime_error(source + ": " + e.what());
        }
    }
    // Armatures made from templates are optional and follow those of the source files in the
    // output.
    const std::filesystem::path recipe = std::filesystem::path(args.get("art")) / "armatures.txt";
    if (std::filesystem::exists(recipe))
        for (auto& armature : ArmatureTemplate::fromRecipe(recipe.string(), args.get("art")))
            skeleton["armatures"].push_back(std::move(armature));
    // fromRecipe finds duplicates only among its own lines; this pass also covers the source files
    // and clashes between the two. A missing name counts as empty, so two unnamed armatures are
    // refused as well.
    std::set<std::string> armatureNames;
    for (const auto& armature : skeleton["armatures"])
        if (!armatureNames.insert(armature.value("name", "")).second)
            throw std::runtime_error(name + ": two armatures are named '" + armature.value("name", "") + "'");
    std::set<std::string> regionNames;
    ordered_json textureJson{{"imagePath", imagePath}, {"name", name}, {"SubTexture", ordered_json::array()}};
    for (const auto& r : atlas.regions) {
        regionNames.insert(r.name);
        textureJson["SubTexture"].push_back(
            {{"name", r.name}, {"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height}});
    }
    checkImages(skeleton, regionNames);
    // The reader is given the same data that is written below, which differs only in its
    // indentation.
    const auto parsed = platform::skeleton::SkeletonParser::parse(skeleton.dump());
    if (!parsed) throw std::runtime_error(name + ": " + parsed.error);

    // The checks all precede the first write, so input they reject leaves an earlier output as it
    // was.
    std::filesystem::create_directories(out);
    if (!packed) atlas.page.savePng((out / "texture.png").string());
    RecipeFile::writeText((out / "texture.json").string(), textureJson.dump(1) + "\n");
    RecipeFile::writeText((out / "skeleton.json").string(), skeleton.dump(1) + "\n");
    if (packed) {
        std::printf("soliva-armature: %s: %zu armatures, %zu pictures in %s\n", name.c_str(),
                    skeleton["armatures"].size(), atlas.regions.size(), imagePath.c_str());
    } else {
        std::printf("soliva-armature: %s: %zu armatures, %zu pictures on %d x %d\n", name.c_str(),
                    skeleton["armatures"].size(), atlas.regions.size(), atlas.page.width, atlas.page.height);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        // The command line is built inside the try block, so an exception from it is also reported
        // and turned into exit code 1.
        return run(CommandLine(argc, argv));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "soliva-armature: %s\n", e.what());
        return 1;
    }
}
