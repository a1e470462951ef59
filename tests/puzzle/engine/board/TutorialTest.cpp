// The tutorial's side of the board: commands sent on the script, the forced tile, the right-place test and the
// scripted fills with their bounded searches.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <numbers>

#include "platform/trace/Trace.hpp"
#include "support/EngineWorld.hpp"
#include "puzzle/events/GameMessagingEvent.hpp"

namespace engine_test {
namespace {

using puzzle::engine::board::SweetMove;
using puzzle::events::ForceTileDragData;
using puzzle::events::GameMessagingEvent;
using puzzle::events::PointArrowData;
using puzzle::events::SpecificLayoutData;
using puzzle::events::UnmovedRelevantTilesData;

/// A host with a tutorial script and a scripted move.
class TutorialHost : public RecordingHost {
public:
    // The board listens on this dispatcher and the host owns it, so the board has to let go of it
    // before the host is destroyed.
    platform::display::EventDispatcher script;
    // Empty means no scripted move, which the board sees as a null pointer from currentSweetMove.
    std::optional<SweetMove> sweet;
    /// The callout arrow's calls: "at c,r" (or "at none") and "offset x y rotation".
    std::vector<std::string> arrow;
    platform::display::EventDispatcher* tutorialScript() override { return &script; }
    // The pointer leads into the optional, so it must not be kept past a reset or a new value.
    [[nodiscard]] const SweetMove* currentSweetMove() const override { return sweet ? &*sweet : nullptr; }
    void showCalloutArrowAtTile(const Tile* tile) override {
        arrow.push_back(tile == nullptr ? std::string("at none")
                                        : "at " + std::to_string(tile->col()) + "," + std::to_string(tile->row()));
    }
    void offsetCalloutArrow(int xOffset, int yOffset, double rotation) override {
        // Exact comparison is right here: the rotation is a constant handed through without
        // arithmetic.
        arrow.push_back("offset " + std::to_string(xOffset) + " " + std::to_string(yOffset) +
                        (rotation == std::numbers::pi ? " pi" : " other"));
    }
};

class TutorialWorld : public EngineWorld {
public:
    // The base class has already built a board by the time this body runs, but the tutorial host
    // is a member of this class and did not exist then. The board is therefore built a second
    // time, now with the host.
    explicit TutorialWorld(const std::string& body) : EngineWorld(body) {
        // Rebuilt with the tutorial host so the board listens on its script.
        auto services = puzzle::engine::board::BoardServices{
            dm, data.bus, data.tweens, data.locator().gameServices(), nullptr, &tutorial};
        board->destroy();
        core::common::util::RandomSeed::seed(1);
        board = std::make_shared<Board>(services);
        // Replaces the first board's result, so refusal speaks for the board in use.
        refusal = board->initialize(dm->currentLevelData());
    }
    // The board leaves the script before the host that owns it goes.
    ~TutorialWorld() { board->destroy(); }
    // A copy would share a board that still points at the first object's host.
    TutorialWorld(const TutorialWorld&) = delete;
    TutorialWorld& operator=(const TutorialWorld&) = delete;
    // The listeners have run when this returns, so tests can look at the board straight after it.
    // Without data the event carries an empty any, which commands that need a record refuse.
    void send(std::string_view type, std::any data = {}) {
        GameMessagingEvent event(type, std::move(data));
        tutorial.script.dispatchEvent(event);
    }
    TutorialHost tutorial;
};

// The record holds a drop flag, a column and row, then a colour and size. A cell picks the tile
// standing there; the flag lets the forced tile go; -1, -1 with a colour and size picks by kind.
TEST(TutorialTest, ForceTileDragCommands) {
    TutorialWorld w("<FUELevelID>1</FUELevelID><GridLayout>ooooo\nooooo\nooooo\nooooo</GridLayout>");
    w.start();
    w.board->replaceTile(1, 0, 2, 1, false, BigInt());
    w.board->replaceTile(3, 3, 2, 1, false, BigInt());
    w.board->replaceTile(0, 2, 2, 2, false, BigInt());
    w.board->replaceTile(3, 1, 2, 2, false, BigInt());
    // Colour and size are left out, so the cell alone decides.
    w.send(GameMessagingEvent::FORCE_TILE_DRAG, ForceTileDragData{false, 1, 0, std::nullopt, std::nullopt});
    EXPECT_EQ(w.board->fueTileForcedToDrag(), w.at(1, 0));
    w.send(GameMessagingEvent::FORCE_TILE_DRAG, ForceTileDragData{false, 3, 3, std::nullopt, std::nullopt});
    EXPECT_EQ(w.board->fueTileForcedToDrag(), w.at(3, 3));
    w.send(GameMessagingEvent::FORCE_TILE_DRAG, ForceTileDragData{false, 4, 4, std::nullopt, std::nullopt});
    EXPECT_EQ(w.board->fueTileForcedToDrag(), w.at(3, 3));  // nothing there: kept
    w.send(GameMessagingEvent::FORCE_TILE_DRAG, ForceTileDragData{true, {}, {}, {}, {}});
    EXPECT_EQ(w.board->fueTileForcedToDrag(), nullptr);
    // Two tiles fit colour 2 and size 2, at (0,2) and (3,1); the 1x1 tiles of the same colour do
    // not.
    w.send(GameMessagingEvent::FORCE_TILE_DRAG, ForceTileDragData{false, -1, -1, 2, 2});
    // The first colour-2 size-2 tile in the board's list, wherever it stands.
    EXPECT_EQ(w.board->fueTileForcedToDrag(), w.at(0, 2));
}

TEST(TutorialTest, ACommandWhoseDataIsOfAnotherFormIsRefusedWithOneLineNamingIt) {
    struct Case {
        std::string_view type;
        std::any data;
    };
    // The wrong forms are JSON with plausible field names, no data at all, a plain string, a
    // number, and a proper record that belongs to another command. The type of the data decides,
    // not how well its content would fit.
    const std::vector<Case> cases = {
        {GameMessagingEvent::FORCE_TILE_DRAG, nlohmann::ordered_json{{"col", 1}, {"row", 0}}},
        {GameMessagingEvent::FORCE_TILE_DRAG, std::any{}},
        {GameMessagingEvent::POINT_ARROW_AT_DRAGGABLE_TILE, nlohmann::ordered_json{{"xOffset", 5}}},
        {GameMessagingEvent::REPLACE_BOARD_WITH_SPECIFIC_LAYOUT, std::string("verticals")},
        {GameMessagingEvent::ADD_VERY_FIRST_TWO_TILES, 3},
        {GameMessagingEvent::ADD_HAS_BEEN_MOVED_ICONS_TO_ALL_COLORED_TILES, ForceTileDragData{}},
    };
    for (const Case& c : cases) {
        TutorialWorld w("<FUELevelID>1</FUELevelID><GridLayout>ooooo\nooooo\nooooo\nooooo</GridLayout>");
        w.start();
        // Puts a coloured tile exactly where the JSON case points, so reading that JSON would
        // force it and fail the test.
        w.board->replaceTile(1, 0, 2, 1, false, BigInt());
        const std::string before = w.describe();
        // Capturing starts after the set-up and ends with each case, so only lines caused by this
        // one command are counted.
        platform::trace::TraceCapture trace;
        w.send(c.type, c.data);
        EXPECT_EQ(w.describe(), before) << c.type;
        EXPECT_EQ(w.board->fueTileForcedToDrag(), nullptr) << c.type;
        EXPECT_TRUE(w.tutorial.arrow.empty()) << c.type;
        // The command's name is part of the search, so a refusal that blames another command does
        // not count, and the same line written twice fails too.
        const auto named = std::count_if(trace.lines().begin(), trace.lines().end(), [&](const std::string& line) {
            return line.find(std::string(c.type) + " is refused") != std::string::npos;
        });
        EXPECT_EQ(named, 1) << c.type;
    }
}

TEST(TutorialTest, TheArrowPointsAtTheForcedTileAndMovesByTheWholeOffsets) {
    TutorialWorld w("<FUELevelID>1</FUELevelID><GridLayout>ooooo\nooooo\nooooo</GridLayout>");
    w.start();
    w.board->replaceTile(3, 1, 2, 1, false, BigInt());
    w.send(GameMessagingEvent::FORCE_TILE_DRAG, ForceTileDragData{false, 3, 1, std::nullopt, std::nullopt});
    // Without data the arrow is only placed at the tile and no offset call follows.
    w.send(GameMessagingEvent::POINT_ARROW_AT_DRAGGABLE_TILE);
    // The fraction is cut towards zero, so -12.9 becomes -12 and not -13; the missing second
    // offset becomes 0.
    w.send(GameMessagingEvent::POINT_ARROW_AT_DRAGGABLE_TILE, PointArrowData{-12.9, std::nullopt});
    // The layout is laid whatever name the record carries. It adds no arrow call, so the list
    // below still holds three entries.
    w.send(GameMessagingEvent::REPLACE_BOARD_WITH_SPECIFIC_LAYOUT, SpecificLayoutData{"any name"});
    EXPECT_EQ(w.tutorial.arrow, (std::vector<std::string>{"at 3,1", "at 3,1", "offset -12 0 pi"}));
    EXPECT_TRUE(w.at(0, 0)->isVertical()) << "the layout command with its record runs";
}

TEST(TutorialTest, TheUnmovedNoticeCarriesEveryTilesMarks) {
    TutorialWorld w("<FUELevelID>1</FUELevelID><GridLayout>ooo\nooo</GridLayout>");
    w.start();
    w.board->replaceTile(0, 0, 1, 1, false, BigInt());
    w.board->replaceTile(2, 1, 2, 1, false, BigInt());
    std::vector<UnmovedRelevantTilesData> notices;
    // The id is kept because the callback refers to a local list; it has to be taken off the bus
    // before that list goes.
    const auto id = w.data.bus->addDisplayEventListener(
        GameMessagingEvent::ON_UPDATE_NUM_UNMOVED_RELEVANT_TILES,
        core::eventbus::IVelEventBus::DisplayCallback([&notices](platform::display::Event& event) {
            // dataAs gives null when the event holds another type. The ASSERT then leaves only
            // this callback, not the test.
            const auto* data = event.dataAs<UnmovedRelevantTilesData>();
            ASSERT_NE(data, nullptr);
            // Copied, since the event and its data need not last beyond the callback.
            notices.push_back(*data);
        }));
    w.send(GameMessagingEvent::FORCE_TILE_DRAG, ForceTileDragData{false, 2, 1, std::nullopt, std::nullopt});
    w.send(GameMessagingEvent::ADD_HAS_BEEN_MOVED_ICONS_TO_ALL_COLORED_TILES);
    ASSERT_EQ(notices.size(), 1U);
    // The notice lists all tiles on the board, colourless ones included, and leaves the choice to
    // the reader.
    ASSERT_EQ(notices[0].tiles.size(), w.board->tiles().size());
    std::vector<std::string> marked;
    for (const auto& tile : notices[0].tiles) {
        EXPECT_FALSE(tile.hasBeenMoved);
        if (tile.hasBeenMovedIconExists) marked.push_back(std::to_string(tile.col) + "," + std::to_string(tile.row));
    }
    EXPECT_EQ(marked, (std::vector<std::string>{"0,0"})) << "every coloured tile but the forced one";
    // A step of the forced tile reports it as moved.
    w.dragFinger(2, 1, -1, 0);
    ASSERT_GE(notices.size(), 2U);
    const auto& step = notices.back().tiles;
    EXPECT_TRUE(std::any_of(step.begin(), step.end(),
                            [](const auto& tile) { return tile.col == 1 && tile.row == 1 && tile.hasBeenMoved; }));
    w.release();
    w.data.bus->removeDisplayEventListener(id);
}

// Three tiles of colour 1 stand in row 0 and the one at (0,0) is forced. The test asks whether
// letting go now would give the scripted move's future rectangle.
TEST(TutorialTest, RightPlaceTestReadsTheFutureRectangle) {
    TutorialWorld w("<FUELevelID>1</FUELevelID><GridLayout>ooooo\nooooo\nooooo</GridLayout>");
    w.start();
    w.board->replaceTile(0, 0, 1, 1, false, BigInt());
    w.board->replaceTile(1, 0, 1, 1, false, BigInt());
    w.board->replaceTile(2, 0, 1, 1, false, BigInt());
    // The -1 values leave colour and size open, so the cell alone picks the tile.
    w.board->forceTileDrag(0, 0, -1, -1);
    SweetMove move;
    move.futureTileLoc = {{0, 0}};
    // Two wide and one high from (0,0) covers (0,0) and (1,0), both colour 1, so the place is
    // right.
    move.futureTileGridSize = {{2, 1}};
    w.tutorial.sweet = move;
    EXPECT_TRUE(w.board->FUE_isTileForcedToDragGoingToMatchInDesiredLocation());
    // Three wide is refused although all three cells hold colour 1, so an equal colour alone is
    // not enough.
    w.tutorial.sweet->futureTileGridSize = {{3, 1}};
    EXPECT_FALSE(w.board->FUE_isTileForcedToDragGoingToMatchInDesiredLocation());
    w.tutorial.sweet->futureTileGridSize = {{2, 2}};
    EXPECT_FALSE(w.board->FUE_isTileForcedToDragGoingToMatchInDesiredLocation());  // a colourless tile differs
    // With no scripted move there is no wanted place, and any release counts as right.
    w.tutorial.sweet.reset();
    EXPECT_TRUE(w.board->FUE_isTileForcedToDragGoingToMatchInDesiredLocation());
}

// The added values start at 5 and rise by 9. A board with one tile of value 10 gets two, 5 and 14;
// one with value 4 gets four, 5, 14, 23 and 32.
TEST(TutorialTest, OneByOneTopUpAddsTwoOrFourTiles) {
    struct Case {
        int value;
        std::vector<std::string> added;
    };
    for (const Case& c : {Case{10, {"5", "14"}}, Case{4, {"5", "14", "23", "32"}}}) {
        TutorialWorld w("<FUELevelID>1</FUELevelID><GridLayout>oooooo\noooooo\noooooo\noooooo\noooooo</GridLayout>");
        w.start();
        w.board->replaceTile(0, 0, 1, 3, false, BigInt(c.value));
        // Brings the score in line with the tile just placed before the command is sent.
        w.dm->setScore(w.board->processScoreBasedOnTiles());
        w.send(GameMessagingEvent::ADD1X1_TILES_IF_NECESSARY);
        std::vector<std::string> added;
        for (const auto& t : w.board->tiles()) {
            // The placed tile is colour 1 and size 3, so this filter sees only what the command
            // added.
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
    // One fill is called directly and the other two go through the script, so both ways in have to
    // come to an end.
    w.board->FUELogic1_addSpecificValueTiles();
    w.send(GameMessagingEvent::POPULATE_BOARD_WITH_THREE1X1S);
    w.send(GameMessagingEvent::POPULATE_BOARD_WITH_MOSTLY1X1S);
    EXPECT_EQ(w.describe(), before);
}

TEST(TutorialTest, TenValueTilesAndTheLayoutOfVerticals) {
    TutorialWorld w("<FUELevelID>1</FUELevelID><GridLayout>ooooo\nooooo\nooooo\nooooo\nooooo</GridLayout>");
    w.start();
    w.send(GameMessagingEvent::REPLACE_BOARD_WITH_SPECIFIC_LAYOUT);
    // Column, row and colour of the upper cell of each vertical; every one starts with value 0.
    for (const auto& cell : std::vector<std::array<int, 3>>{{0, 0, 1}, {0, 3, 2}, {2, 2, 3}, {3, 1, 3}, {4, 0, 2}}) {
        const Tile* t = w.at(cell[0], cell[1]);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->size(), 2);
        EXPECT_TRUE(t->isVertical());
        EXPECT_EQ(t->myColor(), cell[2]);
        EXPECT_EQ(t->generation().toString(), "0");
    }
    w.send(GameMessagingEvent::ADD_FIRST_TWO_TILES_WITH_SCORE);
    // (4,1) is the lower cell of the vertical laid at (4,0), and a tile can be read through any
    // cell it covers.
    EXPECT_EQ(w.value(4, 1), "4");
    EXPECT_EQ(w.value(0, 3), "10");
    // Colour 0 is colourless: the colour 1 vertical at the top left has been replaced.
    EXPECT_EQ(w.at(0, 0)->myColor(), 0);
}

// No tutorial command is sent here; the level's tutorial number alone brings the behaviour about.
TEST(TutorialTest, FifthTutorialRefillsColourlessBeforeItsFirstMamaMatch) {
    EngineWorld w("<FUELevelID>5</FUELevelID><GridLayout>odo\nodo\nooo</GridLayout>");
    w.start();
    w.board->replaceTile(0, 0, 1, 1, false, BigInt(1));
    w.board->replaceTile(0, 1, 1, 1, false, BigInt(1));
    ASSERT_TRUE(w.board->checkForMatches(true));
    // The merged vertical tile keeps column 0 filled, and the clear has just run. Both cells
    // beside it must be colourless.
    w.advance(0.21);
    EXPECT_EQ(w.at(1, 0)->myColor(), 0);
    EXPECT_EQ(w.at(1, 1)->myColor(), 0);
}

// The rectangle covers (1,0) and (2,0), and the partner waits at (2,0). Only a step to the right
// brings the forced tile into it.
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
    // Takes the tile to force from the scripted move's tileLoc, so the move has to be set first.
    w.board->FUELogic_forceSweetMoveTileToDrag();
    const std::string before = w.describe();
    w.move(0, 0, 0, 1);  // down: not into the future rectangle
    EXPECT_EQ(w.describe(), before);
    // A release that is taken back costs no move, and the tile stands at (0,0) again for the
    // second try.
    EXPECT_EQ(w.dm->numMovesMade(), 0);
    w.move(0, 0, 1, 0);  // right, beside its partner
    EXPECT_EQ(w.dm->numMovesMade(), 1);
    // The right release also ends the forcing, so the player is free to drag other tiles.
    EXPECT_EQ(w.board->fueTileForcedToDrag(), nullptr);
}

}  // namespace
}  // namespace engine_test
