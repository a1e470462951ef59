// The stage lessons in one headless run of the real soliva binary: the first stage with seed 7 for a player who
// has played the caterpillar stage once and seen the egg's unlock. The score intro runs at the start and is tapped
// through, the recorded drags play, the moves intro stops the play after the move that leaves three and is tapped
// through, and the last drags end the level. And the first tutorial level for a fresh player, its five lessons
// played by the recorded taps and drags of tests/e2e/scripts/tutorial0-seed7.txt up to level select. Read from the
// log, the store and the screenshots.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "puzzle/data/SaveDataKeys.hpp"
#include "support/DataFolder.hpp"
#include "support/LoadingScreenShot.hpp"
#include "support/ScriptMarks.hpp"
#include "support/SolivaRun.hpp"
#include "support/TempFolderTest.hpp"

namespace {

namespace fs = std::filesystem;

using e2e_test::readFile;

/// One recorded drag: its touch lines with their times.
struct Drag {
    std::vector<std::pair<long, std::string>> lines;  // time, "down 241 314"
    [[nodiscard]] long start() const { return lines.front().first; }
    [[nodiscard]] long end() const { return lines.back().first; }
};

std::vector<Drag> dragsOf(const std::string& script) {
    std::vector<Drag> drags;
    for (const std::string& line : e2e_test::lines(script)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream in(line);
        long at = 0;
        in >> at;
        std::string rest;
        std::getline(in, rest);
        if (rest.find("down") != std::string::npos) drags.emplace_back();
        drags.back().lines.emplace_back(at, rest);
    }
    return drags;
}

/// A tap on the board's lower half: under a lesson's scrim it steps the lesson.
std::string tapAt(long ms) {
    return std::to_string(ms) + " down 240 600\n" + std::to_string(ms + 50) + " up 240 600\n";
}

using e2e_test::brightness;

class StageLessonsRun : public e2e_test::TempFolderTest {
protected:
    [[nodiscard]] fs::path shot(long ms) const {
        std::string digits = std::to_string(ms / 250 * 250);
        if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
        return dir_ / ("shot-" + digits + ".png");
    }
};

TEST_F(StageLessonsRun, TheScoreIntroTheMovesIntroAtThreeLeftAndTheOfferLessonBeforeTheBanner) {
    {
        e2e_test::DataFolder store(dir_ / "data");
        store.countPlayed("Stage", 1);
        store.set(puzzle::data::SaveDataKeys::hasPlayerSeenStageUnlock("Stage", 0), true);
    }
    // Drags that pass a quarter of the target by the last move, so that the offer applies, and stay below the
    // target, so that no stage is freshly unlocked (which would withhold the offer).
    const auto drags = dragsOf(readFile(fs::path(SOLIVA_SOURCE_DIR) / "tests/e2e/scripts/stage0-seed7-short.txt"));
    ASSERT_EQ(drags.size(), 18u) << "the stage's 18 moves";

    // The score intro's two taps before the first drag; the moves intro's tap after the fifteenth drag has
    // settled, the later drags moved on by its time; the offer lesson's two taps once the last move has settled.
    constexpr long kFirstTap = 5000;
    constexpr long kSecondTap = 7000;
    constexpr long kMovesIntroShift = 1500;
    std::string input = tapAt(kFirstTap) + tapAt(kSecondTap);
    const long movesIntroTap = drags[15].start() + 500;
    for (std::size_t i = 0; i < drags.size(); ++i) {
        if (i == 15) input += tapAt(movesIntroTap);
        const long shift = i >= 15 ? kMovesIntroShift : 0;
        for (const auto& [at, what] : drags[i].lines) input += std::to_string(at + shift) + what + "\n";
    }
    const long lastRelease = drags.back().end() + kMovesIntroShift;
    const long offerFirstTap = lastRelease + 6000;
    const long offerSecondTap = offerFirstTap + 2000;
    input += tapAt(offerFirstTap) + tapAt(offerSecondTap);
    std::ofstream(dir_ / "input.txt") << input;

    const long untilMs = offerSecondTap + 3000;
    const auto r = e2e_test::runSoliva(
        "--headless --level Stage:0 --seed 7 --frames " + std::to_string(untilMs * 60 / 1000) + " --input '" +
            (dir_ / "input.txt").string() + "' --data-dir '" + (dir_ / "data").string() + "' --screenshot '" +
            (dir_ / "shot.png").string() + "' --screenshot-every 250",
        "TZ=UTC");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    std::vector<std::string> pageViews;
    for (const std::string& line : e2e_test::lines(r.out)) {
        EXPECT_EQ(line.find("Error: "), std::string::npos) << line;
        if (const auto at = line.find("Analytics: pageView FUE_"); at != std::string::npos)
            pageViews.push_back(line.substr(at + 20));
    }
    EXPECT_EQ(pageViews, (std::vector<std::string>{"FUE_1_00_guidesDefineWorld", "FUE_1_01_theirTotalScoreSum",
                                                   "FUE_1_02_keepEyeOnMoves"}));
    EXPECT_NE(r.out.find("Flow: open OutOfMovesPopup"), std::string::npos) << "the banner after the lesson";
    EXPECT_EQ(r.out.find("Flow: event openGameOverPopup"), std::string::npos) << "the offer is still open";

    const e2e_test::DataFolder store(dir_ / "data");
    EXPECT_TRUE(store.lessonShown("seqStage1ScoreIntro"));
    EXPECT_TRUE(store.lessonShown("seqStage1MovesIntro"));
    EXPECT_TRUE(store.lessonShown("seqTutorialOutOfMovesOffer"));

    // The scrim of each lesson darkens the board; the board is bright between them; the banner comes only after
    // the offer lesson's second tap.
    const double during = brightness(shot(kSecondTap - 500), 60, 450, 420, 600);
    const double between = brightness(shot(drags[0].start() - 250), 60, 450, 420, 600);
    const double movesIntro = brightness(shot(movesIntroTap - 250), 60, 450, 420, 600);
    const double offerLesson = brightness(shot(offerSecondTap - 250), 60, 450, 420, 600);
    ASSERT_GT(between, 0);
    EXPECT_LT(during, between * 0.5) << "the score intro's scrim";
    EXPECT_LT(movesIntro, between * 0.5) << "the moves intro's scrim";
    EXPECT_LT(offerLesson, between * 0.5) << "the offer lesson's scrim";
}

}  // namespace

namespace {

using e2e_test::arrowPixels;

/// The share of a box of a shot in a colour (0xRRGGBB, each channel within 6).
double colourShare(const fs::path& png, int x0, int y0, int x1, int y1, std::uint32_t colour) {
    return e2e_test::colourShare(png, x0, y0, x1, y1, colour, 6);
}

class TutorialLessonsRun : public StageLessonsRun {};

/// The lines of a recorded script without its "Written by" line, which names where it was written.
std::vector<std::string> recordedLines(const fs::path& path) {
    std::vector<std::string> out;
    for (const std::string& line : e2e_test::lines(readFile(path)))
        if (line.rfind("# Written by ", 0) != 0) out.push_back(line);
    return out;
}

TEST_F(TutorialLessonsRun, TheRecorderStillWritesTheRecordedScript) {
    // The board's draws or the lessons changed when this fails: rerun the recorder as the script's header says.
    const fs::path fresh = dir_ / "tutorial0-seed7.txt";
    const std::string command = std::string("cd '") + SOLIVA_SOURCE_DIR + "' && '" + SOLIVA_DRAG_RECORDER +
                                "' --tutorial --levels assets/config/levels.xml --level Tutorial:0 --seed 7 "
                                "--start-ms 300 --out '" +
                                fresh.string() + "' 2>/dev/null";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    EXPECT_EQ(recordedLines(fresh),
              recordedLines(fs::path(SOLIVA_SOURCE_DIR) / "tests/e2e/scripts/tutorial0-seed7.txt"));
}

TEST_F(TutorialLessonsRun, AFreshPlayerIsTaughtTheFiveLessonsAndGoesOnToLevelSelect) {
    const fs::path scriptPath = fs::path(SOLIVA_SOURCE_DIR) / "tests/e2e/scripts/tutorial0-seed7.txt";
    const e2e_test::ScriptMarks script = e2e_test::readScriptMarks(scriptPath);
    ASSERT_GT(script.endsAt, 0) << "the recorded run reaches the level's end";
    const long untilMs = script.endsAt + 1500;
    const auto r =
        e2e_test::runSoliva("--headless --level Tutorial:0 --seed 7 --frames " + std::to_string(untilMs * 60 / 1000) +
                                " --input '" + scriptPath.string() + "' --data-dir '" + (dir_ / "data").string() +
                                "' --screenshot '" + (dir_ / "shot.png").string() + "' --screenshot-every 250",
                            "TZ=UTC");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    std::vector<std::string> pageViews;
    for (const std::string& line : e2e_test::lines(r.out)) {
        EXPECT_EQ(line.find("Error: "), std::string::npos) << line;
        if (const auto at = line.find("Analytics: pageView FUE_"); at != std::string::npos)
            pageViews.push_back(line.substr(at + 20));
    }
    EXPECT_EQ(
        pageViews,
        (std::vector<std::string>{
            "FUE_0_00_beforeSettingOff", "FUE_0_01_conception", "FUE_0_02_dragsOneOrangePiece",
            "FUE_0_03_smallPiecesMergeWithOtherSmalls", "FUE_0_04_smallPiecesMergeWithOtherSmalls_complete",
            "FUE_0_05_haikuUnveil", "FUE_0_06_pushThroughThreeInOneDrag", "FUE_0_07_pushThroughThreeInOneDrag_complete",
            "FUE_0_08_memorizeLargeAndLargeMustAlign", "FUE_0_09_navigateAllPiecesInOneDrag",
            "FUE_0_10_victoriousDemandMoreChallenge", "FUE_0_11_mergesTheseTwoSmalls",
            "FUE_0_12_notesPiecesMergeScoresCombine", "FUE_0_13_curiouslyMakesSquare", "FUE_0_14_giantLargesSplitBack",
            "FUE_0_15_onlyWayToIncreaseScore", "FUE_0_16_makeAGiant", "FUE_0_17_playerFullyConceived"}));
    // The script ends the level, the flow hears it and opens level select.
    const auto finished = r.out.find("Flow: event onFinishTutorialLevel");
    ASSERT_NE(finished, std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Flow: open LevelSelectPanel", finished), std::string::npos) << "level select after it";

    const e2e_test::DataFolder store(dir_ / "data");
    for (const std::string_view lesson :
         {"seqTutorialLevel1_FirstMerge", "seqTutorialLevel1_MoveAllTiles1", "seqTutorialLevel1_MoveAllTiles2",
          "seqTutorialLevel1IntroToScore", "seqTutorialLevel1MakeGiants"})
        EXPECT_TRUE(store.lessonShown(lesson)) << lesson;

    // A shot of every lesson, 750 ms into a step: under the lesson's scrim the lower right of the board (clear of
    // the tiles lifted above it) is dark, while the player drags it is lit.
    const auto lit = [&](const std::string& step) {
        const long ms = script.at("step", step);
        EXPECT_GT(ms, 0) << step << " is in the recorded run";
        return brightness(shot(ms + 750), 230, 610, 420, 670);
    };
    const double firstDrag = lit("seqTutorialLevel1_FirstMerge#3");
    ASSERT_GT(firstDrag, 0);
    EXPECT_LT(lit("seqTutorialLevel1_FirstMerge#1"), 5) << "the first lesson opens on the black scrim";
    for (const std::string step :
         {"seqTutorialLevel1_MoveAllTiles1#2", "seqTutorialLevel1_MoveAllTiles2#2", "seqTutorialLevel1IntroToScore#1",
          "seqTutorialLevel1IntroToScore#3", "seqTutorialLevel1MakeGiants#1"})
        EXPECT_GT(lit(step), firstDrag * 0.5) << step << " is played on the lit board";
    for (const std::string step :
         {"seqTutorialLevel1_MoveAllTiles1#1", "seqTutorialLevel1_MoveAllTiles2#3", "seqTutorialLevel1IntroToScore#2",
          "seqTutorialLevel1IntroToScore#5", "seqTutorialLevel1MakeGiants#2"})
        EXPECT_LT(lit(step), firstDrag * 0.5) << step << " shows its words on the scrim";
    // The push-through lessons point the overlay's arrow at their forced piece: above the merged piece at (2, 3)
    // (its head over the sand cell (3, 2), clear of the marked pieces), and above the vertical piece at (0, 0),
    // moved 45 units down onto it.
    EXPECT_GT(arrowPixels(shot(script.at("step", "seqTutorialLevel1_MoveAllTiles1#2") + 750), 283, 430, 302, 506), 60)
        << "the arrow at the first push-through's piece";
    EXPECT_GT(arrowPixels(shot(script.at("step", "seqTutorialLevel1_MoveAllTiles2#2") + 750), 60, 228, 100, 306), 60)
        << "the arrow at the second push-through's piece";
    // Level select at the end, on the first stage's show-piece: its grey scrim covers the screen.
    const fs::path last = shot(untilMs - 250);
    EXPECT_GT(colourShare(last, 0, 0, 60, 120, 0x222222), 0.9) << last;
    EXPECT_GT(colourShare(last, 420, 640, 480, 762, 0x222222), 0.9) << last;
}

}  // namespace
