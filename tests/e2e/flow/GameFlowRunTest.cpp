// The game's flow through the real soliva binary, headless: the intro, level select, a level played to its end,
// the pause and the back key, each run checked by its log, its store, its screenshots and its exit.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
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

/// What a screenshot shows.
enum class Shown { Intro, Game, PopupCard, Popup, ScreenCard, LevelSelect, Other };

const char* nameOf(Shown shown) {
    switch (shown) {
        case Shown::Intro:
            return "the intro";
        case Shown::Game:
            return "a game screen";
        case Shown::PopupCard:
            return "a popup card over a screen";
        case Shown::Popup:
            return "a popup over the game";
        case Shown::ScreenCard:
            return "a full-screen card";
        case Shown::LevelSelect:
            return "level select";
        case Shown::Other:
            break;
    }
    return "something else";
}

/// The stand-in cards' colour, the intro's black and its logo, the game's lit board.
Shown readShot(const fs::path& shot) {
    int width = 0;
    const auto pixels = pngPixels(shot, width);
    if (pixels.size() != 480u * 762u) return Shown::Other;
    const auto at = [&](int x, int y) {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    };
    const auto near = [](std::uint32_t p, std::uint32_t q) {
        for (int shift : {0, 8, 16})
            if (std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF)) > 6)
                return false;
        return true;
    };
    // Share of a box in the card's colour.
    const auto cardShare = [&](int x0, int y0, int x1, int y1) {
        int in = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (near(at(x, y), 0x1A2430)) ++in;
        return static_cast<double>(in) / ((x1 - x0) * (y1 - y0));
    };
    // A popup card is 320 px wide in the middle; a screen card fills the screen.
    if (cardShare(90, 300, 140, 340) > 0.9)
        return cardShare(0, 0, 60, 120) > 0.9 ? Shown::ScreenCard : Shown::PopupCard;
    std::size_t lit = 0;
    for (const std::uint32_t p : pixels)
        if (p != 0) ++lit;
    // The intro: black around the logo's tiles, which sit across the middle.
    bool corners = true;
    for (const auto& [x, y] : {std::pair{10, 10}, std::pair{470, 10}, std::pair{10, 750}, std::pair{470, 750}})
        corners = corners && at(x, y) == 0;
    int colourful = 0;
    for (int x = 60; x < 420; ++x) {
        const std::uint32_t p = at(x, 340);
        const int r = static_cast<int>(p >> 16);
        const int g = static_cast<int>((p >> 8) & 0xFF);
        const int b = static_cast<int>(p & 0xFF);
        if (std::max({r, g, b}) - std::min({r, g, b}) > 80) ++colourful;
    }
    if (corners && colourful > 150) return Shown::Intro;
    // Level select: the logo's coloured tiles across the top, on the dark backdrop.
    int logoTiles = 0;
    for (int x = 100; x < 380; ++x) {
        const std::uint32_t p = at(x, 110);
        const int r = static_cast<int>((p >> 16) & 0xFF);
        const int g = static_cast<int>((p >> 8) & 0xFF);
        const int b = static_cast<int>(p & 0xFF);
        if (std::max({r, g, b}) - std::min({r, g, b}) > 80) ++logoTiles;
    }
    if (logoTiles > 100) return Shown::LevelSelect;
    // A popup's scrim and its teal tint dim the board's left edge, outside the popup's frame.
    int dimMax = 0;
    double red = 0;
    double green = 0;
    for (int y = 300; y < 660; ++y)
        for (int x = 40; x < 48; ++x) {
            const std::uint32_t p = at(x, y);
            dimMax = std::max({dimMax, static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                               static_cast<int>(p & 0xFF)});
            red += static_cast<double>((p >> 16) & 0xFF);
            green += static_cast<double>((p >> 8) & 0xFF);
        }
    if (lit > pixels.size() / 2 && dimMax < 0x50 && green > 1.8 * red) return Shown::Popup;
    if (lit > pixels.size() / 2) return Shown::Game;
    return Shown::Other;
}

using e2e_test::find;

using e2e_test::count;

using e2e_test::missingInOrder;

using e2e_test::readFile;

/// The recorded drags of the first stage with seed 7, and the score they end with.
struct RecordedPlay {
    std::string lines;
    long firstMs = 0;
    long lastMs = 0;
    std::string finalScore;
};

RecordedPlay recordedPlay() {
    RecordedPlay play;
    play.lines = readFile(fs::path(SOLIVA_SOURCE_DIR) / "tests/e2e/scripts/stage0-seed7.txt");
    std::smatch match;
    if (std::regex_search(play.lines, match, std::regex("final score ([0-9]+)"))) play.finalScore = match[1];
    for (const std::string& line : lines(play.lines)) {
        if (line.empty() || line[0] == '#') continue;
        const long ms = std::stol(line);
        if (play.firstMs == 0) play.firstMs = ms;
        play.lastMs = ms;
    }
    return play;
}

class GameFlowRun : public e2e_test::TempFolderTest {
protected:
    /// A headless run in UTC on the data folder, with `script` as its input and a shot every 250 ms.
    e2e_test::RunResult play(const std::string& script, long untilMs, const std::string& flags = "") {
        std::ofstream(dir_ / "input.txt") << script;
        const long frames = untilMs * 60 / 1000;
        return runSoliva("--headless --frames " + std::to_string(frames) + " " + flags + " --input '" +
                             (dir_ / "input.txt").string() + "' --data-dir '" + data().string() + "' --screenshot '" +
                             (dir_ / "shot.png").string() + "' --screenshot-every 250",
                         "TZ=UTC");
    }
    [[nodiscard]] fs::path data() const { return dir_ / "data"; }
    /// What the shot of the period holding `ms` shows.
    [[nodiscard]] Shown shownAt(long ms) const { return readShot(shotFile(ms / 250 * 250)); }
    [[nodiscard]] fs::path shotFile(long ms) const {
        std::string digits = std::to_string(ms);
        if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
        return dir_ / ("shot-" + digits + ".png");
    }
    /// The last period with a shot.
    [[nodiscard]] long lastShotMs() const {
        long last = -1;
        for (long ms = 0; fs::exists(shotFile(ms)); ms += 250) last = ms;
        return last;
    }
};

using e2e_test::expectNoErrorLine;

std::string tap(long ms, int x, int y) {
    return std::to_string(ms) + " down " + std::to_string(x) + " " + std::to_string(y) + "\n" +
           std::to_string(ms + 50) + " up " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

std::string back(long ms) {
    return std::to_string(ms) + " key back\n";
}

/// The input lines with their times moved `ms` later; comments and blank lines as they are.
std::string shiftedLines(const std::string& text, long ms) {
    std::string out;
    for (const std::string& line : lines(text)) {
        if (line.empty() || line[0] == '#') {
            out += line + "\n";
            continue;
        }
        std::size_t end = 0;
        const long at = std::stol(line, &end);
        out += std::to_string(at + ms) + line.substr(end) + "\n";
    }
    return out;
}

// The prompt has faded in by 4 s (the logo at 0.5 s after the start-up, its first animation, the 0.6 s fade).
constexpr long kIntroTapMs = 4500;

TEST_F(GameFlowRun, AFreshPlayerGoesFromTheIntroToTheFirstTutorialLevelAndPausesWithBack) {
    // Two quick taps on the intro: one lift, one request. Then two taps through the words of the level's first
    // lesson, whose scrims would cover the game.
    const std::string script = tap(kIntroTapMs, 240, 600) + tap(kIntroTapMs + 120, 240, 600) + tap(6300, 240, 600) +
                               tap(7400, 240, 600) + back(8000) + back(9000);
    const auto r = play(script, 10500);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const auto out = lines(r.out);
    EXPECT_EQ(missingInOrder(
                  out, {"Flow: open IntroPanel", "Analytics: pageView IntroPanel", "Flow: event closeIntroPanel",
                        "Game: opening Tutorial:0 with seed ", "Flow: open GamePanel", "Analytics: pageView GamePanel",
                        "Flow: open pausePopup", "Flow: event pausePopupResumeClicked", "Flow: closed pausePopup"}),
              "")
        << r.out;
    EXPECT_EQ(count(out, "Flow: event closeIntroPanel"), 1u);
    EXPECT_EQ(count(out, "Flow: open pausePopup"), 1u);
    expectNoErrorLine(out);

    const struct {
        long ms;
        Shown shown;
    } shots[] = {{4250, Shown::Intro},  // waiting for the tap
                 {7750, Shown::Game},   // the tutorial level
                 {8500, Shown::Popup},  // paused under the pause popup
                 {9750, Shown::Game}};  // playing again
    for (const auto& shot : shots)
        EXPECT_EQ(shownAt(shot.ms), shot.shown) << shot.ms << " ms: " << nameOf(shownAt(shot.ms));

    const DataFolder store(data());
    const auto player = store.playerData();
    ASSERT_TRUE(player.is_object()) << player;
    EXPECT_EQ(player.value("numSessionsPlayedInLifetime", -1), 1);
    EXPECT_EQ(player.value("previousVersionPlayed", std::string()), "1.0.37");
    EXPECT_EQ(store.timesPlayed("Tutorial", 0), 0) << "the level was not finished";
}

TEST_F(GameFlowRun, APlayerPastTheTutorialPlaysTheFirstStageToItsEndThenLeavesWithBack) {
    {
        DataFolder store(data());
        store.countPlayed("Tutorial", 0);
        store.markLessons();
        store.set(puzzle::data::SaveDataKeys::hasPlayerSeenStageUnlock("Stage", 0), true);  // EXIT and REPLAY
    }
    const RecordedPlay drags = recordedPlay();
    ASSERT_FALSE(drags.finalScore.empty()) << "the recorded script names its final score";
    // Level select opens when the lift ends (about 5.4 s) and its entries have come in 2.7 s later; the "egg" entry
    // (the lowest, 70 high, its bottom 37 above the list frame's bottom edge at 647) asks for the first stage, which
    // opens 1.2 s after the click. The drags were recorded with the game opening at 6.55 s: they are played that
    // much later. The last move ends the level and the game-over popup takes touches 1.6 s after it opens, when its
    // EXIT is pressed.
    constexpr long kLevelSelectTapMs = 8500;
    constexpr long kRecordedOpeningMs = 6550;
    constexpr long kDragShiftMs = kLevelSelectTapMs + 50 + 1200 - kRecordedOpeningMs;
    ASSERT_GT(drags.firstMs, kRecordedOpeningMs + 3500);
    const std::string shifted = shiftedLines(drags.lines, kDragShiftMs);
    const long gameOverTapMs = drags.lastMs + kDragShiftMs + 3500;
    const std::string script = tap(kIntroTapMs, 240, 600) + tap(kLevelSelectTapMs, 240, 612) + shifted +
                               tap(gameOverTapMs, 153, 600) + back(gameOverTapMs + 2500) + back(gameOverTapMs + 4000);
    const long capMs = gameOverTapMs + 7000;
    const auto r = play(script, capMs, "--seed 7");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const auto out = lines(r.out);
    EXPECT_EQ(
        missingInOrder(out, {"Flow: open IntroPanel", "Analytics: pageView IntroPanel", "Flow: event closeIntroPanel",
                             "Flow: open LevelSelectPanel showLogoAnimation false", "Flow: event openGamePanel",
                             "Game: opening Stage:0 with seed 7", "Flow: open GamePanel",
                             "Flow: event openGameOverPopup", "Flow: open GameOverPopup",
                             "Flow: event queueGameFlowEvent openLevelSelectPanel", "Flow: closed GameOverPopup",
                             "Flow: open LevelSelectPanel showLogoAnimation true", "Flow: event onCloseGameOverPopup",
                             "Flow: open IntroPanel", "Analytics: pageView IntroPanel", "Flow: exit"}),
        "")
        << r.out;
    EXPECT_EQ(count(out, "OutOfMovesPopup"), 0u) << "no extra moves are offered here";
    EXPECT_EQ(count(out, "Game: opening "), 1u);
    expectNoErrorLine(out);

    // The back key on the intro ended the run well before the frame cap.
    EXPECT_LT(lastShotMs(), gameOverTapMs + 5000);
    const struct {
        long ms;
        Shown shown;
    } shots[] = {{4250, Shown::Intro},
                 {kLevelSelectTapMs - 250, Shown::LevelSelect},
                 {drags.firstMs + kDragShiftMs - 250, Shown::Game},
                 {drags.lastMs + kDragShiftMs - 250, Shown::Game},
                 {gameOverTapMs + 2250, Shown::LevelSelect},
                 {gameOverTapMs + 3750, Shown::Intro}};
    for (const auto& shot : shots)
        EXPECT_EQ(shownAt(shot.ms), shot.shown) << shot.ms << " ms: " << nameOf(shownAt(shot.ms));

    const DataFolder store(data());
    const auto player = store.playerData();
    ASSERT_TRUE(player.is_object()) << player;
    EXPECT_EQ(player.value("numSessionsPlayedInLifetime", -1), 2) << "the intro counted both openings";
    const auto best = store.get(puzzle::data::SaveDataKeys::highScore("Stage", 0));
    ASSERT_TRUE(best.has_value());
    EXPECT_EQ(std::get<std::string>(*best), drags.finalScore) << "every recorded drag counted as it was recorded";
}

}  // namespace
