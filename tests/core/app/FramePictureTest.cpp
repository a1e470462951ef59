// The real start-up over a headless host: what the game's main loop draws in a frame is on that frame's
// picture, not the next one's.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "StartupFixture.hpp"
#include "platform/display/Quad.hpp"
#include "platform/runtime/HeadlessHost.hpp"

namespace testing_app {
namespace {

/// Puts a white square on the display root and moves it 20 points right at every render.
struct MovingGame : RecordingGame {
    std::shared_ptr<platform::display::Quad> square = std::make_shared<platform::display::Quad>(10, 10, 0xFFFFFF);

    void start() override {
        RecordingGame::start();
        core::app::Application::view()->displayView()->addChild(square);
        square->y = 20;
    }
    void render(double phase) override {
        RecordingGame::render(phase);
        square->x = 20.0 * static_cast<double>(phases.size());
    }
};

class FramePicture : public ::testing::Test {
protected:
    FramePicture() {
        auto c = std::make_unique<platform::time::ManualClock>();
        clock = c.get();
        platform::runtime::Runtime::Services services;
        services.clock = std::move(c);
        runtime = std::make_unique<platform::runtime::Runtime>(std::move(services));
        runtime->stage().setSize(300, 300);
        host = std::make_unique<platform::runtime::HeadlessHost>(*runtime, *clock);
    }
    ~FramePicture() override {
        if (configurator) configurator->game->params.reset();  // it holds the context, which holds us
        if (starter) runtime->stage().removeChild(starter.get());
        starter.reset();
        core::app::Application::resetClassState();
        core::common::ErrorLog::reset();
    }

    /// 0xRRGGBB of the host's surface.
    std::uint32_t pixel(int x, int y) {
        std::uint32_t value = 0;
        const SDL_Rect rect{x, y, 1, 1};
        SDL_RenderReadPixels(host->surface().renderer(), &rect, SDL_PIXELFORMAT_ARGB8888, &value, 4);
        return value & 0xFFFFFF;
    }

    platform::time::ManualClock* clock = nullptr;
    std::unique_ptr<platform::runtime::Runtime> runtime;
    std::unique_ptr<platform::runtime::HeadlessHost> host;
    std::shared_ptr<TestConfigurator> configurator;
    std::shared_ptr<TestStarter> starter;
};

TEST_F(FramePicture, TheMainLoopsRenderOfAFrameIsDrawnInThatFrame) {
    configurator = core::app::ApplicationConfigurator::create<TestConfigurator>();
    auto game = std::make_shared<MovingGame>();
    configurator->game = game;
    starter = std::make_shared<TestStarter>(configurator);
    runtime->stage().addChild(starter);
    for (int i = 0; i < 20 && game->starts == 0; ++i) host->run(1);
    ASSERT_EQ(game->starts, 1);

    for (int frame = 0; frame < 4; ++frame) {
        host->run(1);
        ASSERT_FALSE(game->phases.empty());
        const int x = 20 * static_cast<int>(game->phases.size());
        EXPECT_EQ(pixel(x + 5, 25), 0xFFFFFFu) << "render " << game->phases.size();
        EXPECT_EQ(pixel(x - 15, 25), 0x000000u) << "render " << game->phases.size();
    }
}

}  // namespace
}  // namespace testing_app
