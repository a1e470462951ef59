// The display framework's frame loop over a headless host: rendering, input, stats and context loss.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "platform/display/DisplayFramework.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/Texture.hpp"
#include "platform/display/TouchEvent.hpp"
#include "platform/events/InputEvents.hpp"
#include "platform/native/NativeBitmap.hpp"
#include "platform/native/NativeShape.hpp"
#include "platform/native/NativeTextField.hpp"
#include "platform/runtime/HeadlessHost.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/time/Clock.hpp"

namespace {

using namespace platform::display;
using platform::runtime::HeadlessHost;
using platform::runtime::Runtime;
using platform::time::ManualClock;

// Drives the display framework through a headless host and checks what comes out: pixels on the
// surface, forwarded touches and keys, frame events and statistics. The fixture builds the runtime
// and host, while each test calls make() for a framework with the settings it needs, then changes
// the tree and runs frames before reading back. Some tests take the host away to see how the
// framework and its textures behave without a renderer.
class Framework : public ::testing::Test {
protected:
    Framework() {
        Runtime::Services services;
        auto c = std::make_unique<ManualClock>();
        // Taken before the move, as the runtime becomes the owner of the clock.
        clock = c.get();
        services.clock = std::move(c);
        runtime = std::make_unique<Runtime>(std::move(services));
        runtime->stage().setSize(120, 80);
        host = std::make_unique<HeadlessHost>(*runtime, *clock);
    }

    /// A framework whose viewport is the whole surface and whose stage is `stageW` x `stageH` points.
    void make(double stageW = 120, double stageH = 80, bool showStats = false, bool multitouch = false) {
        DisplayFramework::Settings settings;
        settings.viewport = {0, 0, 120, 80};
        settings.showStats = showStats;
        settings.multitouchEnabled = multitouch;
        // A second call replaces the framework of the first, which the multitouch test relies on.
        framework = std::make_unique<DisplayFramework>(runtime->stage(), settings);
        // The viewport stays at 120 x 80 pixels, so the stage size alone sets the scale: 60 x 40
        // points give two pixels a point.
        framework->stage().setStageWidth(static_cast<int>(stageW));
        framework->stage().setStageHeight(static_cast<int>(stageH));
        host->run(1);  // the root appears on a later turn
        // Tests add children to the root straight after this call. The check has to follow the
        // turn above, since the root does not exist before it.
        ASSERT_NE(framework->root(), nullptr);
        framework->start();
    }

    std::uint32_t readBack(int x, int y) {
        SDL_Renderer* r = host->surface().renderer();
        std::uint32_t value = 0;
        const SDL_Rect rect{x, y, 1, 1};
        SDL_RenderReadPixels(r, &rect, SDL_PIXELFORMAT_ARGB8888, &value, 4);
        // Drops the alpha byte, so callers compare plain 0xRRGGBB values.
        return value & 0xFFFFFF;
    }

    ManualClock* clock = nullptr;
    std::unique_ptr<Runtime> runtime;
    std::unique_ptr<HeadlessHost> host;
    // Declared last, so it is destroyed before the host and the runtime, unless a test resets the
    // host early on purpose.
    std::unique_ptr<DisplayFramework> framework;
};

TEST_F(Framework, RendersTheTreeIntoTheHostSurfaceEveryFrame) {
    make();
    ASSERT_NE(framework->context(), nullptr);
    framework->stage().color = 0x102030;
    auto quad = std::make_shared<Quad>(20, 10, 0xFF0000);
    quad->x = 10;
    quad->y = 10;
    framework->root()->addChild(quad);
    host->run(1);
    EXPECT_EQ(readBack(15, 15), 0xFF0000u);
    EXPECT_EQ(readBack(50, 50), 0x102030u);
    // The quad is the only thing counted; filling the background with the stage colour adds no
    // draw call or quad.
    EXPECT_EQ(framework->stats().drawCalls, 1);
    EXPECT_EQ(framework->stats().quads, 1);
    EXPECT_GE(framework->stats().frameMs, 0);

    quad->x = 60;
    host->run(1);
    // The old place shows the stage colour again, so nothing of the previous frame is left on the
    // surface.
    EXPECT_EQ(readBack(15, 15), 0x102030u);
    EXPECT_EQ(readBack(65, 15), 0xFF0000u);
}

TEST_F(Framework, TheViewportMapsStagePointsToPixels) {
    make(60, 40);  // two pixels a point
    auto quad = std::make_shared<Quad>(10, 10, 0x00FF00);
    quad->x = 20;
    framework->root()->addChild(quad);
    host->run(1);
    // The quad spans 20 to 30 by 0 to 10 points, so 40 to 60 by 0 to 20 pixels. The first two
    // probes sit just inside opposite corners and the third just outside.
    EXPECT_EQ(readBack(41, 1), 0x00FF00u);
    EXPECT_EQ(readBack(59, 19), 0x00FF00u);
    EXPECT_EQ(readBack(61, 21), 0x000000u);
}

TEST_F(Framework, NativeTouchesReachTheStageInItsCoordinates) {
    make(60, 40);
    std::vector<Touch> seen;
    framework->stage().addEventListener(TouchEvent::TOUCH, [&](Event& e) {
        for (const Touch& t : static_cast<TouchEvent&>(e).touches()) seen.push_back(t);
    });
    // Sent in surface pixels. At two pixels a point, (100, 30) has to arrive as (50, 15).
    runtime->stage().sendTouch(platform::events::TouchEvent::TOUCH_BEGIN, 0, 100, 30);
    host->run(1);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().phase, TouchPhase::Began);
    EXPECT_DOUBLE_EQ(seen.back().globalX, 50);
    EXPECT_DOUBLE_EQ(seen.back().globalY, 15);
}

TEST_F(Framework, TheMultitouchSettingDecidesWhetherASecondFingerCounts) {
    for (const bool multitouch : {false, true}) {
        make(120, 80, false, multitouch);
        // A set of ids, so a finger reported more than once still counts once.
        std::set<int> fingers;
        framework->stage().addEventListener(TouchEvent::TOUCH, [&](Event& e) {
            for (const Touch& t : static_cast<TouchEvent&>(e).touches()) fingers.insert(t.id);
        });
        runtime->stage().sendTouch(platform::events::TouchEvent::TOUCH_BEGIN, 1, 10, 10);
        runtime->stage().sendTouch(platform::events::TouchEvent::TOUCH_BEGIN, 2, 50, 50);
        host->run(1);
        EXPECT_EQ(fingers.size(), multitouch ? 2u : 1u) << "multitouch " << multitouch;
    }
}

TEST_F(Framework, KeysAreForwardedToTheDisplayStage) {
    make();
    std::vector<std::pair<std::string, std::uint32_t>> keys;
    for (auto type : {KeyboardEvent::KEY_DOWN, KeyboardEvent::KEY_UP})
        framework->stage().addEventListener(
            type, [&](Event& e) { keys.emplace_back(e.type(), static_cast<KeyboardEvent&>(e).keyCode); });
    runtime->stage().sendKey(platform::events::KeyboardEvent::KEY_DOWN, platform::events::Keyboard::BACK);
    runtime->stage().sendKey(platform::events::KeyboardEvent::KEY_UP, platform::events::Keyboard::BACK);
    // No frame runs between sending and checking: the keys reach the display stage within the
    // sendKey calls.
    EXPECT_EQ(keys, (std::vector<std::pair<std::string, std::uint32_t>>{{"keyDown", platform::events::Keyboard::BACK},
                                                                        {"keyUp", platform::events::Keyboard::BACK}}));
}

TEST_F(Framework, StoppedItNeitherRendersNorSendsFrames) {
    make();
    int frames = 0;
    framework->stage().addEventListener(Event::ENTER_FRAME, [&](Event&) { ++frames; });
    host->run(2);
    EXPECT_EQ(frames, 2);
    framework->stop();
    // White and as large as the surface, so a single frame drawn after the stop would show at the
    // probe.
    auto quad = std::make_shared<Quad>(120, 80, 0xFFFFFF);
    framework->root()->addChild(quad);
    host->run(2);
    EXPECT_EQ(frames, 2);
    EXPECT_NE(readBack(5, 5), 0xFFFFFFu);
}

TEST_F(Framework, ContextLossIsRestoredOnALaterTurnWithItsEvent) {
    make();
    int created = 0;
    // The framework dispatches native events, so the listener takes the platform's event type and
    // not the display one.
    framework->addEventListener(Event::CONTEXT3D_CREATE, [&](platform::events::Event&) { ++created; });
    framework->simulateContextLoss();
    // Directly after the loss the context is still there but invalid, and no event has been sent;
    // both change only with the next turn.
    EXPECT_FALSE(framework->context()->isValid());
    EXPECT_EQ(created, 0);
    host->run(1);
    EXPECT_EQ(created, 1);
    EXPECT_TRUE(framework->context()->isValid());
}

TEST_F(Framework, WithoutASurfaceTheTreeStillRuns) {
    host.reset();  // clears the stage's surface
    DisplayFramework::Settings settings;
    settings.viewport = {0, 0, 120, 80};
    framework = std::make_unique<DisplayFramework>(runtime->stage(), settings);
    EXPECT_EQ(framework->context(), nullptr);
    // With the host gone the runtime is pumped directly. This first turn creates the root, which
    // has to happen before start().
    runtime->pumpFrame();
    framework->start();
    int frames = 0;
    framework->stage().addEventListener(Event::ENTER_FRAME, [&](Event&) { ++frames; });
    runtime->pumpFrame();
    EXPECT_EQ(frames, 1);
}

TEST_F(Framework, StatsOverlaySitsOnTopOfTheStage) {
    make(120, 80, true);
    const auto& stage = framework->stage();
    // The root is at index 0 and the overlay after it, so the overlay is drawn last and on top.
    ASSERT_EQ(stage.numChildren(), 2u);
    EXPECT_EQ(stage.getChildAt(0), framework->root());
    host->run(2);
    EXPECT_GE(framework->stats().drawCalls, 2);  // box, glyphs
    // The root is empty here, so the overlay alone accounts for these quads.
    EXPECT_GT(framework->stats().quads, 20);
}

/// A picture of one colour (0xRRGGBB, opaque).
std::shared_ptr<const platform::image::DecodedPicture> solidPicture(int width, int height, std::uint32_t rgb) {
    auto picture = std::make_shared<platform::image::DecodedPicture>();
    picture->width = width;
    picture->height = height;
    // Appends four bytes a pixel in RGBA order. Each cast keeps the low byte of the shifted value:
    // for 0x3366CC the shift by 8 gives 0x3366 and the cast leaves 0x66.
    for (int i = 0; i < width * height; ++i)
        picture->rgba.insert(picture->rgba.end(),
                             {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                              static_cast<std::uint8_t>(rgb), 255});
    return picture;
}

TEST_F(Framework, NativeListIsDrawnOverTheTreeWithScaleAlphaAndMasks) {
    make();
    // A blue ground from the display tree: wherever a probe reads blue, the native list has drawn
    // nothing.
    auto quad = std::make_shared<Quad>(120, 80, 0x0000FF);
    framework->root()->addChild(quad);

    auto screen = std::make_shared<platform::native::NativeSprite>();
    auto backdrop = std::make_shared<platform::native::NativeBitmap>(solidPicture(10, 10, 0x000000));
    backdrop->scaleX = 6;  // 60 x 40 at the top left
    backdrop->scaleY = 4;
    screen->addChild(backdrop);
    // Covers 70 to 110 by 10 to 20 once it is placed.
    auto fill = std::make_shared<platform::native::NativeBitmap>(solidPicture(40, 10, 0x00FF00));
    fill->x = 70;
    fill->y = 10;
    screen->addChild(fill);
    auto mask = std::make_shared<platform::native::NativeShape>();
    mask->graphics.beginFill(0x000000);
    mask->graphics.drawRect(0, 0, 1, 10);
    mask->x = 70;
    mask->y = 10;
    // The shape is one unit wide, so this stretches it twentyfold to cover x from 70 to 90. The
    // probe at 75 is then inside and the one at 100 outside.
    mask->setWidth(20);  // half the fill shows
    screen->addChild(mask);
    fill->mask = mask;
    auto shade = std::make_shared<platform::native::NativeShape>();
    shade->graphics.beginFill(0xFF0000, 0.5);
    shade->graphics.drawRect(0, 50, 40, 20);
    screen->addChild(shade);
    runtime->stage().addChild(screen);
    host->run(1);

    EXPECT_EQ(readBack(30, 20), 0x000000u);   // the stretched bitmap hides the tree
    EXPECT_EQ(readBack(90, 40), 0x0000FFu);   // the tree elsewhere
    EXPECT_EQ(readBack(75, 15), 0x00FF00u);   // the fill under its mask
    EXPECT_EQ(readBack(100, 15), 0x0000FFu);  // beyond the mask: the tree; the mask itself is not drawn
    const std::uint32_t blended = readBack(20, 60);
    // Half of 255 is 127.5 for red and for blue alike; the tolerance allows for rounding either
    // way.
    EXPECT_NEAR(static_cast<int>(blended >> 16), 128, 2);  // half red over blue
    EXPECT_NEAR(static_cast<int>(blended & 0xFF), 127, 2);

    // At 40 wide the mask reaches x = 110 and covers the whole fill. The change is made while the
    // screen is about to be hidden and has to hold when it is shown again.
    mask->setWidth(40);
    screen->alpha = 0;
    host->run(1);
    EXPECT_EQ(readBack(30, 20), 0x0000FFu);  // a transparent screen draws nothing
    screen->alpha = 1;
    host->run(1);
    EXPECT_EQ(readBack(100, 15), 0x00FF00u);  // the wider mask shows more of the fill
    runtime->stage().removeChild(screen);
}

TEST_F(Framework, NativeTextFieldDrawsItsTextInTheBuiltInFont) {
    make();
    auto field = std::make_shared<platform::native::NativeTextField>();
    field->text = "HI";
    field->textColor = 0xFFFFFF;
    field->fontSize = 18;
    field->setWidth(120);
    field->setHeight(30);
    field->align = platform::native::NativeTextField::Align::Center;
    runtime->stage().addChild(field);
    host->run(1);
    // Counts exact white only, so blended glyph edges are left out.
    int lit = 0;
    int leftHalf = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 120; ++x)
            if (readBack(x, y) == 0xFFFFFFu) {
                ++lit;
                if (x < 45) ++leftHalf;
            }
    EXPECT_GT(lit, 20);
    // The field's middle is at 60, so two centred letters stay right of 45, whereas left-aligned
    // ones would begin near 0.
    EXPECT_EQ(leftHalf, 0);  // centred: nothing near the left edge
    runtime->stage().removeChild(field);
}

}  // namespace

namespace {

TEST_F(Framework, AHostThatGoesFirstLeavesNothingDangling) {
    make();
    const std::vector<std::uint8_t> px(std::size_t{4} * 4 * 4, 0xFF);
    auto texture = Texture::fromPixels(*framework->context(), px, 4, 4);
    // Tears down in the awkward order: the renderer first, then the framework, and the texture
    // last, although it was created on that renderer.
    host.reset();  // the renderer and every texture on it are gone
    EXPECT_FALSE(framework->context()->rendererAlive());
    runtime->pumpFrame();  // no surface: nothing is drawn
    framework.reset();
    // The handle has to be null and not a stale pointer, because the texture is released only
    // after this.
    EXPECT_EQ(texture->handle(), nullptr);
    texture.reset();
}

}  // namespace
