// The flow around level select: the registry builds the screen and the objective popup, a chosen level becomes
// the game screen 1.2 s later unless a full screen opens first, and the back key closes the daily page before it
// goes back to the intro.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "puzzle/events/GameEvent.hpp"
#include "puzzle/flow/FlowWorld.hpp"
#include "puzzle/screens/daily/ChallengeObjectivePopup.hpp"
#include "puzzle/screens/levelselect/LevelSelectContent.hpp"
#include "puzzle/screens/levelselect/LevelSelectPanel.hpp"
#include "puzzle/screens/levelselect/StageButton.hpp"

namespace {

using flow_test::FlowWorld;
using Keys = std::vector<std::string>;
using puzzle::screens::levelselect::LevelSelectPanel;

// Drives a whole FlowWorld by sending flow events and stepping its time with run, then reads the
// outcome from the director's panels, the list of screens, the log of heard events and the data
// manager. Each test builds its own world and plays the first tutorial before it asks for level
// select, so nothing carries over from one test to the next. The waits are chosen to land before
// or after a timed step, so a changed delay in the flow means changed waits here.
std::shared_ptr<LevelSelectPanel> levelSelect(const FlowWorld& world) {
    return std::dynamic_pointer_cast<LevelSelectPanel>(world.director().getPanelByKey("LevelSelectPanel"));
}

puzzle::events::GameFlowData level(std::string type, std::int32_t index) {
    puzzle::events::GameFlowData data;
    data.levelType = std::move(type);
    data.levelIndex = index;
    return data;
}

void choose(FlowWorld& world, int stage) {
    puzzle::events::GameFlowData choice;
    choice.levelType = std::string("Stage");
    choice.levelIndex = stage;
    puzzle::events::GameEvent chosen(puzzle::events::GameEvent::STAGE_BUTTON_CLICKED, choice);
    world.data.bus->dispatchDisplayEvent(chosen);
}

TEST(LevelSelectFlow, TheRegistryBuildsLevelSelectAndTheObjectivePopup) {
    FlowWorld world;
    world.start();
    world.playFirstTutorial();
    world.send("openLevelSelectPanel");
    // Null stands for both a missing panel and one of another type, so this checks the key and the
    // class built for it together.
    EXPECT_NE(levelSelect(world), nullptr);
    world.send("openGamePanel", level("Tutorial", 1));
    world.send("openChallengeObjectivePopup");
    EXPECT_NE(std::dynamic_pointer_cast<puzzle::screens::daily::ChallengeObjectivePopup>(
                  world.director().getPanelByKey("ChallengeObejctivePopup")),
              nullptr);
}

TEST(LevelSelectFlow, AChosenStageOpensTheGameAfterTheExitUnlessAFullScreenOpensFirst) {
    for (const bool interrupted : {false, true}) {
        FlowWorld world;
        world.start();
        world.playFirstTutorial();
        world.dm().levelsData()->getLevelData("Tutorial", 2)->onGameEnded(core::common::BigInt(1));
        world.send("openLevelSelectPanel");
        world.run(4000);
        // Drops what was heard during the setup, so that the counts below cover only what follows
        // the choice.
        world.heard.clear();
        choose(world, 2);
        // 600 ms is half of the 1.2 s exit, so the intro opens with the game still pending. The
        // next 1000 ms bring the total to 1600, past the moment at which the game would have
        // opened.
        world.run(600);
        if (interrupted) world.send("openIntroPanel");
        world.run(1000);
        if (interrupted) {
            EXPECT_EQ(std::count(world.heard.begin(), world.heard.end(), "openGamePanel"), 0);
            EXPECT_EQ(world.screens(), Keys{"IntroPanel"});
        } else {
            EXPECT_EQ(std::count(world.heard.begin(), world.heard.end(), "openGamePanel"), 1);
            EXPECT_EQ(world.screens(), Keys{"GamePanel"});
            EXPECT_EQ(world.dm().currentLevelIndex(), 2);
            EXPECT_EQ(world.dm().currentLevelType(), "Stage");
        }
    }
}

TEST(LevelSelectFlow, TheBackKeyClosesTheDailyPageFirstThenGoesBackToTheIntro) {
    FlowWorld world;
    world.start();
    world.playFirstTutorial();
    world.send("openLevelSelectPanel");
    world.run(4000);
    const auto panel = levelSelect(world);
    ASSERT_NE(panel, nullptr);
    puzzle::events::GameFlowEvent click(puzzle::events::GameFlowEvent::LEVEL_SELECT_DAILY_CHALLENGE_CLICKED);
    // The click is dispatched on the fifth button, index 4, and not on the bus, so the way from
    // the list to the panel is tested too.
    panel->levelSelectContent()->stageButtons()[4]->dispatchEvent(click);
    // An assert, because with no page open the first back key would already leave for the intro.
    ASSERT_TRUE(panel->isShowingDailyChallenges());
    world.run(1000);

    world.back();
    EXPECT_EQ(world.screens(), Keys{"LevelSelectPanel"});
    EXPECT_TRUE(panel->levelSelectContent()->touchable) << "the list came back";
    world.run(100);
    // Within the page's 0.3 s close it still counts as showing: the key runs the same steps again.
    ASSERT_TRUE(panel->isShowingDailyChallenges());
    world.back();
    EXPECT_EQ(world.screens(), Keys{"LevelSelectPanel"});
    // Longer than the 0.3 s close even when counted from the second key press.
    world.run(1000);
    EXPECT_FALSE(panel->isShowingDailyChallenges());

    world.back();
    EXPECT_EQ(world.screens(), Keys{"IntroPanel"});
}

}  // namespace
