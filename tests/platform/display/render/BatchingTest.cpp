// How quads are grouped into draw calls, painter's order, reuse of the buffers and the alpha bytes of vertices.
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
using namespace platform::geom;
using render_test::SoftwareCanvas;

// Draws small scenes on a software canvas and checks how many draw calls they cost, what is
// counted as the cause of each break, and which pixels come out. Tests fill the shared root with
// images of two solid 4 x 4 textures or with plain quads, call drawn(), and read the statistics of
// that frame. Many scenes stack their objects at the origin deliberately: a quad can join an
// earlier batch across draws it does not overlap, so overlapping is what keeps the calls apart.
// Clips, viewport, buffer sizes and vertex alpha are checked through RenderSupport.
class Batching : public ::testing::Test {
protected:
    SoftwareCanvas canvas{32, 32};
    std::shared_ptr<ConcreteTexture> red = solid(0xFF0000FF);
    std::shared_ptr<ConcreteTexture> blue = solid(0x0000FFFF);
    Sprite root;

    std::shared_ptr<ConcreteTexture> solid(std::uint32_t rgba) { return render_test::solidTexture(canvas, rgba); }
    // Returns the image after adding it to the parent, so a caller can still change its state
    // before the frame is drawn.
    std::shared_ptr<Image> image(const std::shared_ptr<Texture>& texture, DisplayObjectContainer& parent,
                                 double x = 0) {
        auto img = std::make_shared<Image>(texture);
        img->x = x;
        parent.addChild(img);
        return img;
    }
    const RenderStats& drawn() {
        canvas.draw(root);
        return canvas.support().stats();
    }
};

TEST_F(Batching, ImagesOfOneTextureGoOutInOneCall) {
    // The remainder keeps the 4 pixel wide images on the canvas: the furthest starts at 27 and
    // ends at 31.
    for (int i = 0; i < 50; ++i) image(red, root, i % 28);
    const RenderStats& stats = drawn();
    EXPECT_EQ(stats.drawCalls, 1);
    EXPECT_EQ(stats.quads, 50);
}

TEST_F(Batching, RegionsOfOneAtlasShareTheirCall) {
    // Four strips one point wide, each a texture object of its own but all with the same base,
    // which is what the batch goes by.
    for (int i = 0; i < 4; ++i) image(Texture::fromTexture(red, {static_cast<double>(i), 0, 1, 4}), root);
    EXPECT_EQ(drawn().drawCalls, 1);
}

TEST_F(Batching, AlternatingTexturesCostOneCallEachAndKeepPaintersOrder) {
    // All ten lie on the same spot, so no red image may move back past a blue one: ten calls with
    // nine breaks between them.
    for (int i = 0; i < 10; ++i) image(i % 2 == 0 ? red : blue, root);
    EXPECT_EQ(drawn().drawCalls, 10);
    EXPECT_EQ(canvas.support().stats().breaks, (BatchBreaks{.texture = 9}));
    // All at the same place: the last one (blue) is on top.
    EXPECT_EQ(canvas.pixel(1, 1) & 0xFFFFFF, 0x0000FFu);
}

TEST_F(Batching, StateChangesFlushTheRun) {
    struct Case {
        const char* what;
        std::function<void(Image&)> change;
    };
    const Case cases[] = {
        {"blend mode", [](Image& i) { i.blendMode = BlendMode::Add; }},
        {"smoothing", [](Image& i) { i.smoothing = TextureSmoothing::None; }},
    };
    for (const Case& c : cases) {
        root.removeChildren();
        image(red, root);
        // Only the middle of three stacked images is changed. The third has the first one's state
        // again but covers the middle one, so it can't join the first: three calls.
        c.change(*image(red, root));
        image(red, root);
        EXPECT_EQ(drawn().drawCalls, 3) << c.what;
    }
}

TEST_F(Batching, EachBreakIsCountedUnderWhatSdlMustBeToldAnew) {
    // Regions of one atlas, smoothed either way: SDL draws both with one linear texture.
    image(Texture::fromTexture(red, {0, 0, 2, 2}), root);
    image(Texture::fromTexture(red, {2, 2, 2, 2}), root)->smoothing = TextureSmoothing::Trilinear;
    image(blue, root);                              // texture
    image(blue, root)->blendMode = BlendMode::Add;  // blend mode
    auto crisp = image(blue, root);                 // scale mode
    crisp->blendMode = BlendMode::Add;
    crisp->smoothing = TextureSmoothing::None;
    auto clipped = std::make_shared<Sprite>();  // clip
    clipped->clipRect = Rectangle{0, 0, 8, 8};
    auto inside = image(blue, *clipped);
    // Repeats the blend mode and smoothing of the image before it, so that the clip is the one
    // thing that differs.
    inside->blendMode = BlendMode::Add;
    inside->smoothing = TextureSmoothing::None;
    root.addChild(clipped);
    // Clip, blend mode and texture all change at this quad, yet the break is counted once, under
    // texture. The expected counts below, 2 + 2 + 1 + 1 = 6, depend on that.
    root.addChild(std::make_shared<Quad>(4, 4, 0x00FF00));  // texture: none, outside the clip
    auto added = std::make_shared<Quad>(4, 4, 0x00FF00);    // blend mode
    added->blendMode = BlendMode::Add;
    root.addChild(added);
    const RenderStats& stats = drawn();
    EXPECT_EQ(stats.drawCalls, 7);
    EXPECT_EQ(stats.breaks, (BatchBreaks{.texture = 2, .blendMode = 2, .scaleMode = 1, .clip = 1}));
    EXPECT_EQ(stats.breaks.total(), stats.drawCalls - 1);
}

TEST_F(Batching, ColouredQuadsBatchWhateverTheirColour) {
    // Colours from 0x000000 to 0x707070 share one call, because colour is carried by the vertices
    // and is no state of the batch.
    for (int i = 0; i < 8; ++i) root.addChild(std::make_shared<Quad>(4, 4, 0x101010u * static_cast<unsigned>(i)));
    EXPECT_EQ(drawn().drawCalls, 1);
}

TEST_F(Batching, AClipChangeFlushesAndAnEmptyClipDrawsNothing) {
    image(red, root);
    auto clipped = std::make_shared<Sprite>();
    clipped->clipRect = Rectangle{0, 0, 2, 2};
    image(red, *clipped);
    image(red, *clipped);
    root.addChild(clipped);
    image(red, root);
    EXPECT_EQ(drawn().drawCalls, 3);  // before, inside, after the clip

    clipped->clipRect = Rectangle{10, 10, 0, 0};
    const RenderStats& stats = drawn();
    // The two images under the empty clip are not even counted as quads: two of the four remain.
    EXPECT_EQ(stats.quads, 2);
    EXPECT_EQ(stats.drawCalls, 1);  // the two outside join again
}

TEST_F(Batching, NestedClipsIntersect) {
    RenderSupport& support = canvas.support();
    // The clip stack is used directly within a frame, without drawing anything; each push is
    // matched by a pop before the frame ends.
    support.beginFrame(0);
    support.pushClip({0, 0, 20, 20});
    support.pushClip({10, 5, 20, 20});
    ASSERT_TRUE(support.currentClip().has_value());
    // Across, 0 to 20 meets 10 to 30 and leaves 10 to 20; down, 0 to 20 meets 5 to 25 and leaves 5
    // to 20. Hence 10 x 15 from (10, 5).
    EXPECT_EQ(*support.currentClip(), (Rectangle{10, 5, 10, 15}));
    support.popClip();
    EXPECT_EQ(*support.currentClip(), (Rectangle{0, 0, 20, 20}));
    support.popClip();
    EXPECT_FALSE(support.currentClip().has_value());
    support.endFrame();
}

TEST_F(Batching, BuffersStopGrowingAfterTheFirstFrames) {
    for (int i = 0; i < 300; ++i) image(i % 3 == 0 ? blue : red, root, i % 20);
    auto clipped = std::make_shared<Sprite>();
    clipped->clipRect = Rectangle{0, 0, 16, 16};
    for (int i = 0; i < 40; ++i) image(red, *clipped);
    root.addChild(clipped);
    // Three frames are allowed for growth; the fifty after them draw the same scene and must leave
    // the capacity unchanged.
    for (int i = 0; i < 3; ++i) drawn();
    const std::size_t settled = canvas.support().bufferCapacity();
    for (int i = 0; i < 50; ++i) drawn();
    EXPECT_EQ(canvas.support().bufferCapacity(), settled);
}

TEST_F(Batching, AlphaAndFilterTravelInVertexColours) {
    auto img = image(red, root);
    // Scaled by 8, the 4 x 4 image fills the 32 x 32 canvas, so the sampled pixel is well inside
    // it.
    img->setScale(8);
    img->alpha = 0.5;
    canvas.draw(root, 0x000000);
    // Half of 255 is 127.5 over black; the tolerance of 2 allows for rounding in the blend.
    EXPECT_NEAR(render_test::red(canvas.pixel(4, 4)), 128, 2);

    img->alpha = 1;
    img->filter = ColorFilter::tint(0x808080);
    canvas.draw(root, 0x000000);
    EXPECT_NEAR(render_test::red(canvas.pixel(4, 4)), 128, 2);

    img->alpha = 3;  // drawn clamped
    // Without the filter, full red can be lost only through alpha, so 255 shows that 3 was taken
    // as 1.
    img->filter.reset();
    canvas.draw(root, 0x000000);
    EXPECT_EQ(render_test::red(canvas.pixel(4, 4)), 255);
}

TEST(VertexAlpha, ByteIsTheNearestWithHalvesRoundedUp) {
    // Every byte, the halves between them and the doubles either side of each: as std::lround gives them.
    std::vector<double> alphas = {0.0, 1.0, 0.1, 0.3, 0.7, 0.999999};
    for (int k = 0; k <= 255; ++k) {
        for (const double scaled : {static_cast<double>(k), k + 0.5}) {
            const double alpha = scaled / 255.0;
            // A step to either side of a half is where rounding is most easily wrong: 0.5 / 255
            // should give 1, while a value slightly below may give 0.
            alphas.insert(alphas.end(), {alpha, std::nextafter(alpha, 0.0), std::nextafter(alpha, 1.0)});
        }
    }
    for (const double alpha : alphas) {
        // The last half, 255.5 / 255, lies above 1 and so do its neighbours; they are skipped, as
        // alpha is tested from 0 to 1.
        if (alpha < 0 || alpha > 1) continue;
        SCOPED_TRACE(alpha);
        EXPECT_EQ(RenderSupport::alphaByte(alpha), std::lround(alpha * 255.0));
    }
}

TEST_F(Batching, TheViewportScalesAndMovesTheStage) {
    auto img = image(red, root);                         // 4 x 4 points at the origin
    // A stage of 8 x 8 points on 16 x 16 pixels gives 16 / 8 = 2 pixels a point, so the image
    // covers pixels 8 to 15 both ways.
    canvas.support().setViewport({8, 8, 16, 16}, 8, 8);  // two pixels a point, moved by 8
    canvas.draw(root, 0x000000);
    EXPECT_EQ(canvas.pixel(7, 7) & 0xFFFFFF, 0u);
    EXPECT_EQ(canvas.pixel(8, 8) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(canvas.pixel(15, 15) & 0xFFFFFF, 0xFF0000u);
    // The first pixel past the image, as (7, 7) is the last before it: together they pin down both
    // the offset and the scale.
    EXPECT_EQ(canvas.pixel(16, 16) & 0xFFFFFF, 0u);
}

}  // namespace
