// The pause popup in the real soliva binary, headless, on the first stage with seed 7 for a player past its
// tutorial: the back key pauses, SOUND mutes (stored at once), CREDITS and their BACK, RESET and YES replay the
// stage once the popup has gone; checked by the log, the store and the screenshots.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/DataFolder.hpp"
#include "support/LoadingScreenShot.hpp"
#include "support/RunLog.hpp"
#include "support/SolivaRun.hpp"
#include "support/TempFolderTest.hpp"

namespace {

namespace fs = std::filesystem;
using e2e_test::DataFolder;
using e2e_test::lines;
using e2e_test::pngPixels;
using e2e_test::runSoliva;

// Where the pause popup's buttons stand on the 480 x 762 window (one design unit to a pixel): the popup is centred
// on the canvas, and its frame measures W x H = 392 x 450 (docs/art-style.md); each button stands at its share of
// W and H from the centre.
constexpr double kCentreX = 480.0 / 2;
constexpr double kCentreY = 762.0 / 2;
constexpr double kW = 392;
constexpr double kH = 450;

struct At {
    int x;
    int y;
};
constexpr At layout(double shareOfW, double shareOfH) {
    return {static_cast<int>(kCentreX + shareOfW * kW + 0.5), static_cast<int>(kCentreY + shareOfH * kH + 0.5)};
}
constexpr At kSound = layout(0.18, 0.10);
constexpr At kCredits = layout(0.18, 0.30);
constexpr At kBack = layout(0, 0.33);
constexpr At kReset = layout(-0.18, 0.10);
constexpr At kYes = layout(-0.2, 0.18);

std::string tap(long ms, At at) {
    return std::to_string(ms) + " down " + std::to_string(at.x) + " " + std::to_string(at.y) + "\n" +
           std::to_string(ms + 50) + " up " + std::to_string(at.x) + " " + std::to_string(at.y) + "\n";
}

using e2e_test::count;

using e2e_test::missingInOrder;

class PauseRun : public e2e_test::TempFolderTest {
protected:
    [[nodiscard]] fs::path shotFile(long ms) const {
        std::string digits = std::to_string(ms / 250 * 250);
        if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
        return dir_ / ("shot-" + digits + ".png");
    }
    /// The mean of each channel over the board's left column, outside the popup's frame.
    [[nodiscard]] std::array<double, 3> boardEdge(long ms) const {
        int width = 0;
        const auto pixels = pngPixels(shotFile(ms), width);
        std::array<double, 3> mean{0, 0, 0};
        if (pixels.size() != 480u * 762u) return mean;
        int n = 0;
        for (int y = 300; y < 660; ++y)
            for (int x = 40; x < 48; ++x, ++n) {
                const std::uint32_t p =
                    pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
                mean[0] += static_cast<double>((p >> 16) & 0xFF);
                mean[1] += static_cast<double>((p >> 8) & 0xFF);
                mean[2] += static_cast<double>(p & 0xFF);
            }
        for (auto& channel : mean) channel /= n;
        return mean;
    }
};

TEST_F(PauseRun, SoundCreditsAndAResetThatReplaysTheStageOnceThePopupHasGone) {
    const fs::path data = dir_ / "data";
    {
        DataFolder store(data);
        store.countPlayed("Tutorial", 0);
        store.markLessons();
    }
    // The back key pauses; the main page takes touches 0.9 s later. CREDITS shows its page 1.2 s after the press,
    // BACK the main page 1.3 s after, RESET the confirmation 1.3 s after; the popup has gone 1.42 s after YES.
    constexpr long kPauseMs = 3000;
    constexpr long kYesMs = 9000;
    const std::string script = std::to_string(kPauseMs) + " key back\n" + tap(4200, kSound) + tap(4600, kCredits) +
                               tap(6000, kBack) + tap(7500, kReset) + tap(kYesMs, kYes);
    std::ofstream(dir_ / "input.txt") << script;
    const auto r = runSoliva("--headless --level Stage:0 --seed 7 --frames " + std::to_string(12000 * 60 / 1000) +
                                 " --input '" + (dir_ / "input.txt").string() + "' --data-dir '" + data.string() +
                                 "' --screenshot '" + (dir_ / "shot.png").string() + "' --screenshot-every 250",
                             "TZ=UTC");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const auto out = lines(r.out);
    EXPECT_EQ(
        missingInOrder(out, {"Game: opening Stage:0 with seed 7", "Flow: open GamePanel", "Flow: open pausePopup",
                             "Analytics: customEvent sound_off", "Analytics: pageView pageCredits",
                             "Analytics: pageView QuitConfirmPopup", "Analytics: pageView OptionsPopup",
                             "Analytics: pageView QuitConfirmPopup", "Flow: event queueGameFlowEvent openGamePanel",
                             "Analytics: customEvent resetLevel_Stage_0", "Flow: closed pausePopup",
                             "Flow: event openGamePanel", "Game: opening Stage:0 with seed 7"}),
        "")
        << r.out;
    EXPECT_EQ(count(out, "Game: opening "), 2u) << "one replay, of the same stage";
    EXPECT_EQ(count(out, "Flow: event pausePopupResumeClicked"), 0u) << "a reset resumes nothing";
    for (const std::string& line : out) EXPECT_EQ(line.find("Error: "), std::string::npos) << line;

    const DataFolder store(data);
    EXPECT_EQ(store.get("isMuted"), platform::store::StoreValue(std::int32_t{1}));

    // Dimmed and tinted under the popup until it has gone, 1.42 s after YES; then the replay's screen, whose board
    // comes in a moment later.
    const auto dimmed = [](const std::array<double, 3>& edge) { return edge[1] > 1.8 * edge[0] && edge[1] < 0x50; };
    EXPECT_TRUE(dimmed(boardEdge(kPauseMs + 750)));
    EXPECT_TRUE(dimmed(boardEdge(kYesMs - 250)));
    EXPECT_TRUE(dimmed(boardEdge(kYesMs + 1250))) << "still there 1.25 s after YES";
    EXPECT_FALSE(dimmed(boardEdge(kYesMs + 1500))) << "gone 1.5 s after YES";
    EXPECT_GT(boardEdge(kYesMs + 2750)[1], 0x50) << "the replay's board is lit";
}

}  // namespace
