/*
 * Draws a small tree into a surface in memory with SDL's software renderer, then checks single
 * pixels and the number of quads drawn, so no window is needed. Surface, renderer, context and
 * support are each built on the one before. A test fills the stage, calls draw() for one whole
 * frame and only then reads the results.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/RenderContext.hpp"
#include "platform/display/RenderSupport.hpp"
#include "platform/display/Stage.hpp"

namespace {

using platform::display::Quad;
using platform::display::RenderContext;
using platform::display::RenderSupport;
using platform::display::Sprite;
using platform::display::Stage;
using platform::geom::Rectangle;

// A 100 x 100 software target; pixels are read back as 0xRRGGBB.
class RenderTree : public ::testing::Test {
protected:
    RenderTree() {
        // RGBA32 puts the bytes in the order R, G, B, A on any machine, which pixel() relies on.
        surface = SDL_CreateRGBSurfaceWithFormat(0, 100, 100, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = SDL_CreateSoftwareRenderer(surface);
        context = std::make_unique<RenderContext>(renderer);
        support = std::make_unique<RenderSupport>(*context);
        // Viewport and stage have the same size, so one stage point is one pixel.
        support->setViewport({0, 0, 100, 100}, 100, 100);
    }
    // Teardown runs against the order of building. The two smart pointers are reset by hand
    // because members are destroyed only after this body, when the renderer would already be gone.
    ~RenderTree() override {
        support.reset();
        context.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    void draw() {
        support->beginFrame(0x000000);
        support->renderTree(*stage);
        support->endFrame();
    }
    // Rows are pitch bytes apart, which may be more than 100 * 4. The coordinates are not checked,
    // so both must lie within 0 to 99. Alpha is left out of the result.
    [[nodiscard]] std::uint32_t pixel(int x, int y) const {
        const auto* row =
            static_cast<const std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
        const std::uint8_t* p = row + static_cast<std::ptrdiff_t>(x) * 4;
        return (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<RenderContext> context;
    std::unique_ptr<RenderSupport> support;
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(100, 100);
};

TEST_F(RenderTree, ChildrenDrawInOrderInsideTheClipAndHiddenOnesAreSkipped) {
    auto panel = std::make_shared<Sprite>();
    panel->x = 10;
    panel->clipRect = Rectangle{0, 0, 40, 100};  // stage x 10..50
    auto red = std::make_shared<Quad>(100, 100, 0xFF0000);
    auto green = std::make_shared<Quad>(20, 20, 0x00FF00);
    green->y = 60;
    auto hidden = std::make_shared<Quad>(100, 100, 0x0000FF);
    hidden->visible = false;
    auto clear = std::make_shared<Quad>(100, 100, 0x0000FF);
    clear->alpha = 0;
    panel->addChild(red);
    panel->addChild(green);
    panel->addChild(hidden);
    panel->addChild(clear);
    stage->addChild(panel);
    draw();
    // Red and green count. The transparent quad lies on top, but drawing it would change no pixel,
    // so only this count shows that it was skipped.
    EXPECT_EQ(support->stats().quads, 2);
    EXPECT_EQ(pixel(5, 50), 0x000000u);                // left of the panel
    EXPECT_EQ(pixel(30, 30), 0xFF0000u);               // red inside the clip
    // Green covers stage x 10 to 30 and y 60 to 80, and was added after red.
    EXPECT_EQ(pixel(20, 70), 0x00FF00u);               // green above red
    EXPECT_EQ(pixel(60, 30), 0x000000u);               // red cut off by the clip
    EXPECT_FALSE(support->currentClip().has_value());  // popped again

    panel->alpha = 0;  // a hidden container hides its subtree
    draw();
    EXPECT_EQ(support->stats().quads, 0);
}

}  // namespace
