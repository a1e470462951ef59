// Three leaderboard rows drawn headless with the build's atlas, movies and fonts, as a list shows them at 0.33:
// two friends and the player's own row, lit, each with its picture.
#include <gtest/gtest.h>

#include "RowsWorld.hpp"
#include "platform/display/Texture.hpp"
#include "support/Canvas.hpp"
#include "support/GoldenImage.hpp"
#include "support/ShippedFonts.hpp"

namespace rows_test {
namespace {

/// A square picture: a face of one colour on a lighter ground, so the fit and the corner show.
std::shared_ptr<platform::display::Texture> face(platform::display::RenderContext& context, std::uint32_t rgb) {
    constexpr int kSide = 64;
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const bool inner = (x - 32) * (x - 32) + (y - 26) * (y - 26) < 15 * 15 || (y > 44 && std::abs(x - 32) < 22);
            const std::uint32_t c = inner ? rgb : 0xE8E8E8;
            for (int shift : {16, 8, 0}) pixels.push_back(static_cast<std::uint8_t>(c >> shift));
            pixels.push_back(0xFF);
        }
    return platform::display::Texture::fromPixels(context, pixels, kSide, kSide);
}

TEST(RowsRender, ThreeRowsWithTheirPicturesAndThePlayersRowLit) {
    render_test::Canvas canvas(300, 170);
    RowsWorld w(&canvas.context());
    render_test::ShippedFonts fonts(w.atlas);
    const std::vector<std::shared_ptr<Item>> items = {
        item("Ada Lovelace", 300000, "https://p.example/ada.png"),
        item("Me", 5400, "https://p.example/me.png", true),
        item("Bartholomew Oakenshield", 120, "https://p.example/bo.png"),
    };
    const std::uint32_t colours[] = {0x2E86DE, 0xE17055, 0x20BF6B};
    auto list = std::make_shared<platform::display::Sprite>();
    list->setScale(0.33);
    list->x = 8;
    list->y = 8;
    std::vector<std::shared_ptr<LeaderboardItemRenderer>> rows;
    for (std::size_t i = 0; i < items.size(); ++i) {
        w.textures->singles[items[i]->pic] = face(canvas.context(), colours[i]);
        auto row = w.row();
        RowsWorld::show(*row, static_cast<int>(i), rowOf(*items[i]));
        row->y = static_cast<double>(i) * LeaderboardItemRenderer::HEIGHT;
        list->addChild(row);
        rows.push_back(row);
    }
    w.run(1.1);
    for (const auto& row : rows) ASSERT_NE(row->pictureBox()->picture(), nullptr);
    canvas.draw(*list, 0x0B1F2A);
    EXPECT_TRUE(render_test::matchesGolden(canvas.surface(), "leaderboard_rows_three"));
    for (const auto& row : rows) row->destroy();
}

}  // namespace
}  // namespace rows_test
