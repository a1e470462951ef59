/*
 * Checks the authored sound list against the names, paths and volumes written out here. Both tests
 * load the XML file and walk the sound elements under its root, turning each path into a name with
 * derivedName. The first test fixes the order and attributes of the entries, the second their
 * volumes. The helpers repeat the reading rules locally, so the tests need no sound manager.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <string>
#include <vector>

#include "GameDataFiles.hpp"

namespace {

using gamedata_test::GameDataFiles;

// The name the sound manager gives a sound without an id: the file name up to its first character that is not a
// letter, digit, underscore, blank or hyphen.
std::string derivedName(const std::string& path) {
    // Both kinds of slash end a folder. "assets/sounds/sfx/TileMerge.mp3" gives "TileMerge.mp3"
    // here and "TileMerge" after the loop, which stops at the dot.
    const auto slash = path.find_last_of("/\\");
    const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string name;
    for (char ch : file) {
        const bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' ||
                        ch == ' ' || ch == '-';
        // Stops rather than skips: "a.b.mp3" gives "a", not "abmp3".
        if (!ok) break;
        name += ch;
    }
    return name;
}

// The volume as the manager reads it: above 1 is a percentage, then clamped to 0..1.
double readVolume(const pugi::xml_node& sound) {
    const auto attr = sound.attribute("volume");
    // True only when the attribute is absent, which means full volume; an attribute with no text
    // goes on and reads as 0.
    if (attr.empty()) return 1.0;
    double v = attr.as_double();
    // 80 becomes 0.8, while exactly 1 stays 1 and is not taken as one percent.
    if (v > 1) v *= 0.01;
    return v;
}

// Adding, removing, renaming or moving a sound in the file means changing this list in the same
// way, since position counts.
TEST(SoundList, ListsTheThirtySixSoundsInOrder) {
    const std::vector<std::string> ids = {"GameMusic",
                                          "game_end",
                                          "HitDestructibleTile",
                                          "DestroyDestructibleTile",
                                          "HitGlassSpace",
                                          "MamaMatchNumbersSpread",
                                          "MamaMatchWindUp",
                                          "MamaMatchSlamDown",
                                          "intro_sting",
                                          "Success",
                                          "TileAppear",
                                          "TileGrab",
                                          "TileMerge",
                                          "TileRelease",
                                          "TileSwap",
                                          "TileSwapFail",
                                          "sfx_tile_match1",
                                          "sfx_tile_match2",
                                          "sfx_tile_match3",
                                          "sfx_tile_match4",
                                          "sfx_tile_match5",
                                          "sfx_tile_match6",
                                          "sfx_tile_match7",
                                          "sfx_tile_match8",
                                          "sfx_tile_match9",
                                          "sfx_popup_disappear",
                                          "sfx_popup_appear",
                                          "sfx_fuepopup_appear",
                                          "BeatHighScore",
                                          "ButtonClick",
                                          "FUEClick",
                                          "PointsCountUp",
                                          "TitleLift",
                                          "UIZappingIn",
                                          "UIZappingOut",
                                          "sfx_grid_slideIn"};
    const auto doc = GameDataFiles::load("assets/config/sounds.xml");
    std::vector<std::string> found;
    for (auto sound : doc.document_element().children("sound")) {
        const std::string path = sound.attribute("path").value();
        const std::string id = derivedName(path);
        found.push_back(id);
        // Rebuilding the path from the derived name also proves that nothing was cut from the file
        // name: "Tile(1).mp3" would derive "Tile" and fail here. The music track is the one entry
        // expected outside the sfx folder.
        EXPECT_EQ(path, id == "GameMusic" ? "assets/sounds/music/GameMusic.mp3" : "assets/sounds/sfx/" + id + ".mp3");
        // The derived names hold only for sounds without an id, so an explicit one must not
        // appear.
        EXPECT_TRUE(sound.attribute("id").empty()) << id;
        EXPECT_TRUE(sound.attribute("name").empty()) << id;
        // A missing attribute reads as an empty text and fails the comparison, so preload and type
        // must be written out on every sound.
        EXPECT_STREQ(sound.attribute("preload").value(), "1") << id;
        EXPECT_STREQ(sound.attribute("type").value(), "0") << id;
    }
    // Compares count, order and content at once. A duplicate fails here, and so does a file that
    // could not be loaded, because found is then empty.
    EXPECT_EQ(found, ids);
    // A child handle is empty when no such element exists, so the root must have no params element
    // at all.
    EXPECT_TRUE(doc.document_element().child("params").empty());
}

TEST(SoundList, VolumesAreTheListedOnesAndNeverAboveOne) {
    // Only the exceptions are listed; a sound not named here must read as 1.0, whether its volume
    // is left out or written as 1. A new quieter sound needs a row here.
    const std::vector<std::pair<std::string, double>> quieter = {{"HitDestructibleTile", 0.8},
                                                                 {"DestroyDestructibleTile", 0.8},
                                                                 {"intro_sting", 0.6},
                                                                 {"Success", 0.5},
                                                                 {"TileMerge", 0.5}};
    const auto doc = GameDataFiles::load("assets/config/sounds.xml");
    for (auto sound : doc.document_element().children("sound")) {
        const std::string id = derivedName(sound.attribute("path").value());
        double expected = 1.0;
        for (const auto& [name, v] : quieter)
            if (name == id) expected = v;
        const auto attr = sound.attribute("volume");
        // A written volume must not be one the manager would take as a percentage.
        if (!attr.empty()) {
            // Looks at the raw number, because the comparison below cannot tell the two forms
            // apart: a written 80 would read as 0.8 and pass there.
            EXPECT_LE(attr.as_double(), 1.0) << id;
        }
        // Allows for the last bits of rounding, and names the sound on failure because the loop
        // goes on to the next one.
        EXPECT_DOUBLE_EQ(readVolume(sound), expected) << id;
    }
}

}  // namespace
