// Runs the real soliva binary headless and checks what it prints and leaves behind.
#include <SDL.h>
#include <SDL_image.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

struct RunResult {
    int exitCode = -1;
    std::string out;  // stdout and stderr together
};

RunResult runSoliva(const std::string& args) {
    const std::string command = std::string("'") + SOLIVA_BINARY + "' " + args + " 2>&1";
    RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return result;
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) result.out.append(buffer.data(), n);
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

class HeadlessRun : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/soliva-e2e-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string write(const std::string& name, const std::string& text) {
        const fs::path path = dir_ / name;
        std::ofstream(path) << text;
        return path.string();
    }
    fs::path dir_;
};

TEST_F(HeadlessRun, PrintsTheStartUpLinesInOrderAndExitsCleanly) {
    const auto r = runSoliva("--headless --frames 120 --data-dir '" + dir_.string() + "/data'");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const std::vector<std::string> expected = {
        "this is the starter", "4: Log :  --- Game instance creation started ---", "4: Log :  --- Game createGame ---",
        "4: Log :  --- Game instshed ---", "4: Log :  --- Game is starting  ---"};
    std::size_t next = 0;
    for (const auto& line : lines(r.out)) {
        if (next < expected.size() && line == expected[next]) ++next;
    }
    EXPECT_EQ(next, expected.size()) << r.out;
    EXPECT_TRUE(fs::exists(dir_ / "data" / "shared-objects.sqlite"));
}

TEST_F(HeadlessRun, ScriptedTouchesAndKeysAreAccepted) {
    const auto script = write("input.txt",
                              "# a tap and the back key\n100 down 240 400\n150 move 250 410\n"
                              "200 up 250 410\n\n900 key back\n");
    const auto r = runSoliva("--headless --frames 90 --data-dir '" + dir_.string() + "' --input '" + script + "'");
    EXPECT_EQ(r.exitCode, 0) << r.out;
}

TEST_F(HeadlessRun, BadInputIsRefusedWithAClearMessage) {
    struct Row {
        std::string args;
        int code;
        std::string message;
    };
    const auto badScript = write("bad.txt", "100 down 240 400\n200 jump 1 2\n");
    const std::vector<Row> rows = {
        {"--no-such-flag", 2, "unknown flag --no-such-flag"},
        {"--headless --frames many", 2, "--frames needs a whole number"},
        {"--headless --locale 'en US'", 2, "--locale needs a language"},
        {"--headless --frames 5 --data-dir '" + dir_.string() + "' --input '" + badScript + "'", 1,
         "input script line 2: unknown action"},
        {"--headless --frames 5 --data-dir '" + dir_.string() + "' --input '" + dir_.string() + "/missing.txt'", 1,
         "cannot read the input script"},
    };
    for (const auto& row : rows) {
        const auto r = runSoliva(row.args);
        EXPECT_EQ(r.exitCode, row.code) << row.args << "\n" << r.out;
        EXPECT_THAT(r.out, HasSubstr(row.message)) << row.args;
    }
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Where a bad store is laid: the --data-dir to pass and the file that must come out byte for byte as it went in.
struct BadStore {
    fs::path dataDir;
    fs::path file;
};

struct BadStoreCase {
    const char* name;
    BadStore (*make)(const fs::path& root);
    const char* cause;
    bool needsPermissions;
};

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
    sqlite3_close(db);
    return laid;
}

class BadStoreRun : public HeadlessRun, public ::testing::WithParamInterface<BadStoreCase> {};

TEST_P(BadStoreRun, IsLoggedLeftAsItIsAndTheGamePlaysOn) {
    const auto& row = GetParam();
    if (row.needsPermissions && geteuid() == 0) GTEST_SKIP() << "root writes a read-only file all the same";
    const BadStore laid = row.make(dir_);
    const std::string before = readFile(laid.file);
    ASSERT_FALSE(before.empty());
    const auto r = runSoliva("--headless --frames 30 --data-dir '" + laid.dataDir.string() + "'");
    EXPECT_EQ(r.exitCode, 0) << r.out;
    const auto out = lines(r.out);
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
                                       BadStore laid = newerFormat(root);
                                       sqlite3* db = nullptr;
                                       if (sqlite3_open(laid.file.c_str(), &db) == SQLITE_OK)
                                           sqlite3_exec(db, "PRAGMA user_version=1", nullptr, nullptr, nullptr);
                                       sqlite3_close(db);
                                       fs::permissions(laid.file, fs::perms::owner_read);
                                       return laid;
                                   },
                                   "the database file is read-only", true},
                      BadStoreCase{"DataDirIsAFile",
                                   [](const fs::path& root) {
                                       std::ofstream(root / "not-a-dir") << "x";
                                       return BadStore{root / "not-a-dir", root / "not-a-dir"};
                                   },
                                   "cannot use data directory", false},
                      BadStoreCase{"DataDirBelowAFile",
                                   [](const fs::path& root) {
                                       std::ofstream(root / "not-a-dir") << "x";
                                       return BadStore{root / "not-a-dir" / "data", root / "not-a-dir"};
                                   },
                                   "cannot use data directory", false}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

/// Pixels of a PNG as 0xRRGGBB, or empty when it does not load.
std::vector<std::uint32_t> pngPixels(const fs::path& path, int& width) {
    std::vector<std::uint32_t> out;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) return out;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    width = argb->w;
    for (int y = 0; y < argb->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                                 static_cast<std::ptrdiff_t>(y) * argb->pitch);
        for (int x = 0; x < argb->w; ++x) out.push_back(row[x] & 0xFFFFFF);
    }
    SDL_FreeSurface(argb);
    return out;
}

TEST_F(HeadlessRun, ScreenshotOfTheLastFrameShowsTheGame) {
    const fs::path shot = dir_ / "out.png";
    const auto r =
        runSoliva("--headless --frames 60 --data-dir '" + dir_.string() + "' --screenshot '" + shot.string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    int width = 0;
    const auto pixels = pngPixels(shot, width);
    ASSERT_EQ(pixels.size(), 480u * 762u);
    const auto lit = std::count_if(pixels.begin(), pixels.end(), [](std::uint32_t p) { return p != 0; });
    EXPECT_GT(lit, static_cast<std::ptrdiff_t>(pixels.size() / 2));
}

TEST_F(HeadlessRun, ScreenshotSeriesIsNamedByTimeAndStatsDrawOnTop) {
    const fs::path pattern = dir_ / "series.png";
    const auto r = runSoliva("--headless --frames 61 --stats --data-dir '" + dir_.string() + "' --screenshot '" +
                             pattern.string() + "' --screenshot-every 500");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    for (const char* name : {"series-0000.png", "series-0500.png", "series-1000.png"})
        EXPECT_TRUE(fs::exists(dir_ / name)) << name;
    EXPECT_FALSE(fs::exists(dir_ / "series-1500.png"));
    EXPECT_FALSE(fs::exists(pattern));
    // The overlay's light yellow text in the top-left corner.
    int width = 0;
    const auto pixels = pngPixels(dir_ / "series-1000.png", width);
    ASSERT_FALSE(pixels.empty());
    int yellow = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 150; ++x)
            if (pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] ==
                0xFFFF66)
                ++yellow;
    EXPECT_GT(yellow, 50);
}

TEST_F(HeadlessRun, ScreenshotThatCannotBeWrittenFailsTheRun) {
    const auto r = runSoliva("--headless --frames 3 --data-dir '" + dir_.string() + "' --screenshot '" + dir_.string() +
                             "/missing/out.png'");
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_THAT(r.out, HasSubstr("cannot write"));
}

}  // namespace
