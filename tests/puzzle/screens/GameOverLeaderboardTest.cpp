// The game-over leaderboard block: the rival and the player's rank on a friends page, the board asked for, the
// invitation and the buttons, a late login, and a page that comes after the popup has gone.
#include <gtest/gtest.h>

#include "GameOverWorld.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "puzzle/screens/gameover/GameOverLeaderboardEntry.hpp"
#include "puzzle/screens/gameover/GameOverLeaderboardRankUp.hpp"
#include "puzzle/widgets/ButtonWithIconAndText.hpp"

namespace gameover_test {
namespace {

using Row = GameOverLeaderboardContent::Row;
using Line = GameOverLeaderboardContent::Line;

// At most two lines come out: the player and one rival, the higher score first. When several
// friends are listed and the player is absent, the rival is the last of them, as Bob at rank 8
// shows.
TEST(GameOverLeaderboard, TheRivalAndTheRank) {
    struct Case {
        const char* name;
        std::vector<Row> rows;
        // The player's line takes the higher of this play and the stored best: 850 over 600 gives
        // 850, and 100 under 800 gives 800. The score in the player's own row does not decide it.
        double play;
        double best;
        std::vector<Line> lines;
    };
    const Row me{true, true, "Me", 4, 900};
    // Beating the rival gives the player the rank just above the rival's: over Ann at 3 the player
    // shows 2, and over Bob at 8 shows 7. On equal scores the player goes on top but keeps rank 4.
    // A player who is absent from the page and behind the rival has no rank, written -1. Invitable
    // friends are passed over altogether.
    const std::vector<Case> cases = {
        {"alone among playing friends", {me}, 500, 900, {{"Me", 4, 900, true}}},
        {"first with a friend below",
         {{true, true, "Me", 1, 900}, {true, false, "Ann", 2, 800}},
         500,
         900,
         {{"Me", 1, 900, true}, {"Ann", 2, 800, false}}},
        {"absent, not beating the rival",
         {{true, false, "Ann", 7, 800}, {true, false, "Bob", 8, 700}},
         600,
         300,
         {{"Bob", 8, 700, false}, {"", -1, 600, true}}},
        {"absent, beating the rival",
         {{true, false, "Ann", 7, 800}, {true, false, "Bob", 8, 700}},
         750,
         300,
         {{"", 7, 750, true}, {"Bob", 8, 700, false}}},
        {"beating the one ranked above",
         {{true, false, "Ann", 3, 800}, {true, true, "Me", 4, 600}},
         850,
         600,
         {{"Me", 2, 850, true}, {"Ann", 3, 800, false}}},
        {"equal scores: the player on top",
         {{true, false, "Ann", 3, 800}, {true, true, "Me", 4, 800}},
         100,
         800,
         {{"Me", 4, 800, true}, {"Ann", 3, 800, false}}},
        {"only invitable friends",
         {{false, false, "Cat", 0, 0}, {true, true, "Me", 5, 400}, {false, false, "Dan", 0, 0}},
         100,
         400,
         {{"Me", 5, 400, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GameOverLeaderboardContent::chooseLines(c.rows, c.play, c.best), c.lines);
    }
}

// The login state is read while the block is built: without a login it asks for no page and puts
// the sign-in message where the entries would be.
TEST(GameOverLeaderboard, TheDesktopShowsTheInvitation) {
    GameOverWorld g;
    auto& popup = g.end({.score = 700});
    const auto& block = *popup.leaderboard();
    EXPECT_TRUE(g.friends->asked.empty()) << "no page without a login";
    ASSERT_NE(block.signInMessage(), nullptr);
    EXPECT_EQ(block.signInMessage()->text(), "Connect to Facebook to compare scores with your friends!");
    EXPECT_EQ(block.friendsButton()->buttonText()->text(), "CONNECT NOW");
    EXPECT_TRUE(block.servicesButton()->visible) << "a stage";
    g.w.runTo(2.25);
    EXPECT_DOUBLE_EQ(block.signInMessage()->alpha, 0) << "fades in after 0.5 s";
    g.w.runTo(2.9);
    EXPECT_DOUBLE_EQ(block.signInMessage()->alpha, 1);
    EXPECT_DOUBLE_EQ(block.friendsButton()->alpha, 1);

    g.w.tap(block.servicesButton());
    ASSERT_EQ(g.services->shown.size(), 1u);
    // The services button opens the board named by the stage itself, so the stage's name and the
    // one sent to the service have to stay the same.
    EXPECT_EQ(g.services->shown.front(), g.stage(0)->leaderboardName());
    g.w.tap(block.friendsButton());
    EXPECT_EQ(g.w.count("fb_login_button_clicked"), 1);
}

// The request goes out while the popup is built, but the entries are made only when the page is
// answered, here at 0.5 s.
TEST(GameOverLeaderboard, ALoggedInPlayerGetsTheEntriesOfTheLevelsBoard) {
    GameOverWorld g;
    g.friends->logged = true;
    g.friends->ready = true;
    auto& popup = g.end({.index = 1, .score = 850, .best = 600});
    const auto& block = *popup.leaderboard();
    ASSERT_EQ(g.friends->asked, Keys{"caterpillar"});
    EXPECT_EQ(block.signInMessage(), nullptr);
    EXPECT_EQ(block.friendsButton()->buttonText()->text(), "VIEW LEADERBOARD");
    g.w.runTo(0.5);
    // The qualified name is needed because Row alone means the content's own row type in this
    // namespace. The page still holds 600 for the player, while the play made 850; that is below
    // Ada's 900, so the player stays second and keeps rank 4.
    g.friends->answerRows("caterpillar",
                          std::vector<gameover_test::Row>{
                              {false, 40, "Invited", 0, false}, {false, 900, "Ada Lovelace", 3}, {true, 600, "Me", 4}});
    ASSERT_EQ(block.entries().size(), 2u) << "the invitable friend is no rival";
    EXPECT_EQ(block.entries()[0]->nameLabel()->text(), "ADA LOVELACE");
    EXPECT_EQ(block.entries()[0]->rankLabel()->text(), "#3");
    EXPECT_EQ(block.entries()[1]->nameLabel()->text(), "ME");
    EXPECT_EQ(block.entries()[1]->rankLabel()->text(), "#4") << "below the rival: the service's rank";
    EXPECT_DOUBLE_EQ(block.entries()[0]->score(), 900);
    EXPECT_DOUBLE_EQ(block.entries()[0]->y, GameOverLeaderboardContent::FIRST_LINE_Y);
    EXPECT_DOUBLE_EQ(block.entries()[1]->score(), 850) << "the play over the stored row";
    EXPECT_DOUBLE_EQ(block.entries()[1]->y, GameOverLeaderboardContent::SECOND_LINE_Y);
    EXPECT_EQ(block.entries()[1]->scoreLabel()->text(), "850");
    ASSERT_NE(block.rankUp(), nullptr);
    EXPECT_FALSE(block.rankUp()->visible) << "built and never shown";
    g.w.runTo(3);
    EXPECT_FALSE(block.rankUp()->visible);
}

// A daily challenge is ranked on a board of its own: the level's name with the day's suffix
// appended. The game services have no button for it.
TEST(GameOverLeaderboard, ADailyBoardCarriesTheDaysSuffixAndNoServicesButton) {
    GameOverWorld g;
    g.friends->logged = true;
    g.friends->ready = true;
    const auto day = g.levels().todaysDailyChallenge();
    ASSERT_NE(day, nullptr);
    // The day's data must be in place before the game ends, because the popup asks for its board
    // while it is being built and the suffix comes from there.
    g.dm().setCurrentDailyChallengeData(day);
    auto& popup = g.end({.type = "DailyChallenge", .index = day->levelDataIndex(), .score = 700});
    // Which challenge is current depends on the day, so a score of 700 may miss its goal; the
    // checks below hold only for a goal that was met.
    if (!popup.goalMet()) GTEST_SKIP() << "today's goal is not met by the score";
    ASSERT_EQ(g.friends->asked.size(), 1u);
    EXPECT_EQ(g.friends->asked.front(), "flight" + day->leaderboardSuffix());
    EXPECT_FALSE(popup.leaderboard()->servicesButton()->visible);
}

// The ready notice updates an existing block in part: the button texts change and the score is
// submitted, but the sign-in message is not replaced by entries.
TEST(GameOverLeaderboard, ALateReadyNoticeRefreshesTheButtonsAndSubmitsWithoutEntries) {
    GameOverWorld g;
    auto& popup = g.end({.score = 700});
    const auto& block = *popup.leaderboard();
    g.w.runTo(2.5);
    // Setting these flags on the fake notifies nobody. The block looks at them again when the
    // notice arrives on the bus, so they must be set before it is sent.
    g.friends->logged = true;
    g.friends->ready = true;
    g.w.flow.data.bus->dispatchDisplayEventWith("leaderboard_communicator_is_ready");
    EXPECT_EQ(block.friendsButton()->buttonText()->text(), "VIEW LEADERBOARD");
    EXPECT_FALSE(g.friends->saved.empty()) << "the score submitted";
    // The score sync may ask for pages of its own; the block asks for none, so none reaches it.
    for (const auto& key : std::vector<std::string>(g.friends->asked)) g.friends->answer(key, {{true, 700}});
    EXPECT_NE(block.signInMessage(), nullptr) << "the invitation stays";
    EXPECT_TRUE(block.entries().empty());
}

// A page request can outlive the popup, so closing has to withdraw the callback; an answer
// reaching a destroyed block would touch freed objects.
TEST(GameOverLeaderboard, APageAfterThePopupHasGoneIsIgnored) {
    GameOverWorld g;
    g.friends->logged = true;
    g.friends->ready = true;
    g.end({.score = 700});
    g.w.runTo(0.3);
    g.w.flow.send("openIntroPanel");
    EXPECT_EQ(g.friends->dropped, Keys{"egg"}) << "the waiting callback given up";
    // The answer is delivered although the callback was dropped, and a further second is run so
    // that work put off to a later frame would show up too.
    g.friends->answer("egg", {{true, 700}, {false, 600}});
    g.w.run(1);
    EXPECT_EQ(g.popup(), nullptr);
}

}  // namespace
}  // namespace gameover_test
