/*
 * Ties the asset manifests and the sound list to what the repository holds. One test pins the main
 * manifest entry by entry, another expects the platform manifest to have none, and the last
 * collects the named paths and looks each up among the authored files and in a list of generated
 * ones. That last check works in both directions, so adding or dropping an asset usually means
 * touching a manifest and the generated list together.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <pugixml.hpp>
#include <set>
#include <string>
#include <vector>

#include "GameDataFiles.hpp"

namespace {

using gamedata_test::GameDataFiles;

// The preloader replaces the first "{r}" of a value by the texture folder index.
std::string substituted(std::string value) {
    // Turns assets/textures/{r}x/game-atlas.atf into assets/textures/1x/game-atlas.atf, so paths
    // are checked for folder index 1 alone. A value without the mark passes through unchanged.
    const auto at = value.find("{r}");
    if (at != std::string::npos) value.replace(at, 3, "1");
    return value;
}

struct Entry {
    std::string type;
    std::vector<std::string> paths;
};

// The type decides which attributes count as paths. An attribute that is missing still adds an
// empty path, which the path test reports; an entry of a type not handled here keeps an empty
// list, so a new type needs its own branch.
std::vector<Entry> entriesOf(const std::string& manifest) {
    const auto doc = GameDataFiles::load(manifest);
    std::vector<Entry> out;
    for (auto e : doc.document_element().children()) {
        if (e.type() != pugi::node_element) continue;
        Entry entry{e.attribute("type").value(), {}};
        auto add = [&](const char* attr) { entry.paths.push_back(substituted(e.attribute(attr).value())); };
        if (entry.type == "file") add("path");
        if (entry.type == "font") add("config");
        if (entry.type == "texture") {
            add("image");
            add("config");
        }
        if (entry.type == "animation") {
            add("image");
            add("config");
            add("skeleton");
        }
        out.push_back(entry);
    }
    return out;
}

// Builds the row expected for an animation entry. The {r} stays in place because the order test
// compares the raw attribute values.
std::string animation(const std::string& name) {
    const std::string folder = "assets/animations/" + name + "/";
    return "animation name=" + name + " image=assets/textures/{r}x/game-atlas.atf config=" + folder +
           "texture.json skeleton=" + folder + "skeleton.json";
}

TEST(AssetManifests, MainManifestNamesTheShippedEntriesInOrder) {
    const auto doc = GameDataFiles::load("assets/config/assets.xml");
    std::vector<std::string> rows;
    for (auto e : doc.document_element().children()) {
        std::string row = e.attribute("type").value();
        // Attributes are joined in the order they are written, so swapping image and config in the
        // manifest fails the comparison even though the data is the same.
        for (auto a : e.attributes())
            if (std::string(a.name()) != "type") row += std::string(" ") + a.name() + "=" + a.value();
        rows.push_back(row);
    }
    const std::vector<std::string> expected = {
        "file path=assets/config/achievements.xml",
        "file path=assets/config/levels.xml",
        "file path=assets/config/sounds.xml",
        "texture image=assets/textures/{r}x/game-atlas.atf config=assets/textures/{r}x/game-atlas.xml",
        "file path=assets/config/fonts/Gotham-Book-50.xml",
        "file path=assets/config/fonts/Gotham-Book-20.xml",
        "file path=assets/config/fonts/Gotham-Medium-50.xml",
        "file path=assets/config/fonts/Gotham-Medium-20.xml",
        "file path=assets/config/fonts/HelveticaCyr-Bold-50.xml",
        "file path=assets/config/fonts/HelveticaCyr-Bold-20.xml",
        "file path=assets/config/fonts/HelveticaCyr-Upright-50.xml",
        "file path=assets/config/fonts/HelveticaCyr-Upright-20.xml",
        animation("dbFrames"),
        animation("dbPopups"),
    };
    EXPECT_EQ(rows, expected);
}

TEST(AssetManifests, PlatformManifestHasNoEntries) {
    const auto doc = GameDataFiles::load("assetsPlatformSpecific/config/assets.xml");
    // A file that could not be loaded would have no entries either; the root's name tells that
    // case from a list that is really empty.
    EXPECT_STREQ(doc.document_element().name(), "assets");
    EXPECT_TRUE(entriesOf("assetsPlatformSpecific/config/assets.xml").empty());
}

// Every path the manifests and the sound list name is authored in the repository or made by the asset build.
TEST(AssetManifests, EveryNamedPathIsAuthoredOrGenerated) {
    const auto generatedLines = GameDataFiles::lines("tests/assets/game/generated_assets.txt");
    const std::set<std::string> generated(generatedLines.begin(), generatedLines.end());
    // The set drops repeats, so a smaller size than the raw line count reveals a duplicate.
    ASSERT_EQ(generated.size(), generatedLines.size()) << "a generated path is listed twice";
    std::vector<std::string> named;
    for (const char* manifest : {"assets/config/assets.xml", "assetsPlatformSpecific/config/assets.xml"})
        for (const auto& e : entriesOf(manifest)) named.insert(named.end(), e.paths.begin(), e.paths.end());
    const auto sounds = GameDataFiles::load("assets/config/sounds.xml");
    // Sound paths are taken as written, without the {r} replacement used for manifest entries.
    for (auto s : sounds.document_element().children("sound")) named.emplace_back(s.attribute("path").value());
    for (const auto& path : named) {
        EXPECT_FALSE(path.empty());
        const bool authored = GameDataFiles::exists(path);
        // Works as an exclusive or: exactly one of the two must hold. A path found in both places
        // fails just like one found in neither, and the message says which case it was.
        EXPECT_NE(authored, generated.count(path) == 1)
            << path << (authored ? " is authored and also listed as generated" : " is neither authored nor generated");
    }
    // Nothing is generated that no manifest asks for.
    for (const auto& path : generated) EXPECT_NE(std::find(named.begin(), named.end(), path), named.end()) << path;
}

}  // namespace
