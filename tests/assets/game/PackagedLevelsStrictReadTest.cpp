// The packaged level file reads the same through the level file's strict readers as through a lenient reading
// (leading digits taken, trailing text ignored, hexadecimal reals and attribute numbers accepted): every field the
// board builder reads is a plain decimal text there, so no level of the file changed when the builder moved to the
// strict readers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <pugixml.hpp>
#include <string>

#include "GameDataFiles.hpp"
#include "puzzle/data/LevelFile.hpp"

namespace {

using gamedata_test::GameDataFiles;
using puzzle::data::LevelFile;
using puzzle::data::LevelFileDescription;

// Keeps three cases apart: no such element gives nullopt, blank text gives an empty string, and
// anything else comes back without its surrounding white space. The callers depend on the first
// two being different, or at least on being able to ask.
std::optional<std::string> childText(const pugi::xml_node& level, const char* name) {
    const auto node = level.child(name);
    if (!node) return std::nullopt;
    std::string text = node.text().as_string();
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Reads as many leading digits as there are: "12abc" gives 12, while "abc" gives the fallback
// because nothing was consumed. Missing and blank elements give the fallback too.
int lenientInt(const pugi::xml_node& level, const char* name, int absent) {
    const auto text = childText(level, name);
    if (!text || text->empty()) return absent;
    char* end = nullptr;
    const long value = std::strtol(text->c_str(), &end, 10);
    if (end == text->c_str()) return absent;
    // The clamp comes before the narrowing to int. Text too long for a long is cut to the largest
    // one by strtol and so ends at 1000000.
    return static_cast<int>(std::clamp<long>(value, -1000000, 1000000));
}

// std::strtod also takes hexadecimal reals, infinities and NaN. The last two are turned into 0,
// the same result as for missing or unreadable text.
double lenientReal(const pugi::xml_node& level, const char* name) {
    const auto text = childText(level, name);
    if (!text || text->empty()) return 0;
    char* end = nullptr;
    const double value = std::strtod(text->c_str(), &end);
    return end == text->c_str() || !std::isfinite(value) ? 0 : value;
}

TEST(PackagedLevelsStrictRead, EveryFieldOfTheBuilderReadsAsBefore) {
    const auto doc = GameDataFiles::load("assets/config/levels.xml");
    int levels = 0;
    int tiles = 0;
    for (const auto section : doc.document_element().children()) {
        if (section.type() != pugi::node_element) continue;
        int index = 0;
        for (const auto level : section.children()) {
            if (level.type() != pugi::node_element) continue;
            // The index moves on only for element nodes, so the label matches the level's position
            // in its section.
            const std::string where = std::string(section.name()) + " " + std::to_string(index++);
            ++levels;
            // The strict reader describes the whole level at once; each expectation below then
            // reads the same field again from the XML by the lenient way. The fallbacks passed
            // there are the defaults that the description must show when an element is absent.
            const LevelFileDescription d = LevelFile::describe(level);
            EXPECT_EQ(d.fueLevelID, lenientInt(level, "FUELevelID", -1)) << where;
            EXPECT_EQ(d.matchSize, lenientInt(level, "MatchSize", 2)) << where;
            EXPECT_EQ(d.maxTileSize, lenientInt(level, "MaxTileSize", 3)) << where;
            // Kept in a variable because it is also the fallback for TileSpawnColors: a level with
            // TileColors 2 and no spawn value is expected to spawn 2 colours.
            const int colours = lenientInt(level, "TileColors", 3);
            EXPECT_EQ(d.tileColors, colours) << where;
            EXPECT_EQ(d.tileSpawnColors, lenientInt(level, "TileSpawnColors", colours)) << where;
            // Compared exactly, without a tolerance, so the two readers must arrive at the same
            // double.
            EXPECT_EQ(d.percentTileScoreVariance, lenientReal(level, "PercentTileScoreVarience")) << where;
            EXPECT_EQ(d.thresholdForHilightingHighestValue, lenientReal(level, "ThresholdForHilightingHighestValue"))
                << where;
            // A missing element compares unequal to any text, so it counts as false, as does every
            // spelling other than "true".
            EXPECT_EQ(d.randomizeColors, childText(level, "RandomizeColors") == "true") << where;

            std::vector<pugi::xml_node> specific;
            for (const auto tile : level.child("SpecificTiles").children())
                if (tile.type() == pugi::node_element) specific.push_back(tile);
            // Stops on a difference, because the loop uses one index for both lists.
            ASSERT_EQ(d.specificTiles.size(), specific.size()) << where;
            for (std::size_t i = 0; i < specific.size(); ++i) {
                const auto& node = specific[i];
                const auto& tile = d.specificTiles[i];
                // A flag is on only when its attribute is exactly "1"; a missing attribute or the
                // text "true" means off.
                const auto one = [&](const char* name) {
                    return std::string_view(node.attribute(name).as_string()) == "1";
                };
                // The argument of as_int is the value used when the attribute is missing: -1 for
                // position and colour, 1 for size and 0 for toxins.
                EXPECT_EQ(tile.col, node.attribute("col").as_int(-1)) << where;
                EXPECT_EQ(tile.row, node.attribute("row").as_int(-1)) << where;
                EXPECT_EQ(tile.color, node.attribute("color").as_int(-1)) << where;
                EXPECT_EQ(tile.size, node.attribute("size").as_int(1)) << where;
                EXPECT_EQ(tile.numToxins, node.attribute("numToxins").as_int(0)) << where;
                EXPECT_EQ(tile.isVertical, one("isVertical")) << where;
                EXPECT_EQ(tile.isDivisibleTile, one("isDivisibleTile")) << where;
                EXPECT_EQ(tile.isImmovable, one("isImmovable")) << where;
                // Only the presence of a generation is compared here; whether its text can be read
                // is left to the next test.
                EXPECT_EQ(tile.generation.has_value(), !node.attribute("generation").empty()) << where;
                ++tiles;
            }
        }
    }
    // Keeps the test from passing with nothing compared, for instance when the sections hold no
    // levels.
    EXPECT_GE(levels, 20);
    std::printf("%d levels, %d specific tiles compared\n", levels, tiles);
}

/// No field the builder reads makes the strict reader log: each is a plain number where one is meant.
TEST(PackagedLevelsStrictRead, EveryNumberIsAPlainDecimal) {
    const auto doc = GameDataFiles::load("assets/config/levels.xml");
    for (const auto section : doc.document_element().children()) {
        for (const auto level : section.children()) {
            for (const char* name : {"FUELevelID", "MatchSize", "MaxTileSize", "TileColors", "TileSpawnColors"}) {
                // An absent field is fine, since the reader has a default for it. One that is
                // present goes to the parser even when its text is blank.
                if (const auto text = childText(level, name)) {
                    EXPECT_TRUE(LevelFile::parseInt(*text)) << section.name() << " " << name << " '" << *text << "'";
                }
            }
            for (const char* name : {"PercentTileScoreVarience", "ThresholdForHilightingHighestValue"}) {
                if (childText(level, name)) {
                    // A result of -1 is taken as a failed read, so a field that really held -1
                    // would be reported too.
                    EXPECT_NE(LevelFile::numberField(level, name, -1), -1) << section.name() << " " << name;
                }
            }
            for (const auto tile : level.child("SpecificTiles").children()) {
                for (const auto attribute : tile.attributes()) {
                    const std::string_view name = attribute.name();
                    if (name == "generation") {
                        EXPECT_TRUE(LevelFile::bigIntAttribute(tile, name)) << section.name() << " " << name;
                    } else if (name != "isVertical" && name != "isDivisibleTile" && name != "isImmovable") {
                        // Every attribute besides the generation and the three flags has to be an
                        // integer, including ones added later. A new attribute holding text must
                        // be excluded here.
                        EXPECT_TRUE(LevelFile::parseInt(attribute.value())) << section.name() << " " << name;
                    }
                }
            }
        }
    }
}

}  // namespace
