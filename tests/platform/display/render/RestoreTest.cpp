// A lost render context: every kind of texture comes back, drawn with the same pixels.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/display/AtfContainer.hpp"
#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/Texture.hpp"
#include "support/SoftwareCanvas.hpp"

namespace {

using namespace platform::display;
using render_test::SoftwareCanvas;

// Holds one canvas and one root, so a test can draw the same scene before and after a loss. The
// canvas is declared first and therefore destroyed last, so the images under the root drop their
// textures while the canvas still exists.
class Restore : public ::testing::Test {
protected:
    SoftwareCanvas canvas{48, 16};
    Sprite root;

    void show(const std::shared_ptr<Texture>& texture, double x) {
        auto image = std::make_shared<Image>(texture);
        image->x = x;
        root.addChild(image);
    }
};

TEST_F(Restore, AfterLossAndRestoreTheFrameIsTheSame) {
    RenderContext& c = canvas.context();
    const auto px = render_test::checker(8, 8, 2, 0xFF8000FF, 0x0040FFFF);
    show(Texture::fromPixels(c, px, 8, 8), 0);
    show(Texture::fromAtf(c, AtfContainer::write(render_test::checker(8, 8, 4, 0x00FF00FF, 0x800080FF), 8, 8)), 8);
    show(Texture::empty(c, 8, 8, 1, 0xFFFFFF00), 16);
    // The full texture is a temporary here, so after this statement it can stay alive only through
    // the region that was cut from it.
    auto region = Texture::fromTexture(Texture::fromPixels(c, px, 8, 8), {2, 2, 4, 4});
    show(region, 24);
    // Added last at the origin, so it covers the first image's corner, and pixel (1, 1) shows its
    // colour even while the textures are gone.
    root.addChild(std::make_shared<Quad>(4, 4, 0x00FFFF));  // untextured: unaffected by the loss

    canvas.draw(root);
    const auto before = canvas.pixels();

    c.simulateLoss();
    EXPECT_FALSE(c.isValid());
    canvas.draw(root);
    EXPECT_NE(canvas.pixels(), before);  // textured quads are skipped while lost
    EXPECT_EQ(canvas.pixel(1, 1) & 0xFFFFFF, 0x00FFFFu);

    c.restore();
    EXPECT_TRUE(c.isValid());
    canvas.draw(root);
    // Comparing whole frames catches a wrong pixel in any of the columns, whichever factory made
    // the texture there.
    EXPECT_EQ(canvas.pixels(), before);
}

TEST_F(Restore, ACustomRoutineReplacesTheDefaultUpload) {
    const auto white = render_test::checker(4, 4, 1, 0xFFFFFFFF, 0xFFFFFFFF);
    const auto red = render_test::checker(4, 4, 1, 0xFF0000FF, 0xFF0000FF);
    // The last argument turns off keeping the pixels, so the white ones cannot come back by
    // themselves and the red below must come from the routine.
    auto texture = Texture::fromPixels(canvas.context(), white, 4, 4, 1, false);
    int calls = 0;
    // Captures calls and red by reference, so it must not run after this test body has ended.
    texture->onRestore = [&](ConcreteTexture& t) {
        ++calls;
        t.uploadPixels(red);  // as a loader that reads the file again would
    };
    show(texture, 0);
    canvas.context().simulateLoss();
    canvas.context().restore();
    EXPECT_EQ(calls, 1);
    canvas.draw(root);
    EXPECT_EQ(canvas.pixel(1, 1) & 0xFFFFFF, 0xFF0000u);
}

TEST_F(Restore, WithoutKeptPixelsATextureComesBackTransparent) {
    const auto white = render_test::checker(4, 4, 1, 0xFFFFFFFF, 0xFFFFFFFF);
    auto texture = Texture::fromPixels(canvas.context(), white, 4, 4, 1, false);
    EXPECT_FALSE(texture->keepsData());
    show(texture, 0);
    canvas.context().simulateLoss();
    canvas.context().restore();
    // Cleared to black: a transparent texture adds nothing, while leftover white would show.
    canvas.draw(root, 0x000000);
    EXPECT_EQ(canvas.pixel(1, 1) & 0xFFFFFF, 0u);
}

TEST_F(Restore, DisposedAndReleasedTexturesAreNotMadeAgain) {
    const auto white = render_test::checker(4, 4, 1, 0xFFFFFFFF, 0xFFFFFFFF);
    auto disposed = Texture::fromPixels(canvas.context(), white, 4, 4);
    // The variable still holds the object, so this covers disposal apart from release, which the
    // next line covers.
    disposed->dispose();
    Texture::fromPixels(canvas.context(), white, 4, 4).reset();  // nobody holds it
    canvas.context().simulateLoss();
    canvas.context().restore();
    EXPECT_EQ(disposed->handle(), nullptr);
    EXPECT_EQ(canvas.context().textureCount(), 0u);
}

}  // namespace
