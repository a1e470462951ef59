// The tutorial's side of the board: commands sent on the script, the forced tile, the right-place test and the
// scripted fills with their bounded searches.
#include <gtest/gtest.h>

#include "support/EngineWorld.hpp"
#include "puzzle/events/GameMessagingEvent.hpp"

namespace engine_test {
namespace {

using puzzle::events::ForceTileDragData;
using puzzle::engine::board::SweetMove;
using puzzle::events::GameMessagingEvent;

/// A host with a tutorial script and a scripted move.
class TutorialHost : public RecordingHost {
public:
    platform::display::EventDispatcher script;
    std::optional<SweetMove> sweet;
    platform::display::EventDispatcher* tutorialScript() override { return &script; }
    [[nodiscard]] const SweetMove* currentSweetMove() const override { return sweet ? &*sweet : nullptr; }
};

class TutorialWorld : public EngineWorld {
public:
    explicit TutorialWorld(const std::string& body) : EngineWorld(body) {
        // Rebuilt with the tutorial host so the board listens on its script.
        auto services = puzzle::engine::board::BoardServices{
            dm, data.bus, data.tweens, data.locator().gameServices(), nullptr, &tutorial};
        board->destroy();
        core::common::util::RandomSeed::seed(1);
        board = std::make_shared<Board>(services);
        refusal = board->initialize(dm->currentLevelData());
    }
    // The board leaves the script before the host that owns it goes.
    ~TutorialWorld() { board->destroy(); }
    TutorialWorld(const TutorialWorld&) = delete;
    TutorialWorld& operator=(const TutorialWorld&) = delete;
    void send(std::string_view type, std::any data = {}) {
        GameMessagingEvent event(type, std::move(data));
        tutorial.script.dispatchEvent(event);
    }
    TutorialHost tutorial;
};

TEST(TutorialTest, ForceTileDragCommands) {
    TutorialWorld w("<FUELevelID>1</FUELevelID><GridLayout>ooooo\nooooo\nooooo\nooooo</GridLayout>");
    w.start();
    w.board->replaceTile(1, 0, 2, 1, false, BigInt());
    w.board->replaceTile(3, 3, 2, 1, false, BigInt());
    w.board->replaceTile(0, 2, 2, 2, false, BigInt());
    w.board->replaceTile(3, 1, 2, 2, false, BigInt());
    w.send(GameMessagingEvent::FORCE_TILE_DRAG, ForceTileDragData{false, 1, 0, std::nullopt, std::nullopt});
    EXPECT_EQ(w.board->fueTileForcedToDrag(), w.at(1, 0));
    w.send(GameMessagingEvent::FORCE_TILE_DRAG, ForceTileDragData{false, 3, 3, std::nullopt, std::nullopt});
    EXPECT_EQ(w.board->fueTileForcedToDrag(), w.at(3, 3));
    w.send(GameMessagingEvent::FORCE_TILE_DRAG, ForceTileDragData{false, 4, 4, std::nullopt, std::nullopt});
    EXPECT_EQ(w.board->fueTileForcedToDrag(), w.at(3, 3));  // nothing there: kept
    w.send(GameMessagingEvent::FORCE_TILE_DRAG, ForceTileDragData{true, {}, {}, {}, {}});
    EXPECT_EQ(w.board->fueTileForcedToDrag(), nullptr);
    w.send(GameMessagingEvent::FORCE_TILE_DRAG, ForceTileDragData{false, -1, -1, 2, 2});
    // The first colour-2 size-2 tile in the board's list, wherever it stands.
    EXPECT_EQ(w.board->fueTileForcedToDrag(), w.at(0, 2));
}

TEST(TutorialTest, RightPlaceTestReadsTheFutureRectangle) {
    TutorialWorld w("<FUELevelID>1</FUELevelID><GridLayout>ooooo\nooooo\nooooo</GridLayout>");
    w.start();
    w.board->replaceTile(0, 0, 1, 1, false, BigInt());
    w.board->replaceTile(1, 0, 1, 1, false, BigInt());
    w.board->replaceTile(2, 0, 1, 1, false, BigInt());
    w.board->forceTileDrag(0, 0, -1, -1);
    SweetMove move;
    move.futureTileLoc = {{0, 0}};
    move.futureTileGridSize = {{2, 1}};
    w.tutorial.sweet = move;
    EXPECT_TRUE(w.board->FUE_isTileForcedToDragGoingToMatchInDesiredLocation());
    w.tutorial.sweet->futureTileGridSize = {{3, 1}};
    EXPECT_FALSE(w.board->FUE_isTileForcedToDragGoingToMatchInDesiredLocation());
    w.tutorial.sweet->futureTileGridSize = {{2, 2}};
    EXPECT_FALSE(w.board->FUE_isTileForcedToDragGoingToMatchInDesiredLocation());  // a colourless tile differs
    w.tutorial.sweet.reset();
    EXPECT_TRUE(w.board->FUE_isTileForcedToDragGoingToMatchInDesiredLocation());
}

TEST(TutorialTest, OneByOneTopUpAddsTwoOrFourTiles) {
    struct Case {
        int value;
        std::vector<std::string> added;
    };
    for (const Case& c : {Case{10, {"5", "14"}}, Case{4, {"5", "14", "23", "32"}}}) {
        TutorialWorld w("<FUELevelID>1</FUELevelID><GridLayout>oooooo\noooooo\noooooo\noooooo\noooooo</GridLayout>");
        w.start();
        w.board->replaceTile(0, 0, 1, 3, false, BigInt(c.value));
        w.dm->setScore(w.board->processScoreBasedOnTiles());
        w.send(GameMessagingEvent::ADD1X1_TILES_IF_NECESSARY);
        std::vector<std::string> added;
        for (const auto& t : w.board->tiles()) {
            if (t->myColor() == 2 && t->size() == 1) added.push_back(t->generation().toString());
        }
        EXPECT_EQ(added, c.added) << c.value;
        // Again: the board now holds coloured 1x1 tiles, so nothing more comes.
        w.send(GameMessagingEvent::ADD1X1_TILES_IF_NECESSARY);
        std::size_t ones = 0;
        for (const auto& t : w.board->tiles()) ones += t->myColor() == 2 && t->size() == 1 ? 1 : 0;
        EXPECT_EQ(ones, c.added.size());
    }
}

TEST(TutorialTest, RandomCellSearchesEndOnABoardWithoutAPlace) {
    // Every cell holds a coloured tile: no colourless cell qualifies, so the fills place nothing and end.
    TutorialWorld w("<FUELevelID>1</FUELevelID><GridLayout>123\n231\n312</GridLayout>");
    w.start();
    const std::string before = w.describe();
    w.board->FUELogic1_addSpecificValueTiles();
    w.send(GameMessagingEvent::POPULATE_BOARD_WITH_THREE1X1S);
    w.send(GameMessagingEvent::POPULATE_BOARD_WITH_MOSTLY1X1S);
    EXPECT_EQ(w.describe(), before);
}

TEST(TutorialTest, TenValueTilesAndTheLayoutOfVerticals) {
    TutorialWorld w("<FUELevelID>1</FUELevelID><GridLayout>ooooo\nooooo\nooooo\nooooo\nooooo</GridLayout>");
    w.start();
    w.send(GameMessagingEvent::REPLACE_BOARD_WITH_SPECIFIC_LAYOUT);
    for (const auto& cell : std::vector<std::array<int, 3>>{{0, 0, 1}, {0, 3, 2}, {2, 2, 3}, {3, 1, 3}, {4, 0, 2}}) {
        const Tile* t = w.at(cell[0], cell[1]);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->size(), 2);
        EXPECT_TRUE(t->isVertical());
        EXPECT_EQ(t->myColor(), cell[2]);
        EXPECT_EQ(t->generation().toString(), "0");
    }
    w.send(GameMessagingEvent::ADD_FIRST_TWO_TILES_WITH_SCORE);
    EXPECT_EQ(w.value(4, 1), "4");
    EXPECT_EQ(w.value(0, 3), "10");
    EXPECT_EQ(w.at(0, 0)->myColor(), 0);
}

TEST(TutorialTest, FifthTutorialRefillsColourlessBeforeItsFirstMamaMatch) {
    EngineWorld w("<FUELevelID>5</FUELevelID><GridLayout>odo\nodo\nooo</GridLayout>");
    w.start();
    w.board->replaceTile(0, 0, 1, 1, false, BigInt(1));
    w.board->replaceTile(0, 1, 1, 1, false, BigInt(1));
    ASSERT_TRUE(w.board->checkForMatches(true));
    w.advance(0.21);
    EXPECT_EQ(w.at(1, 0)->myColor(), 0);
    EXPECT_EQ(w.at(1, 1)->myColor(), 0);
}

TEST(TutorialTest, AReleaseAwayFromTheRightPlaceIsTakenBack) {
    TutorialWorld w("<FUELevelID>1</FUELevelID><GridLayout>ooooo\nooooo\nooooo</GridLayout>");
    w.start();
    w.board->replaceTile(0, 0, 1, 1, false, BigInt());
    w.board->replaceTile(2, 0, 1, 1, false, BigInt());
    SweetMove move;
    move.tileLoc = {0, 0};
    move.futureTileLoc = {{1, 0}};
    move.futureTileGridSize = {{2, 1}};
    w.tutorial.sweet = move;
    w.board->FUELogic_forceSweetMoveTileToDrag();
    const std::string before = w.describe();
    w.move(0, 0, 0, 1);  // down: not into the future rectangle
    EXPECT_EQ(w.describe(), before);
    EXPECT_EQ(w.dm->numMovesMade(), 0);
    w.move(0, 0, 1, 0);  // right, beside its partner
    EXPECT_EQ(w.dm->numMovesMade(), 1);
    EXPECT_EQ(w.board->fueTileForcedToDrag(), nullptr);
}

}  // namespace
}  // namespace engine_test
