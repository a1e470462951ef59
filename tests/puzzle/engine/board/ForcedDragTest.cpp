// The board's calls to the tutorial overlay during a scripted drag: after each swap of the forced tile, at a
// release in and out of the right spot, and none of them when the move's start cell holds no tile.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/EngineWorld.hpp"

namespace engine_test {
namespace {

using puzzle::engine::board::SweetMove;

/// Answers with its scripted move and records the overlay's calls in order.
class OverlayHost : public RecordingHost {
public:
    std::optional<SweetMove> sweet;
    std::vector<std::string> overlay;

    [[nodiscard]] const SweetMove* currentSweetMove() const override { return sweet ? &*sweet : nullptr; }
    void onForcedTileMoved(bool isForcedTileInRightSpot) override {
        overlay.emplace_back(isForcedTileInRightSpot ? "moved right" : "moved wrong");
    }
    void redrawForcedTileDragPath() override { overlay.emplace_back("redraw"); }
    void removeForcedTileDragPath() override { overlay.emplace_back("remove"); }
    void onReleaseForcedTileDraggingInCorrectPlace() override {
        overlay.emplace_back("correct place");
        // The overlay ends its move here.
        sweet.reset();
    }
    void onReleaseTileDragging() override { overlay.emplace_back("release"); }
};

class ForcedDragWorld : public EngineWorld {
public:
    explicit ForcedDragWorld(const std::string& layout)
        : EngineWorld("<FUELevelID>1</FUELevelID><GridLayout>" + layout + "</GridLayout>") {
        auto services = puzzle::engine::board::BoardServices{
            dm, data.bus, data.tweens, data.locator().gameServices(), nullptr, &overlayHost};
        board->destroy();
        core::common::util::RandomSeed::seed(1);
        board = std::make_shared<Board>(services);
        refusal = board->initialize(dm->currentLevelData());
        start();
    }
    ~ForcedDragWorld() { board->destroy(); }
    ForcedDragWorld(const ForcedDragWorld&) = delete;
    ForcedDragWorld& operator=(const ForcedDragWorld&) = delete;

    void begin(const SweetMove& move) {
        overlayHost.sweet = move;
        board->FUELogic_forceSweetMoveTileToDrag();
    }

    OverlayHost overlayHost;
};

SweetMove moveFrom00(std::optional<std::vector<std::array<int, 2>>> path, bool showWhileDragging) {
    SweetMove move;
    move.tileLoc = {0, 0};
    move.path = std::move(path);
    move.doShowPathWhenDraggingTile = showWhileDragging;
    move.futureTileLoc = {{2, 0}};
    move.futureTileGridSize = {{2, 1}};
    return move;
}

// Colour 1 at (0, 0) and (3, 0): two cells to the right the forced tile lies beside its partner.
constexpr const char* kPair = "1oo1o\nooooo\nooooo";

TEST(ForcedDrag, TheOverlayHearsEachSwapAndTheReleaseInOrder) {
    using Path = std::vector<std::array<int, 2>>;
    struct Case {
        const char* what;
        SweetMove move;
        int cells;
        std::vector<std::string> calls;
        int movesCounted;
    };
    const std::vector<Case> cases{
        {"a path shown while dragging, walked to its end",
         moveFrom00(Path{{1, 0}, {1, 0}}, true),
         2,
         {"moved wrong", "redraw", "moved right", "remove", "correct place", "release"},
         1},
        {"a path not shown while dragging",
         moveFrom00(Path{{1, 0}, {1, 0}}, false),
         2,
         {"moved wrong", "remove", "moved right", "remove", "correct place", "release"},
         1},
        {"no path: the footprint decides",
         moveFrom00(std::nullopt, false),
         2,
         {"moved wrong", "moved right", "correct place", "release"},
         1},
        {"let go short of the path's end",
         moveFrom00(Path{{1, 0}, {1, 0}}, true),
         1,
         {"moved wrong", "redraw", "release"},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ForcedDragWorld w(kPair);
        const std::string before = w.describe();
        w.begin(c.move);
        w.move(0, 0, c.cells, 0);
        EXPECT_EQ(w.overlayHost.overlay, c.calls);
        EXPECT_EQ(w.dm->numMovesMade(), c.movesCounted);
        if (c.movesCounted == 0) {
            EXPECT_EQ(w.describe(), before);  // every tile back where the drag began
            EXPECT_NE(w.board->fueTileForcedToDrag(), nullptr);
        } else {
            EXPECT_EQ(w.board->fueTileForcedToDrag(), nullptr);
        }
    }
}

TEST(ForcedDrag, AForcedPathHoldsTheTileOnceEveryStepIsMade) {
    ForcedDragWorld w(kPair);
    w.begin(moveFrom00(std::vector<std::array<int, 2>>{{1, 0}}, true));
    w.dragFinger(0, 0, 3, 0);
    ASSERT_NE(w.board->tileDragging(), nullptr);
    EXPECT_EQ(w.board->tileDragging()->col(), 1);
    EXPECT_EQ(w.board->movesMadeThisTileDrag(), 1);
    w.release();
}

TEST(ForcedDrag, AMoveWhoseStartCellIsEmptyForcesNothing) {
    // (0, 0) is a hole; the colour-1 tile below it may be dragged as far as the finger goes.
    ForcedDragWorld w("#oooo\n1oooo\nooooo");
    ASSERT_EQ(w.at(0, 0), nullptr);
    SweetMove move = moveFrom00(std::vector<std::array<int, 2>>{{1, 0}}, true);
    w.begin(move);
    ASSERT_EQ(w.board->fueTileForcedToDrag(), nullptr);
    w.move(0, 1, 3, 0);
    EXPECT_EQ(w.overlayHost.overlay, (std::vector<std::string>{"release"}));
    EXPECT_EQ(w.dm->numMovesMade(), 1);
    EXPECT_TRUE(w.overlayHost.sweet.has_value());  // the move is not ended by a drag of another tile
    EXPECT_EQ(w.colours().substr(6, 5), "00010");
}

}  // namespace
}  // namespace engine_test
