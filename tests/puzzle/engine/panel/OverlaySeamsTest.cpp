// The tutorial overlay's seams on the real board, through the game panel: the board's overlay calls reach the
// panel's overlay once each and in order during a scripted drag, the script's arrow command points the overlay's
// arrow, and after the panel closes nothing reaches it.
#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "puzzle/engine/adapters/PlayBoard.hpp"
#include "puzzle/events/GameMessagingEvent.hpp"
#include "puzzle/game/GameParts.hpp"
#include "puzzle/tutorial/NullFUEUI.hpp"
#include "puzzle/tutorial/NullZorbelMessagingHandler.hpp"
#include "support/PanelWorld.hpp"

namespace gamepanel_test {
namespace {

using puzzle::engine::board::SweetMove;
using puzzle::engine::pieces::Tile;
using puzzle::events::GameMessagingEvent;

/// Records the calls the board and the panel make on it; answers with its scripted move and section.
class RecordingOverlay : public puzzle::tutorial::NullFUEUI {
public:
    // The log keeps order of arrival, and the tests compare it as a whole, so a doubled, missing
    // or swapped call fails just as a wrong one does.
    std::vector<std::string> calls;
    std::optional<SweetMove> move;
    int section = 0;

    void onSetTileDragging() override { calls.emplace_back("pick"); }
    void onInputUp(double /*x*/, double /*y*/) override { calls.emplace_back("up"); }
    void onReleaseTileDragging() override { calls.emplace_back("release"); }
    // Besides logging, this ends the scripted move: from here on currentSweetMove() answers null
    // until a test sets a new move.
    void onReleaseForcedTileDraggingInCorrectPlace() override {
        calls.emplace_back("correct place");
        move.reset();
    }
    void onForcedTileMoved(bool isForcedTileInRightSpot) override {
        calls.emplace_back(isForcedTileInRightSpot ? "moved right" : "moved wrong");
    }
    void redrawForcedTileDragPath() override { calls.emplace_back("redraw"); }
    void removeForcedTileDragPath() override { calls.emplace_back("remove"); }
    // The pointer leads into the optional itself, so it holds only until the move is reset.
    [[nodiscard]] const SweetMove* currentSweetMove() const override { return move ? &*move : nullptr; }
    [[nodiscard]] int currentFUESection() const override { return section; }
    void showCalloutArrowAtTile(const Tile* tile) override {
        calls.push_back(tile == nullptr
                            ? std::string("arrow at none")
                            : "arrow at " + std::to_string(tile->col()) + "," + std::to_string(tile->row()));
    }
    // The rotation is compared exactly, not within a tolerance, so " pi" in the log means the
    // value arrived unchanged.
    void offsetCalloutArrow(int xOffset, int yOffset, double rotation) override {
        calls.push_back("offset " + std::to_string(xOffset) + " " + std::to_string(yOffset) +
                        (rotation == std::numbers::pi ? " pi" : " other"));
    }
};

/// The first stage with seed 7 on the real board, with the recording overlay and a script that does nothing.
/// Its cyan pair at (3, 0) makes a square when pulled one cell down (the end-to-end run's drag).
struct OverlayPanel {
    // The seed has to be set before the panel is made, or the board's layout would not be
    // repeatable. The part factories capture this and read the members when called, so the object
    // must stay at its address. The 4500 ms let the intro finish before a test drags anything.
    explicit OverlayPanel(PanelWorld& world) {
        world.dm().setCurrentLevelData("Stage", 0);
        core::common::util::RandomSeed::seed(7);
        auto parts = puzzle::game::GameParts::make();
        parts.fueUI = [this] { return overlay; };
        parts.messagingHandler = [this](core::IApplicationContext*) { return script; };
        world.panel = std::make_shared<GamePanel>(world.data.context.get(), std::move(parts), world.data.locator());
        world.panel->initialize("GamePanel", {}, 480, 762);
        world.run(4500);
        board = world.panel->board();
        real = dynamic_cast<puzzle::engine::adapters::PlayBoard*>(board.get());
    }

    std::shared_ptr<RecordingOverlay> overlay = std::make_shared<RecordingOverlay>();
    std::shared_ptr<puzzle::tutorial::NullZorbelMessagingHandler> script =
        std::make_shared<puzzle::tutorial::NullZorbelMessagingHandler>();
    // This shared hold keeps the board adapter alive whatever the panel does with its own pointer;
    // the raw pointer below depends on it.
    std::shared_ptr<puzzle::engine::panel::IPlayBoard> board;
    puzzle::engine::adapters::PlayBoard* real = nullptr;
};

constexpr double kFromX = 321;
constexpr double kFromY = 233.5;
constexpr double kToY = 314.5;

// The 81 units down are covered in four moves of 20.25, so y goes 253.75, 274, 294.25, 314.5, with
// 20 ms of clock after each. The last 3000 ms give the release and the merge time to play out.
void dragDown(PanelWorld& world, GamePanel& panel) {
    panel.onInputDown(kFromX, kFromY);
    for (int i = 1; i <= 4; ++i) {
        panel.onInputMove(kFromX, kFromY + (kToY - kFromY) * i / 4);
        world.run(20);
    }
    panel.onInputUp(kFromX, kToY);
    world.run(3000);
}

TEST(OverlaySeams, AScriptedDragReachesTheOverlayOnceEachInOrder) {
    PanelWorld world;
    OverlayPanel p(world);
    ASSERT_NE(p.real, nullptr);
    SweetMove move;
    // The move must agree with dragDown(): it starts at the pair's cell (3, 0), and its single
    // path entry {0, 1} stands for one row down with no sideways shift.
    move.tileLoc = {3, 0};
    move.path = std::vector<std::array<int, 2>>{{0, 1}};
    move.doShowPathWhenDraggingTile = true;
    p.overlay->move = move;
    p.board->FUELogic_forceSweetMoveTileToDrag();
    // Without a forced tile the drag below would be an ordinary one, and the log would fail for an
    // unclear reason.
    ASSERT_NE(p.board->fueTileForcedToDrag(), nullptr);

    dragDown(world, *world.panel);
    // Although the pointer moves four times, "moved right" may appear only once, and neither
    // "moved wrong" nor "redraw" may appear. The board's release calls come before the panel's own
    // "up".
    EXPECT_EQ(p.overlay->calls,
              (std::vector<std::string>{"pick", "moved right", "remove", "correct place", "release", "up"}));
    EXPECT_EQ(world.dm().numMovesMade(), 1);
    EXPECT_EQ(p.board->fueTileForcedToDrag(), nullptr);
}

// Calls the host interface directly, without a drag, and makes the same round of calls before and
// after the panel is destroyed.
TEST(OverlaySeams, TheBoardsHostCallsAreForwardedUntilThePanelCloses) {
    PanelWorld world;
    OverlayPanel p(world);
    ASSERT_NE(p.real, nullptr);
    puzzle::engine::board::IBoardHost& host = *p.real;
    // An empty move is enough, since only its address is compared.
    p.overlay->move = SweetMove{};
    p.overlay->section = 4;
    const Tile* tile = p.real->board()->getTileAt(0, 0);
    ASSERT_NE(tile, nullptr);

    const auto callAll = [&] {
        host.onSetTileDraggingOverlay(tile);  // the pick comes through the panel instead
        host.onForcedTileMoved(false);
        host.onForcedTileMoved(true);
        host.redrawForcedTileDragPath();
        host.removeForcedTileDragPath();
        host.onReleaseTileDragging();
        host.onReleaseForcedTileDraggingInCorrectPlace();
        host.showCalloutArrowAtTile(tile);
        host.showCalloutArrowAtTile(nullptr);
        host.offsetCalloutArrow(-12, 45, std::numbers::pi);
    };
    EXPECT_EQ(host.currentFUESection(), 4);
    // Comparing addresses shows that the overlay's own move is passed through and not a copy. It
    // has to happen before callAll(), which resets the move.
    EXPECT_EQ(host.currentSweetMove(), &*p.overlay->move);
    callAll();
    EXPECT_EQ(p.overlay->calls,
              (std::vector<std::string>{"moved wrong", "moved right", "redraw", "remove", "release", "correct place",
                                        "arrow at 0,0", "arrow at none", "offset -12 45 pi"}));
    EXPECT_EQ(host.currentSweetMove(), nullptr) << "the overlay ended its move";

    // The move is set again and the section is still 4, so the null and the 0 expected after
    // destroy() can only come from the closed connection, not from an overlay with nothing to
    // answer.
    p.overlay->move = SweetMove{};
    p.overlay->calls.clear();
    world.panel->destroy();
    callAll();
    EXPECT_TRUE(p.overlay->calls.empty());
    EXPECT_EQ(host.currentSweetMove(), nullptr);
    EXPECT_EQ(host.currentFUESection(), 0);
}

// Runs in the other direction: events sent by the script have to end up as calls on the overlay.
TEST(OverlaySeams, TheScriptsArrowCommandPointsTheOverlaysArrowAtTheForcedTile) {
    PanelWorld world;
    OverlayPanel p(world);
    // The force command goes first because the arrow command carries no cell of its own; "arrow at
    // 3,0" in the log comes from the column and row given here.
    GameMessagingEvent force(GameMessagingEvent::FORCE_TILE_DRAG,
                             puzzle::events::ForceTileDragData{false, 3, 0, std::nullopt, std::nullopt});
    p.script->dispatchEvent(force);
    // The missing first offset is expected to arrive as 0 and the 45 as the y offset. The rotation
    // of pi is not part of the data, so it is added on the way to the overlay.
    GameMessagingEvent point(GameMessagingEvent::POINT_ARROW_AT_DRAGGABLE_TILE,
                             puzzle::events::PointArrowData{std::nullopt, 45});
    p.script->dispatchEvent(point);
    EXPECT_EQ(p.overlay->calls, (std::vector<std::string>{"arrow at 3,0", "offset 0 45 pi"}));
}

}  // namespace
}  // namespace gamepanel_test
