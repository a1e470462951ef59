// The game screen's surroundings drawn headless: the backdrop, the grid's plate and the frame around a 6 x 7 grid.
#include <gtest/gtest.h>

#include <memory>

#include "puzzle/engine/scenery/BoardFrame.hpp"
#include "puzzle/engine/scenery/GameBackground.hpp"
#include "puzzle/engine/scenery/GridSpaceBacks.hpp"
#include "support/GoldenImage.hpp"
#include "SceneryWorld.hpp"

namespace {

using namespace puzzle::engine::scenery;

// Builds the backdrop, the cell backs and the frame, and starts their intros in the constructor,
// so a test has only to run the world for a chosen time and draw root. The colour index reaches
// both the gradient and the frame, which keeps the two in step.
struct Screen {
    Screen(scenery_test::SceneryWorld& world, std::int32_t colorIndex)
        : backdrop(std::make_shared<GameBackground>(world.services, world.geometry)),
          backs(std::make_shared<GridSpaceBacks>(world.services)),
          frame(std::make_shared<BoardFrame>(world.services)) {
        backdrop->x = 240;
        // The backdrop is placed at half the 480 width and 762 * 0.55 = 419.1 down, a little below
        // the middle.
        backdrop->y = 762 * 0.55;
        root->addChild(backdrop);
        backdrop->addDecor();
        backdrop->addGradient(colorIndex);
        backdrop->playGameIntroAnimations();
        // Children are drawn in the order they are added, so the board covers the backdrop and the
        // frame covers the cell backs.
        root->addChild(board);
        board->addChild(backs);
        board->addChild(frame);
        backs->redraw(GridLayout::filled(grid, true));
        backs->onStartNewGame(0.5);
        frame->initialize();
        frame->onStartNewGame(0.5, grid, colorIndex);
    }
    // The pieces are shut down in the reverse of the order they were added, while root and board
    // still hold them.
    ~Screen() {
        frame->dispose();
        backs->destroy();
        backdrop->destroy();
    }

    // This gives gridX = (480 - 408) / 2 = 36 and gridY = 762 - 83 - 476 = 203.
    GridGeometry grid = scenery_test::sixBySeven();
    std::shared_ptr<platform::display::Sprite> root = std::make_shared<platform::display::Sprite>();
    std::shared_ptr<GameBackground> backdrop;
    std::shared_ptr<platform::display::Sprite> board = std::make_shared<platform::display::Sprite>();
    std::shared_ptr<GridSpaceBacks> backs;
    std::shared_ptr<BoardFrame> frame;
};

TEST(SceneryRender, TheBackdropAndTheBevelledFrameAroundASixBySevenGrid) {
    // On the GPU back end, and on the software fallback with its own golden: pieces snapped to whole pixels there.
    struct Case {
        platform::runtime::RendererBackend backend;
        const char* golden;
    };
    for (const Case& c : {Case{platform::runtime::RendererBackend::Gles2, "game_scenery_stage0"},
                          Case{platform::runtime::RendererBackend::Software, "game_scenery_stage0_software"}}) {
        // The back end is fixed when the canvas is made, so each case needs a world of its own.
        scenery_test::SceneryWorld world(true, 480, 762, c.backend);
        Screen screen(world, 0);
        world.run(4);
        world.canvas.draw(*screen.root, 0);
        const auto& grid = screen.grid;
        // The frame's lines in the stage colour, just outside the grid's top edge.
        std::uint32_t brightest = 0;
        // With gridY at 203 this scans rows 180 to 186 in the middle column. The mask drops the
        // top byte, and the green channel decides which pixel counts as brightest.
        for (int y = static_cast<int>(grid.gridY) - 23; y <= static_cast<int>(grid.gridY) - 17; ++y) {
            const std::uint32_t rgb = world.canvas.pixel(240, y) & 0xFFFFFF;
            if (((rgb >> 8) & 0xFF) > ((brightest >> 8) & 0xFF)) brightest = rgb;
        }
        EXPECT_GT((brightest >> 8) & 0xFF, 0x90U) << std::hex << brightest << " " << c.golden;
        EXPECT_TRUE(render_test::matchesGolden(world.canvas.surface(), c.golden));
    }
}

TEST(SceneryRender, TheDailyChallengeColoursHalfwayThroughTheIntro) {
    scenery_test::SceneryWorld world;
    Screen screen(world, 4);
    // 1.6 s stops the animations on the way, where the test above lets them run for 4 s; a change
    // to the intro's timing will therefore show in this golden.
    world.run(1.6);
    world.canvas.draw(*screen.root, 0);
    EXPECT_TRUE(render_test::matchesGolden(world.canvas.surface(), "game_scenery_daily_intro"));
}

}  // namespace
