// The tutorial script's seams on the real board, through the game panel: the board asks the script's take-back
// rule and unmoved count at each release and obeys them, and "coloredTiles" hands the script the real tiles'
// pictures, untouchable.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "puzzle/engine/adapters/PlayBoard.hpp"
#include "puzzle/engine/pictures/TilePicture.hpp"
#include "puzzle/events/GameMessagingEvent.hpp"
#include "puzzle/events/MessagingScrimEvent.hpp"
#include "support/PanelWorld.hpp"

namespace gamepanel_test {
namespace {

using platform::display::DisplayObject;
using puzzle::engine::pieces::Tile;

/// Answers the board's questions as told and records them and every lift it is handed.
class RecordingScript : public puzzle::tutorial::NullZorbelMessagingHandler {
public:
    struct Lift {
        std::vector<std::shared_ptr<DisplayObject>> objects;
        bool touchable;
    };
    bool undoRule = false;
    int unmoved = 0;
    mutable int ruleAsked = 0;
    mutable std::vector<std::size_t> countedTiles;
    std::vector<Lift> lifts;

    [[nodiscard]] bool doUndoMoveIfNotAllColoredTilesHaveBeenTouched() const override {
        ++ruleAsked;
        return undoRule;
    }
    [[nodiscard]] int calculateNumUnmovedRelevantTiles(const std::vector<Tile*>& tiles) const override {
        countedTiles.push_back(tiles.size());
        return unmoved;
    }
    void addDisplayObjects(const std::vector<std::shared_ptr<DisplayObject>>& objects, bool touchable) override {
        lifts.push_back({objects, touchable});
    }
};

puzzle::engine::board::Board& boardOf(GamePanel& panel) {
    auto* real = dynamic_cast<puzzle::engine::adapters::PlayBoard*>(panel.board().get());
    EXPECT_NE(real, nullptr);
    return *real->board();
}

/// The first tutorial level after its intro, with the script's first two coloured tiles at (1, 0) and (3, 3).
GamePanel& openFirstTutorial(PanelWorld& world, const std::shared_ptr<RecordingScript>& script) {
    auto& panel = world.openWithArt("Tutorial", 0, 7, script);
    world.run(4500);
    script->dispatchEventWith(puzzle::events::GameMessagingEvent::ADD_VERY_FIRST_TWO_TILES);
    world.run(500);
    return panel;
}

/// Drags the tile of the cell one cell to the right in quarter-cell steps and lets go.
void dragRight(PanelWorld& world, GamePanel& panel, int col, int row) {
    const auto& board = *panel.board();
    const double unit = board.unitSize();
    const double x = board.gridX() + (col + 0.5) * unit;
    const double y = board.gridY() + (row + 0.5) * unit;
    panel.onInputDown(x, y);
    for (int i = 1; i <= 4; ++i) {
        panel.onInputMove(x + unit * i / 4, y);
        world.run(20);
    }
    panel.onInputUp(x + unit, y);
    world.run(3000);
}

TEST(TutorialSeams, TheBoardTakesAReleaseBackWhileTheScriptsRuleFindsUnmovedTiles) {
    struct Case {
        const char* what;
        bool rule;
        int unmoved;
        bool kept;
    };
    for (const Case& c : {Case{"rule off", false, 3, true}, Case{"rule on, a tile unmoved", true, 1, false},
                          Case{"rule on, every tile moved", true, 0, true}}) {
        SCOPED_TRACE(c.what);
        PanelWorld world;
        auto script = std::make_shared<RecordingScript>();
        script->undoRule = c.rule;
        script->unmoved = c.unmoved;
        auto& panel = openFirstTutorial(world, script);
        auto& board = boardOf(panel);
        ASSERT_NE(board.getTileAt(1, 0), nullptr);
        ASSERT_EQ(board.getTileAt(1, 0)->myColor(), 2);

        dragRight(world, panel, 1, 0);
        EXPECT_GE(script->ruleAsked, 1);
        // The count is asked only while the rule is on, over the board's coloured tiles.
        if (c.rule) {
            ASSERT_FALSE(script->countedTiles.empty());
            EXPECT_EQ(script->countedTiles.back(), 2U);
        } else {
            EXPECT_TRUE(script->countedTiles.empty());
        }
        EXPECT_EQ(world.dm().numMovesMade(), c.kept ? 1 : 0);
        EXPECT_EQ(board.getTileAt(c.kept ? 2 : 1, 0)->myColor(), 2);
    }
}

TEST(TutorialSeams, ColoredTilesHandsTheScriptTheRealTilePicturesUntouchable) {
    PanelWorld world;
    auto script = std::make_shared<RecordingScript>();
    auto& panel = openFirstTutorial(world, script);
    auto& board = boardOf(panel);
    std::vector<std::shared_ptr<DisplayObject>> views;
    for (Tile* tile : board.getAllColoredTilesAsAnArray()) {
        auto* picture = dynamic_cast<puzzle::engine::pictures::TilePicture*>(&tile->picture());
        ASSERT_NE(picture, nullptr);
        views.push_back(picture->view());
    }
    ASSERT_EQ(views.size(), 2U);

    script->dispatchEventWith(puzzle::events::MessagingScrimEvent::COLORED_TILES);
    // The board answers, then the panel the same way (the script skips what it has lifted already).
    ASSERT_EQ(script->lifts.size(), 2U);
    for (const auto& lift : script->lifts) {
        EXPECT_FALSE(lift.touchable);
        EXPECT_EQ(lift.objects, views);
    }
    // They are the pictures on the board's tile layer.
    for (const auto& view : views) {
        const DisplayObject* at = view.get();
        while (at != nullptr && at != board.layers().tileLayer.get()) at = at->parent();
        EXPECT_NE(at, nullptr);
    }

    // The other lift requests are the panel's alone.
    script->lifts.clear();
    script->dispatchEventWith(puzzle::events::MessagingScrimEvent::BOARD);
    ASSERT_EQ(script->lifts.size(), 1U);
    EXPECT_EQ(script->lifts.front().objects.front(), panel.board()->view());
}

TEST(TutorialSeams, AfterDestroyTheBoardNoLongerAsksTheScript) {
    PanelWorld world;
    auto script = std::make_shared<RecordingScript>();
    auto& panel = openFirstTutorial(world, script);
    auto* real = dynamic_cast<puzzle::engine::adapters::PlayBoard*>(panel.board().get());
    ASSERT_NE(real, nullptr);
    auto keep = panel.board();
    script->undoRule = true;
    script->unmoved = 4;
    world.panel->destroy();
    EXPECT_FALSE(real->doUndoMoveIfNotAllColoredTilesHaveBeenTouched());
    EXPECT_EQ(real->calculateNumUnmovedRelevantTiles({}), 0);
    EXPECT_TRUE(real->getAllColoredTilesAsAnArray().empty());
    real->liftAboveScrim({});
    EXPECT_EQ(script->ruleAsked, 0);
    EXPECT_TRUE(script->lifts.empty());
}

}  // namespace
}  // namespace gamepanel_test
