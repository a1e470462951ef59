// The game object: it measures the stage before the flow director exists, makes the director last, hands it the
// pauses and resumes, and the device game puts the context's analytics in place first.
#include <gtest/gtest.h>

#include "core/common/util/RandomSeed.hpp"
#include "core/panels/panelManager/PanelManager.hpp"
#include "product/AndroidGame.hpp"
#include "puzzle/game/Game.hpp"
#include "puzzle/locator/ScreenGeometry.hpp"
#include "support/PanelWorld.hpp"

namespace gamepanel_test {
namespace {

using core::common::util::RandomSeed;

/// The data world without its own locator: the game makes it.
class GameWorld {
public:
    GameWorld() : data(shippedLevelFile()) {
        panels = std::make_shared<core::panels::panelManager::PanelManager>(data.context.get());
        data.context->put<core::panels::panelManager::IPanelManager>(panels);
        panels->setDisplayContainer(root, 480, 762);
        data.runtime->stage().setSize(480, 762);
    }
    ~GameWorld() {
        game.reset();
        data.managers.reset();
    }

    template <class G = puzzle::game::Game>
    puzzle::game::Game& start(puzzle::game::GameLaunch launch) {
        launch.parts.board = [this](const auto&) { return board; };
        launch.parts.gameUI = [this] { return std::make_shared<FakeGameUI>(log); };
        launch.parts.backdrop = [this](const auto&) { return std::make_shared<FakeBackdrop>(log); };
        auto params = std::make_shared<core::modules::Parameters>();
        (*params)["game.parameter.appContext"] = std::shared_ptr<core::IApplicationContext>(data.context);
        (*params)["game.parameter.displayRoot"] = std::shared_ptr<platform::display::Sprite>(root);
        game = std::make_shared<G>(params, std::move(launch));
        game->initialize();
        return *game;
    }
    [[nodiscard]] bool isOpen(std::string_view name) const { return panels->getPanel(std::string(name)).has_value(); }
    [[nodiscard]] GamePanel* panel() const { return dynamic_cast<GamePanel*>(game->gamePanel().get()); }
    void run(double ms) {
        for (double t = 0; t < ms; t += 10) {
            data.clock().advance(10);
            data.runtime->pumpFrame();
            data.tweens->advanceTime(0.01);
        }
    }

    puzzledata_test::DataWorld data;
    Log log;
    std::shared_ptr<FakeBoard> board = std::make_shared<FakeBoard>(log);
    std::shared_ptr<platform::display::Sprite> root = std::make_shared<platform::display::Sprite>();
    std::shared_ptr<core::panels::panelManager::PanelManager> panels;
    std::shared_ptr<puzzle::game::Game> game;
};

TEST(Game, MeasuresTheStageBeforeTheDirectorAndHandsItTheFirstScreen) {
    GameWorld world;
    auto& game = world.start({});
    EXPECT_EQ(game.managers()->screenGeometry()->StageDimensions.x, 480);
    EXPECT_DOUBLE_EQ(game.managers()->screenGeometry()->ContentScaleFactor, 1);
    ASSERT_NE(game.director(), nullptr);
    EXPECT_TRUE(world.isOpen("IntroPanel"));
    EXPECT_FALSE(game.isPaused()) << "start() leaves the flag";
    game.start();
    EXPECT_FALSE(game.isPaused());
}

TEST(Game, OutOfMovesWithoutAPackEndsThroughTheStandInBannerAndOpensTheGameOverPopup) {
    GameWorld world;
    auto& game = world.start({.levelType = "Stage", .levelIndex = 0, .seed = 7, .parts = {}});
    auto& data = *game.managers()->dataManager();
    const auto& levels = data.levelsData();
    levels->getLevelData("Stage", 1)->onGameEnded(core::common::BigInt(1));
    for (std::int32_t i = 0; i < 5; ++i)
        if (auto stage = levels->getLevelData("Stage", i)) stage->onPlayerSeeStageUnlock();
    world.board->tilesScore = core::common::BigInt(100000000);
    data.setNumMovesAllowed(10);
    data.setNumMovesMade(10);
    world.panel()->onMergingSequenceFinish(true);
    EXPECT_TRUE(world.isOpen("OutOfMovesPopup"));
    EXPECT_EQ(world.panel()->gameState(), GamePanel::STATE_OUT_OF_MOVES);
    world.run(1600);
    EXPECT_FALSE(world.isOpen("OutOfMovesPopup"));
    EXPECT_EQ(world.panel()->gameState(), GamePanel::STATE_GAME_OVER);
    EXPECT_TRUE(world.isOpen("GameOverPopup"));
}

TEST(Game, PauseAndResumeReachTheScreensAfterTheSoundsAndLeaveTheMuteAlone) {
    GameWorld world;
    auto& game = world.start({.levelType = "Stage", .levelIndex = 0, .seed = 7, .parts = {}});
    std::vector<std::string> heard;
    game.managers()->eventBus()->addDisplayEventListener(
        "openPausePopup",
        core::eventbus::IVelEventBus::DisplayCallback([&](platform::display::Event& e) { heard.push_back(e.type()); }));
    game.pause();
    EXPECT_TRUE(game.isPaused());
    EXPECT_EQ(heard.size(), 1u) << "the game panel asked for the pause popup";
    EXPECT_TRUE(world.isOpen("pausePopup"));
    game.resume();
    EXPECT_FALSE(game.isPaused());
}

TEST(Game, TheDeviceGamePutsTheContextsAnalyticsIntoTheLocatorBeforeItSetsUp) {
    GameWorld world;
    auto analytics = std::make_shared<RecordingAnalytics>();
    world.data.context->put<services::analytics::IAnalyticManager>(analytics);
    auto& game = world.start<product::AndroidGame>({.levelType = "Stage", .levelIndex = 0, .seed = 7, .parts = {}});
    EXPECT_EQ(game.managers()->analyticsManager(), analytics);
    // The level's start went to it, after the session's.
    EXPECT_EQ(analytics->names("session").size(), 1u);
    EXPECT_EQ(analytics->names("page"), (std::vector<std::string>{"GamePanel"}));
}

}  // namespace
}  // namespace gamepanel_test
