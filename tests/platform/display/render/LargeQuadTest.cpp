// SDL's software renderer reads outside the texture on very large textured triangles: a small atlas region
// stretched over a thousand pixels crashed the process. The renderer cuts such quads into pieces.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/Texture.hpp"
#include "support/SoftwareCanvas.hpp"

namespace {

using namespace platform::display;
using render_test::SoftwareCanvas;

/// A 2048 x 1024 atlas, transparent but for one opaque 32 x 32 region where a white square would be.
std::shared_ptr<ConcreteTexture> atlasWithSquare(RenderContext& context) {
    constexpr int kW = 2048;
    constexpr int kH = 1024;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(kW) * kH * 4, 0);
    for (int y = 738; y < 770; ++y)
        for (int x = 1359; x < 1391; ++x) {
            auto* p = &px[(static_cast<std::size_t>(y) * kW + x) * 4];
            p[0] = p[1] = p[2] = p[3] = 255;
        }
    return Texture::fromPixels(context, px, kW, kH);
}

TEST(LargeQuad, SmallRegionsStretchedFarDrawWholeWithoutCrashing) {
    struct Case {
        double width;
        double height;
        double x;
        double y;
        double rotation;
    };
    const Case cases[] = {
        {960, 1420, 0, 0, 0},           // the whole canvas, the size that crashed
        {4000, 4000, -1500, -1000, 0},  // far past every edge
        {1500, 1500, 480, -300, 0.5},   // turned
        {1e6, 1e6, -5e5, -5e5, 0},      // absurd: cut to the visible pieces
    };
    SoftwareCanvas canvas{960, 1420};
    const auto atlas = atlasWithSquare(canvas.context());
    const auto square = Texture::fromTexture(atlas, {1359, 738, 32, 32});
    for (const Case& c : cases) {
        Sprite root;
        auto image = std::make_shared<Image>(square);
        image->setWidth(c.width);
        image->setHeight(c.height);
        image->x = c.x;
        image->y = c.y;
        image->rotation = c.rotation;
        image->setTint(0x3366CC);
        root.addChild(image);
        canvas.draw(root, 0x000000);
        // A point well inside the picture is its tint: the pieces meet without gaps.
        const double cx = 480;
        const double cy = c.rotation == 0 ? 710 : 400;
        const auto inside = image->globalToLocal({cx, cy});
        if (inside.x < 2 || inside.y < 2 || inside.x > 30 || inside.y > 30) {
            ADD_FAILURE() << "probe outside the picture for case " << c.width;
            continue;
        }
        EXPECT_EQ(canvas.pixel(static_cast<int>(cx), static_cast<int>(cy)) & 0xFFFFFF, 0x3366CCU) << c.width;
    }
}

TEST(LargeQuad, OrdinaryQuadsStayOneQuadEach) {
    SoftwareCanvas canvas{480, 762};
    Sprite root;
    auto quad = std::make_shared<Quad>(200, 200, 0xFFFFFF);
    root.addChild(quad);
    auto big = std::make_shared<Quad>(480, 762, 0x000000);
    root.addChild(big);
    canvas.draw(root);
    EXPECT_EQ(canvas.support().stats().quads, 2U);
    EXPECT_EQ(canvas.support().stats().drawCalls, 1U);
}

}  // namespace
