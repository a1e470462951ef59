// The end of the first stage through the real soliva binary, headless: the out-of-moves offer taken or resigned,
// game over with its count-up and leaderboard block, REPLAY and EXIT, and the rate popup leading to the store.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "puzzle/data/SaveDataKeys.hpp"
#include "support/DataFolder.hpp"
#include "support/RunLog.hpp"
#include "support/SolivaRun.hpp"
#include "support/TempFolderTest.hpp"

namespace {

namespace fs = std::filesystem;
using e2e_test::DataFolder;
using e2e_test::lines;
using e2e_test::runSoliva;
using puzzle::data::SaveDataKeys;

using e2e_test::readFile;

using e2e_test::find;

using e2e_test::count;

using e2e_test::missingInOrder;

using e2e_test::expectNoErrorLine;

std::string tap(long ms, int x, int y) {
    return std::to_string(ms) + " down " + std::to_string(x) + " " + std::to_string(y) + "\n" +
           std::to_string(ms + 50) + " up " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

/// The script's lines with every time moved by `byMs`.
std::string shifted(const std::string& script, long byMs) {
    std::string out;
    for (const std::string& line : lines(script)) {
        if (line.empty() || line[0] == '#') continue;
        const auto space = line.find(' ');
        out += std::to_string(std::stol(line.substr(0, space)) + byMs) + line.substr(space) + "\n";
    }
    return out;
}

/// The recorded drags of the first stage with seed 7 that pass a quarter of the target by the last move, and the
/// two drags of the granted moves (timed from 0).
struct OfferPlay {
    std::string drags;
    std::string granted;
    long lastMs = 0;
    long grantedLastMs = 0;
};

OfferPlay offerPlay() {
    const std::string text = readFile(fs::path(SOLIVA_SOURCE_DIR) / "tests/e2e/scripts/stage0-seed7-offer.txt");
    OfferPlay play;
    const auto split = text.find("# after the offer");
    play.drags = text.substr(0, split);
    play.granted = split == std::string::npos ? "" : text.substr(split);
    for (const std::string& line : lines(play.drags))
        if (!line.empty() && line[0] != '#') play.lastMs = std::stol(line);
    for (const std::string& line : lines(play.granted))
        if (!line.empty() && line[0] != '#') play.grantedLastMs = std::stol(line);
    return play;
}

// The intro's prompt has faded in by 4 s; level select's card sends the first stage; the drags begin at 11 s.
constexpr long kIntroTapMs = 4500;
constexpr long kLevelSelectTapMs = 6500;
/// The stored best of the first stage: the next one is open, so the play is measured against it.
constexpr const char* kBest = "12000";

class LevelEndRun : public e2e_test::TempFolderTest {
protected:
    /// Tutorial 0 counted, caterpillar played once, every unlock seen, the stage-0 lessons marked.
    void prepare() {
        DataFolder store(data());
        store.countPlayed("Tutorial", 0);
        store.countPlayed("Stage", 1);
        store.markLessons();
        for (int stage = 0; stage < 5; ++stage) store.set(SaveDataKeys::hasPlayerSeenStageUnlock("Stage", stage), true);
        store.set(SaveDataKeys::highScore("Stage", 0), std::string(kBest));
    }
    /// A headless run in UTC on the data folder with `script` as its input and a shot every 250 ms.
    e2e_test::RunResult play(const std::string& script, long untilMs) {
        std::ofstream(dir_ / "input.txt") << script;
        const long frames = untilMs * 60 / 1000;
        return runSoliva("--headless --frames " + std::to_string(frames) + " --seed 7 --level Stage:0 --input '" +
                             (dir_ / "input.txt").string() + "' --data-dir '" + data().string() + "' --screenshot '" +
                             (dir_ / "shot.png").string() + "' --screenshot-every 250",
                         "TZ=UTC");
    }
    [[nodiscard]] fs::path data() const { return dir_ / "data"; }
};

/// The final score a script's line names after `label`.
std::string finalScore(const std::string& text) {
    std::smatch match;
    return std::regex_search(text, match, std::regex("final score ([0-9]+)")) ? std::string(match[1]) : "";
}

// Where the headless stage shows them: the banner's second pack and its resign, game over's EXIT and REPLAY, the
// rate popup's first and fourth stars and the confirm view's YES.
constexpr int kPackTwo[] = {169, 178};
constexpr int kResign[] = {351, 178};
constexpr int kExit[] = {153, 600};
constexpr int kReplay[] = {327, 600};
constexpr int kStarY = 378;
constexpr int kFirstStarX = 140;
constexpr int kFourthStarX = 290;
constexpr int kYes[] = {307, 465};

// The banner is in and takes touches 5 s after the last drag's release; the orbs have flown and the board is back
// 3.5 s after a pack; game over takes touches 1.6 s after it opens, about 6 s after the last drag.
constexpr long kBannerInMs = 5500;
constexpr long kGrantedAfterMs = 3500;
constexpr long kGameOverInMs = 6000;

TEST_F(LevelEndRun, TwoMovesTakenThenGameOverWithANewBestAndReplay) {
    prepare();
    const OfferPlay drags = offerPlay();
    ASSERT_FALSE(drags.granted.empty()) << "the recorded script holds the granted drags";
    const long packMs = drags.lastMs + kBannerInMs;
    const long grantedMs = packMs + kGrantedAfterMs;
    const long replayMs = grantedMs + drags.grantedLastMs + kGameOverInMs;
    const auto r = play(drags.drags + tap(packMs, kPackTwo[0], kPackTwo[1]) + shifted(drags.granted, grantedMs) +
                            tap(replayMs, kReplay[0], kReplay[1]),
                        replayMs + 5000);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const auto out = lines(r.out);
    EXPECT_EQ(missingInOrder(out, {"Game: opening Stage:0 with seed 7", "Analytics: pageView OutOfMoves",
                                   "Flow: open OutOfMovesPopup", "Flow: closed OutOfMovesPopup",
                                   "Analytics: customEvent endedLevel_Stage_0", "Analytics: pageView pageGameOverPopup",
                                   "Flow: open GameOverPopup", "Flow: event queueGameFlowEvent openGamePanel",
                                   "Flow: closed GameOverPopup", "Flow: event openGamePanel",
                                   "Game: opening Stage:0 with seed 7", "Flow: event onCloseGameOverPopup"}),
              "")
        << r.out;
    EXPECT_EQ(count(out, "Flow: open OutOfMovesPopup"), 1u) << "no second offer";
    EXPECT_EQ(count(out, "Analytics: customEvent endedLevel_Stage_0"), 2u) << "the play, then the replay at the cap";
    expectNoErrorLine(out);

    // The granted drags counted: the best is the score after them, above the one before the offer.
    const DataFolder store(data());
    const auto best = store.get(SaveDataKeys::highScore("Stage", 0));
    ASSERT_TRUE(best.has_value());
    EXPECT_EQ(std::get<std::string>(*best), finalScore(drags.granted));
    EXPECT_NE(finalScore(drags.granted), finalScore(drags.drags));
}

TEST_F(LevelEndRun, ResignedThenGameOverAndExitToLevelSelect) {
    prepare();
    const OfferPlay drags = offerPlay();
    const long resignMs = drags.lastMs + kBannerInMs;
    // The decline comes 1 s after the resign, game over right after it.
    const long exitMs = resignMs + 1000 + kGameOverInMs;
    const auto r =
        play(drags.drags + tap(resignMs, kResign[0], kResign[1]) + tap(exitMs, kExit[0], kExit[1]), exitMs + 4000);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const auto out = lines(r.out);
    EXPECT_EQ(
        missingInOrder(out, {"Flow: open OutOfMovesPopup", "Flow: closed OutOfMovesPopup",
                             "Analytics: customEvent endedLevel_Stage_0", "Flow: open GameOverPopup",
                             "Flow: event queueGameFlowEvent openLevelSelectPanel", "Flow: closed GameOverPopup",
                             "Flow: open LevelSelectPanel showLogoAnimation true", "Flow: event onCloseGameOverPopup"}),
        "")
        << r.out;
    EXPECT_EQ(count(out, "Game: opening "), 1u);
    expectNoErrorLine(out);
    const DataFolder store(data());
    const auto best = store.get(SaveDataKeys::highScore("Stage", 0));
    ASSERT_TRUE(best.has_value());
    EXPECT_EQ(std::get<std::string>(*best), finalScore(drags.drags)) << "the score of the last move before the offer";
}

TEST_F(LevelEndRun, TheRateQuestionAfterGameOverLeadsToTheStore) {
    prepare();
    {
        // The third stage open and played, and this level the twelfth finished.
        DataFolder store(data());
        store.set(SaveDataKeys::highScore("Stage", 1), std::string("400000"));
        store.countPlayed("Stage", 2);
        store.set(SaveDataKeys::PLAYER_DATA, std::string(R"({"numLevelsFinishedInLifetime": 11})"));
    }
    // The plain greedy play stays below a quarter of the best: no offer.
    const std::string drags = readFile(fs::path(SOLIVA_SOURCE_DIR) / "tests/e2e/scripts/stage0-seed7.txt");
    long lastMs = 0;
    for (const std::string& line : lines(drags))
        if (!line.empty() && line[0] != '#') lastMs = std::stol(line);
    // The rate popup opens 1.6 s after game over and takes touches 2.4 s later.
    const long slideMs = lastMs + 6500;
    std::string script =
        drags + std::to_string(slideMs) + " down " + std::to_string(kFirstStarX) + " " + std::to_string(kStarY) + "\n";
    for (int i = 1; i <= 6; ++i)
        script += std::to_string(slideMs + 50 * i) + " move " +
                  std::to_string(kFirstStarX + (kFourthStarX - kFirstStarX) * i / 6) + " " + std::to_string(kStarY) +
                  "\n";
    script += std::to_string(slideMs + 400) + " up " + std::to_string(kFourthStarX) + " " + std::to_string(kStarY) +
              "\n" + tap(slideMs + 2500, kYes[0], kYes[1]);
    const auto r = play(script, slideMs + 5000);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const auto out = lines(r.out);
    EXPECT_EQ(missingInOrder(out, {"Flow: open GameOverPopup", "Flow: event openRateGamePopup",
                                   "Analytics: pageView RateGamePopup", "Flow: open RateGamePopup",
                                   "Analytics: pageView GameStorePageFromRateGamePopup",
                                   "Link: https://play.google.com/store/apps/details?id=com.soliva.game&hl=en",
                                   "Flow: closed RateGamePopup"}),
              "")
        << r.out;
    EXPECT_EQ(count(out, "Flow: open OutOfMovesPopup"), 0u);
    EXPECT_EQ(count(out, "Link: "), 1u);
    expectNoErrorLine(out);
    const DataFolder store(data());
    const auto player = store.playerData();
    ASSERT_TRUE(player.is_object()) << player;
    EXPECT_EQ(player.value("rateGameState", -1), 2);
    EXPECT_EQ(player.value("numLevelsFinishedInLifetime", -1), 12);
}

}  // namespace
