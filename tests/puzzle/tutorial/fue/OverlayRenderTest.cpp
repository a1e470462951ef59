// The tutorial overlay drawn headless with the build's atlas, bubbles and book face over a board of plain tiles:
// a drag half done with its path, follower and the arrow at the tile; the tile in its spot with the green border;
// the opening line of the second tutorial level over the game scrim.
#include <gtest/gtest.h>

#include <memory>
#include <pugixml.hpp>
#include <string>

#include "OverlayWorld.hpp"
#include "core/ui/text/VelBitmapFont.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/Quad.hpp"
#include "puzzle/locator/GameServices.hpp"
#include "support/AssetRoot.hpp"
#include "support/Canvas.hpp"
#include "support/FakeAnimations.hpp"
#include "support/GoldenImage.hpp"

namespace overlay_test {
namespace {

using assets_test::AssetRoot;

class RenderWorld {
public:
    RenderWorld() {
        auto& data = w.world.data;
        const auto atlas = AssetRoot::gameAtlas(canvas.context());
        for (const auto& name : atlas->getNames()) data.textures->regions[name] = atlas->getTexture(name);
        EXPECT_TRUE(AssetRoot::addLibrary(animations->factory, canvas.context(), "dbPopups"));
        core::ui::text::VelTextField::registerBitmapFont(std::make_shared<core::ui::text::VelBitmapFont>(
            atlas, AssetRoot::readFile(AssetRoot::path("assets/config/fonts/Gotham-Book-50.xml"))));
        auto& locator = data.locator();
        locator.setDragonBonesManager(animations);
        locator.setGameServices(std::make_shared<puzzle::locator::GameServices>(
            puzzle::locator::GameServices::Managers{data.textures, animations, data.sounds, data.texts, data.tweens}));
        // The shipped English lines.
        pugi::xml_document texts;
        const std::string file = AssetRoot::sourcePath("assets/data/locale/en-US/localization.xml");
        EXPECT_TRUE(texts.load_file(file.c_str())) << file;
        for (const auto& found : texts.select_nodes("/*/Texts/*[@key]"))
            data.texts->texts[found.node().attribute("key").value()] = found.node().child_value();
    }
    ~RenderWorld() { core::ui::text::VelTextField::clearRegistry(); }
    RenderWorld(const RenderWorld&) = delete;
    RenderWorld& operator=(const RenderWorld&) = delete;

    /// The tiles as the board would show them where they stand now, on the board's view.
    void drawTiles() {
        const auto& view = w.board->view_;
        view->removeChildren(true);
        const auto& grid = w.board->grid;
        auto backdrop =
            std::make_shared<platform::display::Quad>(grid.cols * grid.unitSize, grid.rows * grid.unitSize, 0x005558);
        backdrop->x = grid.gridX;
        backdrop->y = grid.gridY;
        view->addChild(backdrop);
        const std::uint32_t colours[] = {0x12BFC5, 0xFF9B14, 0xDC3AAC};
        for (const auto& tile : w.board->tiles) {
            const std::string picture = tile->gridWidth() > tile->gridHeight()   ? "tile_2x1"
                                        : tile->gridWidth() < tile->gridHeight() ? "tile_1x2"
                                                                                 : "tile_1x1";
            auto image = std::make_shared<platform::display::Image>(w.world.data.textures->regions.at(picture));
            image->setWidth(grid.unitSize * tile->gridWidth());
            image->setHeight(grid.unitSize * tile->gridHeight());
            image->x = grid.gridX + tile->col() * grid.unitSize;
            image->y = grid.gridY + tile->row() * grid.unitSize;
            image->setTint(colours[(tile->myColor() + 2) % 3]);
            view->addChild(image);
        }
    }
    void run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 0.01) {
            w.run(10);
            animations->clock.advanceTime(0.01);
        }
    }
    void draw() { canvas.draw(*w.world.panel->elementsLayer(), 0x111111); }

    render_test::Canvas canvas{480, 762};
    std::shared_ptr<support_test::FakeAnimations> animations = std::make_shared<support_test::FakeAnimations>();
    OverlayWorld w;
};

TEST(OverlayRender, ADragHalfDoneAndTheTileInItsSpot) {
    RenderWorld render;
    auto& w = render.w;
    // The pink tile on (1, 0) goes right past a lying 2 x 1, right past a 1 x 1 and down into the three pinks.
    auto* dragged = &w.board->addTile(1, 0, 3);
    auto* lying = &w.board->addTile(2, 0, 1, 2);
    auto* single = &w.board->addTile(4, 0, 2);
    auto* below = &w.board->addTile(4, 1, 1);
    for (const auto& [col, row, colour] :
         std::vector<std::tuple<int, int, int>>{{4, 2, 3}, {5, 1, 3}, {5, 2, 3}, {0, 3, 1}, {2, 4, 2}, {3, 5, 1}})
        w.board->addTile(col, row, colour);
    auto& fue = w.open(FUEUI::LEVEL_LEVEL_2);
    render.run(1);
    w.tap();
    render.run(0.5);
    // Picked and moved one swap to the right; the arrow shows where the tile stands.
    w.board->dragging = dragged;
    w.world.panel->onSetTileDragging();
    dragged->setCol(3);
    lying->setCol(1);
    w.board->movesMade = 1;
    fue.onForcedTileMoved(false);
    fue.redrawForcedTileDragPath();
    fue.showCalloutArrowAtTile(dragged);
    render.run(0.25);
    render.drawTiles();
    render.draw();
    EXPECT_TRUE(render_test::matchesGolden(render.canvas.surface(), "fue_drag_path"));

    // The last two swaps put it in the spot of the future tile: the path goes, the border turns green.
    dragged->setCol(4);
    single->setCol(3);
    w.board->movesMade = 2;
    fue.onForcedTileMoved(false);
    fue.redrawForcedTileDragPath();
    dragged->setRow(1);
    below->setRow(0);
    w.board->movesMade = 3;
    fue.onForcedTileMoved(true);
    fue.removeForcedTileDragPath();
    render.run(0.5);
    render.drawTiles();
    render.draw();
    EXPECT_TRUE(render_test::matchesGolden(render.canvas.surface(), "fue_green_border"));
}

TEST(OverlayRender, ANarratorLineOverTheGameScrim) {
    RenderWorld render;
    auto& w = render.w;
    for (int col = 0; col < 6; ++col)
        for (int row = 0; row < 7; ++row) w.board->addTile(col, row, 1 + (col + row) % 3);
    render.drawTiles();
    w.open(FUEUI::LEVEL_LEVEL_2);
    render.run(1);
    render.draw();
    EXPECT_TRUE(render_test::matchesGolden(render.canvas.surface(), "fue_narrator_over_scrim"));
}

}  // namespace
}  // namespace overlay_test
