// The tutorial view drawn headless with the build's atlas, bubbles and book face: a board of tiles under the
// grey scrim with two of them lifted above it, the callout arrow under one and the narrator speaking.
#include <gtest/gtest.h>

#include <memory>

#include "MessagingWorld.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/Quad.hpp"
#include "puzzle/widgets/NarratorArt.hpp"
#include "support/GoldenImage.hpp"

namespace messaging_test {
namespace {

// Tints a 3 by 6 board of tiles, sets a tutorial script on a layer above it, shows the scrim, two
// lifted tiles, speech and the arrow, then compares the drawn canvas with a golden picture.
// Afterwards it hides the scrim and checks that the lifted tiles are back in the board. The store
// is set before the script is built, because the script takes the managers in its constructor.
TEST(MessagingRender, TilesLiftedOverTheScrim) {
    widgets_test::NarratorArt art(480, 420);
    auto& world = art.world;
    world.managers.setStorageManager(std::make_shared<MemoryStore>());
    auto backdrop = std::make_shared<platform::display::Quad>(480, 420, 0x005558);
    world.content->addChild(backdrop);
    auto board = std::make_shared<platform::display::Sprite>();
    board->x = 60;
    board->y = 160;
    world.content->addChild(board);
    const std::uint32_t colours[] = {0x12BFC5, 0xFF9B14, 0xDC3AAC};
    std::vector<std::shared_ptr<platform::display::DisplayObject>> tiles;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 6; ++col) {
            auto tile = std::make_shared<platform::display::Image>(world.textures->regions.at("tile_1x1"));
            tile->setScale(0.75);
            tile->x = col * 60.0;
            tile->y = row * 60.0;
            tile->setTint(colours[(row + col) % 3]);
            board->addChild(tile);
            tiles.push_back(tile);
        }
    auto layer = std::make_shared<platform::display::Sprite>();
    world.content->addChild(layer);
    auto script = std::make_shared<TableScript>(world.managers);
    script->initialize(world.content, layer, "font");
    script->showScrim(0.8);
    // Tiles are stored row by row, so 7 and 8 are row 1, columns 1 and 2, tinted with colours 2
    // and 0.
    script->addDisplayObjects({tiles[7], tiles[8]}, false);
    script->showSpeechAt(240, 80, "Merge these two small pieces.", {}, 28, 0, 0, false);
    script->showCalloutArrowAt(202, 268, 0);
    // One second takes the scrim past its fade. The arrow goes on bouncing, so another length
    // could draw it elsewhere.
    world.run(1);
    art.canvas.draw(*world.content, 0x000000);
    EXPECT_TRUE(render_test::matchesGolden(art.canvas.surface(), "tiles_lifted"));

    script->hideScrim();
    EXPECT_EQ(tiles[7]->parent(), board.get());
    EXPECT_EQ(board->getChildIndex(tiles[8].get()), 8);
    script->destroy();
}

}  // namespace
}  // namespace messaging_test
