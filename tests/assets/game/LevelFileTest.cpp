/*
 * Checks the authored level list: its structure, the cells of its grids, and the values pinned for
 * each section. A fixture parses the XML anew for every test, splits the root into sections and
 * gathers their levels in one flat list. Rules shared by all levels walk that list, while the
 * stage, tutorial and daily tests pick a section by its position, so they lean on the section
 * order that a test of its own verifies by name. Grid texts pass through GameDataFiles::gridRows
 * before they are measured or compared, so tab indentation and carriage returns do not count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <pugixml.hpp>
#include <set>
#include <string>
#include <vector>

#include "GameDataFiles.hpp"

namespace {

using gamedata_test::GameDataFiles;

const std::string kLevels = "assets/config/levels.xml";

// The characters a grid layout may hold in our file (a space would be an indentation slip: the builder reads it
// as a cell).
const std::string kLayoutChars = "#,123oda@xXyYzZ=|.";
// A glass grid lays glass of strength 1 or 2 with "s" or "S" and none with ".".
const std::string kGlassChars = "sS.";

// Stray text between elements is left out, so positions in the result count elements only. The
// nodes are handles into the document and must not outlive it.
std::vector<pugi::xml_node> elementChildren(const pugi::xml_node& node) {
    std::vector<pugi::xml_node> out;
    for (auto child : node.children())
        if (child.type() == pugi::node_element) out.push_back(child);
    return out;
}

// A level with a readable position for failure messages: section and index join to "Tutorial2" for
// the third tutorial, as the index starts at 0 in each section. The node stays valid only while
// the fixture's document does.
struct LevelRef {
    std::string section;
    int index;
    pugi::xml_node node;
};

class LevelFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The document has to sit in its member before any node is taken from it. A missing file
        // is recorded as a failure by the loader but does not stop here: the root is then null and
        // both lists stay empty.
        doc = GameDataFiles::load(kLevels);
        sections = elementChildren(doc.document_element());
        // Labels are paired with sections by position, not by element name. The loop's bound of 3
        // keeps a surplus section from reading past this array; such a section is left out of the
        // flat list.
        const char* names[] = {"Stage", "Tutorial", "DailyChallenge"};
        for (std::size_t s = 0; s < sections.size() && s < 3; ++s) {
            int i = 0;
            for (auto level : elementChildren(sections[s])) all.push_back({names[s], i++, level});
        }
    }

    // A missing section comes back as an empty list, so a test fails at its own size or coverage
    // check instead of indexing out of range.
    [[nodiscard]] std::vector<pugi::xml_node> section(std::size_t s) const {
        return s < sections.size() ? elementChildren(sections[s]) : std::vector<pugi::xml_node>{};
    }

    // Owns the tree that the two lists below point into; loading it again would leave both stale.
    pugi::xml_document doc;
    std::vector<pugi::xml_node> sections;
    std::vector<LevelRef> all;
};

TEST_F(LevelFile, HasTheThreeSectionsInOrder) {
    // Must stop the test on failure, because the next lines index the three sections directly.
    ASSERT_EQ(sections.size(), 3U);
    EXPECT_STREQ(sections[0].name(), "Stages");
    EXPECT_STREQ(sections[1].name(), "Tutorials");
    EXPECT_STREQ(sections[2].name(), "DailyChallenges");
    for (const auto& level : all) EXPECT_STREQ(level.node.name(), "Level") << level.section << level.index;
}

// Both kinds of grid are optional here, and a level may hold several of each; whatever is present
// gets checked.
TEST_F(LevelFile, EveryLayoutIsAGridOfKnownCellsAtMostNineRowsHigh) {
    for (const auto& level : all) {
        const std::string where = level.section + std::to_string(level.index);
        for (const char* tag : {"GridLayout", "_gGlassSpaces"}) {
            for (auto grid : level.node.children(tag)) {
                const auto rows = GameDataFiles::gridRows(grid.text().get());
                // Only blank text yields no rows. The test stops then because the width check
                // below needs a first row.
                ASSERT_FALSE(rows.empty()) << where << " " << tag;
                EXPECT_LE(rows.size(), 9U) << where;
                for (const auto& row : rows) {
                    // Every row is measured against the first, which makes the grid a rectangle. A
                    // blank line inside the text is kept as a row of length 0 and fails here.
                    EXPECT_EQ(row.size(), rows.front().size()) << where << " row '" << row << "'";
                    const std::string& known = std::string(tag) == "GridLayout" ? kLayoutChars : kGlassChars;
                    for (char ch : row)
                        EXPECT_NE(known.find(ch), std::string::npos)
                            << where << " has '" << ch << "' in row '" << row << "'";
                }
            }
        }
    }
}

TEST_F(LevelFile, TwoCellTilesHaveAPlayablePartnerInTheGrid) {
    for (const auto& level : all) {
        for (auto grid : level.node.children("GridLayout")) {
            const auto rows = GameDataFiles::gridRows(grid.text().get());
            // Takes the column first although the text is stored by rows. Outside the grid it
            // answers with a zero character, which the partner check treats as no cell.
            auto at = [&rows](std::size_t c, std::size_t r) {
                return r < rows.size() && c < rows[r].size() ? rows[r][c] : '\0';
            };
            // Covered cells are skipped, so walk the grid as the builder does: column by column.
            std::set<std::pair<std::size_t, std::size_t>> covered;
            // Partners lie to the right or below, so in this order a cell is always marked as
            // covered before the walk reaches it.
            for (std::size_t c = 0; c < rows.front().size(); ++c)
                for (std::size_t r = 0; r < rows.size(); ++r) {
                    // A covered cell belongs to the tile that claimed it, so a "=" or "|" written
                    // there starts no tile of its own and needs no partner.
                    if (covered.count({c, r}) != 0) continue;
                    const char ch = at(c, r);
                    if (ch != '=' && ch != '|') continue;
                    // "=" claims the cell to its right and "|" the one below. In the first stage's
                    // grid, "=" at column 1, row 0 claims (2, 0), and "|" at column 0, row 1
                    // claims (0, 2).
                    const std::size_t pc = ch == '=' ? c + 1 : c;
                    const std::size_t pr = ch == '=' ? r : r + 1;
                    const char partner = at(pc, pr);
                    EXPECT_TRUE(partner != '\0' && partner != '#')
                        << level.section << level.index << " cell (" << c << ", " << r << ")";
                    covered.insert({pc, pr});
                }
        }
    }
}

// Values are compared as text, so a number written another way, such as 010000 for 10000, fails
// too. Changing a stage in the level file means changing this table with it.
TEST_F(LevelFile, StagesCarryTheirCatalogueValues) {
    struct Stage {
        const char* name;
        const char* target;
        const char* moves;
        const char* colors;
        const char* maxSize;
        std::size_t cols;
        std::size_t rows;
    };
    const Stage expected[] = {
        {"egg", "10000", "18", "2", "2", 5, 6},
        {"caterpillar", "300000", "20", "3", "2", 6, 6},
        {"chrysalis", "250000", "20", "2", "3", 6, 7},
        {"soliva", "20000000", "40", "3", "3", 6, 7},
    };
    const auto stages = section(0);
    // The table covers the first four stages; the fifth has no grid or target and is checked
    // separately at the end.
    ASSERT_EQ(stages.size(), 5U);
    for (std::size_t i = 0; i < 4; ++i) {
        const auto& e = expected[i];
        const auto level = stages[i];
        EXPECT_STREQ(level.attribute("playerFacingName").value(), e.name);
        EXPECT_STREQ(level.child_value("TargetScoreToUnlockNextStage"), e.target) << e.name;
        EXPECT_STREQ(level.child_value("NumMovesAllowed"), e.moves) << e.name;
        EXPECT_STREQ(level.child_value("TileColors"), e.colors) << e.name;
        EXPECT_STREQ(level.child_value("MaxTileSize"), e.maxSize) << e.name;
        EXPECT_STREQ(level.child_value("ThresholdForHilightingHighestValue"), "64") << e.name;
        // On a node, empty() asks whether the element is missing, not whether its text is blank,
        // so even an empty ScoreSystem element fails.
        EXPECT_TRUE(level.child("ScoreSystem").empty()) << e.name;
        EXPECT_TRUE(level.child("GoalCriteria").empty()) << e.name;
        const auto rows = GameDataFiles::gridRows(level.child_value("GridLayout"));
        ASSERT_EQ(rows.size(), e.rows) << e.name;
        EXPECT_EQ(rows.front().size(), e.cols) << e.name;
    }
    // For these two stages every cell is pinned; the table above pins only the grid dimensions.
    EXPECT_EQ(GameDataFiles::gridRows(stages[0].child_value("GridLayout")),
              (std::vector<std::string>{"o=1=1", "|1|o2", "2o2=1", "=1o|1", "o=222", "1oooo"}));
    EXPECT_EQ(GameDataFiles::gridRows(stages[2].child_value("GridLayout")),
              (std::vector<std::string>{",,,,o,", ",o,,,,", ",o,,o,", ",,,,,,", ",,o,,o", ",o,,,,", "o,,o,,"}));
    const auto flight = stages[4];
    EXPECT_STREQ(flight.attribute("playerFacingName").value(), "flight");
    EXPECT_TRUE(flight.child("GridLayout").empty());
    EXPECT_TRUE(flight.child("TargetScoreToUnlockNextStage").empty());
}

TEST_F(LevelFile, TutorialsCarryTheirIdsAndLayouts) {
    struct Tutorial {
        const char* id;
        const char* colors;
        const char* maxSize;
        std::vector<std::string> rows;
    };
    // The ids are not consecutive: the third entry has id 5, so position and id must not be mixed
    // up.
    const Tutorial expected[] = {
        {"1", "2", "2", {"ooooo", "ooooo", "ooooo", "ooooo", "ooooo"}},
        {"2", "3", "2", {"|=3=22", "12=1=1", "2=2|=3", "1|o1=1", "o3oooo", "oooooo"}},
        {"5", "3", "3", {"=21312", "=3=221", "3|32||", "13|123", "=3131|", "1|3=11", "221312"}},
    };
    const auto tutorials = section(1);
    ASSERT_EQ(tutorials.size(), 3U);
    for (std::size_t i = 0; i < 3; ++i) {
        const auto level = tutorials[i];
        EXPECT_STREQ(level.child_value("FUELevelID"), expected[i].id);
        EXPECT_STREQ(level.child_value("TileColors"), expected[i].colors);
        EXPECT_STREQ(level.child_value("MatchSize"), "2");
        EXPECT_STREQ(level.child_value("MaxTileSize"), expected[i].maxSize);
        EXPECT_EQ(GameDataFiles::gridRows(level.child_value("GridLayout")), expected[i].rows);
        // A move budget would end the level before the script's last tap.
        EXPECT_TRUE(level.child("NumMovesAllowed").empty()) << "tutorial " << i;
    }
    // Looking up a child of a missing element is harmless in pugixml and ends in an empty string,
    // so a lost GoalCriteria shows up as a mismatch.
    EXPECT_STREQ(tutorials[0].child("GoalCriteria").child_value("Score"), "1000");
}

TEST_F(LevelFile, DailyPoolCoversEveryKindWithSmallTilesAndScoreSpread) {
    const auto pool = section(2);
    EXPECT_GE(pool.size(), 14U);
    const std::set<std::string> kinds = {"clearLow", "clearHigh", "lowScore", "highScore", "treasureBonus"};
    // The goal each kind is judged by, and whether a lower score is the better one.
    const std::map<std::string, std::string> goalOf = {{"clearLow", "AllTilesScoreLower"},
                                                       {"clearHigh", "AllTilesScoreHigher"},
                                                       {"lowScore", "TotalScoreLower"},
                                                       {"highScore", "TotalScoreHigher"},
                                                       {"treasureBonus", "TotalScoreHigher"}};
    std::set<std::string> seen;
    for (std::size_t i = 0; i < pool.size(); ++i) {
        const auto level = pool[i];
        const std::string kind = level.attribute("type").value();
        const std::string where = "daily " + std::to_string(i) + " (" + kind + ")";
        // Stops at an unknown kind, since the goal lookup below throws for a key it does not hold.
        // A new kind has to be added to both tables.
        ASSERT_EQ(kinds.count(kind), 1U) << where;
        seen.insert(kind);
        EXPECT_TRUE(level.attribute("playerFacingName").empty()) << where;
        EXPECT_TRUE(level.child("FUELevelID").empty()) << where;
        const auto maxSize = level.child("MaxTileSize");
        ASSERT_FALSE(maxSize.empty()) << where;
        EXPECT_LE(maxSize.text().as_int(), 3) << where;
        EXPECT_GE(maxSize.text().as_int(), 2) << where;
        // A missing variance reads as 0 and passes; a missing move budget on the next line also
        // reads as 0 but fails, so only the budget is mandatory.
        EXPECT_LE(level.child("PercentTileScoreVarience").text().as_double(0), 0.1) << where;
        EXPECT_GT(level.child("NumMovesAllowed").text().as_int(0), 0) << where;
        EXPECT_FALSE(level.child("GoalCriteria").child(goalOf.at(kind).c_str()).empty()) << where;
        if (kind == "treasureBonus") {
            EXPECT_GT(level.child("TreasureValueBase").text().as_llong(0), 0) << where;
            // One wall letter anywhere in the grid is enough. A level without a grid gives no rows
            // and therefore fails.
            const auto rows = GameDataFiles::gridRows(level.child_value("GridLayout"));
            const bool hasWall = std::any_of(rows.begin(), rows.end(), [](const std::string& row) {
                return row.find_first_of("xXyYzZ") != std::string::npos;
            });
            EXPECT_TRUE(hasWall) << where;
        }
        const bool lowerIsBetter = kind == "clearLow" || kind == "lowScore";
        // A missing ScoreSystem counts as "add". Kinds where a lower score wins must name another
        // system, and the others must not: a clearLow level without the element compares false
        // with true and fails.
        const std::string system = level.child("ScoreSystem").empty() ? "add" : level.child_value("ScoreSystem");
        EXPECT_EQ(system != "add", lowerIsBetter) << where;
    }
    // Unknown kinds were stopped above, so a difference here means that some kind has no level in
    // the pool.
    EXPECT_EQ(seen, kinds);
}

// The threshold text is one decimal number or LOW-HIGH; the draw keeps LOW's trailing zeros as the unit, so HIGH
// must be at least LOW and the range must hold more than one value of that unit or none.
TEST_F(LevelFile, GoalThresholdsAreWellFormedRanges) {
    for (const auto& level : all) {
        const auto node = level.node.child("ThresholdValueStringForGoals");
        if (node.empty()) continue;
        const std::string text = node.text().get();
        const std::string where = level.section + std::to_string(level.index) + " '" + text + "'";
        const auto dash = text.find('-');
        // Signs, blanks and decimal points are refused, and so is empty text. With "10-20-30" the
        // split at the first dash leaves "20-30" as the upper part, which fails as well.
        auto digits = [](const std::string& s) {
            return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
        };
        if (dash == std::string::npos) {
            EXPECT_TRUE(digits(text)) << where;
            continue;
        }
        const std::string low = text.substr(0, dash);
        const std::string high = text.substr(dash + 1);
        ASSERT_TRUE(digits(low) && digits(high)) << where;
        EXPECT_LT(std::stoll(low), std::stoll(high)) << where;
        const auto lastDigit = low.find_last_not_of('0');
        // Counts the trailing zeros of LOW: for 1500 the last other digit is at index 1, giving 4
        // - 1 - 1 = 2. A LOW made of zeros alone counts all its digits.
        const auto zeros = lastDigit == std::string::npos ? low.size() : low.size() - 1 - lastDigit;
        // At least one digit of HIGH must remain after the cut, as std::stoll throws on an empty
        // string.
        ASSERT_LT(zeros, high.size()) << where;
        const auto lowUnits = low.substr(0, low.size() - zeros);
        // Compares both ends in LOW's unit. 1500-3000 becomes 15 < 30 and passes; 1500-1599
        // becomes 15 < 15 and fails although the plain numbers rise. A LOW of 0 leaves no digits
        // and counts as 0.
        EXPECT_LT(std::stoll(lowUnits.empty() ? "0" : lowUnits), std::stoll(high.substr(0, high.size() - zeros)))
            << where;
    }
}

}  // namespace
