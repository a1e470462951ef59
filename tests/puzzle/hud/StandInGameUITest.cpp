// The HUD's plain stand-in: score and moves left as text, following the data manager until destroyed.
#include <gtest/gtest.h>

#include "support/PanelWorld.hpp"
#include "puzzle/hud/StandInGameUI.hpp"

namespace gamepanel_test {
namespace {

using puzzle::hud::StandInGameUI;

TEST(StandInGameUI, ShowsTheScoreAndTheMovesLeftAsTheyChange) {
    PanelWorld world;
    auto hud = std::make_shared<StandInGameUI>();
    world.hud = hud;
    world.dm().setNumMovesAllowed(20);
    auto& panel = world.open();
    world.dm().setNumMovesAllowed(20);
    world.dm().setNumMovesMade(0);
    EXPECT_EQ(hud->scoreText(), "0");
    EXPECT_EQ(hud->movesText(), "20 moves");
    world.dm().setScore(core::common::BigInt(1234567));
    world.dm().setNumMovesMade(19);
    EXPECT_EQ(hud->scoreText(), "1,234,567");
    EXPECT_EQ(hud->movesText(), "1 move");
    // Both fields sit on the HUD layer, under the board.
    const auto& elements = *panel.elementsLayer();
    const auto* hudLayer = dynamic_cast<const platform::display::DisplayObjectContainer*>(elements.getChildAt(0).get());
    ASSERT_NE(hudLayer, nullptr);
    EXPECT_EQ(hudLayer->numChildren(), 2);
    EXPECT_EQ(hud->movesUI().get(), hudLayer->getChildAt(1).get());

    hud->setMovesText(3);
    EXPECT_EQ(hud->movesText(), "3 moves");
    panel.destroy();
    world.dm().setScore(core::common::BigInt(5));  // nothing listens any more
    EXPECT_EQ(hud->scoreText(), "");
    EXPECT_EQ(hudLayer->numChildren(), 0);
}

TEST(StandInGameUI, ALevelWithoutAMoveLimitShowsNoMoves) {
    PanelWorld world;
    auto hud = std::make_shared<StandInGameUI>();
    world.hud = hud;
    world.open();
    world.dm().setNumMovesAllowed(0);
    world.dm().setNumMovesMade(4);
    EXPECT_EQ(hud->movesText(), "");
}

}  // namespace
}  // namespace gamepanel_test
