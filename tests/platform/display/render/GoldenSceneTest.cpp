// Small scenes drawn on the OpenGL ES 2 back end and compared with the goldens.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/Texture.hpp"
#include "support/Canvas.hpp"
#include "support/GoldenImage.hpp"
#include "support/SoftwareCanvas.hpp"

namespace {

using namespace platform::display;
using namespace platform::geom;
using render_test::Canvas;

// Draws small fixed scenes on a 64 x 64 canvas and compares each result with a stored golden
// picture. Every table entry pairs a name with a function that fills an empty root sprite,
// creating its textures on the context it is handed. One parameterised test builds the scene,
// draws it and looks up the golden by that name.
constexpr double kPi = 3.14159265358979323846;

std::shared_ptr<ConcreteTexture> checkerTexture(RenderContext& context) {
    const auto pixels = render_test::checker(16, 16, 4, 0xFFFFFFFF, 0x3060C0FF);
    return Texture::fromPixels(context, pixels, 16, 16);
}

std::shared_ptr<Quad> quad(double x, double y, double w, double h, std::uint32_t color) {
    auto q = std::make_shared<Quad>(w, h, color);
    q->x = x;
    q->y = y;
    return q;
}

// The name picks the golden and also becomes the test's name, so it must be unique and use only
// letters, digits and underscores.
struct Scene {
    std::string name;
    std::function<void(Sprite& root, RenderContext& context)> build;
};

class GoldenScene : public ::testing::TestWithParam<Scene> {};

TEST_P(GoldenScene, MatchesItsGolden) {
    // Declared before the root, so the scene's images and textures are released while the canvas
    // and its context still exist.
    Canvas canvas(64, 64);
    Sprite root;
    GetParam().build(root, canvas.context());
    canvas.draw(root);
    EXPECT_TRUE(render_test::matchesGolden(canvas.surface(), GetParam().name));
}

const Scene kScenes[] = {
    {"tinted_rotated_image",
     [](Sprite& root, RenderContext& context) {
         auto image = std::make_shared<Image>(checkerTexture(context));
         // Puts the pivot at the centre of the 16 x 16 texture, so the image turns about the
         // middle of the canvas. Scaled to 40 pixels and turned by 30 degrees, it reaches about 27
         // pixels each way and stays inside.
         image->pivotX = image->pivotY = 8;
         image->x = image->y = 32;
         image->setScale(2.5);
         image->rotation = kPi / 6;
         image->setTint(0xFF8080);
         image->smoothing = TextureSmoothing::None;
         root.addChild(image);
     }},
    {"bilinear_mirrored_image",
     [](Sprite& root, RenderContext& context) {
         auto image = std::make_shared<Image>(checkerTexture(context));
         image->x = 60;
         image->y = 4;
         // A negative scale draws leftwards from x: 16 x 3.5 is 56, so the image runs from 60 back
         // to 4.
         image->scaleX = -3.5;
         image->scaleY = 3.5;
         image->alpha = 0.75;
         root.addChild(image);
     }},
    {"additive_blend",
     [](Sprite& root, RenderContext&) {
         root.addChild(quad(4, 4, 40, 40, 0xC00000));
         auto green = quad(20, 20, 40, 40, 0x00C000);
         // The quads overlap from 20 to 44 both ways, where the sum of the colours is 0xC0C000.
         green->blendMode = BlendMode::Add;
         root.addChild(green);
     }},
    {"multiply_blend",
     [](Sprite& root, RenderContext& context) {
         root.addChild(quad(0, 0, 64, 64, 0xE0E0E0));
         auto image = std::make_shared<Image>(checkerTexture(context));
         image->setScale(3);
         image->x = image->y = 8;
         image->smoothing = TextureSmoothing::None;
         image->blendMode = BlendMode::Multiply;
         // Tint and ground both multiply: a white texel comes out near (224, 169, 112) over the
         // 0xE0E0E0 quad.
         image->setTint(0xFFC080);
         root.addChild(image);
     }},
    {"clip_rect",
     [](Sprite& root, RenderContext&) {
         auto clipped = std::make_shared<Sprite>();
         clipped->x = 8;
         clipped->y = 16;
         clipped->clipRect = Rectangle{0, 0, 40, 24};
         // Turned and much larger than the 40 x 24 clip, so it would spill far past it if the clip
         // were ignored.
         auto big = quad(-10, -10, 80, 80, 0x40A0FF);
         big->rotation = 0.3;
         clipped->addChild(big);
         root.addChild(clipped);
         root.addChild(quad(40, 30, 20, 30, 0xFFD040));  // outside the clip: drawn whole
     }},
    {"gradient_quad",
     [](Sprite& root, RenderContext&) {
         auto q = quad(4, 4, 56, 56, 0xFF0000);
         // Vertex 0 keeps the red from the constructor. Only vertex 3 is translucent, so the alpha
         // has to be interpolated along with the colour.
         q->setVertexColor(1, 0x00FF00);
         q->setVertexColor(2, 0x0000FF);
         q->setVertexColor(3, 0xFFFFFF);
         q->setVertexAlpha(3, 0.25);
         root.addChild(q);
     }},
    {"black_filter",
     [](Sprite& root, RenderContext& context) {
         root.addChild(quad(0, 0, 64, 64, 0xF0D080));
         auto group = std::make_shared<Sprite>();
         group->filter = ColorFilter::black();
         group->alpha = 0.6;
         auto image = std::make_shared<Image>(checkerTexture(context));
         image->setScale(2);
         image->x = image->y = 4;
         group->addChild(image);
         // Lies clear of the image, which ends at 36, so the group's alpha never blends one child
         // over the other.
         group->addChild(quad(40, 36, 20, 20, 0xFFFFFF));
         root.addChild(group);
     }},
    {"atlas_regions",
     [](Sprite& root, RenderContext& context) {
         // Left half: an upright 8 x 4 region; right: the same picture stored turned, with a trim frame.
         std::vector<std::uint8_t> px(std::size_t{16} * 16 * 4, 0);
         auto put = [&](int x, int y, std::uint32_t rgba) {
             // Four bytes a pixel in rows of 16: (8, 1) starts at byte 96.
             const std::size_t at = (static_cast<std::size_t>(y) * 16 + x) * 4;
             px[at] = static_cast<std::uint8_t>(rgba >> 24);
             px[at + 1] = static_cast<std::uint8_t>(rgba >> 16);
             px[at + 2] = static_cast<std::uint8_t>(rgba >> 8);
             px[at + 3] = static_cast<std::uint8_t>(rgba);
         };
         for (int y = 0; y < 4; ++y)
             for (int x = 0; x < 8; ++x) {
                 // Red on the left, green above blue on the right: no turn or mirroring maps this
                 // pattern onto itself, so a wrong orientation shows.
                 const std::uint32_t c = x < 2 ? 0xFF0000FF : (y < 2 ? 0x00FF00FF : 0x0000FFFF);
                 put(x, y, c);              // upright at (0, 0)
                 // Rows become columns from right to left: the upright (0, 0) lands on (11, 8) and
                 // (7, 3) on (8, 15).
                 put(8 + 3 - y, 8 + x, c);  // turned a quarter clockwise at (8, 8), 4 x 8
             }
         auto texture = Texture::fromPixels(context, px, 16, 16);
         auto upright = std::make_shared<Image>(Texture::fromTexture(texture, {0, 0, 8, 4}));
         upright->setScale(3);
         upright->x = 4;
         upright->y = 8;
         upright->smoothing = TextureSmoothing::None;
         root.addChild(upright);
         // The stored 4 x 8 region is an 8 x 4 picture once turned back. The 12 x 6 frame leaves a
         // margin of 2 at the sides and 1 above and below, so the image measures 36 x 18 at scale
         // 3.
         auto turned =
             std::make_shared<Image>(Texture::fromTexture(texture, {8, 8, 4, 8}, Rectangle{-2, -1, 12, 6}, true));
         turned->setScale(3);
         turned->x = 28;
         turned->y = 30;
         turned->smoothing = TextureSmoothing::None;
         root.addChild(turned);
     }},
};

INSTANTIATE_TEST_SUITE_P(Render, GoldenScene, ::testing::ValuesIn(kScenes),
                         [](const ::testing::TestParamInfo<Scene>& p) { return p.param.name; });

}  // namespace
