// The second and third tutorial levels in headless runs of the real soliva binary, for a fresh player: the overlay's
// lines tapped through and its scripted moves dragged by the recorded scripts of tests/e2e/scripts/tutorial1-seed7.txt
// and tutorial2-seed7.txt, up to the stage of the same index, which opens at once. Read from the log, the store and
// the screenshots.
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

#include "support/DataFolder.hpp"
#include "support/LoadingScreenShot.hpp"
#include "support/ScriptMarks.hpp"
#include "support/SolivaRun.hpp"
#include "support/TempFolderTest.hpp"

namespace {

namespace fs = std::filesystem;

using e2e_test::readFile;

using Marks = e2e_test::ScriptMarks;

using e2e_test::brightness;

using e2e_test::arrowPixels;

/// The lines of a recorded script without its "Written by" line, which names where it was written.
std::vector<std::string> recordedLines(const fs::path& path) {
    std::vector<std::string> out;
    for (const std::string& line : e2e_test::lines(readFile(path)))
        if (line.rfind("# Written by ", 0) != 0) out.push_back(line);
    return out;
}

class OverlayLevelsRun : public e2e_test::TempFolderTest {
protected:
    [[nodiscard]] fs::path shot(long ms) const {
        std::string digits = std::to_string(ms / 250 * 250);
        if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
        return dir_ / ("shot-" + digits + ".png");
    }
    [[nodiscard]] static fs::path script(int index) {
        return fs::path(SOLIVA_SOURCE_DIR) / ("tests/e2e/scripts/tutorial" + std::to_string(index) + "-seed7.txt");
    }

    /// The tutorial level played over its script, a little past its end; the tutorial page views in order.
    std::vector<std::string> run(int index, const Marks& marks) {
        const long untilMs = marks.endsAt + 1500;
        r_ = e2e_test::runSoliva("--headless --level Tutorial:" + std::to_string(index) + " --seed 7 --frames " +
                                     std::to_string(untilMs * 60 / 1000) + " --input '" + script(index).string() +
                                     "' --data-dir '" + (dir_ / "data").string() + "' --screenshot '" +
                                     (dir_ / "shot.png").string() + "' --screenshot-every 250",
                                 "TZ=UTC");
        EXPECT_EQ(r_.exitCode, 0) << r_.out;
        std::vector<std::string> pageViews;
        for (const std::string& line : e2e_test::lines(r_.out)) {
            EXPECT_EQ(line.find("Error: "), std::string::npos) << line;
            if (const auto at = line.find("Analytics: pageView FUE_"); at != std::string::npos)
                pageViews.push_back(line.substr(at + 20));
        }
        return pageViews;
    }

    /// The level ends the tutorial level and the stage of its index opens at once, without level select.
    void expectStageOpensAtOnce(int index) {
        const auto finished = r_.out.find("Flow: event onFinishTutorialLevel");
        ASSERT_NE(finished, std::string::npos) << r_.out;
        const auto opening = r_.out.find("Game: opening Stage:" + std::to_string(index) + " with seed", finished);
        ASSERT_NE(opening, std::string::npos) << r_.out.substr(finished);
        EXPECT_EQ(r_.out.substr(finished, opening - finished).find("LevelSelectPanel"), std::string::npos);
        EXPECT_NE(r_.out.find("Flow: open GamePanel", opening), std::string::npos);
        const e2e_test::DataFolder store(dir_ / "data");
        EXPECT_EQ(store.timesPlayed("Tutorial", index), 1) << "the tutorial level counts as played";
    }

    /// Dark under each line's scrim, lit while a move is played.
    void expectScrimsAndLitMoves(const Marks& marks) {
        ASSERT_FALSE(marks.all("move").empty());
        const double lit = brightness(shot(marks.all("move").front() + 750), 60, 560, 420, 660);
        ASSERT_GT(lit, 0);
        for (const long at : marks.all("scrim"))
            EXPECT_LT(brightness(shot(at + 750), 60, 560, 420, 660), lit * 0.6) << "the scrim at " << at;
    }

    e2e_test::RunResult r_;
};

TEST_F(OverlayLevelsRun, TheSecondTutorialLevelTeachesItsThreeMovesAndGoesOnToTheSecondStage) {
    const Marks marks = e2e_test::readScriptMarks(script(1));
    ASSERT_GT(marks.endsAt, 0) << "the recorded run reaches the level's end";
    EXPECT_EQ(run(1, marks), (std::vector<std::string>{
                                 "FUE_2_00_caterpillarNewlyHatched", "FUE_2_01_oneMoveMakePinkGiant",
                                 "FUE_2_02_efficientlyCreateOrangeGiant", "FUE_2_03_finallyCreateAnotherPinkGiant",
                                 "FUE_2_04_prevailTriumphPossibilites"}));
    expectStageOpensAtOnce(1);
    expectScrimsAndLitMoves(marks);
    // The first move's arrow bounces above its tile (the top row, columns 1 and 2), over the frame above the grid.
    const long shuffle = marks.at("move", "THE_SHUFFLE");
    ASSERT_GT(shuffle, 0);
    EXPECT_GT(arrowPixels(shot(shuffle + 750), 150, 140, 195, 255), 150) << "the arrow at the forced tile";
    EXPECT_LT(arrowPixels(shot(marks.at("move", "THE_SHUFFLE2") + 750), 150, 140, 195, 255), 20) << "and gone after";
}

TEST_F(OverlayLevelsRun, TheThirdTutorialLevelTeachesItsSixMovesAndGoesOnToTheThirdStage) {
    const Marks marks = e2e_test::readScriptMarks(script(2));
    ASSERT_GT(marks.endsAt, 0) << "the recorded run reaches the level's end";
    EXPECT_EQ(run(2, marks),
              (std::vector<std::string>{
                  "FUE_3_00_thePlayerSlows", "FUE_3_01_giantsNoLongerSplit", "FUE_3_02_beginsWithGiant",
                  "FUE_3_03_thenSecondGiant", "FUE_3_04_withMountingConfidence", "FUE_3_05_impressedByMammoths",
                  "FUE_3_06_proceedsToFormMammoth", "FUE_3_07_pinkOne", "FUE_3_08_giantIsForceOfPower",
                  "FUE_3_09_boldlyMovesGiant", "FUE_3_10_eagerToPracticeGiants"}));
    expectStageOpensAtOnce(2);
    expectScrimsAndLitMoves(marks);
}

TEST_F(OverlayLevelsRun, TheRecorderStillWritesBothRecordedScripts) {
    // The board's draws or the overlay's scripts changed when this fails: rerun the recorder as each header says.
    for (const int index : {1, 2}) {
        const fs::path fresh = dir_ / ("tutorial" + std::to_string(index) + ".txt");
        const std::string command =
            std::string("cd '") + SOLIVA_SOURCE_DIR + "' && '" + SOLIVA_DRAG_RECORDER +
            "' --overlay --levels assets/config/levels.xml --level Tutorial:" + std::to_string(index) +
            " --seed 7 --start-ms 300 --out '" + fresh.string() + "' 2>/dev/null";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
        EXPECT_EQ(recordedLines(fresh), recordedLines(script(index))) << index;
    }
}

}  // namespace
