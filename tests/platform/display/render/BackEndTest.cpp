// What every back end must draw alike: the software fallback's copy path against the GPU's pictures, seamless
// tiles at fractional coordinates, and one texture sampled smooth and crisp within a frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/Texture.hpp"
#include "support/Canvas.hpp"
#include "support/SoftwareCanvas.hpp"

namespace {

using namespace platform::display;
using platform::runtime::RendererBackend;
using render_test::Canvas;

// Draws the same scenes through different renderer back ends and reads the pixels back to compare
// them. Each scene is built from quads and images under a root sprite, drawn on a small canvas
// made for one back end, then sampled where the expected colour is known or where two pictures
// must agree. Textures come from a canvas's own context, so textures and the images using them are
// made anew for each canvas. Sample points keep away from outer edges, where back ends may round
// differently.
std::shared_ptr<Quad> quad(double x, double y, double w, double h, std::uint32_t color) {
    auto q = std::make_shared<Quad>(w, h, color);
    q->x = x;
    q->y = y;
    return q;
}

/// RGBA8 pixels of `width` x `height`, each column its own colour.
std::vector<std::uint8_t> columns(int width, int height) {
    // Rows are identical, so the picture varies from left to right and not from top to bottom; the
    // test of the turned region relies on this.
    std::vector<std::uint8_t> px;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Red stays within a byte up to column 23 (40 + 207 = 247) and would wrap from column
            // 24 on; the widest picture here has 16 columns, ending at 175.
            px.push_back(static_cast<std::uint8_t>(40 + x * 9));
            px.push_back(static_cast<std::uint8_t>(250 - x * 7));
            px.push_back(static_cast<std::uint8_t>((x * 53) % 256));
            px.push_back(255);
        }
    return px;
}

// The build function runs once for each canvas, with that canvas's context, so it must create its
// textures there and keep none between calls.
struct Scene {
    const char* name;
    std::function<void(Sprite& root, RenderContext& context)> build;
};

// Compares the four bytes one by one and returns the largest difference, not the sum: 0xFF102030
// against 0xFF142033 gives 4.
int channelGap(std::uint32_t a, std::uint32_t b) {
    int gap = 0;
    for (int shift = 0; shift < 32; shift += 8)
        gap = std::max(gap, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    return gap;
}

TEST(BackEnds, TheSoftwareFallbackDrawsTheInsidesOfShapesAsTheGpuDoes) {
    const Scene scenes[] = {
        {"solid colour added",
         [](Sprite& root, RenderContext&) {
             root.addChild(quad(4, 4, 40, 40, 0xC00000));
             auto added = quad(20, 20, 40, 40, 0x00A000);
             added->blendMode = BlendMode::Add;
             root.addChild(added);
         }},
        {"solid colour multiplied",
         [](Sprite& root, RenderContext&) {
             root.addChild(quad(4, 4, 40, 40, 0xC0C040));
             auto multiplied = quad(20, 20, 40, 40, 0x8080FF);
             multiplied->blendMode = BlendMode::Multiply;
             root.addChild(multiplied);
         }},
        {"solid colour half transparent, not blended",
         [](Sprite& root, RenderContext&) {
             root.addChild(quad(4, 4, 40, 40, 0xC0C040));
             auto replacing = quad(20, 20, 40, 40, 0x4080FF);
             replacing->alpha = 0.5;
             replacing->blendMode = BlendMode::None;
             root.addChild(replacing);
         }},
        {"a mirrored, tinted, half transparent picture",
         [](Sprite& root, RenderContext& context) {
             auto image = std::make_shared<Image>(Texture::fromPixels(context, columns(8, 8), 8, 8));
             // A negative scale draws leftwards from x: 8 texels times 6 is 48, so with x at 56
             // the picture covers 8 to 56.
             image->scaleX = -6;
             image->scaleY = 6;
             image->x = 56;
             image->y = 4;
             image->alpha = 0.6;
             image->setTint(0xFFC080);
             image->smoothing = TextureSmoothing::None;
             root.addChild(image);
         }},
        {"a scaled region of an atlas",
         [](Sprite& root, RenderContext& context) {
             auto texture = Texture::fromPixels(context, columns(16, 4), 16, 4);
             // Takes columns 4 to 9 of the sixteen. Scaled by 9 they cover 54 x 36 pixels from (3,
             // 10); reading outside the region would bring in the colours of columns 3 or 10.
             auto image = std::make_shared<Image>(Texture::fromTexture(texture, {4, 0, 6, 4}));
             image->setScale(9);
             image->x = 3;
             image->y = 10;
             // Without smoothing each texel becomes a 9 x 9 block of one colour, which leaves flat
             // pixels to compare; a gradient would leave few.
             image->smoothing = TextureSmoothing::None;
             root.addChild(image);
         }},
    };
    for (const Scene& scene : scenes) {
        Canvas gpu(64, 64, RendererBackend::Gles2);
        Canvas software(64, 64, RendererBackend::Software);
        Sprite gpuRoot;
        Sprite softwareRoot;
        scene.build(gpuRoot, gpu.context());
        scene.build(softwareRoot, software.context());
        gpu.draw(gpuRoot, 0x101010);
        software.draw(softwareRoot, 0x101010);
        // Where the GPU's picture is flat (a pixel like its eight neighbours) the fallback's must match it; edges may
        // differ by where each rounds them.
        int compared = 0;
        int wrong = 0;
        // The outermost pixels are left out so that all eight neighbours lie on the 64 x 64
        // canvas.
        for (int y = 1; y < 63; ++y)
            for (int x = 1; x < 63; ++x) {
                bool flat = true;
                for (int dy = -1; dy <= 1 && flat; ++dy)
                    for (int dx = -1; dx <= 1 && flat; ++dx) flat = gpu.pixel(x + dx, y + dy) == gpu.pixel(x, y);
                if (!flat) continue;
                ++compared;
                // A difference of up to 8 in a channel passes, which leaves room for each back
                // end's rounding when it blends or tints.
                if (channelGap(gpu.pixel(x, y), software.pixel(x, y)) > 8) ++wrong;
            }
        // Guards against an empty comparison: of the 62 x 62 = 3844 pixels visited, over 1000 must
        // be flat, or finding none wrong would prove little.
        EXPECT_GT(compared, 1000) << scene.name;
        EXPECT_EQ(wrong, 0) << scene.name << ": " << wrong << " of " << compared << " flat pixels differ";
    }
}

TEST(BackEnds, ARegionStoredTurnedShowsUprightOnEveryBackEnd) {
    // SDL's software copy path would show the stored columns as columns: such a quad must go out as triangles.
    for (const RendererBackend backend : {RendererBackend::Gles2, RendererBackend::Software}) {
        Canvas canvas(64, 64, backend);
        auto texture = Texture::fromPixels(canvas.context(), columns(8, 8), 8, 8);
        // The last argument marks the region as stored turned: 4 x 8 in the texture, shown as 8 x
        // 4. The four stored columns therefore appear as four rows, each 6 pixels high after
        // scaling.
        auto turned = std::make_shared<Image>(Texture::fromTexture(texture, {0, 0, 4, 8}, std::nullopt, true));
        turned->setScale(6);  // 48 x 24
        turned->x = 4;
        turned->y = 4;
        turned->smoothing = TextureSmoothing::None;
        Sprite root;
        root.addChild(turned);
        canvas.draw(root, 0x101010);
        const std::string name = "back end " + std::to_string(static_cast<int>(backend));
        // The picture covers x 4 to 52 and y 4 to 28. Pixels near its left and right ends must
        // agree in every row, which fails if the stored columns are still shown as columns.
        for (int y = 5; y < 27; ++y) EXPECT_EQ(canvas.pixel(6, y), canvas.pixel(49, y)) << name << ": row " << y;
        // Row 6 lies in the first band (4 to 10) and row 26 in the last (22 to 28), so their
        // colours must differ. This rules out a blank picture, which would pass the row check.
        EXPECT_NE(canvas.pixel(20, 6), canvas.pixel(20, 26)) << name;
    }
}

TEST(BackEnds, TilesMeetingAtFractionalCoordinatesLeaveNoSeam) {
    for (const RendererBackend backend : {RendererBackend::Gles2, RendererBackend::Software}) {
        Canvas canvas(80, 80, backend);
        // A single texel of (40, 250, 0): it is not black, so it can't be mistaken for the
        // background.
        const auto tile = Texture::fromPixels(canvas.context(), columns(1, 1), 1, 1);
        Sprite root;
        // Six by six tiles of 11.37 points from (3.4, 2.71): every shared edge falls between pixels.
        constexpr double kStep = 11.37;
        for (int row = 0; row < 6; ++row)
            for (int col = 0; col < 6; ++col) {
                const double x = 3.4 + col * kStep;
                const double y = 2.71 + row * kStep;
                // Solid quads and stretched images alternate like a chessboard, so every shared
                // edge lies between the two kinds of drawing and they must place it alike. The
                // first upright one falls at 3.4 + 11.37 = 14.77.
                if ((row + col) % 2 == 0) {
                    root.addChild(quad(x, y, kStep, kStep, 0xFFFFFF));
                } else {
                    auto image = std::make_shared<Image>(tile);
                    image->x = x;
                    image->y = y;
                    image->setWidth(kStep);
                    image->setHeight(kStep);
                    root.addChild(image);
                }
            }
        canvas.draw(root, 0x000000);
        int gaps = 0;
        // The tiles end at x 71.62 and y 70.93, so the scanned area lies wholly inside them and a
        // black pixel there is background showing through.
        for (int y = 4; y < 70; ++y)
            for (int x = 5; x < 70; ++x)
                if ((canvas.pixel(x, y) & 0xFFFFFF) == 0) ++gaps;
        EXPECT_EQ(gaps, 0) << "back end " << static_cast<int>(backend);
    }
}

TEST(BackEnds, OneTextureDrawnSmoothThenCrispInAFrameKeepsEachItsSampling) {
    for (const RendererBackend backend : {RendererBackend::Gles2, RendererBackend::Gl, RendererBackend::Software}) {
        Canvas canvas(64, 64, backend);
        const auto checker =
            Texture::fromPixels(canvas.context(), render_test::checker(2, 2, 1, 0xFFFFFFFF, 0x000000FF), 2, 2);
        const auto green =
            Texture::fromPixels(canvas.context(), render_test::checker(2, 2, 1, 0x00FF00FF, 0x00FF00FF), 2, 2);
        Sprite root;
        // Each picture is 2 x 2 texels scaled by 16, so it fills one 32 x 32 quarter of the
        // canvas.
        const auto add = [&root](const std::shared_ptr<ConcreteTexture>& texture, double x, double y,
                                 TextureSmoothing smoothing) {
            auto image = std::make_shared<Image>(texture);
            image->x = x;
            image->y = y;
            image->setScale(16);
            image->smoothing = smoothing;
            root.addChild(image);
        };
        add(checker, 0, 0, TextureSmoothing::Bilinear);
        add(checker, 32, 0, TextureSmoothing::None);
        add(green, 0, 32, TextureSmoothing::Bilinear);
        // The order matters: the checker is drawn smooth, crisp, then smooth again after another
        // texture, so a sampling mode left over from an earlier draw would show in one of the
        // quarters.
        add(checker, 32, 32, TextureSmoothing::Bilinear);
        const std::string name = "back end " + std::to_string(static_cast<int>(backend));
        // The second frame starts with whatever sampling the first one left on the textures, and
        // must look the same.
        for (int frame = 0; frame < 2; ++frame) {
            canvas.draw(root, 0x000000);
            const auto grey = [](std::uint32_t argb) {
                const int g = render_test::green(argb);
                return g > 0x40 && g < 0xC0;
            };
            // The centre of the quarter is where the four texels meet: smoothing mixes white and
            // black to a middle grey, while crisp sampling would give one or the other and fall
            // outside the range.
            EXPECT_TRUE(grey(canvas.pixel(16, 16))) << name << ": smooth between the texels";
            // The crisp picture starts at x 32 with texels 16 pixels wide, so x 40 and x 56 are
            // the middles of its first and second texel.
            EXPECT_EQ(canvas.pixel(40, 8) & 0xFFFFFF, 0xFFFFFFu) << name << ": crisp texel";
            EXPECT_EQ(canvas.pixel(56, 8) & 0xFFFFFF, 0x000000u) << name << ": crisp texel";
            EXPECT_EQ(canvas.pixel(16, 48) & 0xFFFFFF, 0x00FF00u) << name << ": the other texture";
            EXPECT_TRUE(grey(canvas.pixel(48, 48))) << name << ": smooth again";
        }
    }
}

}  // namespace
