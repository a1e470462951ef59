// The game panel with the real board, pictures and scenery: a scripted drag on the first stage with seed 7
// merges (the end-to-end run plays the same drag), and destroying the panel in the middle of a cascade leaves
// nothing that fires afterwards.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/trace/Trace.hpp"
#include "puzzle/engine/adapters/PlayBoard.hpp"
#include "puzzle/events/GameEvent.hpp"
#include "puzzle/events/GameMessagingEvent.hpp"
#include "support/PanelWorld.hpp"

namespace gamepanel_test {
namespace {

struct Drag {
    double fromX, fromY, toX, toY;
};

/// The drag the end-to-end run plays, in element-layer units (the screen's at 480 x 762).
/// The first stage with seed 7 has a horizontal cyan pair at cells (3,0) and (3,2) with a colourless tile between:
/// pulling the upper pair one cell down pushes the colourless tile aside and stacks the pairs into a square.
constexpr Drag kStageZeroSeedSevenDrag{321, 233.5, 321, 314.5};

puzzle::engine::board::Board& boardOf(GamePanel& panel) {
    auto* real = dynamic_cast<puzzle::engine::adapters::PlayBoard*>(panel.board().get());
    EXPECT_NE(real, nullptr);
    return *real->board();
}

/// Plays the drag in steps of a quarter cell, then lets the cascade run; true when a merge sequence reported one.
bool playDrag(PanelWorld& world, GamePanel& panel, const Drag& drag, double unit) {
    bool merged = false;
    const auto id = world.data.bus->addDisplayEventListener(
        "onMergingSequenceFinish",
        core::eventbus::IVelEventBus::DisplayCallback([&merged](platform::display::Event& event) {
            if (const auto* data = event.dataAs<puzzle::events::MergingSequenceFinishData>())
                merged = merged || data->didAnyTilesMerge;
        }));
    panel.onInputDown(drag.fromX, drag.fromY);
    const double length = std::hypot(drag.toX - drag.fromX, drag.toY - drag.fromY);
    const int steps = std::max(1, static_cast<int>(std::ceil(length / (unit / 4))));
    for (int i = 1; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        panel.onInputMove(drag.fromX + (drag.toX - drag.fromX) * t, drag.fromY + (drag.toY - drag.fromY) * t);
        world.run(20);
    }
    panel.onInputUp(drag.toX, drag.toY);
    world.run(3000);
    world.data.bus->removeDisplayEventListener(id);
    return merged;
}

TEST(RealBoard, TheFirstStageWithSeedSevenBuildsTheSameBoardEachTime) {
    std::vector<std::string> layouts;
    for (int run = 0; run < 2; ++run) {
        PanelWorld world;
        auto& panel = world.openWithArt("Stage", 0, 7);
        std::string layout;
        for (const auto& tile : boardOf(panel).tiles())
            layout += std::to_string(tile->col()) + "," + std::to_string(tile->row()) + ":" +
                      std::to_string(tile->myColor()) + "/" + std::to_string(tile->size()) + " ";
        layouts.push_back(layout);
    }
    EXPECT_FALSE(layouts[0].empty());
    EXPECT_EQ(layouts[0], layouts[1]);
}

TEST(RealBoard, TheScriptedDragOfTheEndToEndRunMerges) {
    PanelWorld world;
    auto& panel = world.openWithArt("Stage", 0, 7);
    world.run(4500);  // the long or short intro, then input
    ASSERT_TRUE(boardOf(panel).allowInput());
    const auto scoreBefore = world.dm().score().toString();
    EXPECT_TRUE(playDrag(world, panel, kStageZeroSeedSevenDrag, panel.board()->unitSize()));
    EXPECT_EQ(world.dm().numMovesMade(), 1);
    EXPECT_NE(world.dm().score().toString(), scoreBefore);
}

TEST(RealBoard, TheHudAndTheTutorialReadAndSteerTheBoardThroughItsInterface) {
    PanelWorld world;
    auto& panel = world.openWithArt("Stage", 0, 7);
    world.run(4500);
    const auto& board = *panel.board();
    auto& real = boardOf(panel);
    EXPECT_EQ(&board.gridProperties(), &real.gridProperties());
    EXPECT_EQ(&board.boardStats(), &real.boardStats());
    EXPECT_EQ(board.tileLayer(), real.layers().tileLayer);
    const auto& grid = board.gridProperties();
    EXPECT_EQ(grid.matchSize(), 2);
    EXPECT_DOUBLE_EQ(grid.gameScale(), grid.unitSize / 66);
    EXPECT_EQ(grid.gridWidth(), static_cast<int>(grid.cols * grid.unitSize));

    // The drag as the overlay reads it.
    const Drag& drag = kStageZeroSeedSevenDrag;
    panel.onInputDown(drag.fromX, drag.fromY);
    ASSERT_NE(board.tileDragging(), nullptr);
    EXPECT_EQ(board.tileDragging(), real.tileDragging());
    EXPECT_EQ(board.movesMadeThisTileDrag(), 0);
    EXPECT_EQ(board.fueTileForcedToDrag(), nullptr);
    panel.onInputUp(drag.fromX, drag.fromY);
    EXPECT_EQ(board.tileDragging(), nullptr);

    // The slide of the out-of-moves offer moves the tiles and the glass; the particles stay at the board's origin.
    panel.board()->tweenBoardToPositionY(400, 0.7, 0.1);
    world.run(900);
    EXPECT_DOUBLE_EQ(real.layers().tileLayer->y, 400);
    EXPECT_DOUBLE_EQ(real.layers().glassLayer->y, 400);
    EXPECT_DOUBLE_EQ(real.layers().particleLayer->x, 0);
    EXPECT_DOUBLE_EQ(real.layers().particleLayer->y, 0);

    // A tile lifted over the overlay and put back into its depth layer.
    panel.board()->FUE_moveTileAtOverFUELayer(0, 0);
    EXPECT_EQ(panel.tilesOverFUEUILayer()->numChildren(), 1U);
    panel.board()->FUE_returnAllTilesToTheirDepthLayer();
    EXPECT_EQ(panel.tilesOverFUEUILayer()->numChildren(), 0U);
}

TEST(RealBoard, TheNextButtonsStepReachesTheBoardOnlyWithItsRecord) {
    PanelWorld world;
    auto& panel = world.openWithArt("Tutorial", 0, 7);
    world.run(4500);
    auto& real = boardOf(panel);
    ASSERT_EQ(world.dm().fueLevelID(), 1);
    const std::string before = real.getTileAt(4, 1)->generation().toString();
    {
        platform::trace::TraceCapture trace;
        panel.fueUI()->dispatchEventWith(puzzle::events::GameEvent::FUE_NEXT_BUTTON_CLICKED, false,
                                         nlohmann::ordered_json{{"currentFUESection", 0}, {"currentFUEStep", 1}});
        EXPECT_EQ(real.getTileAt(4, 1)->generation().toString(), before);
        EXPECT_EQ(std::count_if(trace.lines().begin(), trace.lines().end(),
                                [](const std::string& line) {
                                    return line.find("fueNextButtonClicked is refused") != std::string::npos;
                                }),
                  1);
    }
    // Section 0, step 1 of the first tutorial lays its two scored tiles.
    panel.fueUI()->dispatchEventWith(puzzle::events::GameEvent::FUE_NEXT_BUTTON_CLICKED, false,
                                     puzzle::events::FueNextButtonData{0, 1});
    EXPECT_EQ(real.getTileAt(4, 1)->generation().toString(), "4");
    EXPECT_EQ(real.getTileAt(0, 3)->generation().toString(), "10");
}

/// Where a level is cut short: the panel is destroyed and closed there, then the clock runs on for 5 s with
/// the panel's timer, the board's steps and the pictures' tweens all due (checked under AddressSanitizer).
enum class Cut { DuringTheIntro, DuringTheSlide, MidCascade, DuringTheExtraMovesEffect, AtTheLevelEnd };

class CutShort : public ::testing::TestWithParam<Cut> {};

TEST_P(CutShort, NothingOfTheLevelRunsAfterDestroy) {
    PanelWorld world;
    // A daily level whose goal is not met gets the offer of extra moves.
    const bool daily = GetParam() == Cut::DuringTheExtraMovesEffect;
    auto& panel = world.openWithArt(daily ? "DailyChallenge" : "Stage", 0, 7);
    const double unit = panel.board()->unitSize();
    const Drag& drag = kStageZeroSeedSevenDrag;
    switch (GetParam()) {
        case Cut::DuringTheIntro:
            world.run(700);
            break;
        case Cut::DuringTheSlide:
            world.run(4500);
            panel.onInputDown(drag.fromX, drag.fromY);
            panel.onInputMove(drag.fromX, drag.fromY + unit * 0.6);
            world.run(30);
            break;
        case Cut::MidCascade:
            world.run(4500);
            panel.onInputDown(drag.fromX, drag.fromY);
            panel.onInputMove(drag.toX, drag.toY);
            world.run(200);
            panel.onInputUp(drag.toX, drag.toY);
            world.run(250);  // the clear is due, the next check and the refill are not
            break;
        case Cut::DuringTheExtraMovesEffect:
            world.unlockExtraMoves();
            world.run(4500);
            world.useUpMoves();
            panel.onMergingSequenceFinish(false);
            ASSERT_EQ(panel.gameState(), GamePanel::STATE_OUT_OF_MOVES);
            world.data.bus->dispatchDisplayEventWith("extraMovesGranted", puzzle::events::ExtraMovesGrantedData{3});
            world.run(900);
            break;
        case Cut::AtTheLevelEnd:
            world.run(4500);
            world.useUpMoves();
            panel.onMergingSequenceFinish(false);
            ASSERT_EQ(panel.gameState(), GamePanel::STATE_GAME_OVER);
            world.run(200);
            break;
    }
    auto board = std::static_pointer_cast<puzzle::engine::board::Board>(boardOf(panel).shared_from_this());
    world.panel->destroy();
    world.panel.reset();
    const auto made = world.dm().numMovesMade();
    const auto score = world.dm().score().toString();
    world.run(5000);
    EXPECT_EQ(world.dm().numMovesMade(), made);
    EXPECT_EQ(world.dm().score().toString(), score);
    EXPECT_EQ(board->numChildren(), 0) << "the board let go of its layers";
}

INSTANTIATE_TEST_SUITE_P(RealBoard, CutShort,
                         ::testing::Values(Cut::DuringTheIntro, Cut::DuringTheSlide, Cut::MidCascade,
                                           Cut::DuringTheExtraMovesEffect, Cut::AtTheLevelEnd));

}  // namespace
}  // namespace gamepanel_test
