// Runs the real soliva binary headless and checks what it prints and leaves behind.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/DataFolder.hpp"
#include "support/LoadingScreenShot.hpp"
#include "support/SolivaRun.hpp"
#include "support/TempFolderTest.hpp"

namespace {

namespace fs = std::filesystem;
using e2e_test::lines;
using e2e_test::LoadingScreen;
using e2e_test::pngPixels;
using e2e_test::readLoadingScreen;
using e2e_test::runSoliva;
using ::testing::HasSubstr;

class HeadlessRun : public e2e_test::TempFolderTest {
protected:
    // Returns the full path for use on a command line. The unnamed stream is closed at the end of
    // its statement, so the text is on disk before the binary starts.
    std::string write(const std::string& name, const std::string& text) {
        const fs::path path = dir_ / name;
        std::ofstream(path) << text;
        return path.string();
    }
};

TEST_F(HeadlessRun, PrintsTheStartUpLinesInOrderAndExitsCleanly) {
    const auto r = runSoliva("--headless --frames 120 --data-dir '" + dir_.string() + "/data'");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const std::vector<std::string> expected = {
        "this is the starter",
        "Module layer 1: AssetsModule,EventBusModule,NetworkServiceModule,PoolManagerModule,StorageModule,"
        "EncryptionModule,FacebookModule,AdsModuleHeyzap,GameServicesModule,AnalyticModule",
        "Module layer 2: AnimationModule,FSMModule,GUI MODULE,LocalizationModule,SoundManagerModule",
        "Module layer 3: PanelManagerModule",
        "Module layer 4: CrossPromoModule",
        "All modules already initialized",
        "4: Log :  progress,0,time,",
        "4: Log :  ApplicationPreloadManager :: onCompleteLoadAssetsConfig",
        "4: Log :  folder=assets/config/assets.xml",
        "4: Log :  progress,0.05,time,",
        "4: Log :  ApplicationPreloadManager :: onCompleteAssetBatchLoad",
        "4: Log :  ApplicationPreloadManager :: onCompleteLoadPlatformSpecificAssetsConfig",
        "4: Log :  folder=assetsPlatformSpecific/config/assets.xml",
        "4: Log :  ApplicationPreloadManager :: onCompletePlatformSpecificAssetBatchLoad",
        "4: Log :  progress,0.95,time,",
        "4: Log :  --- Preloader action execution. Sound Manager initialization started",
        "4: Log :  --- Preloader action execution. Sound Manager initialization completed",
        "4: Log :  progress,1,time,",
        "4: Log :  total initialization time ",
        "4: Log :  progress,1,time,0",
        "4: Log :  --- Game instance creation started ---",
        "4: Log :  --- Game createGame ---",
        "4: Log :  --- Game instshed ---",
        "4: Log :  --- Game is starting  ---"};
    // The expected texts are line beginnings that must appear in this order, with any other output
    // between them. One line can satisfy one entry at most: "progress,1,time," and
    // "progress,1,time,0" need two lines. When an entry never comes, `next` stops there and the
    // failure names it.
    std::size_t next = 0;
    for (const auto& line : lines(r.out)) {
        if (next < expected.size() && line.starts_with(expected[next])) ++next;
    }
    EXPECT_EQ(next, expected.size()) << "missing: " << (next < expected.size() ? expected[next] : "") << "\n" << r.out;
    EXPECT_THAT(r.out, HasSubstr("OS name - Linux"));
    EXPECT_THAT(r.out, ::testing::Not(HasSubstr("preloader action failed")));
    EXPECT_THAT(r.out, ::testing::Not(HasSubstr("Cannot decode sound")));
    EXPECT_TRUE(fs::exists(dir_ / "data" / "shared-objects.sqlite"));
}

TEST_F(HeadlessRun, ScriptedTouchesAndKeysAreAccepted) {
    const auto script = write("input.txt",
                              "# a tap and the back key\n100 down 240 400\n150 move 250 410\n"
                              "200 up 250 410\n\n900 key back\n");
    // At 60 frames a second 90 frames last 1.5 s, so the key at 900 ms still falls inside the run.
    // The script also has a comment and an empty line, which the reader must skip.
    const auto r = runSoliva("--headless --frames 90 --data-dir '" + dir_.string() + "' --input '" + script + "'");
    EXPECT_EQ(r.exitCode, 0) << r.out;
}

// Wrong flags end with code 2, and a script that cannot be used ends with code 1. Each row's
// message is looked for as a part of the output.
TEST_F(HeadlessRun, BadInputIsRefusedWithAClearMessage) {
    struct Row {
        std::string args;
        int code;
        std::string message;
    };
    const auto badScript = write("bad.txt", "100 down 240 400\n200 jump 1 2\n");
    const std::string fifo = (dir_ / "script.fifo").string();
    // Nobody writes to this pipe, so merely opening it for reading could block for ever. The
    // binary has to look at the kind of file first, as it must for /dev/zero, which has no end.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::vector<Row> rows = {
        {"--no-such-flag", 2, "unknown flag --no-such-flag"},
        {"--headless --frames many", 2, "--frames needs a whole number"},
        {"--headless --locale 'en US'", 2, "--locale needs a language"},
        {"--headless --level Boss:1", 2, "--level needs KIND:INDEX"},
        {"--headless --level Stage:400", 2, "--level Stage:400: the level file has"},
        {"--headless --seed -3", 2, "--seed needs a whole number from 0 to 4294967295"},
        {"--headless --frames 5 --data-dir '" + dir_.string() + "' --input '" + badScript + "'", 1,
         "input script line 2: unknown action"},
        {"--headless --frames 5 --data-dir '" + dir_.string() + "' --input '" + dir_.string() + "/missing.txt'", 1,
         "cannot read the input script"},
        // Neither waited on nor read without end.
        {"--headless --frames 5 --data-dir '" + dir_.string() + "' --input '" + fifo + "'", 1,
         "cannot read the input script " + fifo + ": not a regular file"},
        {"--headless --frames 5 --data-dir '" + dir_.string() + "' --input /dev/zero", 1,
         "cannot read the input script /dev/zero: not a regular file"},
    };
    for (const auto& row : rows) {
        const auto r = runSoliva(row.args);
        EXPECT_EQ(r.exitCode, row.code) << row.args << "\n" << r.out;
        EXPECT_THAT(r.out, HasSubstr(row.message)) << row.args;
    }
}

using e2e_test::readFile;

/// Where a bad store is laid: the --data-dir to pass and the file that must come out byte for byte as it went in.
struct BadStore {
    // This need not be a folder: in two of the cases the path is a plain file or leads through
    // one.
    fs::path dataDir;
    fs::path file;
};

// One way to spoil the store and what the log must say about it. `make` is a plain function
// pointer, so the named function and the lambdas without captures both fit. `cause` must stand in
// the same log line as the notice that nothing is saved.
struct BadStoreCase {
    // Becomes part of the test's name, where GoogleTest takes letters, digits and underscores.
    const char* name;
    BadStore (*make)(const fs::path& root);
    const char* cause;
    // Set for a case that relies on file permissions, which do not hold root back.
    bool needsPermissions;
};

// Lays the given bytes where the game looks for its store. Binary mode writes them as they are.
BadStore storeFile(const fs::path& root, const std::string& bytes) {
    fs::create_directory(root / "data");
    const fs::path file = root / "data" / "shared-objects.sqlite";
    std::ofstream(file, std::ios::binary) << bytes;
    return {root / "data", file};
}

/// A store file written by a build with a newer format: a real database with its own version number.
BadStore newerFormat(const fs::path& root) {
    BadStore laid = storeFile(root, "");
    sqlite3* db = nullptr;
    if (sqlite3_open(laid.file.c_str(), &db) == SQLITE_OK)
        sqlite3_exec(db,
                     "CREATE TABLE store_values(k, v); INSERT INTO store_values VALUES('best', 4096); "
                     "PRAGMA user_version=2",
                     nullptr, nullptr, nullptr);
    // A handle has to be closed even when opening failed, and closing a null one does nothing.
    sqlite3_close(db);
    return laid;
}

class BadStoreRun : public HeadlessRun, public ::testing::WithParamInterface<BadStoreCase> {};

TEST_P(BadStoreRun, IsLoggedLeftAsItIsAndTheGamePlaysOn) {
    const auto& row = GetParam();
    if (row.needsPermissions && geteuid() == 0) GTEST_SKIP() << "root writes a read-only file all the same";
    const BadStore laid = row.make(dir_);
    const std::string before = readFile(laid.file);
    // If laying the store failed and left an empty file, the comparison at the end could pass
    // without proving anything.
    ASSERT_FALSE(before.empty());
    const auto r = runSoliva("--headless --frames 30 --data-dir '" + laid.dataDir.string() + "'");
    EXPECT_EQ(r.exitCode, 0) << r.out;
    const auto out = lines(r.out);
    // Counts the lines that hold both the notice and the cause. Exactly one is expected, so the
    // trouble must be reported once and not again at each attempt to save.
    const auto logged = std::count_if(out.begin(), out.end(), [&](const std::string& line) {
        return line.find("Nothing is saved in this run") != std::string::npos &&
               line.find(row.cause) != std::string::npos;
    });
    EXPECT_EQ(logged, 1) << r.out;
    EXPECT_THAT(r.out, HasSubstr("--- Game is starting  ---"));
    EXPECT_EQ(readFile(laid.file), before);
}

INSTANTIATE_TEST_SUITE_P(
    Stores, BadStoreRun,
    ::testing::Values(BadStoreCase{"NotADatabase",
                                   [](const fs::path& root) { return storeFile(root, std::string(3000, 'Z')); },
                                   "is not a store database", false},
                      BadStoreCase{"NewerFormat", newerFormat, "unknown format version 2", false},
                      BadStoreCase{"ReadOnlyFile",
                                   [](const fs::path& root) {
                                       // Starts from the newer store and sets its version to 1, so
                                       // that the format is no longer the reason for refusing it
                                       // and the permissions are.
                                       BadStore laid = newerFormat(root);
                                       sqlite3* db = nullptr;
                                       if (sqlite3_open(laid.file.c_str(), &db) == SQLITE_OK)
                                           sqlite3_exec(db, "PRAGMA user_version=1", nullptr, nullptr, nullptr);
                                       sqlite3_close(db);
                                       // Comes after the database is closed, since SQLite could
                                       // not have changed the version in a read-only file. The
                                       // owner may still read it, which the comparison of bytes
                                       // needs.
                                       fs::permissions(laid.file, fs::perms::owner_read);
                                       return laid;
                                   },
                                   "the database file is read-only", true},
                      BadStoreCase{"DataDirIsAFile",
                                   [](const fs::path& root) {
                                       // The data folder's path is itself a file. It is also the
                                       // file that must survive, so both members hold the same
                                       // path.
                                       std::ofstream(root / "not-a-dir") << "x";
                                       return BadStore{root / "not-a-dir", root / "not-a-dir"};
                                   },
                                   "cannot use data directory", false},
                      BadStoreCase{"DataDirBelowAFile",
                                   [](const fs::path& root) {
                                       // The data folder would have to be made below a plain file,
                                       // which the file system refuses. The file in the way is the
                                       // one compared afterwards.
                                       std::ofstream(root / "not-a-dir") << "x";
                                       return BadStore{root / "not-a-dir" / "data", root / "not-a-dir"};
                                   },
                                   "cannot use data directory", false}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(HeadlessRun, TheLoadingBarAdvancesFrameByFrameThenTheFirstStageShows) {
    const fs::path pattern = dir_ / "frame.png";
    e2e_test::DataFolder(dir_).markLessons();  // the first stage's lessons would cover the level
    const auto r = runSoliva("--headless --level Stage:0 --frames 40 --data-dir '" + dir_.string() +
                             "' --screenshot '" + pattern.string() + "' --screenshot-every 16");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    std::vector<LoadingScreen> loading;
    std::vector<LoadingScreen> after;
    // Shots are asked for every 16 ms, and 40 frames last about 667 ms, so the loop tries each
    // multiple of 16 up to 640.
    for (int ms = 0; ms <= 640; ms += 16) {
        // The time in the name is padded to four digits: 16 gives frame-0016.png and 640 gives
        // frame-0640.png.
        const fs::path shot = dir_ / ("frame-" + std::string(ms < 1000 ? "0" : "") + (ms < 100 ? "0" : "") +
                                      (ms < 10 ? "0" : "") + std::to_string(ms) + ".png");
        // A time for which the run wrote no shot is passed over.
        if (!fs::exists(shot)) continue;
        const LoadingScreen screen = readLoadingScreen(shot);
        // The logo tells the two phases apart. Shots before the first logo are ignored, those with
        // it are loading, and those after it belong to the game. A logo after the first game shot
        // fails the test.
        if (screen.logo) {
            ASSERT_TRUE(after.empty()) << "the loading screen came back at " << ms << " ms";
            loading.push_back(screen);
        } else if (!loading.empty()) {
            after.push_back(screen);
        }
    }
    // Guards the steps below: comparing neighbours, front() and back() all need shots to work on.
    ASSERT_GE(loading.size(), 3u) << r.out;
    ASSERT_FALSE(after.empty());
    // Neighbouring shots may show the same fill, but the bar must not shrink. The next check asks
    // for real progress between the first shot and the last.
    for (std::size_t i = 1; i < loading.size(); ++i)
        EXPECT_GE(loading[i].fillColumns, loading[i - 1].fillColumns) << "frame " << i;
    EXPECT_GT(loading.back().fillColumns, loading.front().fillColumns + 20) << "the bar moved";
    EXPECT_LT(loading.back().fillColumns, 384);
    // The game opens the first stage at once: its backdrop, frame and tiles fill the screen.
    EXPECT_GT(after.back().litPixels, 480 * 762 / 2) << "the level shows";
}

TEST_F(HeadlessRun, TheDoneWhenRunShowsTheLoadingScreenThenTheGame) {
    const fs::path pattern = dir_ / "run.png";
    e2e_test::DataFolder(dir_ / "data").markLessons();
    // 300 frames are 5 s of game time with a shot every 100 ms. The last frame falls at about 4983
    // ms, which makes run-4900.png the last shot.
    const auto r = runSoliva("--headless --level Stage:0 --frames 300 --screenshot-every 100 --screenshot '" +
                             pattern.string() + "' --data-dir '" + dir_.string() + "/data'");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const LoadingScreen loadingShot = readLoadingScreen(dir_ / "run-0100.png");
    EXPECT_TRUE(loadingShot.logo);
    EXPECT_GT(loadingShot.fillColumns, 0);
    for (const char* name : {"run-1000.png", "run-4900.png"}) {
        const LoadingScreen game = readLoadingScreen(dir_ / name);
        // Half of a 480 x 762 shot is 182880 pixels. The mostly dark loading screen is told from a
        // level by this amount of lit pixels.
        EXPECT_GT(game.litPixels, 480 * 762 / 2) << name << ": the first stage shows";
    }
}

TEST_F(HeadlessRun, ScreenshotSeriesIsNamedByTimeAndStatsDrawOnTop) {
    const fs::path pattern = dir_ / "series.png";
    // Frame 0 is at 0 ms and the 61st frame at 60 / 60 s = 1000 ms, so the series has exactly the
    // shots 0, 500 and 1000.
    const auto r = runSoliva("--headless --frames 61 --stats --data-dir '" + dir_.string() + "' --screenshot '" +
                             pattern.string() + "' --screenshot-every 500");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    for (const char* name : {"series-0000.png", "series-0500.png", "series-1000.png"})
        EXPECT_TRUE(fs::exists(dir_ / name)) << name;
    EXPECT_FALSE(fs::exists(dir_ / "series-1500.png"));
    // In a series the given name is a pattern: the time goes in before the extension, and no file
    // has the plain name.
    EXPECT_FALSE(fs::exists(pattern));
    // The overlay's light yellow text in the top-left corner.
    int width = 0;
    const auto pixels = pngPixels(dir_ / "series-1000.png", width);
    ASSERT_FALSE(pixels.empty());
    // Counts exact matches of the text colour, which leaves out blended pixels at the edges of the
    // letters. More than 50 in the 150 x 50 corner show that the text is there.
    int yellow = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 150; ++x)
            if (pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] ==
                0xFFFF66)
                ++yellow;
    EXPECT_GT(yellow, 50);
}

TEST_F(HeadlessRun, ScreenshotThatCannotBeWrittenFailsTheRun) {
    // The folder "missing" does not exist and the run is expected not to make it, so writing the
    // shot fails and turns the exit code into 1.
    const auto r = runSoliva("--headless --frames 3 --data-dir '" + dir_.string() + "' --screenshot '" + dir_.string() +
                             "/missing/out.png'");
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_THAT(r.out, HasSubstr("cannot write"));
}

/// An asset root with the texts but without the main manifest.
fs::path rootWithoutManifest(const fs::path& dir) {
    // Copies the data folder alone, which holds the locale texts. The message about the failed
    // start can then still be shown in words while assets/config is absent.
    const fs::path root = dir / "root";
    fs::create_directories(root / "assets");
    fs::copy(fs::path(SOLIVA_ASSET_ROOT) / "assets" / "data", root / "assets" / "data", fs::copy_options::recursive);
    return root;
}

TEST_F(HeadlessRun, AMissingMainManifestShowsTheMessageThenExitsWithOne) {
    const fs::path root = rootWithoutManifest(dir_);
    const fs::path shot = dir_ / "last.png";
    // 600 frames would be 10 s. The run is expected to stop by itself about 3 s after the failure,
    // so the frame count is just an upper limit.
    const auto r = runSoliva("--headless --frames 600 --assets '" + root.string() + "' --data-dir '" + dir_.string() +
                             "/data' --screenshot '" + shot.string() + "'");
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_THAT(r.out, HasSubstr("4: Log :  ApplicationPreloadManager :: onErrorLoadAssetsConfig"));
    EXPECT_THAT(r.out,
                HasSubstr("The game could not start: its file list assets/config/assets.xml could not be read."));
    EXPECT_THAT(r.out, HasSubstr("--- Start-up stopped: the application exits in 3 s ---"));
    EXPECT_THAT(r.out, ::testing::Not(HasSubstr("--- Game is starting")));
    // About 3 s of game time after the failure, long before the 600 frames.
    EXPECT_LT(lines(r.out).size(), 300u);
    // Without --screenshot-every the shot is written under the given name itself.
    const LoadingScreen screen = readLoadingScreen(shot);
    EXPECT_TRUE(screen.logo) << "the message is on the loading screen";
    EXPECT_GT(screen.whiteBelowTheBar, 50) << "the message's text";
}

TEST_F(HeadlessRun, BadSettingsFilesStopTheStartWithCodeTwo) {
    struct Row {
        std::string text;
        std::string message;
    };
    // The first text is valid JSON with a number where a text belongs, and the second breaks off
    // in the middle. Both must be refused, each with its own reason.
    const std::vector<Row> rows = {
        {"{\"ads\": {\"publisherKey\": 7}}", "\"ads.publisherKey\" must be a text, not a number"},
        {"{\"analytics\": ", "is not valid JSON"},
    };
    for (const auto& row : rows) {
        // Each round overwrites the same file, so the path in the message stays the same while the
        // reason changes.
        const auto file = write("settings.json", row.text);
        const auto r = runSoliva("--headless --frames 5 --data-dir '" + dir_.string() + "' --settings '" + file + "'");
        EXPECT_EQ(r.exitCode, 2) << r.out;
        EXPECT_THAT(r.out, HasSubstr("settings file " + file));
        EXPECT_THAT(r.out, HasSubstr(row.message));
        // This is the first line of a normal start, so its absence shows that the settings are
        // checked before anything is started.
        EXPECT_THAT(r.out, ::testing::Not(HasSubstr("this is the starter")));
    }
    // A settings file named on the command line must exist. It is not replaced by defaults, and
    // the code is 2 as for the other bad settings.
    const auto missing = runSoliva("--headless --frames 5 --settings '" + dir_.string() + "/none.json'");
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_THAT(missing.out, HasSubstr("cannot be read"));
}

TEST_F(HeadlessRun, TheSampleSettingsFileIsAccepted) {
    const auto r = runSoliva("--headless --frames 30 --data-dir '" + dir_.string() + "' --settings '" +
                             std::string(SOLIVA_SOURCE_DIR) + "/docs/settings.sample.json'");
    EXPECT_EQ(r.exitCode, 0) << r.out;
    // The note about the missing key must not appear, so the sample has to set ads.publisherKey. A
    // change to the settings format has to be made in the sample as well.
    EXPECT_THAT(r.out, ::testing::Not(HasSubstr("Settings: ads.publisherKey is not set")));
    EXPECT_THAT(r.out, HasSubstr("--- Game is starting  ---"));
}

/// The share of pixels inside the box (x0, y0)-(x1, y1) that differ clearly between two shots of one size.
double changedShare(const fs::path& a, const fs::path& b, int x0, int y0, int x1, int y1) {
    int wa = 0;
    int wb = 0;
    const auto pa = pngPixels(a, wa);
    const auto pb = pngPixels(b, wb);
    // Shots that cannot be read or differ in size give -1, below any real share, so a check for a
    // least share fails on them. The width is compared too, because two shots of different shape
    // can have the same number of pixels.
    if (pa.empty() || pa.size() != pb.size() || wa != wb) return -1;
    // The largest difference among the three 8-bit channels. 0x102030 and 0x104030 differ by 0,
    // 0x20 and 0, so the gap is 32 and does not count as clear, which starts above 40.
    const auto channelGap = [](std::uint32_t p, std::uint32_t q) {
        int gap = 0;
        for (int shift : {0, 8, 16})
            gap =
                std::max(gap, std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF)));
        return gap;
    };
    int changed = 0;
    int total = 0;
    // The right and lower edges are excluded, so boxes of neighbouring cells do not overlap. The
    // box must lie inside the shot, since the index is not checked.
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const auto i = static_cast<std::size_t>(y) * static_cast<std::size_t>(wa) + static_cast<std::size_t>(x);
            ++total;
            if (channelGap(pa[i], pb[i]) > 40) ++changed;
        }
    // A box without pixels has no share, and the division by zero is avoided with -1.
    return total > 0 ? static_cast<double>(changed) / total : -1;
}

TEST_F(HeadlessRun, EachKindOfLevelOpensFromTheCommandLine) {
    struct Row {
        std::string flags;
        std::string line;
        bool levelShows;
    };
    // Without a flag the intro opens first: a logo on black.
    const std::vector<Row> rows = {
        {"--level Daily:3 --seed 11", "Game: opening DailyChallenge:3 with seed 11", true},
        {"--level Tutorial:2 --seed 0", "Game: opening Tutorial:2 with seed 0", true},
        {"", "Flow: open IntroPanel", false},
    };
    // The rows share one data folder and one shot file, so each run starts on the store left by
    // the one before and replaces its picture.
    for (const auto& [flags, line, levelShows] : rows) {
        const fs::path shot = dir_ / "level.png";
        const auto r = runSoliva("--headless --frames 90 " + flags + " --screenshot '" + shot.string() +
                                 "' --data-dir '" + dir_.string() + "/data'");
        ASSERT_EQ(r.exitCode, 0) << flags << "\n" << r.out;
        // The flag's short kind appears in the log under its longer name: --level Daily:3 is
        // logged as DailyChallenge:3. The seed 0 must be taken as a given seed too.
        EXPECT_THAT(r.out, HasSubstr(line)) << flags;
        if (levelShows) {
            EXPECT_GT(readLoadingScreen(shot).litPixels, 480 * 762 / 2) << flags << ": the level shows";
        } else {
            EXPECT_THAT(r.out, Not(HasSubstr("Game: opening"))) << "no game screen before a tap";
        }
    }
}

TEST_F(HeadlessRun, AScriptedDragOnTheFirstStageSlidesAndMergesTilesAndTheScoreChanges) {
    // With seed 7 the first stage has a cyan pair on cells (3,0)-(4,0) and another on (3,2)-(4,2), a colourless
    // tile between them on (3,1); the grid's top-left corner is at (39, 193) on screen and a cell is 81 px.
    // Pulling the upper pair down one cell pushes the colourless tile aside and stacks the pairs: they merge.
    const auto script = write("drag.txt",
                              "4500 down 322 234\n4550 move 322 254\n4600 move 322 274\n4650 move 322 294\n"
                              "4700 move 322 315\n4800 up 322 315\n");
    // Cell (3,0) has its centre at x = 39 + 3 x 81 + 40 = 322 and y = 193 + 41 = 234, where the
    // script presses. It ends at y 315, which is 81 lower, exactly one cell. The 420 frames last 7
    // s, so about 2 s remain after the release at 4800 ms for the merge to play out.
    const fs::path pattern = dir_ / "play.png";
    e2e_test::DataFolder(dir_ / "data").markLessons();  // the lessons would hold the board
    const auto r =
        runSoliva("--headless --level Stage:0 --seed 7 --frames 420 --input '" + script + "' --screenshot '" +
                  pattern.string() + "' --screenshot-every 250 --data-dir '" + dir_.string() + "/data'");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_THAT(r.out, HasSubstr("Game: opening Stage:0 with seed 7"));
    const auto shot = [&](const char* ms) { return dir_ / (std::string("play-") + ms + ".png"); };

    // The level is on screen before the drag: backdrop, frame and tiles light most of it.
    int width = 0;
    const auto before = pngPixels(shot("4250"), width);
    // The boxes below are given in pixels of a 480 x 762 shot, so another size would make them
    // cover the wrong cells.
    ASSERT_EQ(before.size(), 480u * 762u);
    std::size_t lit = 0;
    for (const std::uint32_t p : before)
        if (p != 0) ++lit;
    EXPECT_GT(lit, before.size() / 2);
    // Nothing moves on the board while nobody touches it.
    EXPECT_LT(changedShare(shot("3750"), shot("4250"), 39, 193, 444, 679), 0.02);

    // The two cells of the pulled pair and the one below change while it slides...
    const double sliding = changedShare(shot("4250"), shot("4750"), 282, 193, 444, 355);
    // The box spans columns 3 and 4 and rows 0 and 1: x from 39 + 3 x 81 = 282 to 39 + 5 x 81 =
    // 444, and y from 193 to 193 + 2 x 81 = 355. The shot at 4750 ms falls between the last move
    // and the release.
    EXPECT_GT(sliding, 0.2) << "the pair slides";
    // ...the merge leaves them unlike the frame after the release...
    EXPECT_GT(changedShare(shot("5000"), shot("6750"), 282, 193, 444, 355), 0.2) << "the pair merged";
    // ...the far corner of the board stays as it was...
    EXPECT_LT(changedShare(shot("4250"), shot("6750"), 39, 598, 120, 679), 0.05);
    // ...and the score above the board changes (its digits, between the label and the target line).
    EXPECT_GT(changedShare(shot("4250"), shot("6750"), 140, 112, 340, 154), 0.01) << "the score changed";
}

}  // namespace

namespace {

/// A copy of the build's asset root whose level file holds one daily level of kind "clearLow" with one move: a
/// colourless 3 x 3 board, goal threshold 50, and one coloured tile of `tileValue` in its top-right cell.
fs::path rootWithOneClearLowDay(const fs::path& dir, int tileValue) {
    const fs::path root = dir / "root";
    fs::create_directories(root);
    // The whole root is copied because the level file is rewritten below, and the build's own
    // assets must stay as they are for the other tests.
    for (const char* folder : {"assets", "assetsPlatformSpecific"})
        fs::copy(fs::path(SOLIVA_ASSET_ROOT) / folder, root / folder, fs::copy_options::recursive);
    const fs::path file = root / "assets" / "config" / "levels.xml";
    std::string levels = readFile(file);
    const std::string open = "<DailyChallenges>";
    // Starts just behind the opening tag and ends before the closing one, so both tags stay and
    // only the days between them are replaced. The shipped file must contain the two tags.
    const auto from = levels.find(open) + open.size();
    const auto to = levels.find("</DailyChallenges>");
    // Columns and rows count from 0, so col 2 and row 0 name the top-right cell of the 3 x 3 grid.
    // The tile's value goes into its generation attribute.
    const std::string day =
        "<Level type=\"clearLow\"><NumMovesAllowed>1</NumMovesAllowed>"
        "<ScoreSystem>subtract</ScoreSystem>"
        "<ThresholdValueStringForGoals>50</ThresholdValueStringForGoals>"
        "<MaxTileSize>2</MaxTileSize><TileColors>2</TileColors>"
        "<GoalCriteria><AllTilesScoreLower/></GoalCriteria>"
        "<GridLayout>\nooo\nooo\nooo\n</GridLayout><SpecificTiles><Tile col=\"2\" row=\"0\" "
        "color=\"1\" generation=\"" +
        std::to_string(tileValue) + "\"/></SpecificTiles></Level>";
    levels.replace(from, to - from, day);
    // The old text was read completely before this line, so the file can be emptied and written
    // anew. It is closed at the end of the statement, before the binary reads it.
    std::ofstream(file, std::ios::trunc) << levels;
    return root;
}

/// The daily records of the store: how many there are and how many are completed.
std::pair<int, int> dailyRecords(const fs::path& dataDir) {
    std::pair<int, int> counts{0, 0};
    sqlite3* db = nullptr;
    // Opened read-only, so that a store the run did not write is not created here. A failed open
    // leaves the counts at 0 and 0, and the test then fails on the number of records.
    if (sqlite3_open_v2((dataDir / "shared-objects.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* rows = nullptr;
        // An underscore matches any character in LIKE, so it is escaped to stand for itself. The
        // key dailyChallenge_3 matches the pattern.
        if (sqlite3_prepare_v2(db, "SELECT value FROM store_values WHERE key LIKE 'dailyChallenge\\_%' ESCAPE '\\'", -1,
                               &rows, nullptr) == SQLITE_OK) {
            while (sqlite3_step(rows) == SQLITE_ROW) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(rows, 0));
                ++counts.first;
                // The value is searched as text, so the record must be stored without a space
                // after the colon. SQLite's pointer holds until the next step and can be null for
                // a NULL value, hence the test and the copy.
                if (text != nullptr && std::string(text).find("\"isCompleted\":true") != std::string::npos)
                    ++counts.second;
            }
        }
        // The statement must be finalized before the connection is closed, or sqlite3_close
        // refuses with a busy error. Finalizing a null statement does nothing.
        sqlite3_finalize(rows);
    }
    sqlite3_close(db);
    return counts;
}

struct ClearLowDay {
    const char* name;
    // Compared with the goal threshold of 50 that the level file sets.
    int tileValue;
    bool completed;
};

class ClearLowDayRun : public HeadlessRun, public ::testing::WithParamInterface<ClearLowDay> {};

TEST_P(ClearLowDayRun, IsSavedAsCompletedOnlyWhenEveryTileEndsBelowTheThreshold) {
    const auto& day = GetParam();
    const fs::path root = rootWithOneClearLowDay(dir_, day.tileValue);
    // The level's one move: the colourless tile of the bottom-left cell one cell right (the grid's top-left corner
    // is at (36, 271) on screen and a cell is 136 px).
    // A daily level opens its objective popup first: its CONTINUE (below the popup's middle) takes it away.
    const auto script = write("move.txt",
                              "4000 down 240 468\n4050 up 240 468\n"
                              "5000 down 104 611\n5050 move 134 611\n5100 move 164 611\n5150 move 194 611\n"
                              "5200 move 224 611\n5250 move 240 611\n5350 up 240 611\n");
    // With cells of 136 px the bottom-left one has its centre at x = 36 + 68 = 104 and y = 271 + 2
    // x 136 + 68 = 611. The drag ends at x 240, one cell further right. The tap at 4000 ms comes
    // first, because the objective popup would otherwise take the drag.
    const fs::path data = dir_ / "data";
    const auto r = runSoliva("--headless --level Daily:0 --seed 3 --frames 420 --assets '" + root.string() +
                             "' --input '" + script + "' --data-dir '" + data.string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_THAT(r.out, HasSubstr("Game: opening DailyChallenge:0 with seed 3"));
    // One move is allowed, so this line also proves that the drag was counted as a move. Without
    // it the missing completion in the first case would say nothing about the goal.
    EXPECT_THAT(r.out, HasSubstr("Show scene GameOverPopup")) << "the move ends the level";
    const auto [records, completed] = dailyRecords(data);
    // Seven records are expected although the level file holds a single day, so the two numbers
    // are checked apart: the records exist either way, and at most the day that was played is
    // completed.
    EXPECT_EQ(records, 7);
    EXPECT_EQ(completed, day.completed ? 1 : 0);
}

// The two values lie on either side of the threshold of 50. With 80 the level ends with its goal
// missed, and with 20 it is met and saved as completed.
INSTANTIATE_TEST_SUITE_P(DailyGoal, ClearLowDayRun,
                         ::testing::Values(ClearLowDay{"ATileLeftAboveTheThreshold", 80, false},
                                           ClearLowDay{"EveryTileBelowIt", 20, true}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
