// The stage lessons in one headless run of the real soliva binary: the first stage with seed 7 for a player who
// has played the caterpillar stage once and seen the egg's unlock. The score intro runs at the start and is tapped
// through, the recorded drags play, the moves intro stops the play after the move that leaves three and is tapped
// through, and the last drags end the level. Read from the log, the store and the screenshots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "puzzle/data/SaveDataKeys.hpp"
#include "support/DataFolder.hpp"
#include "support/LoadingScreenShot.hpp"
#include "support/SolivaRun.hpp"
#include "support/TempFolderTest.hpp"

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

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

/// The mean brightness of the box of a shot: a scrim darkens the board.
double brightness(const fs::path& png, int x0, int y0, int x1, int y1) {
    int width = 0;
    const auto pixels = e2e_test::pngPixels(png, width);
    if (pixels.size() != 480u * 762u) return -1;
    double sum = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const std::uint32_t p = pixels[static_cast<std::size_t>(y) * 480u + static_cast<std::size_t>(x)];
            sum += static_cast<double>(std::max({p >> 16 & 0xFF, p >> 8 & 0xFF, p & 0xFF}));
        }
    return sum / ((x1 - x0) * (y1 - y0));
}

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

/// The first tutorial level's 5 x 5 grid on the 480 x 762 screen: its top-left corner and cell size.
constexpr double kTutorialGridX = 39;
constexpr double kTutorialGridY = 274;
constexpr double kTutorialCell = 81;

/// A drag from the cell's centre along cell steps, a quarter cell each 50 ms; returns the time of the release.
long appendDrag(std::string& input, long at, int col, int row, const std::vector<std::pair<int, int>>& steps) {
    double x = kTutorialGridX + (col + 0.5) * kTutorialCell;
    double y = kTutorialGridY + (row + 0.5) * kTutorialCell;
    const auto point = [](double px, double py) {
        return std::to_string(static_cast<long>(px)) + " " + std::to_string(static_cast<long>(py));
    };
    input += std::to_string(at) + " down " + point(x, y) + "\n";
    for (const auto& [dx, dy] : steps)
        for (int q = 1; q <= 4; ++q) {
            at += 50;
            input += std::to_string(at) + " move " +
                     point(x + dx * kTutorialCell * q / 4, y + dy * kTutorialCell * q / 4) + "\n";
            if (q == 4) {
                x += dx * kTutorialCell;
                y += dy * kTutorialCell;
            }
        }
    at += 100;
    input += std::to_string(at) + " up " + point(x, y) + "\n";
    return at;
}

class TutorialLessonsRun : public StageLessonsRun {};

TEST_F(TutorialLessonsRun, AFreshPlayerIsTaughtThreeLessonsAndBeginsTheScoreLesson) {
    // Two taps through the first lesson's words, the drag of the upper orange tile beside the lower one, the tap
    // after the merge; then for each push-through lesson the tap that opens it and the drag that passes it; then
    // the score lesson's first merge.
    std::string input = tapAt(5000) + tapAt(7000);
    const long released = appendDrag(input, 9000, 1, 0, {{0, 1}, {0, 1}, {0, 1}, {1, 0}});
    const long pushLessonAt = released + 5000;
    input += tapAt(released + 3000) + tapAt(pushLessonAt);
    // The merged orange tile at (2, 3) and (3, 3) pushes the three marked tiles of this seed in one drag: left
    // through the pink one, then up through the cyan and the orange ones.
    const long pushedAt = appendDrag(input, pushLessonAt + 1100, 2, 3, {{-1, 0}, {0, -1}, {0, -1}});
    // The second push-through lesson: the vertical tile at (0, 0) goes round so that it meets each other vertical
    // tile side by side, lined up: the one at (0, 3) twice, then those at (2, 2), (3, 1) and (4, 0).
    const long alignLessonAt = pushedAt + 1800;
    input += tapAt(alignLessonAt);
    constexpr std::pair<int, int> kRight{1, 0}, kLeft{-1, 0}, kUp{0, -1}, kDown{0, 1};
    const long alignedAt =
        appendDrag(input, alignLessonAt + 1100, 0, 0,
                   {kRight, kDown, kDown, kDown, kLeft, kRight, kUp, kRight, kUp, kRight, kUp, kRight});
    // The score lesson: the tap after the closing words, then the orange tile of 4 at (4, 1) pulled down and left
    // beside the one of 10 at (0, 3); the tap after the sum is shown opens its next step.
    const long scoreLessonAt = alignedAt + 2500;
    input += tapAt(scoreLessonAt);
    const long summedAt = appendDrag(input, scoreLessonAt + 1100, 4, 1, {kDown, kDown, kLeft, kLeft, kLeft});
    input += tapAt(summedAt + 3000);
    std::ofstream(dir_ / "input.txt") << input;
    const long untilMs = summedAt + 4000;
    const auto r = e2e_test::runSoliva(
        "--headless --level Tutorial:0 --seed 7 --frames " + std::to_string(untilMs * 60 / 1000) + " --input '" +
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
    EXPECT_EQ(pageViews, (std::vector<std::string>{
                             "FUE_0_00_beforeSettingOff", "FUE_0_01_conception", "FUE_0_02_dragsOneOrangePiece",
                             "FUE_0_03_smallPiecesMergeWithOtherSmalls",
                             "FUE_0_04_smallPiecesMergeWithOtherSmalls_complete", "FUE_0_05_haikuUnveil",
                             "FUE_0_06_pushThroughThreeInOneDrag", "FUE_0_07_pushThroughThreeInOneDrag_complete",
                             "FUE_0_08_memorizeLargeAndLargeMustAlign", "FUE_0_09_navigateAllPiecesInOneDrag",
                             "FUE_0_10_victoriousDemandMoreChallenge", "FUE_0_11_mergesTheseTwoSmalls",
                             "FUE_0_12_notesPiecesMergeScoresCombine", "FUE_0_13_curiouslyMakesSquare"}));
    const e2e_test::DataFolder store(dir_ / "data");
    EXPECT_TRUE(store.lessonShown("seqTutorialLevel1_FirstMerge"));
    EXPECT_TRUE(store.lessonShown("seqTutorialLevel1_MoveAllTiles1"));
    EXPECT_FALSE(store.lessonShown("seqTutorialLevel1IntroToScore")) << "left before its end";

    // Black at first, the board bright while the player drags, grey under the lesson's last words.
    const double black = brightness(shot(3000), 60, 480, 420, 660);
    const double playing = brightness(shot(8500), 60, 480, 420, 660);
    const double grey = brightness(shot(released + 2500), 60, 480, 420, 660);
    ASSERT_GT(playing, 0);
    EXPECT_LT(black, 5) << "the black scrim";
    EXPECT_LT(grey, playing * 0.5) << "the grey scrim";
    EXPECT_GT(grey, black);
    const double pushing = brightness(shot(pushLessonAt + 750), 60, 480, 420, 660);
    const double remember = brightness(shot(alignLessonAt - 250), 60, 480, 420, 660);
    EXPECT_GT(pushing, grey * 2) << "the push-through lesson is played on the bright board";
    EXPECT_LT(remember, pushing * 0.5) << "the next lesson's words under the scrim";
    const double aligning = brightness(shot(alignLessonAt + 750), 60, 480, 420, 660);
    const double victorious = brightness(shot(alignedAt + 2500), 60, 480, 420, 660);
    EXPECT_GT(aligning, remember * 2) << "the second push-through lesson on the bright board";
    EXPECT_LT(victorious, aligning * 0.5) << "its closing words under the scrim";
    // The summed tile at (0, 3) and (1, 3) lifted above the scrim: bright beside the dimmed cells right of it.
    const double lifted = brightness(shot(summedAt + 2500), 50, 530, 190, 585);
    const double dimmed = brightness(shot(summedAt + 2500), 220, 530, 420, 585);
    EXPECT_GT(lifted, dimmed * 2) << "the lifted tiles over the scrim";
    EXPECT_TRUE(store.lessonShown("seqTutorialLevel1_MoveAllTiles2"));
}

}  // namespace
