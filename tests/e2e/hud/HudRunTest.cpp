// The HUD in one headless run of the real soliva binary: the first stage with seed 7 for a returning player (the
// first tutorial level and the stage played once, the stage's lessons seen), so the HUD plays its long entrance;
// a refused drag, then the recorded drags to the last move. Read from the log, the store and the screenshots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "puzzle/data/SaveDataKeys.hpp"
#include "support/DataFolder.hpp"
#include "support/LoadingScreenShot.hpp"
#include "support/SolivaRun.hpp"
#include "support/TempFolderTest.hpp"

namespace {

namespace fs = std::filesystem;

/// A box of the 480 x 762 screen.
struct Box {
    int x0, y0, x1, y1;
};

// Where the parts stand on this 6 x 5 grid (its top at 193, the play area 477 wide and centred).
constexpr Box kMoves{200, 8, 280, 70};
constexpr Box kMovesNumber{215, 30, 265, 62};
constexpr Box kScore{80, 86, 400, 168};
constexpr Box kScoreDigits{190, 112, 290, 154};
constexpr Box kStageName{130, 712, 350, 746};
constexpr Box kUndo{431, 716, 461, 746};
constexpr Box kPause{16, 716, 46, 746};
constexpr Box kBubble{130, 60, 350, 126};

/// A cyan piece of one cell at (1, 1) pushed up into the two-cell piece above it: too small, refused.
const std::string kRefusedDrag =
    "6000 down 160 314\n6050 move 160 294\n6100 move 160 274\n6150 move 160 254\n6200 move 160 233\n6300 up 160 233\n";

using e2e_test::readFile;

class Shot {
public:
    explicit Shot(const fs::path& path) : pixels_(e2e_test::pngPixels(path, width_)) {}
    [[nodiscard]] bool loaded() const { return pixels_.size() == 480u * 762u; }
    [[nodiscard]] std::uint32_t at(int x, int y) const {
        return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
    }
    /// The share of the box's pixels that differ clearly from the same pixels of `other`.
    [[nodiscard]] double changedFrom(const Shot& other, Box b) const {
        int changed = 0;
        for (int y = b.y0; y < b.y1; ++y)
            for (int x = b.x0; x < b.x1; ++x) changed += gap(at(x, y), other.at(x, y)) > 40 ? 1 : 0;
        return static_cast<double>(changed) / ((b.x1 - b.x0) * (b.y1 - b.y0));
    }
    /// Pixels clearly brighter than the box's middle brightness: text and rims, under a scrim or not.
    [[nodiscard]] int marks(Box b) const {
        std::vector<int> levels;
        for (int y = b.y0; y < b.y1; ++y)
            for (int x = b.x0; x < b.x1; ++x) levels.push_back(brightness(at(x, y)));
        std::vector<int> sorted = levels;
        std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2), sorted.end());
        const int middle = sorted[sorted.size() / 2];
        return static_cast<int>(std::count_if(levels.begin(), levels.end(), [&](int l) { return l > middle + 25; }));
    }
    /// Pixels of the moves warning's gold (0xFFDD57) in the box.
    [[nodiscard]] int gold(Box b) const {
        int n = 0;
        for (int y = b.y0; y < b.y1; ++y)
            for (int x = b.x0; x < b.x1; ++x) {
                const std::uint32_t p = at(x, y);
                const int r = static_cast<int>(p >> 16);
                const int g = static_cast<int>((p >> 8) & 0xFF);
                const int bl = static_cast<int>(p & 0xFF);
                n += r > 170 && g > 140 && bl < 120 && r > bl + 80 ? 1 : 0;
            }
        return n;
    }

private:
    static int brightness(std::uint32_t p) {
        return std::max({static_cast<int>(p >> 16), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)});
    }
    static int gap(std::uint32_t p, std::uint32_t q) {
        int out = 0;
        for (int shift : {0, 8, 16})
            out =
                std::max(out, std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF)));
        return out;
    }
    int width_ = 0;
    std::vector<std::uint32_t> pixels_;
};

class HudRun : public e2e_test::TempFolderTest {
protected:
    [[nodiscard]] fs::path shotFile(long ms) const {
        std::string digits = std::to_string(ms);
        if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
        return dir_ / ("shot-" + digits + ".png");
    }
    /// The shot of the 250 ms period holding `ms`.
    [[nodiscard]] Shot shot(long ms) const { return Shot(shotFile(ms / 250 * 250)); }
};

TEST_F(HudRun, TheHudComesInFollowsThePlayWarnsAndMakesWayAtTheEnd) {
    {
        e2e_test::DataFolder store(dir_ / "data");
        store.countPlayed("Tutorial", 0);
        store.countPlayed("Stage", 0);  // played before: the long entrance
        store.markLessons();
    }
    const std::string recorded = readFile(fs::path(SOLIVA_SOURCE_DIR) / "tests/e2e/scripts/stage0-seed7.txt");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(recorded, match, std::regex("final score ([0-9]+)")));
    const std::string finalScore = match[1];
    std::vector<long> releases;
    for (const std::string& line : e2e_test::lines(recorded))
        if (!line.empty() && line[0] != '#' && line.find(" up ") != std::string::npos)
            releases.push_back(std::stol(line));
    ASSERT_EQ(releases.size(), 18u) << "the stage's 18 moves";
    std::ofstream(dir_ / "input.txt") << kRefusedDrag << recorded;

    const long untilMs = releases.back() + 2500;
    const auto r = e2e_test::runSoliva(
        "--headless --level Stage:0 --seed 7 --frames " + std::to_string(untilMs * 60 / 1000) + " --input '" +
            (dir_ / "input.txt").string() + "' --data-dir '" + (dir_ / "data").string() + "' --screenshot '" +
            (dir_ / "shot.png").string() + "' --screenshot-every 250",
        "TZ=UTC");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const auto out = e2e_test::lines(r.out);
    for (const std::string& line : out) {
        EXPECT_EQ(line.find("Error: "), std::string::npos) << line;
        EXPECT_EQ(line.find(" not found, name = "), std::string::npos) << "every picture of the HUD is there: " << line;
    }
    EXPECT_NE(r.out.find("Game: opening Stage:0 with seed 7"), std::string::npos);
    EXPECT_NE(r.out.find("Flow: event openGameOverPopup"), std::string::npos) << "the last move ends the level";

    // The entrance. The moves display starts 0.3 s after the screen opened, so the first shot that shows it, S, is
    // 0.3 to 0.55 s after the opening; from S the score starts 0.65 to 0.9 s later (1.2 s after the opening), the
    // undo button 1.85 to 2.1 s later (2.4 s) and the pause button 2.75 to 3 s later (3.3 s).
    const Shot empty = shot(0);
    ASSERT_TRUE(empty.loaded());
    long movesAt = -1;
    for (long ms = 250; ms <= 1000 && movesAt < 0; ms += 250)
        if (shot(ms).changedFrom(empty, kMoves) > 0.02) movesAt = ms;
    ASSERT_GT(movesAt, 0) << "the moves display comes in within a second of the start";
    EXPECT_GT(shot(movesAt + 500).changedFrom(empty, kMoves), 0.2);
    EXPECT_GT(shot(movesAt + 500).changedFrom(empty, kStageName), 0.2) << "with the stage name";
    const struct {
        const char* part;
        Box box;
        long absentAt;  // after S
        long presentAt;
    } entrances[] = {{"score", kScore, 500, 1500}, {"undo", kUndo, 1750, 2750}, {"pause", kPause, 2500, 3500}};
    for (const auto& e : entrances) {
        EXPECT_LT(shot(movesAt + e.absentAt).changedFrom(empty, e.box), 0.02) << e.part << " not yet";
        EXPECT_GT(shot(movesAt + e.presentAt).changedFrom(empty, e.box), 0.15) << e.part << " in";
    }

    // The refused drag: the bubble above the grid, gone 2 s after it was last shown.
    const Shot beforeDrag = shot(5750);
    EXPECT_GT(shot(6750).changedFrom(beforeDrag, kBubble), 0.3) << "the blocked-move bubble";
    EXPECT_LT(shot(9250).changedFrom(beforeDrag, kBubble), 0.03) << "closed again";

    // The recorded drags raise the score; every one of them counted.
    EXPECT_GT(shot(releases.front() + 2000).changedFrom(shot(releases.front() - 250), kScoreDigits), 0.05);
    const e2e_test::DataFolder store(dir_ / "data");
    const auto best = store.get(puzzle::data::SaveDataKeys::highScore("Stage", 0));
    ASSERT_TRUE(best.has_value());
    EXPECT_EQ(std::get<std::string>(*best), finalScore);

    // The fifteenth move leaves three: the number turns gold and stays so.
    EXPECT_EQ(shot(releases[14] - 250).gold(kMovesNumber), 0) << "four moves left";
    EXPECT_GT(shot(releases[14] + 500).gold(kMovesNumber), 20) << "three moves left";
    EXPECT_GT(shot(releases[15] + 500).gold(kMovesNumber), 20) << "two moves left";

    // Out of moves the level ends: the moves display and the score slide away from their places before the game-over
    // popup's frame comes up over the board.
    long endAt = -1;
    for (long ms = releases.back(); ms <= untilMs - 250 && endAt < 0; ms += 250)
        if (shot(ms).marks(kMoves) < 10) endAt = ms;
    ASSERT_GT(endAt, 0) << "the moves display makes way";
    EXPECT_GT(shot(releases.back() - 250).marks(kScore), 300) << "the score in its place";
    bool scoreGone = false;
    for (long ms = endAt; ms <= std::min(endAt + 2000, untilMs - 250) && !scoreGone; ms += 250)
        scoreGone = shot(ms).marks(kScore) < 30;
    EXPECT_TRUE(scoreGone) << "gone from there";
}

}  // namespace
