// The leaderboard overlay drawn headless over the display framework, saved as a PNG under the build's test
// output (standin-shots/leaderboard-overlay.png) and read back: scrim, panel, header, rows and the Close button.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/display/DisplayFramework.hpp"
#include "platform/display/Quad.hpp"
#include "platform/ext/standin/GameServicesStandInService.hpp"
#include "platform/ext/standin/StandInGameServicesExtension.hpp"
#include "platform/runtime/HeadlessHost.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/time/Clock.hpp"
#include "support/LoadingScreenShot.hpp"

namespace {

using platform::ext::standin::GameServicesStandInService;
using platform::ext::standin::StandInGameServicesExtension;
using platform::ext::standin::StandInOverlay;

TEST(StandInOverlayShot, TheLeaderboardOverlayOverTheGame) {
    platform::runtime::Runtime::Services services;
    auto ownedClock = std::make_unique<platform::time::ManualClock>();
    auto* clock = ownedClock.get();
    services.clock = std::move(ownedClock);
    platform::runtime::Runtime runtime(std::move(services));
    runtime.stage().setSize(480, 762);
    platform::runtime::HeadlessHost host(runtime, *clock);
    platform::display::DisplayFramework::Settings settings;
    settings.viewport = {0, 0, 480, 762};
    platform::display::DisplayFramework framework(runtime.stage(), settings);
    host.run(1);
    ASSERT_NE(framework.root(), nullptr);
    framework.start();
    // The game under it: a bright green field.
    framework.root()->addChild(std::make_shared<platform::display::Quad>(480, 762, 0x30C050));

    auto service = std::make_shared<GameServicesStandInService>(
        runtime.clock(), GameServicesStandInService::Config{.boards = {{"egg", "Egg"}}, .playerName = "Ada"});
    StandInGameServicesExtension ext(runtime, service, {});
    ext.signIn();
    ext.overlays().back()->press(StandInOverlay::ACCEPT);
    host.run(3);
    ext.submitScore("egg", 123456);
    host.run(3);
    ext.showLeaderboard(std::string("egg"));
    host.run(3);
    ASSERT_EQ(ext.overlays().size(), 1u);
    const auto close = ext.overlays().back()->buttonBounds(StandInOverlay::CLOSE);
    ASSERT_TRUE(close.has_value());

    const std::filesystem::path dir = SOLIVA_TEST_OUTPUT;
    std::filesystem::create_directories(dir);
    const auto shot = dir / "leaderboard-overlay.png";
    std::string error;
    ASSERT_TRUE(host.surface().writePng(shot.string(), error)) << error;

    // The scrim darkens the game at the edge; the panel is light, its header blue, the Close button blue.
    EXPECT_GT(e2e_test::colourShare(shot, 2, 2, 20, 700, 0x134C20, 24), 0.9);
    EXPECT_GT(e2e_test::colourShare(shot, 300, 130, 440, 400, 0xF8F9FA, 8), 0.9);
    EXPECT_GT(e2e_test::colourShare(shot, 30, 28, 60, 40, 0x1A73E8, 8), 0.9);
    const int cx = static_cast<int>(close->x);
    const int cy = static_cast<int>(close->y);
    EXPECT_GT(e2e_test::colourShare(shot, cx + 4, cy + 2, cx + 30, cy + 10, 0x1A73E8, 8), 0.9);
    // The row's text draws dark glyphs on the panel.
    EXPECT_LT(e2e_test::brightness(shot, 40, 95, 300, 118), 245);
    framework.dispose();
}

}  // namespace
