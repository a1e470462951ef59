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
#include "platform/runtime/HeadlessHost.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/time/Clock.hpp"

namespace {

using namespace platform::display;
using platform::runtime::HeadlessHost;
using platform::runtime::Runtime;
using platform::time::ManualClock;

// Builds a runtime on a hand-driven clock and a headless host over it; make() adds the framework.
// Members are destroyed in reverse order, so the framework goes before the host and the host
// before the runtime whose stage and clock they were built on.
class Framework : public ::testing::Test {
protected:
    Framework() {
        Runtime::Services services;
        // The raw pointer is taken before the move empties `c`. Ownership goes through the
        // services into the runtime.
        auto c = std::make_unique<ManualClock>();
        clock = c.get();
        services.clock = std::move(c);
        runtime = std::make_unique<Runtime>(std::move(services));
        runtime->stage().setSize(120, 80);
        host = std::make_unique<HeadlessHost>(*runtime, *clock);
    }

    /// A framework whose viewport is the whole surface and whose stage is `stageW` x `stageH` points.
    void make(double stageW = 120, double stageH = 80, bool showStats = false, bool multitouch = false) {
        // The viewport stays 120 x 80 pixels whatever the stage size, so the stage arguments alone
        // set the scale: a 60 x 40 stage gives 120 / 60 = 2 pixels a point.
        DisplayFramework::Settings settings;
        settings.viewport = {0, 0, 120, 80};
        settings.showStats = showStats;
        settings.multitouchEnabled = multitouch;
        framework = std::make_unique<DisplayFramework>(runtime->stage(), settings);
        framework->stage().setStageWidth(static_cast<int>(stageW));
        framework->stage().setStageHeight(static_cast<int>(stageH));
        host->run(1);  // the root appears on a later turn
        ASSERT_NE(framework->root(), nullptr);
        // Started once the root is known to exist, so a test can add children to it straight after
        // make().
        framework->start();
    }

    // Reads one pixel of the host surface as 0xRRGGBB. The pitch is 4 because the row is a single
    // four-byte pixel, and the mask drops alpha, so 0xFFFF0000 comes back as 0xFF0000.
    std::uint32_t readBack(int x, int y) {
        SDL_Renderer* r = host->surface().renderer();
        std::uint32_t value = 0;
        const SDL_Rect rect{x, y, 1, 1};
        SDL_RenderReadPixels(r, &rect, SDL_PIXELFORMAT_ARGB8888, &value, 4);
        return value & 0xFFFFFF;
    }

    // Not owned: valid only as long as `runtime` lives.
    ManualClock* clock = nullptr;
    std::unique_ptr<Runtime> runtime;
    std::unique_ptr<HeadlessHost> host;
    std::unique_ptr<DisplayFramework> framework;
};

TEST_F(Framework, RendersTheTreeIntoTheHostSurfaceEveryFrame) {
    make();
    ASSERT_NE(framework->context(), nullptr);
    framework->stage().color = 0x102030;
    // Covers x 10 to 29 and y 10 to 19, so (15, 15) lies inside it and (50, 50) shows the stage
    // colour.
    auto quad = std::make_shared<Quad>(20, 10, 0xFF0000);
    quad->x = 10;
    quad->y = 10;
    framework->root()->addChild(quad);
    host->run(1);
    EXPECT_EQ(readBack(15, 15), 0xFF0000u);
    EXPECT_EQ(readBack(50, 50), 0x102030u);
    EXPECT_EQ(framework->stats().drawCalls, 1);
    EXPECT_EQ(framework->stats().quads, 1);
    EXPECT_GE(framework->stats().frameMs, 0);

    // The quad now starts at x 60. The old place must return to the stage colour, which shows that
    // a frame does not keep the pixels of the one before.
    quad->x = 60;
    host->run(1);
    EXPECT_EQ(readBack(15, 15), 0x102030u);
    EXPECT_EQ(readBack(65, 15), 0xFF0000u);
}

TEST_F(Framework, TheViewportMapsStagePointsToPixels) {
    make(60, 40);  // two pixels a point
    // At two pixels a point this 10 x 10 quad at (20, 0) fills pixels 40 to 59 across and 0 to 19
    // down. The samples are just inside two opposite corners and just past the far one.
    auto quad = std::make_shared<Quad>(10, 10, 0x00FF00);
    quad->x = 20;
    framework->root()->addChild(quad);
    host->run(1);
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
    // Sent in native pixels: (100, 30) halves to (50, 15) on the 60 x 40 stage. A frame is run
    // before the result is read.
    runtime->stage().sendTouch(platform::events::TouchEvent::TOUCH_BEGIN, 0, 100, 30);
    host->run(1);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().phase, TouchPhase::Began);
    EXPECT_DOUBLE_EQ(seen.back().globalX, 50);
    EXPECT_DOUBLE_EQ(seen.back().globalY, 15);
}

TEST_F(Framework, TheMultitouchSettingDecidesWhetherASecondFingerCounts) {
    for (const bool multitouch : {false, true}) {
        // Replaces the framework on the second pass, because the setting is handed over at
        // construction.
        make(120, 80, false, multitouch);
        // A set, so a finger reported in several events still counts once.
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
    // No frame is run before the check: keys must arrive during sendKey itself, unlike the touch
    // tests, which run one first.
    runtime->stage().sendKey(platform::events::KeyboardEvent::KEY_DOWN, platform::events::Keyboard::BACK);
    runtime->stage().sendKey(platform::events::KeyboardEvent::KEY_UP, platform::events::Keyboard::BACK);
    EXPECT_EQ(keys, (std::vector<std::pair<std::string, std::uint32_t>>{{"keyDown", platform::events::Keyboard::BACK},
                                                                        {"keyUp", platform::events::Keyboard::BACK}}));
}

TEST_F(Framework, StoppedItNeitherRendersNorSendsFrames) {
    make();
    int frames = 0;
    // Added after make() has run its own turn, so the count starts from zero with the two frames
    // below.
    framework->stage().addEventListener(Event::ENTER_FRAME, [&](Event&) { ++frames; });
    host->run(2);
    EXPECT_EQ(frames, 2);
    framework->stop();
    // White over the whole stage and added after stop(), so a single rendered frame would turn the
    // sampled pixel white.
    auto quad = std::make_shared<Quad>(120, 80, 0xFFFFFF);
    framework->root()->addChild(quad);
    host->run(2);
    EXPECT_EQ(frames, 2);
    EXPECT_NE(readBack(5, 5), 0xFFFFFFu);
}

TEST_F(Framework, ContextLossIsRestoredOnALaterTurnWithItsEvent) {
    make();
    int created = 0;
    framework->addEventListener(Event::CONTEXT3D_CREATE, [&](platform::events::Event&) { ++created; });
    // The context object stays but turns invalid at once. Neither the restore nor its event may
    // happen inside this call; both wait for the next turn.
    framework->simulateContextLoss();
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
    // With the host gone the runtime is pumped directly. This first turn comes before start(), as
    // in make(), and the frame counted below comes after it.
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
    ASSERT_EQ(stage.numChildren(), 2u);
    // The root keeps index 0 and the overlay follows it, so the overlay is drawn last.
    EXPECT_EQ(stage.getChildAt(0), framework->root());
    // The root has no children here, so the draw calls and quads counted below do not come from
    // the scene.
    host->run(2);
    EXPECT_GE(framework->stats().drawCalls, 2);  // box, glyphs
    EXPECT_GT(framework->stats().quads, 20);
}

}  // namespace

namespace {

TEST_F(Framework, AHostThatGoesFirstLeavesNothingDangling) {
    make();
    // 4 x 4 pixels of four bytes each, 64 bytes in all.
    const std::vector<std::uint8_t> px(std::size_t{4} * 4 * 4, 0xFF);
    auto texture = Texture::fromPixels(*framework->context(), px, 4, 4);
    host.reset();  // the renderer and every texture on it are gone
    EXPECT_FALSE(framework->context()->rendererAlive());
    runtime->pumpFrame();  // no surface: nothing is drawn
    // The framework is torn down after its host, the reverse of the fixture's usual order. The
    // texture outlives both, and its handle must already be null when the last reference goes.
    framework.reset();
    EXPECT_EQ(texture->handle(), nullptr);
    texture.reset();
}

}  // namespace
