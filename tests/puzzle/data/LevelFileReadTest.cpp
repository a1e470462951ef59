// The level file's field readers, for child elements and attributes alike, and the typed description of a Level
// element they make for the board builder.
#include <gtest/gtest.h>

#include <optional>
#include <pugixml.hpp>
#include <string>

#include "puzzle/data/LevelFile.hpp"

namespace {

using core::common::BigInt;
using puzzle::data::LevelFile;
using puzzle::data::LevelFileDescription;

// A pugixml node is only a handle into its document, so callers keep the returned document in a
// local for as long as they use nodes from it. The parse check is an EXPECT because an ASSERT
// can't be used in a function that returns a value; on a parse error the text is printed and the
// test goes on with whatever was loaded.
pugi::xml_document parsed(const std::string& text) {
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(text.c_str())) << text;
    return doc;
}

// Each text goes through three readers: integer from an element, number from an element, integer
// from an attribute. An empty optional in the table means the reader must hand back the caller's
// default, here -99, a value no row contains, so a default can't be mistaken for a number that was
// read.
TEST(LevelFileReaders, NumbersAreStrictDecimalInElementsAndAttributes) {
    struct Case {
        const char* text;
        std::optional<int> integer;
        std::optional<double> number;
    };
    // The two columns part where the readers differ. A leading plus is taken for an integer but
    // not for a number, so "+3" gives 3 and the default. Fractions and exponents are numbers only,
    // and 99999999999 is too large for an int yet fits a double, while 1e400 is too large even for
    // that. Text after the digits, as in "12abc", voids the whole value instead of yielding 12.
    const Case cases[] = {
        {"7", 7, 7},
        {" 7 ", 7, 7},
        {"018", 18, 18},  // not octal
        {"+3", 3, std::nullopt},
        {"-3", -3, -3},
        {"0.5", std::nullopt, 0.5},
        {".5", std::nullopt, 0.5},
        {"1e3", std::nullopt, 1000},
        {"12abc", std::nullopt, std::nullopt},
        {"1 2", std::nullopt, std::nullopt},
        {"0x10", std::nullopt, std::nullopt},
        {"+-1", std::nullopt, std::nullopt},
        {"--1", std::nullopt, std::nullopt},
        {"2147483647", 2147483647, 2147483647},
        {"99999999999", std::nullopt, 99999999999.0},
        {"inf", std::nullopt, std::nullopt},
        {"nan", std::nullopt, std::nullopt},
        {"1e400", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        // pugixml doesn't trim element text by default, so the blanks of " 7 " reach the reader,
        // which has to skip them itself.
        const auto element = parsed(std::string("<Level><F>") + c.text + "</F></Level>");
        const auto level = element.child("Level");
        EXPECT_EQ(LevelFile::intField(level, "F", -99), c.integer.value_or(-99)) << '"' << c.text << '"';
        EXPECT_EQ(LevelFile::numberField(level, "F", -99), c.number.value_or(-99)) << '"' << c.text << '"';
        // The same text in an attribute must give the same integer, so both sources follow one set
        // of rules.
        const auto attribute = parsed(std::string("<Tile a=\"") + c.text + "\"/>");
        EXPECT_EQ(LevelFile::intAttribute(attribute.child("Tile"), "a", -99), c.integer.value_or(-99))
            << '"' << c.text << '"';
    }
    const auto none = parsed("<Level/>");
    // A missing element or attribute gives the default as well, just like text that can't be read.
    EXPECT_EQ(LevelFile::intField(none.child("Level"), "F", -99), -99);
    EXPECT_EQ(LevelFile::intAttribute(none.child("Level"), "a", -99), -99);
}

// The flag and the big number are read from the same attribute to show that they follow different
// rules. The flag is true for a lone 1, blanks around it allowed, while the number reader takes
// any whole decimal.
TEST(LevelFileReaders, AttributeFlagsAndValues) {
    struct Case {
        const char* text;
        bool one;
        std::optional<std::string> value;
    };
    // "01" is the telling row: it reads as the number 1 but isn't a set flag, so the flag can't be
    // derived from the parsed number. The word "true" doesn't set it either. The 30-digit row is
    // far beyond 64 bits and must come back digit for digit.
    const Case cases[] = {
        {"1", true, "1"},          {" 1 ", true, "1"},
        {"0", false, "0"},         {"true", false, std::nullopt},
        {"01", false, "1"},        {"40", false, "40"},
        {"-5", false, "-5"},       {"4a", false, std::nullopt},
        {"", false, std::nullopt}, {"123456789012345678901234567890", false, "123456789012345678901234567890"},
    };
    for (const auto& c : cases) {
        const auto doc = parsed(std::string("<Tile a=\"") + c.text + "\"/>");
        const auto tile = doc.child("Tile");
        EXPECT_EQ(LevelFile::oneAttribute(tile, "a"), c.one) << '"' << c.text << '"';
        const auto value = LevelFile::bigIntAttribute(tile, "a");
        // The values are compared as text, which also shows that leading zeros are gone after
        // reading: "01" comes back as "1". An unreadable attribute is an empty optional, not a
        // zero.
        EXPECT_EQ(value ? std::optional<std::string>(value->toString()) : std::nullopt, c.value)
            << '"' << c.text << '"';
    }
    const auto doc = parsed("<Tile/>");
    EXPECT_FALSE(LevelFile::oneAttribute(doc.child("Tile"), "a"));
    // Absence is an empty optional too, so a caller can tell it from a written 0.
    EXPECT_FALSE(LevelFile::bigIntAttribute(doc.child("Tile"), "a"));
}

// Tabs and carriage returns are layout and vanish, while a space inside a row is a cell and stays,
// as in "12 o". Blank lines at either end are dropped, but one between two rows is kept as an
// empty row, so the rows below it keep their position. Text of nothing but white space gives no
// rows at all.
TEST(LevelFileReaders, AGridKeepsSpacesAndDropsTabsAndReturns) {
    EXPECT_EQ(LevelFile::grid("\n\t\t12 o\r\n\t\t3#,\t\n"), (std::vector<std::string>{"12 o", "3#,"}));
    EXPECT_EQ(LevelFile::grid("1\n\n2"), (std::vector<std::string>{"1", "", "2"}));
    EXPECT_TRUE(LevelFile::grid(" \n\t").empty());
}

TEST(LevelFileDescriptionTest, ALevelWithEveryField) {
    // The indentation inside this raw string is part of the input: the spaces before the grid rows
    // reach the grid reader and show up in the expected rows below.
    const auto doc = parsed(R"(<Level>
        <FUELevelID>2</FUELevelID><MatchSize>3</MatchSize><MaxTileSize>4</MaxTileSize>
        <TileColors>2</TileColors><TileSpawnColors>1</TileSpawnColors>
        <PercentTileScoreVarience>0.25</PercentTileScoreVarience>
        <ThresholdForHilightingHighestValue>64</ThresholdForHilightingHighestValue>
        <RandomizeColors>true</RandomizeColors>
        <GridLayout>
            1=2
            o|,
        </GridLayout>
        <GridLayout>12</GridLayout>
        <_gGlassSpaces>s.S</_gGlassSpaces>
        <SpecificTiles>
            <Tile col="1" row="0" color="2" size="3" isVertical="1" generation="40" numToxins="2"/>
            <!-- a comment is no tile -->
            <Other isDivisibleTile="1" isImmovable="1"/>
        </SpecificTiles>
        <GoalCriteria><_nScore>1500</_nScore><TotalScoreLower/><ClearWalls/></GoalCriteria>
    </Level>)");
    const LevelFileDescription d = LevelFile::describe(doc.child("Level"));
    EXPECT_EQ(d.fueLevelID, 2);
    EXPECT_EQ(d.matchSize, 3);
    EXPECT_EQ(d.maxTileSize, 4);
    EXPECT_EQ(d.tileColors, 2);
    EXPECT_EQ(d.tileSpawnColors, 1);
    EXPECT_EQ(d.percentTileScoreVariance, 0.25);
    EXPECT_EQ(d.thresholdForHilightingHighestValue, 64);
    EXPECT_TRUE(d.randomizeColors);
    // White space is stripped from the ends of the whole grid text, not from each row. The first
    // row therefore loses its indentation and reads "1=2", while the second keeps its 12 leading
    // spaces. Repeated GridLayout elements become separate grids in document order.
    EXPECT_EQ(d.gridLayouts,
              (std::vector<std::vector<std::string>>{{"1=2", "            o|,"}, {"12"}}));  // spaces are cells
    EXPECT_EQ(d.glassSpaces, (std::vector<std::string>{"s.S"}));
    // This is an ASSERT because the next lines index both tiles. The XML comment adds no tile, and
    // the element called Other does, so a child element counts whatever its name.
    ASSERT_EQ(d.specificTiles.size(), 2U);
    const auto& first = d.specificTiles[0];
    EXPECT_EQ(std::tie(first.col, first.row, first.color, first.size, first.numToxins), std::tuple(1, 0, 2, 3, 2));
    EXPECT_TRUE(first.isVertical);
    EXPECT_FALSE(first.isDivisibleTile);
    EXPECT_EQ(first.generation->toString(), "40");
    const auto& second = d.specificTiles[1];
    // The second tile sets just two flags, so this shows the defaults: -1 for column, row and
    // colour, size 1 and no toxins.
    EXPECT_EQ(std::tie(second.col, second.row, second.color, second.size, second.numToxins),
              std::tuple(-1, -1, -1, 1, 0));
    EXPECT_TRUE(second.isDivisibleTile);
    EXPECT_TRUE(second.isImmovable);
    // A tile without the attribute has no generation at all, which stays distinct from a
    // generation of 0.
    EXPECT_FALSE(second.generation);
    EXPECT_EQ(d.goal.scoreRequired, 1500);
    // The empty elements TotalScoreLower and ClearWalls switch their goals on by being present;
    // their text isn't needed. TotalScoreHigher isn't in the level, so it stays off.
    EXPECT_TRUE(d.goal.isTotalScoreLower);
    EXPECT_TRUE(d.goal.doClearWalls);
    EXPECT_FALSE(d.goal.isTotalScoreHigher);
}

// Both levels must give the same result: one has no fields, the other has fields whose text can't
// be read. A bad value is never read in part, so "3abc" gives the match size 2, not 3, and "2.5"
// gives three colours, not two.
TEST(LevelFileDescriptionTest, AbsentOrUnreadableFieldsTakeTheirDefaults) {
    for (const char* text :
         {"<Level/>",
          "<Level><MatchSize>3abc</MatchSize><MaxTileSize>x</MaxTileSize><TileColors>2.5</TileColors>"
          "<PercentTileScoreVarience>0x10</PercentTileScoreVarience><RandomizeColors>yes</RandomizeColors>"
          "<FUELevelID>+-1</FUELevelID></Level>"}) {
        const auto doc = parsed(text);
        const LevelFileDescription d = LevelFile::describe(doc.child("Level"));
        EXPECT_EQ(d.fueLevelID, -1) << text;
        EXPECT_EQ(d.matchSize, 2) << text;
        EXPECT_EQ(d.maxTileSize, 3) << text;
        EXPECT_EQ(d.tileColors, 3) << text;
        EXPECT_EQ(d.tileSpawnColors, 3) << text;
        EXPECT_EQ(d.percentTileScoreVariance, 0) << text;
        EXPECT_FALSE(d.randomizeColors) << text;
        EXPECT_TRUE(d.gridLayouts.empty()) << text;
        // No glass layout is an empty optional, whereas absent grids and tiles are empty lists.
        EXPECT_FALSE(d.glassSpaces) << text;
        EXPECT_TRUE(d.specificTiles.empty()) << text;
        EXPECT_EQ(d.goal.scoreRequired, 0) << text;
    }
    // The spawn colours follow the level's colours when absent.
    const auto doc = parsed("<Level><TileColors>2</TileColors></Level>");
    // With the default of three colours a fixed default of 3 would look the same; a level of 2
    // colours tells the two apart.
    EXPECT_EQ(LevelFile::describe(doc.child("Level")).tileSpawnColors, 2);
}

// A row holds at most one value out of range and names the exact message expected, or none. Values
// on the bounds, such as MatchSize 4 and 16 toxins, must pass.
TEST(LevelFileRanges, EachNumberOutsideItsRangeIsListedWithItsField) {
    // This is 10 to the power 309, just beyond what a double can hold, so a level that uses it is
    // accepted only if the value isn't forced through a double.
    const std::string digits310 = "1" + std::string(309, '0');
    // A 9 and 1000 zeros make 1001 digits, one more than the allowed 1000.
    const std::string digits1001 = "9" + std::string(1000, '0');
    struct Case {
        std::string body;
        std::string listed;  // empty: the level is within every range
    };
    // A message quotes the text from the file, not a converted value: 99999999999 doesn't fit an
    // int but is still listed with its own digits. Long values are cut short and followed by their
    // full length, so "1-" and 1001 digits give 1003 characters. Tiles are numbered from 1, and
    // leading zeros don't count against a limit, as 0009999 shows.
    const Case cases[] = {
        {"<MatchSize>1000000</MatchSize>", "MatchSize 1000000 is not 2 to 4"},
        {"<MatchSize>1</MatchSize>", "MatchSize 1 is not 2 to 4"},
        {"<MatchSize>4</MatchSize><MaxTileSize>1</MaxTileSize>", ""},
        {"<MaxTileSize>5</MaxTileSize>", "MaxTileSize 5 is not 1 to 4"},
        {"<TileColors>-1</TileColors>", "TileColors -1 is not 0 to 3"},
        {"<TileSpawnColors>4</TileSpawnColors>", "TileSpawnColors 4 is not 0 to 3"},
        {"<NumMovesAllowed>99999999999</NumMovesAllowed>", "NumMovesAllowed 99999999999 is not 0 to 9999"},
        {"<NumMovesAllowed>-1</NumMovesAllowed>", "NumMovesAllowed -1 is not 0 to 9999"},
        {"<NumMovesAllowed>0009999</NumMovesAllowed>", ""},
        {"<FUELevelID>-2</FUELevelID>", "FUELevelID -2 is not -1 to 99"},
        {"<TreasureBonusValueChainMultiplier>-2</TreasureBonusValueChainMultiplier>",
         "TreasureBonusValueChainMultiplier -2 is not 0 to 2147483647"},
        {"<PercentTileScoreVarience>1.5</PercentTileScoreVarience>", "PercentTileScoreVarience 1.5 is not 0 to 1"},
        {"<ThresholdForHilightingHighestValue>-64</ThresholdForHilightingHighestValue>",
         "ThresholdForHilightingHighestValue -64 is below 0"},
        {"<GoalCriteria><_nScore>-5</_nScore></GoalCriteria>", "GoalCriteria _nScore -5 is below 0"},
        {"<StartingTotalScore>-120</StartingTotalScore>", "StartingTotalScore -120 is below 0"},
        {"<TargetScoreToUnlockNextStage>" + digits1001 + "</TargetScoreToUnlockNextStage>",
         "TargetScoreToUnlockNextStage 900000000000000000000000... (1001 characters) has more than 1000 digits"},
        {"<TreasureValueBase>" + digits310 + "</TreasureValueBase>", ""},
        {"<ThresholdValueStringForGoals>" + digits310 + "-" + digits310 + "0</ThresholdValueStringForGoals>", ""},
        {"<ThresholdValueStringForGoals>1-" + digits1001 + "</ThresholdValueStringForGoals>",
         "ThresholdValueStringForGoals 1-9000000000000000000000... (1003 characters) has a number of more than 1000 "
         "digits"},
        {"<SpecificTiles><Tile col=\"1\" numToxins=\"100000000\"/></SpecificTiles>",
         "specific tile 1 numToxins 100000000 is not 0 to 16"},
        {"<SpecificTiles><Tile numToxins=\"16\"/><Tile numToxins=\"2147483647\"/></SpecificTiles>",
         "specific tile 2 numToxins 2147483647 is not 0 to 16"},
        {"<SpecificTiles><Tile col=\"12\"/></SpecificTiles>", "specific tile 1 col 12 is not -1 to 11"},
        {"<SpecificTiles><Tile row=\"-2\"/></SpecificTiles>", "specific tile 1 row -2 is not -1 to 8"},
        {"<SpecificTiles><Tile color=\"4\"/></SpecificTiles>", "specific tile 1 color 4 is not -1 to 3"},
        {"<SpecificTiles><Tile size=\"6\"/></SpecificTiles>", "specific tile 1 size 6 is not 1 to 5"},
        {"<SpecificTiles><Tile generation=\"-40\"/></SpecificTiles>", "specific tile 1 generation -40 is below 0"},
        // No number at all is no range question: it reads as absent.
        {"<MatchSize>1e6</MatchSize><NumMovesAllowed>lots</NumMovesAllowed><PercentTileScoreVarience>inf"
         "</PercentTileScoreVarience>",
         ""},
    };
    for (const auto& c : cases) {
        const auto doc = parsed("<Level>" + c.body + "</Level>");
        const auto listed = LevelFile::describe(doc.child("Level")).outOfRange;
        if (c.listed.empty()) {
            // Some bodies run to hundreds of digits, so failure messages show just their first 80
            // characters.
            EXPECT_TRUE(listed.empty()) << c.body.substr(0, 80) << ": " << (listed.empty() ? "" : listed.front());
        } else {
            // Comparing the whole list also fails the row if a second, unexpected message turns
            // up.
            EXPECT_EQ(listed, std::vector<std::string>{c.listed}) << c.body.substr(0, 80);
        }
    }
}

TEST(LevelFileRanges, AWholeNumberOfMoreThanTheDigitCapIsNotRead) {
    // The parentheses matter: with braces, the string would be built from a list of two characters
    // instead of a count and a fill character.
    const std::string atCap(LevelFile::kMaxDigits, '7');
    const auto doc = parsed("<Level><A>" + atCap + "</A><B>" + atCap + "7</B><Tile g=\"" + atCap + "7\"/></Level>");
    const auto level = doc.child("Level");
    EXPECT_EQ(LevelFile::bigIntField(level, "A").toString(), atCap);
    // One digit over the cap, the field reads as 0 and the attribute below as an empty optional.
    // Neither is cut down to the digits that would fit.
    EXPECT_EQ(LevelFile::bigIntField(level, "B").toString(), "0");
    EXPECT_FALSE(LevelFile::bigIntAttribute(level.child("Tile"), "g"));
}

}  // namespace
