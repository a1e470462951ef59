/*
 * Pins down the fixed values and small helpers that the puzzle code shares: colour tables, font
 * faces, name strings, the version check, digit grouping, the seeded shuffle and image tinting.
 * Most tests compare a constant or a pure function with literal values. Three pieces of state are
 * process-wide and need care: the sand shade counter, the font faces and the random sequence.
 * Tests that depend on them reset or seed them first, or put the old values back afterwards, so
 * that they hold in whatever order they run.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/common/util/RandomSeed.hpp"
#include "support/FakeTexture.hpp"
#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/Quad.hpp"
#include "puzzle/constants/Colors.hpp"
#include "puzzle/constants/DailyChallengeTypes.hpp"
#include "puzzle/constants/FontTypes.hpp"
#include "puzzle/constants/PanelNames.hpp"
#include "puzzle/constants/Version.hpp"
#include "puzzle/events/GameFlowEvent.hpp"
#include "puzzle/events/GameMessagingEvent.hpp"
#include "puzzle/utils/GameUtility.hpp"

namespace {

using core::common::BigInt;
using core::common::util::RandomSeed;
using puzzle::constants::Colors;
using puzzle::utils::GameUtility;

// The tile getters take the colour first and the size second. Fill ignores the size, which is why
// (2, 1) and (2, 5) must agree.
TEST(Palettes, StageTablesAndTileColours) {
    EXPECT_EQ(Colors::LEVEL_UI_LIGHTEST[4], Colors::LEVEL_UI_LIGHTEST[3]);
    EXPECT_EQ(Colors::LEVEL_UI[4], 0x916FFFU);
    EXPECT_EQ(Colors::getTileFill(2, 1), 0xFF9B14U);
    EXPECT_EQ(Colors::getTileFill(2, 5), 0xFF9B14U) << "every size of a colour looks alike";
    EXPECT_EQ(Colors::getTileOutline(6, 3), 0xFF9D96U);
    EXPECT_EQ(Colors::getTileBack(1, 2), 0x006A68U);
    EXPECT_EQ(Colors::getGridSpaceBackHighlightFill(0), 0xEEEEEEU);
    for (int c = 0; c < 7; ++c) EXPECT_EQ(Colors::getScoreBurstFill(c), Colors::getGridSpaceBackHighlightFill(c));
    // An index outside the table, above or below, yields 0 and does not read past its ends.
    EXPECT_EQ(Colors::getTileFill(9, 1), 0U);
    EXPECT_EQ(Colors::getGridSpaceBackHighlightFill(-1), 0U);
}

// Colour 0 is the exception to a fixed fill: each call moves a shared counter on, so equal
// arguments give different shades. The reset is needed because sand drawn earlier in the process
// would shift the whole sequence.
TEST(Palettes, SandTilesTakeTheShadesInTurn) {
    Colors::resetSandCounter();
    std::vector<Colors::Rgb> drawn;
    for (int i = 0; i < 10; ++i) drawn.push_back(Colors::getTileFill(0, 1));
    // After a reset the first draw is entry 1, not 0. With eight shades the eighth draw wraps to
    // entry 0, and the tenth is entry 2.
    const std::vector<Colors::Rgb> expected = {Colors::SAND_TILES[1], Colors::SAND_TILES[2], Colors::SAND_TILES[3],
                                               Colors::SAND_TILES[4], Colors::SAND_TILES[5], Colors::SAND_TILES[6],
                                               Colors::SAND_TILES[7], Colors::SAND_TILES[0], Colors::SAND_TILES[1],
                                               Colors::SAND_TILES[2]};
    EXPECT_EQ(drawn, expected);
}

TEST(Fonts, RussianTakesTheCyrillicFaces) {
    // Letter case does not matter, and "ru" counts in the region part too, as "xx-Ru" shows. The
    // refused list includes texts shorter than two letters.
    for (const char* language : {"ru-RU", "RU", "xx-Ru"})
        EXPECT_TRUE(puzzle::constants::FontTypes::isCyrillicLanguage(language));
    for (const char* language : {"en-US", "de-DE", "r", ""})
        EXPECT_FALSE(puzzle::constants::FontTypes::isCyrillicLanguage(language));
    using puzzle::constants::FontTypes;
    EXPECT_EQ(FontTypes::BOOK, "Gotham-Book-50");
    // Copies of the four faces, taken because useCyrillicFaces overwrites the static members
    // themselves. The check that follows is an EXPECT and not an ASSERT, so the restoring lines
    // run even after a mismatch and later tests see the usual faces.
    const auto saved = std::array{FontTypes::BOOK, FontTypes::BOOK_SMALL, FontTypes::MEDIUM, FontTypes::MEDIUM_SMALL};
    FontTypes::useCyrillicFaces();
    EXPECT_EQ((std::array{FontTypes::BOOK, FontTypes::BOOK_SMALL, FontTypes::MEDIUM, FontTypes::MEDIUM_SMALL}),
              (std::array<std::string, 4>{"HelveticaCyr-Upright-50", "HelveticaCyr-Upright-20", "HelveticaCyr-Bold-50",
                                          "HelveticaCyr-Bold-20"}));
    FontTypes::BOOK = saved[0];
    FontTypes::BOOK_SMALL = saved[1];
    FontTypes::MEDIUM = saved[2];
    FontTypes::MEDIUM_SMALL = saved[3];
}

TEST(Vocabularies, NamesAreSpelledAsTheScreensAndEventsUseThem) {
    using puzzle::constants::PanelNames;
    using puzzle::events::GameFlowEvent;
    using puzzle::events::GameMessagingEvent;
    // The texts cannot be derived from the constant names: PAUSE_POPUP_QUIT_CLICKED, for one, is
    // "optionsPopupQuitClicked". Both sides of an event or panel lookup must agree letter by
    // letter, so each text is written out here.
    const std::pair<std::string_view, const char*> names[] = {
        {PanelNames::CHALLENGE_OBJECTIVE_POPUP, "ChallengeObejctivePopup"},
        {PanelNames::PAUSE_POPUP, "pausePopup"},
        {PanelNames::SIMPLE_MESSAGE_POPUP, "simpleMessagePopup"},
        {PanelNames::DAILY_CHALLENGE_LEADERBOARD, "dailyChallengeLeaderboard"},
        {PanelNames::STAGE_LEADERBOARD, "StageLeaderboard"},
        {GameFlowEvent::PAUSE_POPUP_QUIT_CLICKED, "optionsPopupQuitClicked"},
        {GameFlowEvent::PAUSE_POPUP_RESET_CLICKED, "optionsPopupResetClicked"},
        {GameFlowEvent::FB_LOGIN_BUTTON_CLICKED, "fb_login_button_clicked"},
        {GameMessagingEvent::ADD1X1_TILES_IF_NECESSARY, "add1x1TilesIfNecessary"},
    };
    for (const auto& [constant, text] : names) EXPECT_EQ(constant, text);
    // The payload must be read back as the type it was stored with: std::any(3) holds an int,
    // hence dataAs<int>.
    const GameMessagingEvent messaging(GameMessagingEvent::FORCE_TILE_DRAG, std::any(3), true);
    EXPECT_TRUE(messaging.bubbles()) << "data comes before bubbles";
    EXPECT_EQ(*messaging.dataAs<int>(), 3);
    // With only a type given, the event neither bubbles nor carries data.
    const GameFlowEvent flow(GameFlowEvent::OPEN_GAME_PANEL);
    EXPECT_FALSE(flow.bubbles());
    EXPECT_FALSE(flow.data().has_value());
    EXPECT_TRUE(puzzle::constants::DailyChallengeTypes::isHigherBetter("treasureBonus"));
    EXPECT_FALSE(puzzle::constants::DailyChallengeTypes::isHigherBetter("clearLow"));
}

TEST(Version, IsCurrentVersionNewerThanTheRecordedOne) {
    using puzzle::constants::Version;
    EXPECT_EQ(Version::getAsString(), "1.0.37");
    // The text and the three numbers the comparison uses name one version.
    EXPECT_EQ(Version::text, std::to_string(Version::version) + "." + std::to_string(Version::major) + "." +
                                 std::to_string(Version::minor));
    struct Case {
        const char* recorded;
        bool newer;
    };
    // Parts are compared from the left and the first difference decides, so "0.9.99" is older and
    // "1.1.0" is not. A recorded text that runs out while still equal, such as "1" or "1.0", does
    // not count as older, and a fourth part is ignored. An empty text counts as older, as does
    // "1.x.0".
    for (const Case& c :
         {Case{"", true}, Case{"1.0.36", true}, Case{"1.0.37", false}, Case{"1.0.38", false}, Case{"1.1.0", false},
          Case{"2.0", false}, Case{"0.9.99", true}, Case{"1.0", false}, Case{"1.0.37.5", false}, Case{"1.x.0", true},
          Case{"1", false}, Case{"0", true}, Case{"1.0.36x", true}, Case{"-1", true}})
        EXPECT_EQ(Version::isCurrentVersionNewer(c.recorded), c.newer) << '"' << c.recorded << '"';
}

TEST(DigitGrouping, GroupsEveryRunOfDigits) {
    struct Case {
        double value;
        const char* delimiter;
        const char* expected;
    };
    // A minus sign stays outside the groups, and the delimiter may be empty or several characters
    // long. 1e21 prints with an exponent, so it has no run of digits long enough to split.
    const Case cases[] = {{0, ",", "0"},
                          {999, ",", "999"},
                          {1000, ",", "1,000"},
                          {1234567, ",", "1,234,567"},
                          {-1234, ",", "-1,234"},
                          {1234567, ".", "1.234.567"},
                          {1234567, "", "1234567"},
                          {1234567, " | ", "1 | 234 | 567"},
                          {1e21, ",", "1e+21"},
                          {12345.5, ",", "12,345.5"}};
    for (const auto& c : cases) EXPECT_EQ(GameUtility::addCommas(c.value, c.delimiter), c.expected) << c.value;
    // 25 digits are more than a double holds exactly, so this value has to go through the BigInt
    // version. One leading digit and eight groups of three make 25, hence the eight commas counted
    // below.
    const auto big = *BigInt::fromDecimal("1234567890123456789012345");
    const std::string grouped = GameUtility::addBigIntCommas(big);
    EXPECT_EQ(grouped, "1,234,567,890,123,456,789,012,345");
    EXPECT_EQ(std::count(grouped.begin(), grouped.end(), ','), 8);
    EXPECT_EQ(GameUtility::addBigIntCommas(BigInt(-1000), "'"), "-1'000");
}

// The number of draws is part of the contract: whoever draws next from the shared sequence gets a
// different number if a shuffle uses one more or one fewer. An empty list uses none, and a single
// element uses one although there is nothing to swap.
TEST(SeededShuffle, DrawsOncePerElementAndRepeatsWithTheSeed) {
    RandomSeed::seed(42);
    EXPECT_TRUE(GameUtility::shuffleArrayWithSeed(std::vector<int>{}).empty());
    EXPECT_EQ(RandomSeed::pointer(), 0U) << "an empty list draws nothing";
    EXPECT_EQ(GameUtility::shuffleArrayWithSeed(std::vector<int>{7}), std::vector<int>{7});
    EXPECT_EQ(RandomSeed::pointer(), 1U);

    const std::vector<int> list = {1, 2, 3, 4, 5, 6, 7, 8};
    RandomSeed::seed(1798761600000.0);
    (void)RandomSeed::random();
    const auto first = GameUtility::shuffleArrayWithSeed(list);
    // One number was thrown away after seeding and eight elements draw one each, so the position
    // is 1 + 8 = 9.
    EXPECT_EQ(RandomSeed::pointer(), 9U);
    RandomSeed::seed(1798761600000.0);
    (void)RandomSeed::random();
    EXPECT_EQ(GameUtility::shuffleArrayWithSeed(list), first);
    // Comparing as multisets ignores order, which shows that the shuffle loses and doubles
    // nothing.
    EXPECT_EQ(std::multiset<int>(first.begin(), first.end()), std::multiset<int>(list.begin(), list.end()));
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8})) << "the argument is not changed";
}

TEST(SpriteTint, TintsNestedImagesAndNothingElse) {
    using platform::display::Image;
    using platform::display::Sprite;
    // One image sits directly under the root and the other two containers further down, so tinting
    // only the direct children, or only one level below, would fail.
    auto root = std::make_shared<Sprite>();
    auto inner = std::make_shared<Sprite>();
    auto deeper = std::make_shared<Sprite>();
    auto top = std::make_shared<Image>(display_test::FakeTexture::make(4, 4));
    auto nested = std::make_shared<Image>(display_test::FakeTexture::make(4, 4));
    auto quad = std::make_shared<platform::display::Quad>(4, 4, 0x123456);
    root->addChild(top);
    root->addChild(inner);
    inner->addChild(deeper);
    deeper->addChild(nested);
    root->addChild(quad);
    GameUtility::colorAllImagesInSprite(*root, 0xC71A81);
    EXPECT_EQ(top->tint(), 0xC71A81U);
    EXPECT_EQ(nested->tint(), 0xC71A81U);
    EXPECT_EQ(quad->color(), 0x123456U) << "a plain quad is no image";
    // A container without children is accepted and left as it is.
    auto empty = std::make_shared<Sprite>();
    GameUtility::colorAllImagesInSprite(*empty, 0xFFFFFF);
    EXPECT_EQ(empty->numChildren(), 0U);
}

}  // namespace
