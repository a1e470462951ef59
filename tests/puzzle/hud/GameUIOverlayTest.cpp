// What the tutorial overlay asks of the HUD through the panel's socket: the moves display lifted above its scrim
// and given back, and the score display hidden for a whole tutorial level.
#include <gtest/gtest.h>

#include <memory>

#include "HudWorld.hpp"
#include "puzzle/hud/MovesUI.hpp"
#include "puzzle/hud/ScoreUI.hpp"
#include "puzzle/hud/StageNameUI.hpp"

namespace hud_test {
namespace {

using platform::display::DisplayObject;
using puzzle::engine::panel::IGameUI;

TEST(GameUIOverlay, TheMovesDisplayIsLiftedAboveTheScrimAndGivenBack) {
    HudWorld world;
    auto& panel = world.open("Stage", 1);
    world.run(1);
    IGameUI& hud = *world.hud;
    const auto moves = world.hud->moves();
    const auto layer = hud.hudLayer();
    ASSERT_NE(layer, nullptr);
    const double x = moves->x;
    const double y = moves->y;

    hud.addMovesLayerToSprite(panel.uiOverFUEUILayer());
    EXPECT_EQ(moves->parent(), panel.uiOverFUEUILayer().get());
    EXPECT_EQ(layer->getChildIndex(moves.get()), -1);
    EXPECT_DOUBLE_EQ(moves->x, x);
    EXPECT_DOUBLE_EQ(moves->y, y);
    hud.addMovesLayerToSprite(nullptr);
    EXPECT_EQ(moves->parent(), panel.uiOverFUEUILayer().get()) << "no layer: it stays where it is";

    hud.addMovesLayerToSprite(hud.hudLayer());
    EXPECT_EQ(moves->parent(), layer.get());
    EXPECT_EQ(layer->getChildIndex(moves.get()), static_cast<int>(layer->numChildren()) - 1);
    EXPECT_TRUE(moves->visible);

    panel.destroy();
    EXPECT_EQ(hud.hudLayer(), nullptr);
    auto lift = std::make_shared<platform::display::Sprite>();
    hud.addMovesLayerToSprite(lift);
    EXPECT_EQ(lift->numChildren(), 0U) << "nothing after destroy";
}

/// Hides the score display at its level start, as the overlay does on its scripted tutorial levels; the panel
/// starts it before the HUD.
class ScoreHidingOverlay : public gamepanel_test::FakeFUEUI {
public:
    using FakeFUEUI::FakeFUEUI;
    void initialize(GamePanel& panel, puzzle::engine::panel::IPlayBoard& board) override {
        FakeFUEUI::initialize(panel, board);
        panel_ = &panel;
    }
    void onStartNewGame() override {
        FakeFUEUI::onStartNewGame();
        panel_->gameUI()->hideScoreUI();
    }

private:
    GamePanel* panel_ = nullptr;
};

TEST(GameUIOverlay, AScoreHiddenAtTheLevelStartStaysHiddenForTheLevel) {
    HudWorld world;
    world.world.fueUI = std::make_shared<ScoreHidingOverlay>(world.world.log);
    world.open("Stage", 1);
    const GameUI& hud = *world.hud;
    EXPECT_FALSE(hud.score()->visible);
    world.run(4);  // every entrance has played
    EXPECT_FALSE(hud.score()->visible);
    world.hud->onOutOfMoves();
    world.run(1);
    world.hud->onExtraMovesGranted();
    world.run(1);
    world.hud->onStartNewGame(false);
    world.run(2);
    EXPECT_FALSE(hud.score()->visible);
    EXPECT_TRUE(hud.moves()->visible) << "only the score display is hidden";
    EXPECT_TRUE(hud.stageName()->visible);
}

}  // namespace
}  // namespace hud_test
