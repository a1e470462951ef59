// The stage leaderboard's view over the scripted communicator: the tabs it opens on, what each tab touch asks,
// the rows and the layout each board gives, the wait for the ready notice, and the answers it must drop.
#include <gtest/gtest.h>

#include "LeaderboardWorld.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "core/ui/tileList/VelTileList.hpp"
#include "platform/display/Button.hpp"
#include "platform/skeleton/Armature.hpp"
#include "puzzle/screens/friends/rows/LeaderboardItemRenderer.hpp"
#include "puzzle/widgets/ButtonWithIconAndText.hpp"

namespace leaderboard_test {
namespace {

using Asked = std::vector<std::pair<std::string, std::string>>;

// Opens the stage leaderboard's view in a LeaderboardWorld whose scripted communicator records
// each request and answers it from fixture pages, at once or after a delay in milliseconds. The
// tests touch mode and time-frame tabs, then compare the boards asked for, the names listed and
// the state of the tabs. A delayed answer needs the clock to run, so a test can act while one is
// still pending. The helper here names a tab's latest animation and gives "(none)" for a missing
// movie, so that case fails as a text mismatch and not as a null access.
std::string lastAnimation(const std::shared_ptr<platform::skeleton::Armature>& movie) {
    return movie ? std::string(movie->lastAnimationName()) : std::string("(none)");
}

// The pages are marked as friends' boards because the view asks with useFriends set; the key and
// the time frame tell one board from another.
SocialFixture::Page page(std::string key, std::string frame, std::vector<Row> rows) {
    return {.key = std::move(key), .timeFrame = std::move(frame), .friends = true, .rows = std::move(rows)};
}

TEST(LeaderBoardView, OpensOnTheGivenModeWithItsColoursAndAsksForItsAllTimeBoard) {
    LeaderboardWorld w;
    w.open("chrysalis");
    auto& view = w.view();
    const auto& tabs = view.typeTabs();
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        SCOPED_TRACE(i);
        // The mode tabs stand in a fixed order: 0 is egg, 1 caterpillar, 2 chrysalis and 3 soliva.
        EXPECT_EQ(tabs[i]->isHighlighted(), i == 2);
        ASSERT_NE(tabs[i]->highlightImage(), nullptr);
        EXPECT_EQ(tabs[i]->highlightImage()->visible, i == 2);
        EXPECT_EQ(lastAnimation(tabs[i]->movie()), i == 2 ? "highlight" : "intro");
    }
    EXPECT_EQ(tabs[2]->highlightImage()->tint(), 0xDF9E00u);
    // Both time-frame tabs take the colours of the chosen mode, though just the "all" tab is
    // highlighted.
    for (const auto& tab : view.timeFrameTabs()) {
        SCOPED_TRACE(tab->key());
        EXPECT_EQ(tab->color(), 0xDF9E00u);
        EXPECT_EQ(tab->highlightImage()->tint(), 0xDF9E00u);
        EXPECT_EQ(tab->label()->color(), 0xFFE29Au);
        EXPECT_EQ(tab->isHighlighted(), tab->key() == "all");
    }
    EXPECT_EQ(lastAnimation(view.timeFrameTabs()[1]->movie()), "intro");
    // Opening asks for one board, with no extra request for the other time frame or the other
    // modes.
    ASSERT_EQ(w.communicator->requests().size(), 1u);
    const auto& request = w.communicator->requests()[0];
    EXPECT_EQ(request.key, "chrysalis");
    EXPECT_EQ(request.timeFrame, "all");
    EXPECT_TRUE(request.usecached);
    EXPECT_TRUE(request.useFriends);
    // The highlighted tab's movie is hidden while it plays "highlight" and shows again when that ends.
    EXPECT_FALSE(tabs[2]->movie()->display()->visible);
    // One second is enough for "highlight" to finish, and its end is what brings the movie back.
    w.world.run(1);
    EXPECT_TRUE(tabs[2]->movie()->display()->visible);
}

TEST(LeaderBoardView, AnAbsentKeyOpensOnEgg) {
    LeaderboardWorld w;
    w.open("");
    // An empty key stands for the absent one, and the request shows the fallback as well as the
    // tab does.
    EXPECT_EQ(w.asked(), (Asked{{"egg", "all"}}));
    EXPECT_TRUE(w.view().typeTabs()[0]->isHighlighted());
}

TEST(LeaderBoardView, TheCurrentTabTouchedAgainAsksNothingAndReplaysItsHighlight) {
    LeaderboardWorld w(loggedIn({page("egg", "all", friendsRows(3))}));
    w.open("egg");
    w.world.run(1.5);
    ASSERT_NE(w.view().list(), nullptr);
    const auto& egg = w.view().typeTabs()[0];
    EXPECT_TRUE(egg->movie()->display()->visible) << "the highlight has played to its end";
    // Tab 0 in both rows is the choice the view opened on, so neither touch changes the board.
    w.tapType(0);
    w.tapTimeFrame(0);
    // The single entry is the opening's own request.
    EXPECT_EQ(w.asked(), (Asked{{"egg", "all"}}));
    EXPECT_FALSE(egg->movie()->display()->visible) << "hidden while \"highlight\" plays again";
    EXPECT_EQ(lastAnimation(egg->movie()), "highlight");
    EXPECT_EQ(w.rowNames().size(), 3u) << "the list is kept";
}

TEST(LeaderBoardView, WeekThenAllAskForEachAndEmptyTheListMeanwhile) {
    LeaderboardWorld w(loggedIn({page("egg", "all", friendsRows(5)), page("egg", "week", friendsRows(2))}, 200));
    w.open("egg");
    // The answers take 200 ms, so half a second is enough for the five rows to arrive.
    w.world.run(0.5);
    ASSERT_EQ(w.rowNames().size(), 5u);
    const auto& tabs = w.view().timeFrameTabs();

    w.tapTimeFrame(1);
    EXPECT_EQ(w.asked(), (Asked{{"egg", "all"}, {"egg", "week"}}));
    EXPECT_EQ(w.view().currentTimeFrame(), "week");
    EXPECT_TRUE(tabs[1]->isHighlighted());
    EXPECT_FALSE(tabs[0]->isHighlighted());
    // The list object stays and just its data goes, so the old rows are not shown under the new
    // tab while the answer is awaited.
    EXPECT_EQ(w.view().list()->dataProvider(), nullptr) << "emptied at the touch";
    w.world.run(0.5);
    EXPECT_EQ(w.rowNames().size(), 2u);

    // The all-time board is held already: it is answered inside the request.
    w.tapTimeFrame(0);
    // The request is recorded again even though the board is held. The rows are checked without
    // running the clock, which proves that the answer came inside the touch.
    EXPECT_EQ(w.asked(), (Asked{{"egg", "all"}, {"egg", "week"}, {"egg", "all"}}));
    EXPECT_EQ(w.rowNames().size(), 5u);
    EXPECT_EQ(w.view().board()->items.size(), 5u);
}

TEST(LeaderBoardView, TheUnchosenTimeFrameTabIsDrawnOverTheChosenOne) {
    LeaderboardWorld w;
    w.open("egg");
    const auto& tabs = w.view().timeFrameTabs();
    const auto* parent = tabs[0]->parent();
    ASSERT_NE(parent, nullptr);
    const auto indexOf = [parent](const auto& tab) {
        const auto& children = parent->children();
        return std::find(children.begin(), children.end(), tab) - children.begin();
    };
    // Later children are drawn over earlier ones, so a higher index means in front.
    EXPECT_GT(indexOf(tabs[1]), indexOf(tabs[0]));
    w.tapTimeFrame(1);
    EXPECT_GT(indexOf(tabs[0]), indexOf(tabs[1]));
    // They overlap by 6 units and share the frame's width.
    EXPECT_NEAR(tabs[1]->x, tabs[0]->x + tabs[0]->width() - 6, 1e-9);
    EXPECT_NEAR(tabs[0]->width(), tabs[1]->width(), 1e-9);
}

TEST(LeaderBoardView, AModeChosenBeforeTheFirstBoardIsAskedForAtOnceAndTheEarlierAnswerDropped) {
    // The boards differ in length, 2 rows against 6, so the row count tells which answer was
    // shown.
    LeaderboardWorld w(loggedIn({page("egg", "all", friendsRows(2)), page("soliva", "all", friendsRows(6))}, 500));
    w.open("egg");
    w.tapType(3);
    EXPECT_EQ(w.asked(), (Asked{{"egg", "all"}, {"soliva", "all"}}));
    EXPECT_EQ(w.communicator->pending(), 1u) << "the egg answer is no longer awaited";
    // One second passes the 500 ms of both requests, so a late egg answer would have arrived by
    // now and replaced the rows.
    w.world.run(1);
    ASSERT_NE(w.view().board(), nullptr);
    EXPECT_EQ(w.view().board()->gameDivision, "soliva");
    EXPECT_EQ(w.rowNames().size(), 6u);
    EXPECT_TRUE(w.view().typeTabs()[3]->isHighlighted());
    // The time-frame tabs took the chosen mode's colours.
    EXPECT_EQ(w.view().timeFrameTabs()[0]->color(), 0xC945A2u);
    EXPECT_EQ(w.view().timeFrameTabs()[0]->textColor(), 0xFFA8E5u);
}

TEST(LeaderBoardView, ShortAndLongBoardsLayTheMessageButtonsAndThumbOut) {
    struct Case {
        int friends;
        bool message;
        bool thumb;
    };
    // The counts sit on the edges of the rules: the message shows up to 3 friends and the thumb at
    // 7, while 4 and 6 show neither. Zero checks that an empty board still gets a list and the
    // message.
    for (const Case c : {Case{0, true, false}, Case{3, true, false}, Case{4, false, false}, Case{6, false, false},
                         Case{7, false, true}}) {
        SCOPED_TRACE(c.friends);
        LeaderboardWorld w(loggedIn({page("egg", "all", friendsRows(c.friends, 0))}));
        w.open("egg");
        w.world.run(1.2);
        auto& view = w.view();
        ASSERT_NE(view.list(), nullptr);
        EXPECT_EQ(w.rowNames().size(), static_cast<std::size_t>(c.friends));
        EXPECT_EQ(view.isMessageShown(), c.message);
        ASSERT_NE(view.message(), nullptr);
        EXPECT_EQ(view.message()->display()->visible, c.message);
        ASSERT_NE(view.thumb(), nullptr);
        EXPECT_EQ(view.thumb()->visible, c.thumb);
        const auto frame = view.backing()->display()->getBounds(view.backing()->display().get());
        const double frameBottom = frame.y + frame.height;
        const auto& recommend = *view.recommendButton();
        const auto& back = *view.backButton();
        EXPECT_DOUBLE_EQ(recommend.x, 468);
        EXPECT_DOUBLE_EQ(back.x, 468);
        if (c.message) {
            // RECOMMEND inside the message's frame, BACK below the frame.
            const auto message = view.message()->display()->getBounds(&view);
            EXPECT_GT(recommend.y, message.y);
            EXPECT_LT(recommend.y, frameBottom);
            // A button's y is its middle, so taking off half its height gives its top edge.
            EXPECT_GT(back.y - back.height() / 2, frameBottom);
        } else {
            // Without the message RECOMMEND moves below the frame and BACK below RECOMMEND; the 1
            // unit allows for edges that touch.
            EXPECT_GT(recommend.y - recommend.height() / 2, frameBottom - 1);
            EXPECT_GT(back.y - back.height() / 2, recommend.y + recommend.height() / 2 - 1);
        }
        // RECOMMEND is drawn over everything else of the view.
        EXPECT_EQ(view.children().back().get(), &recommend);
    }
}

TEST(LeaderBoardView, FriendsWhoDoNotPlayAreLeftOutAndTakeNoRank) {
    std::vector<Row> rows = friendsRows(5, 1);
    // Removing rows 0 and 3 leaves rows 1, 2 and 4, which must be numbered 1, 2, 3 and not keep
    // their old places 2, 3, 5.
    rows[0].playing = false;
    rows[3].playing = false;
    LeaderboardWorld w(loggedIn({page("egg", "all", rows)}));
    w.open("egg");
    w.world.run(1.2);
    EXPECT_EQ(w.rowNames(), (std::vector<std::string>{"Boris", "Chloe", "Elena"}));
    std::vector<std::string> ranks;
    for (int i = 0; i < 3; ++i) {
        // The rank is read from the tile on screen, because the numbering is part of what is
        // drawn; a tile of another type would give null.
        const auto tile = std::dynamic_pointer_cast<puzzle::screens::friends::rows::LeaderboardItemRenderer>(
            w.view().list()->getTile(0, i));
        ASSERT_NE(tile, nullptr);
        ASSERT_NE(tile->rankField(), nullptr);
        ranks.push_back(tile->rankField()->text());
    }
    EXPECT_EQ(ranks, (std::vector<std::string>{"1", "2", "3"}));
}

TEST(LeaderBoardView, WaitsForTheReadyNoticeThenAsksOnceForTheChoiceOfThatMoment) {
    SocialFixture fixture;
    // With this login the communicator is not ready when the view opens, unlike the loggedIn
    // worlds of the other tests.
    fixture.login = SocialFixture::Login::Succeeds;
    fixture.loginAfterMs = 300;
    fixture.pages = {page("caterpillar", "week", friendsRows(4))};
    LeaderboardWorld w(fixture);
    w.open("egg");
    EXPECT_TRUE(w.asked().empty());
    // Both choices change while the view waits, so a request remembered from the opening would ask
    // for egg and "all".
    w.tapType(1);
    w.tapTimeFrame(1);
    EXPECT_TRUE(w.asked().empty()) << "nothing is asked before the ready notice";
    EXPECT_EQ(w.view().list(), nullptr);
    w.communicator->loginToFB();
    // The login takes 300 ms, so the ready notice and the board both arrive within this step.
    w.world.run(0.5);
    EXPECT_EQ(w.asked(), (Asked{{"caterpillar", "week"}}));
    EXPECT_EQ(w.rowNames().size(), 4u);
}

TEST(LeaderBoardView, ANullAnswerMakesAnEmptyListWithTheMessage) {
    // The delay of 1000 ms keeps the request pending for failPending, and the seven rows in the
    // fixture show that the empty list comes from the null answer.
    LeaderboardWorld w(loggedIn({page("egg", "all", friendsRows(7))}, 1000));
    w.open("egg");
    w.communicator->failPending();
    auto& view = w.view();
    ASSERT_NE(view.list(), nullptr);
    // No board is kept, yet the list exists, so code that reads the board must allow for null even
    // when there is a list.
    EXPECT_EQ(view.board(), nullptr);
    EXPECT_TRUE(w.rowNames().empty());
    EXPECT_TRUE(view.isMessageShown());
    EXPECT_FALSE(view.thumb()->visible);
}

TEST(LeaderBoardView, WithoutACommunicatorItShowsItsFrameAndAsksNothing) {
    LeaderboardWorld w;
    // Cleared before the opening, so the view finds no communicator; the world keeps its own
    // pointer, through which the requests are read at the end.
    w.world.flow.game->managers()->setNetworkCommunicator(nullptr);
    w.open("soliva");
    w.world.run(1.2);
    auto& view = w.view();
    EXPECT_NE(view.backing(), nullptr);
    EXPECT_TRUE(view.typeTabs()[3]->isHighlighted());
    w.tapType(1);
    // The touch still changes the chosen mode, although there is nobody to ask for its board.
    EXPECT_EQ(view.currentKey(), "caterpillar");
    EXPECT_EQ(view.list(), nullptr);
    EXPECT_TRUE(view.isMessageShown());
    EXPECT_TRUE(w.communicator->requests().empty());
}

}  // namespace
}  // namespace leaderboard_test
