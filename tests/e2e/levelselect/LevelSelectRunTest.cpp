// Level select through the menus of the real soliva binary, headless in UTC from prepared data folders: the first
// stage's show-piece, the options popup, a stage chosen and left through the pause popup; the daily entry's
// show-piece, a past day played from the daily page with its objective popup, and the game-services button. Each
// run is checked by its log, its store, its screenshots and its exit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "puzzle/data/SaveDataKeys.hpp"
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

struct At {
    int x;
    int y;
};

// The window is the 480 x 762 design canvas, one unit to a pixel.
// Level select: the list's frame is centred at (240, 419.1); its entries stack up from 37 units above the frame's
// 530-unit height's bottom edge (647.1), 14 apart: a new stage's entry is 70 high, every other one 64.4.
constexpr At kOptionsButton = {37, 725};
constexpr At kGameServicesButton = {443, 725};
constexpr At kNewEggEntry = {240, 612};
/// The daily entry on top of four played stages (64.4 high each).
constexpr At kDailyEntry = {240, 301};
// The daily page, centred at (240, 419.1): the calendar's middle cell (three days back), PLAY.
constexpr At kThreeDaysBack = {240, 301};
constexpr At kDailyPlay = {320, 619};
// The objective popup's CONTINUE, and the HUD's objective button below the board.
constexpr At kContinue = {240, 468};
constexpr At kObjectiveButton = {240, 729};
/// From PLAY to a moment when the objective popup takes touches.
constexpr long kObjectivePopupAfterPlayMs = 5000;
// The options popup: its frame 392 x 470 centred on the canvas, the buttons at shares of it.
constexpr At kOptionsSound = {311, 428};
constexpr At kOptionsResume = {240, 310};
constexpr At kOptionsCredits = {311, 499};
// The pause popup: its frame 392 x 450; EXIT, then YES on the confirmation.
constexpr At kPauseExit = {169, 516};
constexpr At kQuitYes = {162, 462};

std::string tap(long ms, At at) {
    return std::to_string(ms) + " down " + std::to_string(at.x) + " " + std::to_string(at.y) + "\n" +
           std::to_string(ms + 50) + " up " + std::to_string(at.x) + " " + std::to_string(at.y) + "\n";
}

std::string back(long ms) {
    return std::to_string(ms) + " key back\n";
}

using e2e_test::find;

using e2e_test::count;

using e2e_test::missingInOrder;

using e2e_test::expectNoErrorLine;

/// The red, green and blue means over a box of a shot.
struct Mean {
    double r = 0;
    double g = 0;
    double b = 0;
};

Mean meanOf(const fs::path& shot, int x0, int y0, int x1, int y1) {
    int width = 0;
    const auto pixels = pngPixels(shot, width);
    Mean mean;
    if (pixels.size() != 480u * 762u) return {-1, -1, -1};
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const std::uint32_t p =
                pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
            mean.r += (p >> 16) & 0xFF;
            mean.g += (p >> 8) & 0xFF;
            mean.b += p & 0xFF;
        }
    const double n = static_cast<double>((x1 - x0) * (y1 - y0));
    return {mean.r / n, mean.g / n, mean.b / n};
}

class LevelSelectRun : public e2e_test::TempFolderTest {
protected:
    /// The prepared folder: the first tutorial level counted and the stage-0 lessons marked.
    void prepare(const std::function<void(DataFolder&)>& more = {}) {
        DataFolder store(data());
        store.countPlayed("Tutorial", 0);
        store.markLessons();
        if (more) more(store);
    }
    e2e_test::RunResult play(const std::string& script, long untilMs) {
        std::ofstream(dir_ / "input.txt") << script;
        return runSoliva("--headless --frames " + std::to_string(untilMs * 60 / 1000) + " --input '" +
                             (dir_ / "input.txt").string() + "' --data-dir '" + data().string() + "' --screenshot '" +
                             (dir_ / "shot.png").string() + "' --screenshot-every 250",
                         "TZ=UTC");
    }
    [[nodiscard]] fs::path data() const { return dir_ / "data"; }
    [[nodiscard]] fs::path shotAt(long ms) const {
        std::string digits = std::to_string(ms / 250 * 250);
        if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
        return dir_ / ("shot-" + digits + ".png");
    }
};

// The intro's prompt has faded in by 4 s; its lift ends about 0.9 s after the tap, when level select opens.
constexpr long kIntroTapMs = 4500;
constexpr long kLevelSelectMs = 5400;

TEST_F(LevelSelectRun, TheFirstStagesShowPieceThenOptionsAndAStageChosenAndLeftThroughThePausePopup) {
    prepare();
    // The show-piece ends 3.45 s after level select opens; the small buttons take touches from the start. The
    // options popup's pages take touches about a second after each switch.
    constexpr long kOptionsMs = kLevelSelectMs + 5000;
    constexpr long kEggMs = kOptionsMs + 6500;
    constexpr long kPauseMs = kEggMs + 4500;
    constexpr long kYesMs = kPauseMs + 2800;
    const std::string script = tap(kIntroTapMs, {240, 600}) + tap(kOptionsMs, kOptionsButton) +
                               tap(kOptionsMs + 1200, kOptionsSound) + tap(kOptionsMs + 1800, kOptionsCredits) +
                               back(kOptionsMs + 3300) + tap(kOptionsMs + 4900, kOptionsResume) +
                               tap(kEggMs, kNewEggEntry) + back(kPauseMs) + tap(kPauseMs + 1200, kPauseExit) +
                               tap(kYesMs, kQuitYes) + back(kYesMs + 5000) + back(kYesMs + 6500);
    const auto r = play(script, kYesMs + 9000);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const auto out = lines(r.out);
    EXPECT_EQ(missingInOrder(
                  out, {"Flow: open IntroPanel", "Flow: event closeIntroPanel",
                        "Flow: open LevelSelectPanel showLogoAnimation false", "Analytics: pageView LevelSelectPanel",
                        "Analytics: customEvent unlockStage_0", "Flow: event openOptionsPopup",
                        "Flow: open OptionsPopup", "Flow: event optionsPopupResumeClicked", "Flow: closed OptionsPopup",
                        "Flow: event openGamePanel", "Game: opening Stage:0 with seed ", "Flow: open GamePanel",
                        "Flow: open pausePopup", "Flow: event queueGameFlowEvent openLevelSelectPanel",
                        "Flow: closed pausePopup", "Flow: open LevelSelectPanel showLogoAnimation true",
                        "Analytics: pageView LevelSelectPanel", "Flow: open IntroPanel", "Flow: exit"}),
              "")
        << r.out;
    EXPECT_EQ(count(out, "Analytics: customEvent unlockStage_"), 1u) << "one show-piece: its flag was saved";
    EXPECT_EQ(count(out, "Game: opening "), 1u);
    expectNoErrorLine(out);

    const DataFolder store(data());
    const auto muted = store.get(puzzle::data::SaveDataKeys::IS_MUTED);
    ASSERT_TRUE(muted.has_value());
    const auto* mutedInt = std::get_if<std::int32_t>(&*muted);
    const auto* mutedReal = std::get_if<double>(&*muted);
    EXPECT_TRUE((mutedInt != nullptr && *mutedInt == 1) || (mutedReal != nullptr && *mutedReal == 1))
        << "SOUND in the options popup";
    const auto seen = store.get(puzzle::data::SaveDataKeys::hasPlayerSeenStageUnlock("Stage", 0));
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(std::get<bool>(*seen), true);

    // The show-piece's scrim: dark grey around the lifted entry; then the list over the stage-coloured backdrop.
    const Mean scrim = meanOf(shotAt(kLevelSelectMs + 1500), 0, 700, 60, 760);
    EXPECT_NEAR(scrim.r, 0x22, 6) << "the show-piece's scrim";
    EXPECT_NEAR(scrim.g, 0x22, 6);
    const Mean frame = meanOf(shotAt(kEggMs - 250), 75, 180, 95, 250);
    EXPECT_GT(frame.b, frame.g + 20) << "the violet frame of the list, behind the entries";
}

/// What the game-services button leads to on a plain desktop: a sign-in that cannot start, so the sign-in failure
/// message opens, and the back key closes it.
const std::vector<std::string> kGameServicesSteps = {"Flow: event openSimpleMessagePopup",
                                                     "Flow: open simpleMessagePopup", "Flow: closed simpleMessagePopup"};

TEST_F(LevelSelectRun, TheDailyEntrysShowPieceThenAPastDayPlayedWithItsObjectivePopupThenTheGameServicesButton) {
    prepare([](DataFolder& store) {
        const char* targets[] = {"10000", "300000", "250000", "20000000"};
        for (int i = 0; i < 4; ++i) {
            store.set(puzzle::data::SaveDataKeys::highScore("Stage", i), std::string(targets[i]));
            store.set(puzzle::data::SaveDataKeys::hasPlayerSeenStageUnlock("Stage", i), true);
        }
    });
    // The show-piece ends 3.45 s after level select opens; the daily page takes touches 0.6 s after it shows. The
    // day three back is the middle cell of the calendar (today right-most), 118 above the page's centre; PLAY
    // stands 80 right of it and 200 below. The game opens 1.2 s after PLAY and the objective popup when the board's
    // entrance ends; its CONTINUE and the HUD's objective button below the board.
    constexpr long kDailyEntryMs = kLevelSelectMs + 4200;
    constexpr long kDayMs = kDailyEntryMs + 1200;
    constexpr long kPlayMs = kDayMs + 800;
    constexpr long kContinueMs = kPlayMs + kObjectivePopupAfterPlayMs;
    constexpr long kObjectiveButtonMs = kContinueMs + 1500;
    constexpr long kCloseMs = kObjectiveButtonMs + 1000;
    constexpr long kPauseMs = kCloseMs + 1500;
    constexpr long kYesMs = kPauseMs + 2800;
    constexpr long kGameServicesMs = kYesMs + 4000;
    const std::string script =
        tap(kIntroTapMs, {240, 600}) + tap(kDailyEntryMs, kDailyEntry) + tap(kDayMs, kThreeDaysBack) +
        tap(kPlayMs, kDailyPlay) + tap(kContinueMs, kContinue) + tap(kObjectiveButtonMs, kObjectiveButton) +
        back(kCloseMs) + back(kPauseMs) + tap(kPauseMs + 1200, kPauseExit) + tap(kYesMs, kQuitYes) +
        tap(kGameServicesMs, kGameServicesButton) + back(kGameServicesMs + 1500) + back(kGameServicesMs + 3000);
    const auto r = play(script, kGameServicesMs + 5000);
    const auto out = lines(r.out);
    // 2026-12-29, three days before the manual clock's first day, at midnight UTC.
    const std::string seed = std::to_string(static_cast<std::uint32_t>(static_cast<std::int64_t>(1798502400000.0)));
    std::vector<std::string> expected{"Flow: open LevelSelectPanel showLogoAnimation false",
                                      "Analytics: customEvent unlockStage_4",
                                      "Flow: event openGamePanel",
                                      "Game: opening DailyChallenge:",
                                      "Flow: open GamePanel",
                                      "Flow: open ChallengeObejctivePopup",
                                      "Flow: closed ChallengeObejctivePopup",
                                      "Flow: open ChallengeObejctivePopup",
                                      "Flow: closed ChallengeObejctivePopup",
                                      "Flow: open pausePopup",
                                      "Flow: open LevelSelectPanel showLogoAnimation true"};
    expected.insert(expected.end(), kGameServicesSteps.begin(), kGameServicesSteps.end());
    expected.insert(expected.end(), {"Flow: open IntroPanel"});
    EXPECT_EQ(missingInOrder(out, expected), "") << r.out;
    EXPECT_EQ(count(out, "Analytics: customEvent unlockStage_"), 1u);
    EXPECT_EQ(count(out, "Game: opening "), 1u);
    const std::size_t opening = find(out, "Game: opening DailyChallenge:");
    ASSERT_LT(opening, out.size());
    EXPECT_NE(out[opening].find(" with seed " + seed), std::string::npos) << out[opening];
    expectNoErrorLine(out);
    EXPECT_EQ(r.exitCode, 0) << r.out;

    const DataFolder store(data());
    const auto seen = store.get(puzzle::data::SaveDataKeys::hasPlayerSeenStageUnlock("Stage", 4));
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(std::get<bool>(*seen), true);
}

}  // namespace
