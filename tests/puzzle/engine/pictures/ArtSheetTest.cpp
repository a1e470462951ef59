/*
 * Draws the board's pictures (tiles, walls, glass, merge highlight, illegal-swap silhouette) side
 * by side, saves each sheet as a PNG and checks a few details in code. Pictures are built from a
 * look and shared measures, placed by hand and added to one sheet sprite, where later children
 * cover earlier ones. A test then runs the clock, draws the sheet to the canvas, and only after
 * that saves or reads pixels, because both work on what was last drawn. Most of the layout is not
 * asserted and shows only in the image.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "PictureWorld.hpp"
#include "puzzle/engine/pictures/GlassView.hpp"
#include "puzzle/engine/pictures/IllegalSwapSilhouette.hpp"
#include "puzzle/engine/pictures/MergeHighlight.hpp"
#include "puzzle/engine/pictures/TileView.hpp"
#include "puzzle/engine/pictures/WallView.hpp"

namespace {

using core::common::BigInt;
using platform::display::Sprite;
using puzzle::engine::pictures::TileLook;
using puzzle::engine::pictures::TileMeasures;
using puzzle::engine::pictures::TileView;

constexpr double kUnit = 58;  // a 7-column board

// GoogleTest makes a new fixture for each test, so each one starts with an empty sheet.
class ArtSheet : public pictures_test::PictureWorld {
protected:
    std::shared_ptr<TileView> tileAt(double x, double y, int color, int size, bool isVertical, const char* number,
                                     int toxins = 0, bool isMovable = true) {
        TileLook look;
        look.color = color;
        look.colorIndex = color;
        look.size = size;
        look.isVertical = isVertical;
        // Width and height in cells, indexed by size; entry 0 is a filler, and a size outside 0 to
        // 5 would read past the arrays. Upright tiles swap the two: size 2 is 2 x 1 lying and 1 x
        // 2 upright, size 4 is 4 x 2 lying.
        const int widths[6] = {0, 1, 2, 2, 4, 4};
        const int heights[6] = {0, 1, 1, 2, 2, 4};
        look.gridWidth = isVertical ? heights[size] : widths[size];
        look.gridHeight = isVertical ? widths[size] : heights[size];
        look.generation = BigInt(number);
        look.numToxins = toxins;
        look.isMovable = isMovable;
        auto view = std::make_shared<TileView>(services());
        view->build(look, measures, 0);
        view->x = x;
        view->y = y;
        sheet->addChild(view);
        return view;
    }
    /// Writes the frame for a look and returns the pixel (0xAARRGGBB) at a point.
    void save(const std::string& name) {
        namespace fs = std::filesystem;
        // IMG_SavePNG does not create folders, so the output folder has to exist first; the call
        // does no harm when it already does.
        fs::create_directories(SOLIVA_PICTURES_OUT);
        const auto path = fs::path(SOLIVA_PICTURES_OUT) / (name + ".png");
        // A failed ASSERT leaves only this helper, so the calling test is marked failed but still
        // goes on to its pixel checks.
        ASSERT_EQ(IMG_SavePNG(canvas.surface(), path.c_str()), 0) << IMG_GetError();
    }
    // Drops the alpha byte, leaving 0xRRGGBB.
    static std::uint32_t rgb(std::uint32_t argb) { return argb & 0xFFFFFF; }

    // The second value is the scale relative to a 66-unit cell, here 58 / 66, about 0.88.
    TileMeasures measures{kUnit, kUnit / 66, 2};
    std::shared_ptr<Sprite> sheet = std::make_shared<Sprite>();
};

TEST_F(ArtSheet, EverySizeAndColourWithObstacles) {
    // Row by row: the three colours and sand in sizes 1 to 3, long tiles, then immovable tiles and obstacles.
    double y = 20;
    // Each row is 2.2 cells (127.6) high, which leaves a gap below the two-cell-tall tiles. The
    // rows start at 20, 147.6, 275.2 and 402.8, and y ends at 530.4 for the obstacles.
    for (int color = 0; color <= 3; ++color) {
        tileAt(10, y, color, 1, false, color == 0 ? "0" : "2");
        tileAt(10 + kUnit * 1.2, y, color, 2, false, color == 0 ? "0" : "64");
        tileAt(10 + kUnit * 3.4, y, color, 2, true, color == 0 ? "0" : "512");
        tileAt(10 + kUnit * 4.6, y, color, 3, false, color == 0 ? "0" : "12345");
        y += kUnit * 2.2;
    }
    auto wide = tileAt(10, y, 1, 4, false, "1024", 2);
    auto blocked = tileAt(10 + kUnit * 4.4, y, 3, 1, false, "8", 0, false);
    auto wall = std::make_shared<puzzle::engine::pictures::WallView>(services());
    wall->buildWall(TileLook{}, measures, 3);
    wall->x = 10 + kUnit * 5.6;
    wall->y = y;
    sheet->addChild(wall);
    auto glassUnder = tileAt(10 + kUnit * 6.8, y, 2, 1, false, "16", 1);
    auto glass = std::make_shared<puzzle::engine::pictures::GlassView>(services());
    glass->initialize(0, 0, 2, kUnit);
    glass->x = glassUnder->x;
    glass->y = glassUnder->y;
    // The glass goes in after the tile at the same spot, so it is drawn over it.
    sheet->addChild(glass);
    auto cracked = std::make_shared<puzzle::engine::pictures::GlassView>(services());
    cracked->initialize(0, 0, 1, kUnit);
    cracked->x = 10 + kUnit * 6.8;
    cracked->y = y + kUnit * 1.2;
    sheet->addChild(cracked);
    // A pair about to merge, its bar over the seam, and a pair under a smaller tile with its shadows.
    const double pairY = y + kUnit * 2.4;
    tileAt(10, pairY, 2, 1, false, "32");
    tileAt(10 + kUnit, pairY, 2, 1, false, "32");
    auto highlight = std::make_shared<puzzle::engine::pictures::MergeHighlight>(services());
    highlight->initialize(0, 0, kUnit);
    highlight->x = 10 + 1;
    highlight->y = pairY + 1;
    sheet->addChild(highlight);
    highlight->show({2, 2, 1, false, 1, 1, 0}, false);
    auto under = tileAt(10 + kUnit * 3, pairY + kUnit * 0.4, 1, 2, false, "128");
    under->updateShadows(0, 0);
    under->checkHighestValue(BigInt(128));
    // These decorate tiles that are already built and on the sheet, so they must come before the
    // draw below to be in the picture.
    wide->addCalloutBorder();
    blocked->addHasBeenMovedIcon();
    run(1);

    // The board cell colour under everything.
    canvas.draw(*sheet, 0x1F3B4D);
    save("art_sheet");

    // A colour-1 single tile: its fill colour at the middle of its top face.
    const auto fill = puzzle::constants::Colors::getTileFill(1, 1);
    // The point is (39, 155): half a cell into the first column, and about 7 pixels below the top
    // of the colour 1 row at 147.6. Changing the row height or the start of y moves the tile away
    // from it.
    const auto middle = canvas.pixel(10 + static_cast<int>(kUnit / 2), 20 + static_cast<int>(kUnit * 2.2) + 8);
    // Only red and green are compared, each within 24 of 255, so the drawn face need not match the
    // plain fill exactly.
    EXPECT_NEAR(static_cast<int>((rgb(middle) >> 16) & 0xFF), static_cast<int>((fill >> 16) & 0xFF), 24);
    EXPECT_NEAR(static_cast<int>((rgb(middle) >> 8) & 0xFF), static_cast<int>((fill >> 8) & 0xFF), 24);
}

TEST_F(ArtSheet, SilhouetteAndFlowerPoses) {
    auto silhouette = std::make_shared<puzzle::engine::pictures::IllegalSwapSilhouette>(services());
    silhouette->initialize(kUnit, 20, 20);
    sheet->addChild(silhouette);
    silhouette->show({0, 0, 2, false, 2, 1, 0.1 * kUnit}, 1, 0);
    const char* poses[] = {"introStop", "petal1Stop", "petal2Stop", "petal3Stop", "petal4Stop", "close"};
    double x = 10;
    // Hits count down while the poses count up: 5 hits gives poses[0], "introStop", 4 gives
    // "petal1Stop", and 0 gives "close".
    for (int hits = 5; hits >= 0; --hits) {
        auto wall = std::make_shared<puzzle::engine::pictures::WallView>(services());
        wall->buildWall(TileLook{}, measures, hits);
        wall->x = x;
        wall->y = 120;
        sheet->addChild(wall);
        // Read before the clock runs, so buildWall() alone must have chosen the pose.
        EXPECT_EQ(wall->flower()->lastAnimationName(), poses[5 - hits]);
        x += kUnit * 1.2;
    }
    run(1);
    canvas.draw(*sheet, 0x1F3B4D);
    save("silhouette_and_flowers");
    // The silhouette's red outline somewhere along its top edge after the slide.
    bool red = false;
    // The scan covers x from 78 to 193, two cells starting one cell right of the silhouette's
    // origin, in a band around its top edge at y 20. One pixel with red above 176 and green below
    // 128 is enough; the background's red is only 31, so it cannot match.
    for (int px = 20 + static_cast<int>(kUnit); px < 20 + static_cast<int>(3 * kUnit); ++px) {
        for (int py = 10; py < 30 && !red; ++py) {
            const auto c = rgb(canvas.pixel(px, py));
            red = ((c >> 16) & 0xFF) > 0xB0 && ((c >> 8) & 0xFF) < 0x80;
        }
    }
    EXPECT_TRUE(red);
}

}  // namespace
