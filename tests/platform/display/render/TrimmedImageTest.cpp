// Images of trimmed atlas regions: their size is the whole frame, their pixels sit where the trim put them.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/display/Image.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/Texture.hpp"
#include "support/SoftwareCanvas.hpp"

namespace {

using namespace platform::display;
using namespace platform::geom;
using render_test::SoftwareCanvas;

class TrimmedImage : public ::testing::Test {
protected:
    SoftwareCanvas canvas{64, 32};
    std::shared_ptr<ConcreteTexture> atlas =
        Texture::fromPixels(canvas.context(), render_test::checker(64, 32, 1, 0xFF0000FF, 0xFF0000FF), 64, 32);
    /// 20 x 12 stored pixels of a 22 x 14 picture, one point in from its top-left corner.
    std::shared_ptr<Texture> trimmed = Texture::fromTexture(atlas, {0, 0, 20, 12}, Rectangle{-1, -1, 22, 14});

    static Rectangle drawnArea(const Image& image) {
        const QuadVertices& v = image.vertexArray();
        return {v[0].x, v[0].y, static_cast<double>(v[3].x) - v[0].x, static_cast<double>(v[3].y) - v[0].y};
    }
};

TEST_F(TrimmedImage, BoundsWidthAndTouchAreaAreTheFrame) {
    auto image = std::make_shared<Image>(trimmed);
    EXPECT_EQ(image->getBounds(image.get()), (Rectangle{0, 0, 22, 14}));
    EXPECT_EQ(image->width(), 22);
    EXPECT_EQ(image->height(), 14);
    EXPECT_EQ(drawnArea(*image), (Rectangle{1, 1, 20, 12}));  // drawing keeps the stored pixels only

    // The frame's margin, outside the stored pixels, is part of the touch area.
    struct Probe {
        Point local;
        bool hit;
    };
    for (const Probe& probe : {Probe{{0.5, 0.5}, true}, Probe{{21.5, 13.5}, true}, Probe{{11, 7}, true},
                               Probe{{22.5, 5}, false}, Probe{{5, 14.5}, false}, Probe{{-0.5, 5}, false}}) {
        SCOPED_TRACE(testing::Message() << probe.local.x << ", " << probe.local.y);
        EXPECT_EQ(image->hitTest(probe.local) == image.get(), probe.hit);
    }

    Stage stage(100, 100);
    auto placed = std::make_shared<Image>(trimmed);
    placed->x = 10;
    placed->scaleX = 2;
    stage.addChild(placed);
    EXPECT_EQ(placed->getBounds(&stage), (Rectangle{10, 0, 44, 14}));
    EXPECT_EQ(stage.hitTest({10.5, 0.5}), placed.get());
    placed->setHeight(28);
    EXPECT_EQ(placed->scaleY, 2);
}

TEST_F(TrimmedImage, DrawsTheStoredPixelsAtTheirPlaceInTheFrame) {
    Image image(trimmed);
    canvas.draw(image, 0x000000);
    struct Probe {
        int x;
        int y;
        bool red;
    };
    for (const Probe& p : {Probe{0, 0, false}, Probe{1, 1, true}, Probe{20, 12, true}, Probe{21, 12, false},
                           Probe{20, 13, false}, Probe{0, 6, false}}) {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
        EXPECT_EQ(canvas.pixel(p.x, p.y) & 0xFFFFFF, p.red ? 0xFF0000U : 0U);
    }
}

TEST_F(TrimmedImage, ANewTextureFillsTheKeptSizeWithItsTrimInPlace) {
    struct Case {
        const char* what;
        Rectangle region;  // of the image's first texture, untrimmed
        Rectangle drawn;   // of the trimmed one put in its place
    };
    const Case cases[] = {
        {"same size", {0, 0, 22, 14}, {1, 1, 20, 12}},
        {"twice the size", {0, 0, 44, 28}, {2, 2, 40, 24}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image image(Texture::fromTexture(atlas, c.region));
        image.setTexture(trimmed);
        EXPECT_EQ(image.getBounds(&image), (Rectangle{0, 0, c.region.width, c.region.height}));
        EXPECT_EQ(drawnArea(image), c.drawn);
        image.readjustSize();
        EXPECT_EQ(image.getBounds(&image), (Rectangle{0, 0, 22, 14}));
        EXPECT_EQ(drawnArea(image), (Rectangle{1, 1, 20, 12}));
    }
}

}  // namespace
