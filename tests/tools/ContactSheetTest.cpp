// Draws a contact sheet of the generated art with the game's own renderer (software canvas): tiles of
// every colour and size, immovable tiles, walls, glass, toxins, overlays, particles and a text sample in
// each of the eight faces. The sheet is written to asset-previews/contact-sheet.png in the build folder.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "support/AssetRoot.hpp"
#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/TextField.hpp"
#include "support/SoftwareCanvas.hpp"

namespace {

using namespace platform;
using assets_test::AssetRoot;
using display::Image;
using display::Sprite;

constexpr double kPi = 3.14159265358979323846;

// The tile colour tables of the game's palette, by tile colour index 0 to 6 (index 0 is sand).
constexpr std::uint32_t kFills[] = {0x856F74, 0x12BFC5, 0xFF9B14, 0xDC3AAC, 0x42B1E5, 0x64B61D, 0xEE766D};
// Tint of the full-size face picture; what shows of it is the rim that the smaller fill leaves
// uncovered.
constexpr std::uint32_t kOutlines[] = {0x777777, 0x56D0AF, 0xF0B70A, 0xFF4BCA, 0x81D7FF, 0xADF073, 0xFF9D96};
// Tint of the back picture, which lies at the tile's own position while the face above it is
// raised.
constexpr std::uint32_t kBacks[] = {0x777777, 0x006A68, 0xD04900, 0x7D0158, 0x3263E1, 0x186700, 0x7D0101};
// Used here for the merge bar (index 1) and the burst squares (index 2), not by the tiles
// themselves.
constexpr std::uint32_t kHighlights[] = {0xEEEEEE, 0x40F9FF, 0xFFD488, 0xFF8FDE, 0x81D7FF, 0xADF073, 0xFF9D96};
constexpr std::uint32_t kSand[] = {0x856F74, 0x877B87, 0x797485, 0x748085, 0x72867A, 0x72816B, 0x817F6B, 0x81756B};
// How far a tile's face is raised, as a share of `kUnit`, indexed by tile size and not by colour.
// Size 3 gives 0.18 * 58 = 10.44 pixels, while size 1 lies flat.
constexpr double kDepths[] = {0, 0, 0.1, 0.18, 0.26, 0.34};

// The helpers below add pieces to `root_` in call order and nothing is drawn until the test hands
// `root_` to the canvas. A helper that is meant to lie under something therefore has to be called
// first.
class ContactSheet : public ::testing::Test {
protected:
    static constexpr int kWidth = 960;
    static constexpr int kHeight = 1420;
    // Edge of one board cell in pixels; tile sizes, raises and most offsets in the sheet are
    // multiples of it.
    static constexpr double kUnit = 58;

    // The atlas must be loaded first, because the fonts are built on it and `backdrop` takes its
    // pictures from it. A failed library load ends the set-up with a fatal failure, and GoogleTest
    // then skips the test body.
    void SetUp() override {
        atlas_ = AssetRoot::gameAtlas(canvas_.context());
        ASSERT_TRUE(AssetRoot::addLibrary(factory_, canvas_.context(), "dbFrames"));
        for (const auto& face : assets_test::kGothamFaces) fonts_[face] = AssetRoot::font(atlas_, face);
        for (const auto& face : assets_test::kCyrillicFaces) fonts_[face] = AssetRoot::font(atlas_, face);
        backdrop();
    }

    // Position and size are in the parent's coordinates, with `root_` as the parent when none is
    // given. A region missing from the atlas fails the test without ending it, adds nothing and
    // returns null.
    std::shared_ptr<Image> image(const std::string& region, double x, double y, double w, double h,
                                 std::uint32_t tint = 0xFFFFFF, Sprite* parent = nullptr) {
        auto texture = atlas_->getTexture(region);
        EXPECT_NE(texture, nullptr) << region;
        if (!texture) return nullptr;
        auto img = std::make_shared<Image>(texture);
        img->x = x;
        img->y = y;
        img->setWidth(w);
        img->setHeight(h);
        img->setTint(tint);
        (parent != nullptr ? *parent : root_).addChild(img);
        return img;
    }

    // The face must be one of those loaded in `SetUp`: `fonts_.at` throws for an unknown name
    // instead of adding an empty entry.
    void text(const std::string& face, double x, double y, double w, double h, const std::string& value,
              std::uint32_t color, double size, Sprite* parent = nullptr, double alpha = 1) {
        auto field = std::make_shared<display::TextField>(w, h, value, fonts_.at(face), size, color);
        field->initialize();
        field->x = x;
        field->y = y;
        field->alpha = alpha;
        (parent != nullptr ? *parent : root_).addChild(field);
    }

    void backdrop() {
        image("whiteSquare32", 0, 0, kWidth, kHeight, 0x050505);
        image("whiteGradient512", 0, kHeight * 0.5, kWidth, kHeight * 0.5, 0x005558);
        // The upper gradient is the lower one turned half a turn about the middle.
        auto upper = image("whiteGradient512", kWidth, kHeight * 0.5, kWidth, kHeight * 0.5, 0x005558);
        // The turn goes about the picture's top left corner, which is why it was placed at (960,
        // 710). Half a turn then swings it up and to the left, to cover 0 to 960 across and 0 to
        // 710 down.
        upper->rotation = kPi;
        // Half the glow's width is taken off the sheet's middle, 480 - 320 = 160, so its 640
        // pixels are centred across.
        auto glow = image("ui_glow", kWidth / 2.0 - 320, 260, 640, 640, 0x12BFC5);
        glow->alpha = 0.35;
    }

    // A dark panel reaching 12 pixels past the given box on each side: a box at 24 with width 912
    // is drawn from 12 to 948. Call it before adding the pieces that stand on it.
    void plate(double x, double y, double w, double h) {
        auto p = image("whiteSquare32", x - 12, y - 12, w + 24, h + 24, 0x000000);
        p->alpha = 0.4;
    }

    /// A tile drawn the way the board draws one: back, raised top face with outline, fill and number.
    void tile(double x, double y, int colour, int size, bool vertical, const std::string& number,
              bool immovable = false) {
        // Size gives the cells covered: 1 is 1 x 1, 2 is 2 x 1, 3 is 2 x 2 and 4 is 4 x 2. A
        // vertical tile swaps the two numbers.
        int w = size == 1 ? 1 : size == 2 ? 2 : size == 3 ? 2 : 4;
        int h = size == 1 ? 1 : size == 2 ? 1 : size == 3 ? 2 : 2;
        if (vertical) std::swap(w, h);
        const std::string key = size == 1 ? "1x1" : size == 3 ? "2x2" : (vertical ? "1x2" : "2x1");
        // Size 4 borrows the picture of half its measure: 4 x 2 becomes "2x1", and upright 2 x 4
        // becomes "1x2". This agrees with `key`, so back and face keep the same proportions.
        const int bw = size > 3 ? w / 2 : w;
        const int bh = size > 3 ? h / 2 : h;
        const std::string backKey = std::to_string(bw) + "x" + std::to_string(bh);
        // One pixel is left off so that neighbours stay visibly apart: a tile two cells wide
        // measures 2 * 58 - 1 = 115.
        const double bodyW = kUnit * w - 1;
        const double bodyH = kUnit * h - 1;
        const double depth = kUnit * kDepths[size];
        // The immovable faces are picked by colour up to 3, and a higher colour falls back to the
        // picture for 3. Ordinary tiles share one face per shape and differ only by tint.
        const std::string face =
            immovable ? "tileImmovable" + std::to_string(std::min(colour, 3)) + "_" + key : "tile_" + key;
        image("tileBack_" + backKey, x, y, bodyW, bodyH, kBacks[colour]);
        // Outline, fill and number go into one sprite so that they are raised together; inside it
        // their coordinates start again at 0, 0.
        auto top = std::make_shared<Sprite>();
        top->x = x;
        top->y = y - depth;
        root_.addChild(top);
        image(face, 0, 0, bodyW, bodyH, kOutlines[colour], top.get());
        // The long and the short side shrink by different shares, so that the rim does not grow
        // too wide along a long tile. A flat size 2 tile of 115 x 57 gets a fill of 110.4 x 52.44.
        // On square tiles both shares are equal, so the tie in the comparisons has no effect.
        const double longScale = size == 1 ? 0.92 : size == 4 ? 0.98 : 0.96;
        const double shortScale = size <= 2 ? 0.92 : 0.96;
        const double fw = bodyW * (bodyW >= bodyH ? longScale : shortScale);
        const double fh = bodyH * (bodyH > bodyW ? longScale : shortScale);
        // Colourless tiles take the eight sand shades in turn.
        const std::uint32_t fill = colour == 0 ? kSand[sandTurn_++ % 8] : kFills[colour];
        // The same picture again, smaller and centred. On a size 1 tile it leaves (57 - 52.44) / 2
        // = 2.28 pixels of outline on each side.
        image(face, (bodyW - fw) / 2, (bodyH - fh) / 2, fw, fh, fill, top.get());
        if (number.empty()) return;
        // The font limits 8 and 28 are used with this factor, 58/66 or about 0.88. "8" on a size 1
        // tile would get 57 * 1.36 = 77.5, is cut to 28 and ends at 24.6. "1,024" gets 57 / 5 *
        // 1.36 = 15.5 and ends at 13.6. The lower limit of 8 is applied last, after scaling.
        const double gameScale = kUnit / 66;
        const double fontSize =
            std::max(8.0, std::min(28.0, bodyW / static_cast<double>(number.size()) * 1.36) * gameScale);
        // Small numbers use the face made at 20 and larger ones the face made at 50, so neither is
        // scaled far from its own size.
        const std::string font = fontSize <= 16 ? "Gotham-Medium-20" : "Gotham-Medium-50";
        text(font, std::floor(0.02 * bodyW), (bodyH - (fontSize + 10)) / 2, std::floor(0.96 * bodyW), fontSize + 10,
             number, 0x000000, fontSize, top.get(), 0.6);
    }

    // Builds an armature, starts the animation and steps it once by `time`. Nothing in the fixture
    // advances it again, so it is drawn in exactly that pose. A failed build fails the test and
    // returns null.
    std::shared_ptr<skeleton::Armature> armature(const std::string& name, const std::string& animation, double time,
                                                 double x, double y, double scaleX, double scaleY) {
        auto built = factory_.buildArmature(name, "dbFrames");
        EXPECT_TRUE(built) << built.error;
        if (!built) return nullptr;
        EXPECT_TRUE(built.armature->play(animation));
        built.armature->advanceTime(time);
        auto& sprite = *built.armature->display();
        sprite.x = x;
        sprite.y = y;
        sprite.scaleX = scaleX;
        sprite.scaleY = scaleY;
        root_.addChild(built.armature->display());
        // `root_` is given only the display, so this list is what keeps the armature itself owned
        // until the fixture goes.
        armatures_.push_back(built.armature);
        return built.armature;
    }

    // Declared first so that it is destroyed last: the atlas, fonts and armatures made with its
    // context go before it. Keep it above them.
    render_test::SoftwareCanvas canvas_{kWidth, kHeight};
    std::shared_ptr<display::TextureAtlas> atlas_;
    skeleton::ArmatureFactory factory_;
    std::map<std::string, std::shared_ptr<display::BitmapFont>> fonts_;
    std::vector<std::shared_ptr<skeleton::Armature>> armatures_;
    // Counts the colourless tiles over the whole sheet. As it starts at 1, the first one takes
    // `kSand[1]`, and the shade at index 0 comes at the eighth.
    int sandTurn_ = 1;
    Sprite root_;
};

TEST_F(ContactSheet, DrawsEveryKindOfPieceAndWritesThePicture) {
    // Tiles of every colour and size 1 to 3: colours 0-3 on the left, 4-6 on the right.
    const double rowH = 2 * kUnit + 34;
    plate(24, 30, 912, 4 * rowH - 34);
    for (int colour = 0; colour < 7; ++colour) {
        const double x0 = colour < 4 ? 24 : 500;
        // The row starts again at 0 for colour 4, so colour 5 stands in row 1 of the right column
        // at y = 42 + 150 = 192.
        const double y0 = 30 + 12 + (colour % 4) * rowH;
        const bool sand = colour == 0;
        tile(x0, y0, colour, 1, false, sand ? "" : "8");
        // Five characters on the smallest tile bring the font size under 16, so this tile shows
        // the small face while the "8" shows the large one.
        tile(x0 + kUnit, y0 + kUnit, colour, 1, false, sand ? "" : "1,024");
        tile(x0 + 1 * kUnit + 8, y0, colour, 2, false, sand ? "" : "16");
        tile(x0 + 3 * kUnit + 16, y0, colour, 2, true, sand ? "" : "32");
        tile(x0 + 4 * kUnit + 24, y0, colour, 3, false, sand ? "" : "256");
        tile(x0 + 2 * kUnit + 8, y0 + kUnit, colour, 1, false, sand ? "" : "64");
    }
    // Size 4 in both orientations (the 4 x 2 face stretches the 2 x 1 picture).
    tile(500, 30 + 12 + 3 * rowH + 20, 1, 4, false, "512");
    // The right column has only colours 4 to 6 in rows 0 to 2, which leaves row 3 free for the two
    // size 4 tiles.
    tile(500 + 4 * kUnit + 16, 30 + 12 + 3 * rowH - 40, 3, 4, true, "2,048");

    // Obstacles: immovable tiles, walls in their poses, glass, toxins.
    const double oy = 30 + 4 * rowH + 90;
    plate(24, oy, 912, 2 * kUnit + 30);
    for (int colour = 0; colour < 4; ++colour)
        tile(24 + colour * kUnit, oy + 20, colour, 1, false, colour ? "4" : "", true);
    // Stands one cell lower, beneath the row of four single immovable tiles.
    tile(24, oy + 20 + kUnit, 2, 2, false, "48", true);
    double wx = 24 + 4 * kUnit + 20;
    // Each pose is stepped by 1 and drawn one cell further right, which leaves `wx` at the first
    // free cell for the next two walls.
    for (const char* pose : {"introStop", "petal1Stop", "petal2Stop", "petal3Stop", "petal4Stop"}) {
        armature("tile_flower", pose, 1, wx, oy + 10, kUnit / 100, kUnit / 100);
        wx += kUnit;
    }
    // This wall and the next are stepped by 0.3 and 0.5 instead of 1 and follow on from where the
    // loop left `wx`.
    armature("tile_flower", "petal2", 0.3, wx, oy + 10, kUnit / 100, kUnit / 100);
    armature("tile_flower", "close", 0.5, wx + kUnit, oy + 10, kUnit / 100, kUnit / 100);
    // Doubling only the horizontal scale, 1.16 against 0.58, stretches one wall over two cells.
    armature("tile_flower", "introStop", 1, 24 + 4 * kUnit + 20, oy + 10 + kUnit, 2 * kUnit / 100, kUnit / 100);
    const double gx = 24 + 12 * kUnit;
    tile(gx, oy + 20, 1, 1, false, "2");
    // The pane covers 0.97 of the cell with 0.015 free on each side, and is added after the tile
    // so that the number shows through it.
    image("glassSpace2", gx + 0.015 * kUnit, oy + 20 + 0.015 * kUnit - 0, 0.97 * kUnit, 0.97 * kUnit);
    tile(gx + kUnit, oy + 20, 2, 1, false, "4");
    image("glassSpace1", gx + kUnit + 0.015 * kUnit, oy + 20 + 0.015 * kUnit, 0.97 * kUnit, 0.97 * kUnit);
    // The third pane has no tile beneath it, so the glass can be judged against the bare panel.
    image("glassSpace2", gx + 2 * kUnit + 0.015 * kUnit, oy + 20 + 0.015 * kUnit, 0.97 * kUnit, 0.97 * kUnit);
    tile(gx, oy + 20 + kUnit, 3, 2, false, "12");
    const double d = (kUnit - 1) * 0.28;
    for (int i = 0; i < 2; ++i) {
        const double tx = gx + kUnit * (0.6 + i * 0.9);
        const double ty = oy + 20 + kUnit * 1.35;
        auto body = image("toxinBody", tx + d / 2, ty + d / 2, d, d);
        // Once the pivot is set, x and y place the pivot and not the corner. They are therefore
        // given again below as the middle of the toxin's box, and the body turns on the spot.
        body->pivotX = body->pivotY = 32;
        body->x = tx + d / 2;
        body->y = ty + d / 2;
        // The two bodies turn by 0.7 and 1.4 radians, while the face added over each stays
        // upright.
        body->rotation = 0.7 * (i + 1);
        image("toxinFace", tx, ty, d, d);
    }

    // Overlays: merge bar, tutorial border, refused-move silhouette, moved check mark, orb, close buttons.
    const double vy = oy + 2 * kUnit + 80;
    plate(24, vy, 912, 2 * kUnit + 40);
    tile(24, vy + 30, 1, 1, false, "2");
    tile(24 + kUnit, vy + 30, 1, 1, false, "2");
    {
        auto bar = image("tileMergeFilling", 0, 0, kUnit - 2, 0.36 * kUnit, kHighlights[1]);
        // The bar is made lying down, then turned a quarter about its pivot, so its 56 pixels of
        // width run down the sheet. The pivot is put on the edge shared by the two tiles, x = 24 +
        // 58, at half their height.
        bar->pivotX = 64;
        bar->pivotY = 20;
        bar->rotation = kPi / 2;
        bar->x = 24 + kUnit;
        bar->y = vy + 30 + kUnit / 2;
        bar->alpha = 0.9;
    }
    tile(24 + 3 * kUnit, vy + 30, 2, 2, true, "8");
    // The border reaches past the tile by 10 pixels at the sides (57 + 20 = 77) and 8 above and
    // below (115 + 16 = 131). The extra 0.1 * `kUnit` lifts it by the same amount as the raised
    // face of a size 2 tile.
    image("tileCalloutBorder_1x2", 24 + 3 * kUnit - 10, vy + 30 - 8 - 0.1 * kUnit, kUnit + 19, 2 * kUnit + 15)->alpha =
        0.8;
    tile(24 + 5 * kUnit, vy + 30, 3, 1, false, "4");
    image("tileCalloutBorder_1x1", 24 + 6 * kUnit, vy + 30, kUnit, kUnit, 0xF52C43);
    // A mark of half a cell placed a quarter of a cell in from each side is centred; the check
    // mark below uses the same sums.
    image("whiteX", 24 + 6.25 * kUnit, vy + 30 + 0.25 * kUnit, kUnit / 2, kUnit / 2, 0xF52C43);
    tile(24 + 8 * kUnit, vy + 30, 2, 1, false, "");
    image("icon_checkmark", 24 + 8.25 * kUnit, vy + 30 + 0.25 * kUnit, kUnit / 2, kUnit / 2, 0x8BFF52);
    image("orangeOrb", 24 + 9.5 * kUnit, vy + 30, 40, 40);
    image("icon_close", 24 + 10.5 * kUnit, vy + 30, 48, 48);
    image("icon_no", 24 + 11.5 * kUnit, vy + 30, 48, 48);
    tile(24 + 13 * kUnit, vy + 30, 2, 1, false, "4");
    // A copy of the tile's shape laid over it with additive blending, which brightens the tile
    // beneath instead of covering it.
    auto flash = image("tileBack_1x1", 24 + 13 * kUnit, vy + 30, kUnit - 1, kUnit - 1);
    flash->blendMode = display::BlendMode::Add;
    flash->alpha = 0.4;
    // Particles: glass and petal shards, a toxin, a ring of burst squares.
    double px = 24;
    // `px` is carried on through the particle loops: it reaches 184 after the glass and 344 after
    // the petals, where the toxin is put.
    for (int i = 0; i < 4; ++i, px += 40) image("glassParticle_" + std::to_string(i), px, vy + 40 + kUnit, 32, 32);
    for (int i = 0; i < 4; ++i, px += 40)
        image("destructibleTileParticle1_" + std::to_string(i), px, vy + 40 + kUnit, 32, 32);
    image("toxinIcon", px, vy + 40 + kUnit, 32, 32);
    for (int k = 0; k < 12; ++k) {
        // Dividing by 12.0 keeps the fraction; with whole numbers `k / 12` would be 0 each time
        // and all the squares would land on one spot.
        const double a = k / 12.0 * 2 * kPi;
        image("whiteSquare32", px + 120 + std::cos(a) * 26, vy + 52 + kUnit + std::sin(a) * 26, 7, 7, kHighlights[2]);
    }
    // Board frame lines, the backdrop's decor rosette.
    image("whiteRectangle512x4", 560, vy + 44 + kUnit, 300, 1.1, 0x00A1A0);
    image("whiteRectangle512x4", 560, vy + 50 + kUnit, 300, 1.1, 0x00A1A0);
    const double cx = kWidth * 0.78;
    const double cy = vy + 2 * kUnit + 200;
    for (int k = 0; k < 8; ++k) {
        // Eight copies make four mirrored pairs: odd `k` flips the picture by a negative
        // horizontal scale, and the whole-number `k / 2` gives each pair the same quarter turn.
        auto decor = armature("background_decor", "intro", 2, cx, cy, (k % 2 ? -0.2 : 0.2), 0.2);
        // A failed build has already been recorded by `armature`, so the loop only has to avoid
        // using the null result.
        if (!decor) continue;
        auto& sprite = *decor->display();
        sprite.rotation = kPi / 2 * (k / 2);
        sprite.alpha = 0.5;
    }

    // A text sample in each face.
    double ty = vy + 2 * kUnit + 60;
    for (const auto& face : assets_test::kGothamFaces) {
        // The size is read from the face's name: a face with "50" in it gets a sample at 26 in a
        // taller line, the others one at 16.
        const bool big = face.find("50") != std::string::npos;
        text(face, 30, ty, 600, big ? 44 : 22, face + ": Merge! 1,234 ÀÉÎÕÜ ñß", 0xFFFFFF, big ? 26 : 16);
        ty += big ? 44 : 26;
    }
    // `ty` runs on from the samples above, so a face added to the first list pushes these lines
    // further down the sheet.
    for (const auto& face : assets_test::kCyrillicFaces) {
        const bool big = face.find("50") != std::string::npos;
        text(face, 30, ty, 600, big ? 44 : 22, face + ": ОЧКИ Рекорд 12 345", 0xB3FFFE, big ? 26 : 16);
        ty += big ? 44 : 26;
    }

    // All pieces have to be in `root_` by now. The saved picture and the pixels read below both
    // come from this one drawing.
    canvas_.draw(root_);
    // Creates missing parent folders too and does nothing if the folder is already there.
    std::filesystem::create_directories(SOLIVA_PREVIEW_DIR);
    const std::string out = std::string(SOLIVA_PREVIEW_DIR) + "/contact-sheet.png";
    ASSERT_EQ(IMG_SavePNG(canvas_.surface(), out.c_str()), 0) << IMG_GetError();

    // The faces came out in their own hue: the centre of each colour's first 1 x 1 tile.
    for (int colour = 1; colour < 4; ++colour) {
        // Repeats the placing of the first loop, which holds for the left column only, so the
        // check must stay below colour 4.
        const double y0 = 30 + 12 + colour * rowH;
        // Samples halfway across but only a quarter of the way down, to stay clear of the number
        // in the tile's middle. For colour 1 that is pixel (53, 206).
        const std::uint32_t got =
            canvas_.pixel(static_cast<int>(24 + kUnit * 0.5), static_cast<int>(y0 + kUnit * 0.25));
        const int r = render_test::red(got);
        const int g = render_test::green(got);
        const int b = render_test::blue(got);
        // Compares the channels with a margin instead of asking for exact values. The fill
        // 0x12BFC5, for example, has red 18, green 191 and blue 197, so green and blue clear red
        // by far more than 80.
        const bool hue = colour == 1   ? (g > r + 80 && b > r + 80)
                         : colour == 2 ? (r > g && g > b + 60)
                                       : (r > b && b > g + 30);
        EXPECT_TRUE(hue) << "colour " << colour << ": " << std::hex << got;
    }
}

}  // namespace
