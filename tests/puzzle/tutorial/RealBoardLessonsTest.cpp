// The script on the game panel with the real board: the first lesson's merge by a drag, the take-back rule of the
// first push-through lesson, and the real tiles lifted above the scrim and put back.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/display/TouchEvent.hpp"
#include "puzzle/engine/adapters/PlayBoard.hpp"
#include "puzzle/engine/pictures/TilePicture.hpp"
#include "puzzle/events/GameMessagingEvent.hpp"
#include "puzzle/events/MessagingScrimEvent.hpp"
#include "puzzle/tutorial/ZorbelMessagingHandler.hpp"
#include "support/PanelWorld.hpp"

namespace script_test {
namespace {

using gamepanel_test::GamePanel;
using gamepanel_test::PanelWorld;
using puzzle::tutorial::ZorbelMessagingHandler;
using Z = ZorbelMessagingHandler;

// Each test starts from a fresh level whose opening has already run, so the tests share no state.
// The panel and the script are borrowed pointers into what the world owns. The helpers act through
// the panel's own input calls and touch events, then let time pass before a test reads the board
// or the script.
class RealBoardLessons : public ::testing::Test {
protected:
    PanelWorld world;
    GamePanel* panel = nullptr;
    Z* script = nullptr;
    std::vector<std::string> notices;

    void SetUp() override {
        panel = &world.openWithArt("Tutorial", 0, 7);
        // The panel gives its handler by a general type, so the cast shows which class was really
        // made. A fatal failure in SetUp keeps the test body from running, so the tests use this
        // pointer without checking it again.
        script = dynamic_cast<Z*>(panel->messagingHandler().get());
        ASSERT_NE(script, nullptr) << "the product's parts make the real script";
        // The lambda keeps its own copy of the view, which points at a string literal and so stays
        // valid long after the loop.
        for (const std::string_view type : {"onReleaseTileDragging", "onSetTileDragging"})
            world.data.bus->addDisplayEventListener(
                type, core::eventbus::IVelEventBus::DisplayCallback(
                          [this, type](platform::display::Event&) { notices.push_back(std::string(type)); }));
        // The opening needs this time before the script takes the first tap.
        world.run(4500);
    }

    // Casting to a reference throws if the panel holds another kind of board, so a wrong setup
    // stops the test instead of giving a null board.
    puzzle::engine::board::Board& board() {
        return *dynamic_cast<puzzle::engine::adapters::PlayBoard&>(*panel->board()).board();
    }
    // The half cell moves the point from the cell's left edge to its middle. With gridX 27 and
    // unitSize 68, column 1 gives 27 + 1.5 * 68 = 129.
    [[nodiscard]] double cx(int col) {
        return board().gridProperties().gridX + (col + 0.5) * board().gridProperties().unitSize;
    }
    [[nodiscard]] double cy(int row) {
        return board().gridProperties().gridY + (row + 0.5) * board().gridProperties().unitSize;
    }
    void tap() {
        // The wait comes first because the script ignores a tap that follows a new step too soon.
        world.run(1010);
        // The touch goes straight to the layer that holds the elements layer, so no hit test
        // decides who receives it.
        const auto layer = std::static_pointer_cast<platform::display::DisplayObject>(
            panel->elementsLayer()->parent()->shared_from_this());
        // Both phases carry the same touch id, which makes them one tap.
        for (const auto phase : {platform::display::TouchPhase::Began, platform::display::TouchPhase::Ended}) {
            platform::display::Touch touch;
            touch.id = 1;
            touch.phase = phase;
            touch.globalX = 240;
            touch.globalY = 740;
            touch.setTarget(layer);
            platform::display::TouchEvent event({touch}, 0);
            layer->dispatchEvent(event);
        }
    }
    /// A drag from the cell along the cell steps, a quarter cell at a time, then the cascade.
    void drag(int col, int row, const std::vector<std::pair<int, int>>& steps) {
        const double unit = board().gridProperties().unitSize;
        double x = cx(col);
        double y = cy(row);
        panel->onInputDown(x, y);
        for (const auto& [dx, dy] : steps) {
            // The offsets count from the start of the current cell step, and x and y move on after
            // the fourth. With a unit of 68 a step to the right sends 17, 34, 51 and 68, and the
            // 30 ms after each let the board follow the finger.
            for (int q = 1; q <= 4; ++q) {
                panel->onInputMove(x + dx * unit * q / 4, y + dy * unit * q / 4);
                world.run(30);
            }
            x += dx * unit;
            y += dy * unit;
        }
        panel->onInputUp(x, y);
        // Merges and falling pieces must come to rest before the caller reads tiles, steps or move
        // counts.
        world.run(3000);
    }
    // Colour 0 marks the plain tiles and is left out. The pointers belong to the board, so take a
    // new list after a merge.
    [[nodiscard]] std::vector<const puzzle::engine::pieces::Tile*> colouredTiles() {
        std::vector<const puzzle::engine::pieces::Tile*> out;
        for (const auto& tile : board().tiles())
            if (tile->myColor() != 0) out.push_back(tile.get());
        return out;
    }
    /// The first lesson: two taps, the two orange tiles merged by pulling the upper one next to the other, a tap.
    void passFirstMerge(const std::function<void()>& beforeLastTap = {}) {
        // A failed assertion in this helper ends the helper alone; the calling test goes on with
        // its next line.
        tap();
        tap();
        ASSERT_EQ(script->currentMessageStep(), 3);
        ASSERT_EQ(colouredTiles().size(), 2u);
        // (1, 0) down to (1, 3), then right to (2, 3), beside the tile at (3, 3).
        drag(1, 0, {{0, 1}, {0, 1}, {0, 1}, {1, 0}});
        ASSERT_EQ(script->currentMessageStep(), 4) << "the merge advanced the lesson";
        // The callback runs while the lesson is still on step 4, since the tap after it completes
        // the sequence.
        if (beforeLastTap) beforeLastTap();
        tap();
        ASSERT_EQ(script->currentSequenceName().value_or(""), Z::SEQ_TUTORIAL_LEVEL_1_MOVE_ALL_TILES_1);
    }
};

TEST_F(RealBoardLessons, ADragThatLeavesAMarkedTileUnmovedIsTakenBack) {
    passFirstMerge();
    tap();
    ASSERT_EQ(script->currentMessageStep(), 2);
    ASSERT_TRUE(script->doUndoMoveIfNotAllColoredTilesHaveBeenTouched());
    // The script's count takes plain pointers, so the board's owning list is copied into one.
    std::vector<puzzle::engine::pieces::Tile*> all;
    for (const auto& tile : board().tiles()) all.push_back(tile.get());
    EXPECT_EQ(script->calculateNumUnmovedRelevantTiles(all), 3) << "three marked tiles, none pushed yet";

    // The big orange tile, forced, one cell sideways into grey tiles only.
    const puzzle::engine::pieces::Tile* big = nullptr;
    // The first merge left one piece of size 2, and the size tells it from the small coloured
    // ones.
    for (const auto* tile : colouredTiles())
        if (tile->size() == 2) big = tile;
    ASSERT_NE(big, nullptr);
    const int col = big->col();
    const int row = big->row();
    const int movesBefore = world.dm().numMovesMade();
    // The piece goes left unless it stands in column 0, where a step left would leave the grid:
    // from column 2 it goes to 1, from column 0 to 1.
    const int dx = col > 0 ? -1 : 1;
    // Earlier drags may have left notices here, and the release found below must come from this
    // drag.
    notices.clear();
    drag(col, row, {{dx, 0}});
    EXPECT_EQ(world.dm().numMovesMade(), movesBefore) << "no move counted";
    EXPECT_EQ(big->col(), col) << "the tile is back in its place";
    EXPECT_EQ(big->row(), row);
    EXPECT_NE(std::find(notices.begin(), notices.end(), "onReleaseTileDragging"), notices.end());
    EXPECT_EQ(script->numTimesReleasedTileDraggingThisStep(), 1);
    EXPECT_EQ(script->currentMessageStep(), 2) << "the lesson still waits";
}

TEST_F(RealBoardLessons, TheColouredTilesLiftAboveTheScrimAndGoBack) {
    // These live outside the callback because it fills them before the last tap and the checks
    // after that tap compare against them.
    std::shared_ptr<platform::display::DisplayObject> view;
    platform::display::DisplayObjectContainer* parent = nullptr;
    int index = -1;
    bool wasTouchable = false;
    // Lifted under the scrim of the lesson's last step, put back as the lesson completes.
    passFirstMerge([&] {
        const auto tiles = colouredTiles();
        ASSERT_EQ(tiles.size(), 1u) << "the merged orange tile";
        const auto* picture = dynamic_cast<const puzzle::engine::pictures::TilePicture*>(&tiles.front()->picture());
        ASSERT_NE(picture, nullptr);
        view = picture->view();
        ASSERT_TRUE(view);
        parent = view->parent();
        ASSERT_NE(parent, nullptr);
        index = parent->getChildIndex(view.get());
        // Touchable before, so that the lift's untouchable flag shows and its restoring too.
        view->touchable = true;
        wasTouchable = true;
        // Both bounds are taken with the same null target, so they can be compared although the
        // parent changes in between.
        const auto bounds = view->getBounds(nullptr);

        puzzle::events::MessagingScrimEvent lift(puzzle::events::MessagingScrimEvent::COLORED_TILES);
        // The script handles the event during the dispatch, so the next line can check the result
        // without running the clock.
        script->commands().dispatchEvent(lift);
        ASSERT_EQ(script->displayObjectsOverScrim().size(), 1u) << "lifted once, though board and panel both answer";
        EXPECT_EQ(view->parent(), script->aboveScrimLayer().get());
        EXPECT_FALSE(view->touchable);
        const auto lifted = view->getBounds(nullptr);
        EXPECT_NEAR(lifted.x, bounds.x, 1e-6) << "in the same place on screen";
        EXPECT_NEAR(lifted.y, bounds.y, 1e-6);
    });
    // Still null if the callback stopped at an early assertion, which would make the checks below
    // meaningless.
    ASSERT_TRUE(view);
    EXPECT_TRUE(script->displayObjectsOverScrim().empty());
    EXPECT_EQ(view->parent(), parent);
    // The same index means the tile is drawn in its old order among its siblings, not on top of
    // them.
    EXPECT_EQ(parent->getChildIndex(view.get()), index);
    EXPECT_EQ(view->touchable, wasTouchable);
}

}  // namespace
}  // namespace script_test
