// The whole game through the real soliva binary, headless in UTC, over the scripted social network of
// --social-fixture: a new player from the intro through the first tutorial level and the first stage to game over,
// the login and the score sync that raises the best, the stage leaderboard with pictures from a loopback https
// server trusted through network.caFile, the game-services popup and the way out; the plain desktop, whose login
// fails; the daily leaderboard of two days. Each run is checked by its log, its store and its screenshots.
//
// SOLIVA_CONTACT_SHEET=FILE writes a contact sheet of the first run's screenshots to FILE.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "e2e/leaderboards/ContactSheet.hpp"
#include "puzzle/data/SaveDataKeys.hpp"
#include "support/DataFolder.hpp"
#include "support/LoadingScreenShot.hpp"
#include "support/LoopbackHttps.hpp"
#include "support/RunLog.hpp"
#include "support/ScriptMarks.hpp"
#include "support/SolivaRun.hpp"
#include "support/TempFolderTest.hpp"

namespace {

namespace fs = std::filesystem;
using e2e_test::count;
using e2e_test::DataFolder;
using e2e_test::expectNoErrorLine;
using e2e_test::find;
using e2e_test::lines;
using e2e_test::missingInOrder;
using e2e_test::readFile;
using puzzle::data::SaveDataKeys;

struct At {
    int x;
    int y;
};

/// The timed lines of an --input script, kept in time order however they were added.
class Script {
public:
    void tap(long ms, At at) {
        add(ms, "down " + std::to_string(at.x) + " " + std::to_string(at.y));
        add(ms + 50, "up " + std::to_string(at.x) + " " + std::to_string(at.y));
    }
    void back(long ms) { add(ms, "key back"); }
    void add(long ms, std::string what) { lines_.emplace_back(ms, std::move(what)); }
    [[nodiscard]] std::string text() const {
        auto sorted = lines_;
        std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::string out;
        for (const auto& [ms, what] : sorted) out += std::to_string(ms) + " " + what + "\n";
        return out;
    }

private:
    std::vector<std::pair<long, std::string>> lines_;
};

/// One recorded drag or tap: its touch lines with their times.
struct Gesture {
    std::vector<std::pair<long, std::string>> lines;
    [[nodiscard]] long start() const { return lines.front().first; }
    [[nodiscard]] long end() const { return lines.back().first; }
};

/// The gestures of a recorded script (each begins with a "down").
std::vector<Gesture> gesturesOf(const fs::path& path) {
    std::vector<Gesture> out;
    for (const std::string& line : lines(readFile(path))) {
        if (line.empty() || line[0] == '#') continue;
        std::size_t end = 0;
        const long at = std::stol(line, &end);
        const std::string what = line.substr(end + 1);
        if (what.rfind("down", 0) == 0 || out.empty()) out.emplace_back();
        out.back().lines.emplace_back(at, what);
    }
    return out;
}

fs::path scriptPath(const char* name) {
    return fs::path(SOLIVA_SOURCE_DIR) / "tests/e2e/scripts" / name;
}

fs::path fixturePath(const char* name) {
    return fs::path(SOLIVA_SOURCE_DIR) / "tests/e2e/leaderboards/fixtures" / name;
}

/// The first number after `label` in the text, or "".
std::string numberAfter(const std::string& text, const std::string& label) {
    std::smatch match;
    return std::regex_search(text, match, std::regex(label + " ([0-9]+)")) ? std::string(match[1]) : "";
}

/// A PNG of a square in one colour with a lighter frame: a friend's picture.
std::string picturePng(const fs::path& dir, const std::string& name, std::uint32_t rgb) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 96, 96, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) return {};
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 255, 255, 255));
    SDL_Rect inner{8, 8, 80, 80};
    SDL_FillRect(surface, &inner, SDL_MapRGB(surface->format, rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF));
    const fs::path path = dir / name;
    IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
    return readFile(path);
}

/// The share of a box of a 480 x 762 shot within 24 of a colour on each channel; -1 when the shot does not load.
double colourShare(const fs::path& png, int x0, int y0, int x1, int y1, std::uint32_t colour) {
    return e2e_test::colourShare(png, x0, y0, x1, y1, colour, 24);
}

constexpr long kShotEveryMs = 500;

/// The sync popup's failure text: its message (0xFFFB8B) runs to three lines, where the progress text has one.
bool showsSyncFailure(const fs::path& shot) {
    return colourShare(shot, 95, 362, 385, 420, 0xFFFB8B) > 0.04;
}

/// The sign-in failure message: its orange title bar and CONTINUE button, and none of the game-services popup's
/// blue buttons.
bool showsSignInFailedMessage(const fs::path& shot) {
    return colourShare(shot, 80, 226, 400, 246, 0xF18C23) > 0.4 &&
           colourShare(shot, 195, 505, 285, 535, 0xF18C23) > 0.3 &&
           colourShare(shot, 125, 445, 225, 480, 0x3F7CE2) < 0.05;
}

class LeaderboardsRun : public e2e_test::TempFolderTest {
protected:
    /// SOLIVA_E2E_KEEP=DIR keeps each run's folder (shots, log, store) there under the test's name.
    void TearDown() override {
        if (const char* keep = std::getenv("SOLIVA_E2E_KEEP")) {
            const fs::path to = fs::path(keep) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
            std::error_code ignored;
            fs::remove_all(to, ignored);
            fs::create_directories(to, ignored);
            fs::copy(dir_, to, fs::copy_options::recursive, ignored);
            std::ofstream(to / "log.txt") << lastLog_;
        }
        TempFolderTest::TearDown();
    }
    /// A headless run in UTC on the data folder with `script` as its input and a shot every 500 ms.
    e2e_test::RunResult play(const Script& script, long untilMs, const std::string& flags) {
        std::ofstream(dir_ / "input.txt") << script.text();
        auto result = e2e_test::runSoliva("--headless --frames " + std::to_string(untilMs * 60 / 1000) + " " + flags +
                                              " --input '" + (dir_ / "input.txt").string() + "' --data-dir '" +
                                              data().string() + "' --screenshot '" + (dir_ / "shot.png").string() +
                                              "' --screenshot-every " + std::to_string(kShotEveryMs),
                                          "TZ=UTC");
        lastLog_ = result.out;
        return result;
    }
    [[nodiscard]] fs::path data() const { return dir_ / "data"; }
    /// The shot of the period holding `ms`.
    [[nodiscard]] fs::path shot(long ms) const {
        std::string digits = std::to_string(ms / kShotEveryMs * kShotEveryMs);
        if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
        return dir_ / ("shot-" + digits + ".png");
    }
    /// A fixture file with "@ORIGIN@" replaced, written into the run's folder.
    fs::path writeFixture(const char* name, const std::string& origin) {
        std::string text = readFile(fixturePath(name));
        for (auto at = text.find("@ORIGIN@"); at != std::string::npos; at = text.find("@ORIGIN@", at))
            text.replace(at, 8, origin);
        const fs::path path = dir_ / name;
        std::ofstream(path) << text;
        return path;
    }

private:
    std::string lastLog_;
};

}  // namespace

namespace {

// The window is the 480 x 762 design canvas, one unit to a pixel.
constexpr At kIntroPrompt = {240, 600};
/// A tap on the board's lower half: under a lesson's scrim it steps the lesson.
constexpr At kLessonTap = {240, 600};
// Level select: the new stage's entry at the bottom of the list; the social and game-services buttons.
constexpr At kNewEggEntry = {240, 612};
constexpr At kSocialButton = {385, 725};
constexpr At kGameServicesButton = {443, 725};
/// The daily entry on top of four played stages.
constexpr At kDailyEntry = {240, 301};
// Game over: the social block's CONNECT NOW and EXIT.
constexpr At kConnectNow = {158, 476};
constexpr At kGameOverExit = {153, 600};

// The intro's prompt has faded in by 4 s; the first tutorial level then opens 316 frames after the tap's frame
// (5266 ms later than in a run that opens it at start, as its recorded script was).
constexpr long kIntroTapMs = 4500;
constexpr long kTutorialShiftMs = 5266;
/// A stage opens 1.2 s after its entry is released; its recorded drags were timed from a run that opened it at
/// start (frame 10).
constexpr long kStageOpensAfterTapMs = 1250;
constexpr long kStageOpensAtStartMs = 167;
/// Game over has counted up and takes touches 6 s after the last drag's release.
constexpr long kGameOverInMs = 6000;

// The stage leaderboard: its "week" tab, and BACK under the invite message of a short board.
constexpr At kWeekTab = {315, 232};
constexpr At kLeaderboardBack = {237, 685};
/// From CONNECT NOW to level select after the sync: the popup's entrance, the login (0.8 s), the answers (0.2 s),
/// the popup's fades and level select's entrance.
constexpr long kLeaderboardAfterConnectMs = 6000;
/// The leaderboard takes touches once its entrance has ended; the pictures show 1 s after the rows.
constexpr long kLeaderboardInMs = 2500;
constexpr long kPicturesInMs = 2500;
constexpr long kDailyBoardInMs = 2500;
constexpr At kDailyLeaderboardButton = {240, 531};
// The daily leaderboard: its calendar's day three back (29 December), and BACK below a board of 4 rows or more.
constexpr At kDailyBoardThreeDaysBack = {240, 205};
constexpr At kDailyBoardBack = {240, 628};
/// The daily board's rows are 39.5 apart from 301 down; the player's row sits on its light plate.
bool ownDailyRowAt(const fs::path& shot, int rank) {
    const int y = 301 + static_cast<int>(39.5 * (rank - 1));
    return colourShare(shot, 150, y - 6, 330, y + 6, 0xF8E0A0) > 0.5;
}

/// The first stage's lessons around its recorded drags, as a first play meets them: the score intro's two taps
/// before the first drag, the moves intro's tap before the sixteenth drag (the later ones 1.5 s later). Times
/// are moved by `shiftMs`; returns the last drag's release.
long addFirstStage(Script& script, const std::vector<Gesture>& drags, long shiftMs) {
    constexpr long kMovesIntroShift = 1500;
    script.tap(shiftMs + 5000, kLessonTap);
    script.tap(shiftMs + 7000, kLessonTap);
    for (std::size_t i = 0; i < drags.size(); ++i) {
        if (i == 15) script.tap(drags[i].start() + shiftMs + 500, kLessonTap);
        const long shift = shiftMs + (i >= 15 ? kMovesIntroShift : 0);
        for (const auto& [at, what] : drags[i].lines) script.add(at + shift, what);
    }
    return drags.back().end() + shiftMs + kMovesIntroShift;
}

/// The friends of the first run's fixture and the colours of their pictures.
const std::vector<std::pair<std::string, std::uint32_t>> kPictures = {{"me.png", 0xE0B000},     {"ada.png", 0xD02030},
                                                                      {"bo.png", 0x2050E0},     {"cleo.png", 0x20C040},
                                                                      {"dmitri.png", 0xA020C0}, {"eve.png", 0xF07020}};

TEST_F(LeaderboardsRun, ANewPlayerPlaysToGameOverLogsInSyncsAndVisitsTheLeaderboardAndGameServices) {
    testing_support::LoopbackHttps server;
    ASSERT_TRUE(server.ok());
    for (const auto& [name, colour] : kPictures) server.serve("/" + name, picturePng(dir_, name, colour), "image/png");
    const fs::path fixture = writeFixture("first-login.json", server.url(""));
    std::ofstream(dir_ / "settings.json") << R"({"network": {"caFile": ")" << server.caFile() << "\"}}\n";

    Script script;
    script.tap(kIntroTapMs, kIntroPrompt);
    for (const Gesture& g : gesturesOf(scriptPath("tutorial0-seed7.txt")))
        for (const auto& [at, what] : g.lines) script.add(at + kTutorialShiftMs, what);
    const e2e_test::ScriptMarks tutorial = e2e_test::readScriptMarks(scriptPath("tutorial0-seed7.txt"));
    ASSERT_GT(tutorial.endsAt, 0);
    // Level select opens as the level ends and runs the first stage's show-piece (3.45 s).
    const long levelSelectMs = tutorial.endsAt + kTutorialShiftMs;
    const long eggMs = levelSelectMs + 5500;
    script.tap(eggMs, kNewEggEntry);
    const std::vector<Gesture> drags = gesturesOf(scriptPath("stage0-seed7-short.txt"));
    ASSERT_EQ(drags.size(), 18u);
    const long lastDragMs = addFirstStage(script, drags, eggMs + kStageOpensAfterTapMs - kStageOpensAtStartMs);
    // CONNECT NOW: the sync popup, the login (0.8 s), the ready notice and the sync's answers (0.2 s); the sync
    // raises the best, the popup closes and level select opens again.
    const long connectMs = lastDragMs + kGameOverInMs;
    script.tap(connectMs, kConnectNow);
    const long socialMs = connectMs + kLeaderboardAfterConnectMs;
    script.tap(socialMs, kSocialButton);
    const long weekMs = socialMs + kLeaderboardInMs;
    script.tap(weekMs, kWeekTab);
    const long backMs = weekMs + kPicturesInMs;
    script.tap(backMs, kLeaderboardBack);
    const long gameServicesMs = backMs + 1500;
    script.tap(gameServicesMs, kGameServicesButton);
    script.back(gameServicesMs + 2000);
    script.back(gameServicesMs + 3500);
    script.back(gameServicesMs + 5000);
    const long untilMs = gameServicesMs + 8000;
    const auto r = play(
        script, untilMs,
        "--seed 7 --social-fixture '" + fixture.string() + "' --settings '" + (dir_ / "settings.json").string() + "'");
    const auto out = lines(r.out);
    EXPECT_EQ(
        missingInOrder(
            out, {"Flow: open IntroPanel", "Flow: event closeIntroPanel", "Game: opening Tutorial:0 with seed 7",
                  "Analytics: pageView FUE_0_00_beforeSettingOff", "Analytics: pageView FUE_0_17_playerFullyConceived",
                  "Flow: event onFinishTutorialLevel", "Flow: open LevelSelectPanel showLogoAnimation false",
                  "Analytics: customEvent unlockStage_0", "Game: opening Stage:0 with seed 7",
                  "Analytics: pageView FUE_1_00_guidesDefineWorld", "Analytics: pageView FUE_1_02_keepEyeOnMoves",
                  "Analytics: customEvent endedLevel_Stage_0", "Flow: open GameOverPopup",
                  "Analytics: pageView FacebookDataSyncPopup", "Flow: open FacebookDataSyncPopup",
                  "Flow: event queueGameFlowEvent openLevelSelectPanel", "Flow: closed FacebookDataSyncPopup",
                  "Flow: open LevelSelectPanel", "Flow: open StageLeaderboard", "Flow: closed StageLeaderboard",
                  // Signed out on a plain desktop: the sign-in cannot start, its message shows.
                  "Flow: event openSimpleMessagePopup", "Flow: open simpleMessagePopup",
                  "Flow: closed simpleMessagePopup", "Flow: open IntroPanel", "Flow: exit"}),
        "")
        << r.out;
    EXPECT_EQ(count(out, "Flow: open OutOfMovesPopup"), 0u) << "no offer on a first play";
    EXPECT_EQ(count(out, "Game: opening "), 2u);
    expectNoErrorLine(out);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_FALSE(fs::exists(shot(untilMs - kShotEveryMs))) << "the back key on the intro ended the run";

    // Every playing friend's picture was fetched, over the test authority's certificate.
    for (const char* name : {"/ada.png", "/bo.png", "/me.png", "/dmitri.png", "/eve.png"})
        EXPECT_GE(server.hits(name), 1u) << name;
    EXPECT_EQ(server.hits("/cleo.png"), 0u) << "a friend who does not play is not listed";
    // The pictures in rank order: all time (five rows 48 apart from 273, the pictures at x 148 to 186), then the
    // week's two (56 apart from 306 on the refitted popup, at x 133 to 178).
    const struct {
        long ms;
        int x;
        int y;
        std::uint32_t colour;
    } pictures[] = {{weekMs - 500, 167, 273, 0xD02030}, {weekMs - 500, 167, 321, 0x2050E0},
                    {weekMs - 500, 167, 369, 0xE0B000}, {weekMs - 500, 167, 417, 0xA020C0},
                    {weekMs - 500, 167, 465, 0xF07020}, {backMs - 500, 155, 306, 0x2050E0},
                    {backMs - 500, 155, 362, 0xE0B000}};
    for (const auto& p : pictures)
        EXPECT_GT(colourShare(shot(p.ms), p.x - 8, p.y - 8, p.x + 8, p.y + 8, p.colour), 0.9)
            << shot(p.ms) << " at " << p.x << ", " << p.y;

    // The sync raised the best to the online score; the lessons and the unlock were stored.
    const DataFolder store(data());
    const auto best = store.get(SaveDataKeys::highScore("Stage", 0));
    ASSERT_TRUE(best.has_value());
    EXPECT_EQ(std::get<std::string>(*best), "9600");
    EXPECT_NE(numberAfter(readFile(scriptPath("stage0-seed7-short.txt")), "final score"), "9600");
    for (const std::string_view lesson :
         {"seqTutorialLevel1_FirstMerge", "seqTutorialLevel1MakeGiants", "seqStage1ScoreIntro", "seqStage1MovesIntro"})
        EXPECT_TRUE(store.lessonShown(lesson)) << lesson;
    EXPECT_FALSE(store.lessonShown("seqTutorialOutOfMovesOffer"));
    const auto seen = store.get(SaveDataKeys::hasPlayerSeenStageUnlock("Stage", 0));
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(std::get<bool>(*seen), true);

    if (const char* sheet = std::getenv("SOLIVA_CONTACT_SHEET")) {
        const long eggOpensMs = eggMs + kStageOpensAfterTapMs;
        std::vector<std::pair<long, fs::path>> frames;
        for (const long ms : {3500L, 8000L, 25000L, 45000L, levelSelectMs + 1000, levelSelectMs + 4500,
                              eggOpensMs + 2500, eggOpensMs + 25000, lastDragMs - 4000, lastDragMs + 2500,
                              connectMs + 1000, connectMs + 2500, socialMs - 1000, socialMs + 2000, weekMs + 2000,
                              backMs + 1000, gameServicesMs + 1500, gameServicesMs + 4500})
            frames.emplace_back(ms / kShotEveryMs * kShotEveryMs, shot(ms));
        EXPECT_TRUE(e2e_test::writeContactSheet(frames, sheet));
    }
}

TEST_F(LeaderboardsRun, ThePlainDesktopsLoginFailsThenExitLeadsToLevelSelectAndItsSignInFailure) {
    {
        DataFolder store(data());
        store.countPlayed("Tutorial", 0);
        store.markLessons();
        store.set(SaveDataKeys::hasPlayerSeenStageUnlock("Stage", 0), true);
    }
    Script script;
    const std::vector<Gesture> drags = gesturesOf(scriptPath("stage0-seed7.txt"));
    for (const Gesture& g : drags)
        for (const auto& [at, what] : g.lines) script.add(at, what);
    // CONNECT NOW opens the sync popup and the login, which the desktop's communicator fails on a later turn: the
    // failure text, and the popup closes 3 s later; then EXIT, and the game-services button once level select
    // has come in.
    const long connectMs = drags.back().end() + kGameOverInMs;
    script.tap(connectMs, kConnectNow);
    const long exitMs = connectMs + 5000;
    script.tap(exitMs, kGameOverExit);
    const long gameServicesMs = exitMs + 4000;
    script.tap(gameServicesMs, kGameServicesButton);
    const long untilMs = gameServicesMs + 2500;
    const auto r = play(script, untilMs, "--level Stage:0 --seed 7");
    const auto out = lines(r.out);
    EXPECT_EQ(missingInOrder(out, {"Game: opening Stage:0 with seed 7", "Flow: open GameOverPopup",
                                   "Flow: open FacebookDataSyncPopup", "Flow: closed FacebookDataSyncPopup",
                                   "Flow: event queueGameFlowEvent openLevelSelectPanel", "Flow: closed GameOverPopup",
                                   "Flow: open LevelSelectPanel showLogoAnimation true",
                                   "Flow: event openSimpleMessagePopup", "Flow: open simpleMessagePopup"}),
              "")
        << r.out;
    EXPECT_EQ(count(out, "Flow: open FacebookDataSyncPopup"), 1u);
    EXPECT_EQ(count(out, "Flow: open GameServicesPopup"), 0u) << "no sign-in, so no popup";
    EXPECT_EQ(count(out, "Flow: closed simpleMessagePopup"), 0u) << "still open at the end";
    expectNoErrorLine(out);
    EXPECT_EQ(r.exitCode, 0) << r.out;

    // The failure text shows while the popup is open; 3 s later it has gone and game over shows again.
    EXPECT_TRUE(showsSyncFailure(shot(connectMs + 1500))) << shot(connectMs + 1500);
    EXPECT_FALSE(showsSyncFailure(shot(connectMs + 4000))) << shot(connectMs + 4000);
    EXPECT_TRUE(showsSignInFailedMessage(shot(untilMs - kShotEveryMs))) << shot(untilMs - kShotEveryMs);
}

TEST_F(LeaderboardsRun, TheDailyPagesLeaderboardShowsTodayThenAnotherDay) {
    const fs::path fixture = writeFixture("daily-logged-in.json", "");
    {
        DataFolder store(data());
        store.countPlayed("Tutorial", 0);
        store.markLessons();
        const char* bests[] = {"10000", "300000", "250000", "20000000"};
        for (int i = 0; i < 4; ++i) {
            store.set(SaveDataKeys::highScore("Stage", i), std::string(bests[i]));
            store.set(SaveDataKeys::hasPlayerSeenStageUnlock("Stage", i), true);
        }
    }
    // Level select opens at 5.4 s with the daily entry's show-piece (3.45 s); the daily page takes touches 0.6 s
    // after it shows, today selected; its LEADERBOARD opens the board of that day.
    constexpr long kDailyEntryMs = 9600;
    constexpr long kLeaderboardMs = kDailyEntryMs + 1500;
    constexpr long kOtherDayMs = kLeaderboardMs + kDailyBoardInMs;
    constexpr long kBackMs = kOtherDayMs + 2500;
    Script script;
    script.tap(kIntroTapMs, kIntroPrompt);
    script.tap(kDailyEntryMs, kDailyEntry);
    script.tap(kLeaderboardMs, kDailyLeaderboardButton);
    script.tap(kOtherDayMs, kDailyBoardThreeDaysBack);
    script.tap(kBackMs, kDailyBoardBack);
    const long untilMs = kBackMs + 2000;
    const auto r = play(script, untilMs, "--social-fixture '" + fixture.string() + "'");
    const auto out = lines(r.out);
    EXPECT_EQ(
        missingInOrder(out, {"Flow: open IntroPanel", "Flow: open LevelSelectPanel showLogoAnimation false",
                             "Analytics: customEvent unlockStage_4", "Flow: event fb_login_button_clicked",
                             "Social: load flight_20270101 all friends", "Flow: open dailyChallengeLeaderboard",
                             "Social: load flight_20261229 all friends", "Flow: closed dailyChallengeLeaderboard"}),
        "")
        << r.out;
    EXPECT_EQ(count(out, "Flow: open FacebookDataSyncPopup"), 0u) << "logged in from the start";
    EXPECT_EQ(count(out, "Game: opening "), 0u);
    expectNoErrorLine(out);
    EXPECT_EQ(r.exitCode, 0) << r.out;

    // Today's board of two rows, the player second; then the other day's five, the player fourth.
    EXPECT_TRUE(ownDailyRowAt(shot(kOtherDayMs - 500), 2)) << shot(kOtherDayMs - 500);
    EXPECT_FALSE(ownDailyRowAt(shot(kOtherDayMs - 500), 4));
    EXPECT_TRUE(ownDailyRowAt(shot(kBackMs - 500), 4)) << shot(kBackMs - 500);
    EXPECT_FALSE(ownDailyRowAt(shot(kBackMs - 500), 2));
}

}  // namespace
