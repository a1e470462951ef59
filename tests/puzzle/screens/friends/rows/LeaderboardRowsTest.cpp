// The rows of a board: only friends who play, in order, ranked by list position; names shortened, scores grouped,
// the player's own row lit and in black.
#include <gtest/gtest.h>

#include "RowsWorld.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "platform/display/Image.hpp"
#include "puzzle/screens/friends/rows/LeaderboardRows.hpp"

namespace rows_test {
namespace {

using puzzle::screens::friends::rows::LeaderboardRows;
using services::social::LeaderboardData;

// The cast names the exact shared_ptr type the list stores. An entry holding anything else makes
// std::any_cast throw std::bad_any_cast, so a row of the wrong type ends the test instead of being
// misread.
std::shared_ptr<LeaderboardItemRendererData> at(const std::shared_ptr<core::ui::tileList::VelTileList::Items>& rows,
                                                std::size_t i) {
    return std::any_cast<std::shared_ptr<LeaderboardItemRendererData>>(rows->at(i));
}

TEST(LeaderboardRows, OnlyFriendsWhoPlayBecomeRowsInTheBoardsOrder) {
    auto board = std::make_shared<LeaderboardData>();
    board->gameDivision = "egg";
    // Of the four entries, the one not playing and the null one must be dropped, leaving two rows
    // in the board's order. "Me" thus moves from board place 2 to list place 1 but still reports
    // index 2.
    board->items = {item("Ada", 5400, "https://p.example/ada.png", false, true, 0),
                    item("Filler", 0, "https://p.example/f.png", false, false, 1), nullptr,
                    item("Me", 300, "https://p.example/me.png", true, true, 2)};
    const auto rows = LeaderboardRows::fromBoard(board);
    ASSERT_EQ(rows->size(), 2U);
    EXPECT_EQ(at(rows, 0)->fullName(), "Ada");
    const auto mine = at(rows, 1);
    EXPECT_EQ(mine->uid(), "uid-Me");
    EXPECT_EQ(mine->index(), 2) << "the data keeps the service's index; the rank comes from the list";
    EXPECT_EQ(mine->score(), 300);
    EXPECT_EQ(mine->picture(), "https://p.example/me.png");
    EXPECT_TRUE(mine->isMine());
    EXPECT_TRUE(mine->isPlayApp());
    EXPECT_FALSE(mine->isSendButtonActive());

    // A missing board and a board without items both give a real, empty list rather than a null
    // pointer, so a caller can use the result without checking it first.
    EXPECT_TRUE(LeaderboardRows::fromBoard(nullptr)->empty());
    EXPECT_TRUE(LeaderboardRows::fromBoard(std::make_shared<LeaderboardData>())->empty());
}

TEST(LeaderboardRows, TheRowTextsFollowTheListPositionTheNameRuleAndTheScoreGroups) {
    struct Case {
        const char* what;
        std::string name;
        double score;
        std::int32_t dataIndex;
        int position;
        std::string rank, shownName, shownScore;
    };
    // Names are upper-cased and cut after 16 characters. Dots follow the cut when the 17th
    // character is a letter, as with 20 letters, but not when it is a blank; exactly 16 letters
    // stay whole. The rank is the zero-based list position plus one, so position 3 shows "4".
    const std::vector<Case> cases = {
        {"a 20-letter name", "abcdefghijklmnopqrst", 5400, 0, 0, "1", "ABCDEFGHIJKLMNOP...", "5,400"},
        {"a blank as 17th character", "abcdefghijklmnop qrst", 12, 0, 0, "1", "ABCDEFGHIJKLMNOP", "12"},
        {"exactly 16 letters", "Abcdefghijklmnop", 0, 0, 3, "4", "ABCDEFGHIJKLMNOP", "0"},
        {"grouped digits", "Ada", 300000, 0, 0, "1", "ADA", "300,000"},
        {"data index 5 at list position 2", "Bo", 1234567, 5, 1, "2", "BO", "1,234,567"},
        {"no name", "", 7, 0, 6, "7", "", "7"},
    };
    RowsWorld w;
    // One row serves every case, so each pass also proves that new data replaces the texts left by
    // the case before it.
    const auto row = w.row();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto source = item(c.name, c.score);
        // The data's own index is set apart from the list position. With index 5 at position 1 the
        // row must show "2", which fails if the rank is taken from the data.
        source->at = c.dataIndex;
        RowsWorld::show(*row, c.position, rowOf(*source));
        ASSERT_NE(row->rankField(), nullptr);
        EXPECT_EQ(row->rankField()->text(), c.rank);
        EXPECT_EQ(row->nameField()->text(), c.shownName);
        EXPECT_EQ(row->scoreField()->text(), c.shownScore);
    }
}

TEST(LeaderboardRows, ThePlayersRowIsLitAndBlackAndAReusedRowLosesBoth) {
    RowsWorld w;
    auto board = std::make_shared<LeaderboardData>();
    // The filler between the two friends makes board order and list order differ: "Me" is third on
    // the board but second in the list, hence the rank "2" expected below.
    board->items = {item("Ada", 5400), item("Filler", 0, {}, false, false), item("Me", 300, {}, true)};
    const auto rows = LeaderboardRows::fromBoard(board);
    ASSERT_EQ(rows->size(), 2U);
    const auto first = w.row();
    const auto second = w.row();
    RowsWorld::show(*first, 0, at(rows, 0));
    RowsWorld::show(*second, 1, at(rows, 1));

    EXPECT_EQ(second->rankField()->text(), "2");
    ASSERT_NE(second->highlight(), nullptr);
    // Children are drawn from index 0 upwards, so the highlight has to be first or it would cover
    // the texts and the picture.
    EXPECT_EQ(second->getChildIndex(second->highlight().get()), 0) << "beneath every other part";
    EXPECT_EQ(first->highlight(), nullptr);
    for (const auto& field : {second->rankField(), second->nameField(), second->scoreField()})
        EXPECT_EQ(field->color(), LeaderboardItemRenderer::MINE_COLOR);
    for (const auto& field : {first->rankField(), first->nameField(), first->scoreField()})
        EXPECT_EQ(field->color(), LeaderboardItemRenderer::OTHER_COLOR);

    // The row that was lit now gets Ada's data. The equal child count shows that the highlight was
    // taken out of the row and not merely hidden, and the name must return to the ordinary colour.
    RowsWorld::show(*second, 1, at(rows, 0));
    EXPECT_EQ(second->highlight(), nullptr);
    EXPECT_EQ(second->numChildren(), first->numChildren());
    EXPECT_EQ(second->nameField()->color(), LeaderboardItemRenderer::OTHER_COLOR);

    // Parts are made once: a reset empties the texts, and new data fills the same fields.
    const auto* nameField = second->nameField().get();
    // After a reset the row holds no data and its index is back at 0, yet its text fields survive.
    // The pointer kept above is compared later to show that refilling the row does not build a new
    // field.
    second->reset();
    EXPECT_EQ(second->nameField()->text(), "");
    EXPECT_EQ(second->rankField()->text(), "");
    EXPECT_EQ(second->index(), 0);
    EXPECT_FALSE(second->data().has_value());
    RowsWorld::show(*second, 4, at(rows, 1));
    EXPECT_EQ(second->nameField().get(), nameField);
    EXPECT_NE(second->highlight(), nullptr);
}

TEST(LeaderboardRows, TheRowsPartsStandWhereTheLayoutPutsThem) {
    RowsWorld w;
    const auto row = w.row();
    RowsWorld::show(*row, 0, rowOf(*item("Ada", 1)));
    EXPECT_EQ(row->rankField()->boxWidth(), 170);
    EXPECT_EQ(row->rankField()->fontSize(), 72);
    // x places the pivot, so subtracting pivotX gives the unscaled field's left edge. The check
    // then holds wherever the field puts its pivot.
    EXPECT_EQ(row->nameField()->x - row->nameField()->pivotX, 250);
    EXPECT_EQ(row->nameField()->vAlign(), "bottom");
    EXPECT_EQ(row->scoreField()->y, 50);
    EXPECT_EQ(row->scoreField()->fontSize(), 50);
    ASSERT_NE(row->pictureBox(), nullptr);
    EXPECT_EQ(row->pictureBox()->x, 175);
    EXPECT_EQ(row->pictureBox()->y, 10);
    EXPECT_EQ(row->pictureBox()->boxWidth(), 130);
    EXPECT_FALSE(row->rankField()->touchable);
}

}  // namespace
}  // namespace rows_test
