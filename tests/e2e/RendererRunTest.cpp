// Runs the real soliva binary on each renderer back end: the order it falls back in, and runs that repeat to the
// pixel.
#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "support/DataFolder.hpp"
#include "support/SolivaRun.hpp"
#include "support/TempFolderTest.hpp"

namespace {

namespace fs = std::filesystem;
using e2e_test::runSoliva;
using ::testing::HasSubstr;
using ::testing::Not;

/// The lines of `text` that start with "Renderer: ", in order.
std::vector<std::string> rendererLines(const std::string& text) {
    // Keeps repeats and order, so a caller can hold the result against the exact sequence of back
    // ends tried.
    std::vector<std::string> out;
    for (auto& line : e2e_test::lines(text))
        if (line.starts_with("Renderer: ")) out.push_back(std::move(line));
    return out;
}

/// Pixels of a PNG as 0xAARRGGBB, or empty when it does not load.
std::vector<std::uint32_t> pngPixels(const fs::path& path) {
    std::vector<std::uint32_t> out;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) return out;
    // One fixed format, whatever the PNG holds, makes the pixels of two files comparable as plain
    // integers.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    for (int y = 0; y < argb->h; ++y) {
        // pitch is the length of a row in bytes and may include padding, so rows are found by
        // bytes and only argb->w pixels of each are taken.
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                                 static_cast<std::ptrdiff_t>(y) * argb->pitch);
        out.insert(out.end(), row, row + argb->w);
    }
    SDL_FreeSurface(argb);
    return out;
}

class RendererRun : public e2e_test::TempFolderTest {
protected:
};

// Where EGL cannot start: the EGL library is there but names no driver, or the library itself is missing.
const std::string kNoEglDriver = "__EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent/egl-vendor.json";
// Here SDL fails before it reaches any driver, with a reason that is its own text, so the
// NoEglLibrary case can expect those words. The driver case only asks that some reason follows.
const std::string kNoEglLibrary = "SDL_VIDEO_EGL_DRIVER=/nonexistent/libEGL.so.1";
// A window run takes SDL's offscreen video driver when there is no display to open one on; its leaks inside the
// system's video libraries are not ours to find.
const std::string kWindowRun = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0";

// A case with exitCode 0 must leave a readable screenshot; any other must end before the game
// starts.
struct FallbackCase {
    const char* name;
    std::string environment;
    std::string flags;
    int exitCode;
    /// The "Renderer: " lines, each beginning as given, in this order and no others.
    std::vector<std::string> lines;
    std::string message;  // printed as well, when not empty
};

void PrintTo(const FallbackCase& c, std::ostream* os) {
    *os << c.name;
}

// RendererRun is already a test class, so only the parameter interface is added; TestWithParam
// would bring in a second test base.
class RendererFallback : public RendererRun, public ::testing::WithParamInterface<FallbackCase> {};

TEST_P(RendererFallback, EachBackEndThatCannotStartSaysWhyAndTheNextOneDraws) {
    const FallbackCase& c = GetParam();
    const fs::path shot = dir_ / "last.png";
    const auto r = runSoliva(c.flags + " --data-dir '" + dir_.string() + "/data' --screenshot '" + shot.string() + "'",
                             c.environment);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.out;
    const auto lines = rendererLines(r.out);
    // Fatal, because the loop below indexes both lists by the same number.
    ASSERT_EQ(lines.size(), c.lines.size()) << r.out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_TRUE(lines[i].starts_with(c.lines[i])) << lines[i];
        // A step that fails gives SDL's reason after the back end and the mode.
        if (lines[i].starts_with("Renderer: cannot use ")) {
            // The search starts after the 10 characters of "Renderer: ", which holds a ": "
            // itself. For "Renderer: cannot use opengles2, offscreen: " the colon found is at 41,
            // so a line of more than 43 characters carries a reason.
            const std::size_t colon = lines[i].find(": ", std::string("Renderer: ").size());
            ASSERT_NE(colon, std::string::npos) << lines[i];
            EXPECT_GT(lines[i].size(), colon + 2) << lines[i];
        }
    }
    if (!c.message.empty()) {
        EXPECT_THAT(r.out, HasSubstr(c.message));
    }
    if (c.exitCode == 0) {
        EXPECT_FALSE(pngPixels(shot).empty()) << "the last frame is read back";
    } else {
        EXPECT_THAT(r.out, Not(HasSubstr("--- Game is starting")));
    }
}

// The space at the end matters: the cases append further flags directly to it.
const std::string kHeadless = "--headless --frames 60 ";

// With no --renderer flag the order is opengles2, opengl, software, and each failure leaves a
// line. A back end asked for by name has no fallback: gles2 without EGL ends with code 2 after one
// line. Software asked for by name must not try EGL at all, so its case expects a single line even
// without a driver. An unknown name is turned down before any back end is tried, hence its empty
// list.
INSTANTIATE_TEST_SUITE_P(
    Runs, RendererFallback,
    ::testing::Values(
        FallbackCase{"BestBackEnd", "", kHeadless, 0, {"Renderer: opengles2, offscreen"}, ""},
        FallbackCase{"NoEglDriver",
                     kNoEglDriver,
                     kHeadless,
                     0,
                     {"Renderer: cannot use opengles2, offscreen: ", "Renderer: cannot use opengl, offscreen: ",
                      "Renderer: software, offscreen"},
                     ""},
        FallbackCase{
            "NoEglLibrary",
            kNoEglLibrary,
            kHeadless,
            0,
            {"Renderer: cannot use opengles2, offscreen: Could not load EGL library",
             "Renderer: cannot use opengl, offscreen: Could not load EGL library", "Renderer: software, offscreen"},
            ""},
        FallbackCase{"OpenGlAskedFor", "", kHeadless + "--renderer gl", 0, {"Renderer: opengl, offscreen"}, ""},
        FallbackCase{
            "SoftwareAskedFor", "", kHeadless + "--renderer software", 0, {"Renderer: software, offscreen"}, ""},
        FallbackCase{"SoftwareAskedForWithoutEgl",
                     kNoEglDriver,
                     kHeadless + "--renderer software",
                     0,
                     {"Renderer: software, offscreen"},
                     ""},
        FallbackCase{"OpenGlEs2AskedForWithoutEgl",
                     kNoEglDriver,
                     kHeadless + "--renderer gles2",
                     2,
                     {"Renderer: cannot use opengles2, offscreen: "},
                     "soliva: --renderer gles2: SDL cannot give the opengles2 renderer"},
        FallbackCase{"UnknownBackEnd",
                     "",
                     kHeadless + "--renderer vulkan",
                     2,
                     {},
                     "--renderer needs software, gles2 or gl, not \"vulkan\""},
        FallbackCase{"Window", kWindowRun, "--frames 30", 0, {"Renderer: opengles2, window"}, ""},
        FallbackCase{"WindowWithoutEgl",
                     kWindowRun + " " + kNoEglDriver,
                     "--frames 30",
                     0,
                     {"Renderer: cannot use opengles2, window: ", "Renderer: cannot use opengl, window: ",
                      "Renderer: software, window"},
                     ""}),
    [](const ::testing::TestParamInfo<FallbackCase>& p) { return std::string(p.param.name); });

class RendererRepeat : public RendererRun, public ::testing::WithParamInterface<const char*> {};

TEST_P(RendererRepeat, TwoRunsOfOneScriptGiveTheSameScreenshots) {
    const char* backend = GetParam();
    const fs::path script = dir_ / "drag.txt";
    std::ofstream(script) << "1100 down 322 234\n1150 move 322 274\n1200 move 322 315\n1300 up 322 315\n";
    // For each run, its shots in order of time, each as a list of pixels.
    std::vector<std::vector<std::uint32_t>> runs[2];
    for (int run = 0; run < 2; ++run) {
        // Each run gets its own folder, so the second neither starts from what the first saved nor
        // overwrites its shots.
        const fs::path folder = dir_ / std::to_string(run);
        fs::create_directories(folder);
        e2e_test::DataFolder(folder / "data").markLessons();  // the lessons would hold the board
        const auto r =
            runSoliva(std::string("--headless --level Stage:0 --seed 7 --frames 100 --renderer ") + backend +
                              " --input '" + script.string() + "' --screenshot '" + (folder / "shot.png").string() +
                              "' --screenshot-every 500 --data-dir '" + (folder / "data").string() + "'");
        ASSERT_EQ(r.exitCode, 0) << r.out;
        for (const char* name : {"shot-0500.png", "shot-1000.png", "shot-1500.png"}) {
            runs[run].push_back(pngPixels(folder / name));
            // 480 x 762 is 365760 pixels. A shot that is missing or does not load gives 0 and
            // stops here; otherwise two empty shots would compare as equal below.
            ASSERT_EQ(runs[run].back().size(), 480u * 762u) << name;
        }
    }
    // The comparison sits inside EXPECT_TRUE so that a failure prints the shot's number and not
    // the pixels.
    for (std::size_t i = 0; i < runs[0].size(); ++i)
        EXPECT_TRUE(runs[0][i] == runs[1][i]) << "shot " << i << " differs between two runs";
    // Guards against runs that agree only because nothing happens: the first shot, at 500, comes
    // before the touch at 1100, and the last, at 1500, after the release at 1300.
    EXPECT_FALSE(runs[0][0] == runs[0][2]) << "the board moved between the first and the last shot";
}

INSTANTIATE_TEST_SUITE_P(EachBackEnd, RendererRepeat, ::testing::Values("gles2", "gl", "software"),
                         [](const ::testing::TestParamInfo<const char*>& p) { return std::string(p.param); });

TEST_F(RendererRun, CtrlCStopsAHeadlessRunOnTheGpuBackEnd) {
    // SDL's video system turns Ctrl-C into a quit event, which nobody reads in a headless run.
    const fs::path log = dir_ / "out.txt";
    const std::string data = (dir_ / "data").string();
    const std::string logPath = log.string();
    // The frame count is set so high that the run should still be going when the signal comes.
    // argv points into these strings, so args must not change until the spawn.
    std::vector<std::string> args = {SOLIVA_BINARY, "--headless", "--frames", "1000000", "--data-dir", data};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // The actions run in the order they are added. Descriptor 1 must be the log before 2 is made a
    // copy of it, or stderr would go to the test's own stdout.
    posix_spawn_file_actions_addopen(&files, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t interrupt;
    sigemptyset(&interrupt);
    sigaddset(&interrupt, SIGINT);
    // A signal that the parent ignores stays ignored in a new program, and SIGINT would then do
    // nothing. The set takes effect only through the flag on the next line.
    posix_spawnattr_setsigdefault(&attributes, &interrupt);  // as a terminal would start it
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    // posix_spawn returns the error number itself, so 0 is the only success.
    ASSERT_EQ(posix_spawn(&pid, SOLIVA_BINARY, &files, &attributes, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);

    // Asks every 20 ms and once more after the loop, so that last answer decides. A condition
    // passed in is therefore called again after it has been true and must stay true.
    const auto waitFor = [](auto done, std::chrono::seconds limit) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (!done() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return done();
    };
    // Reads the whole log afresh on each call, since the child is still writing to it.
    const auto logText = [&] {
        std::ifstream in(log);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // The signal has to wait until the back end is up. Sent earlier, it could meet a process in
    // which SDL has not yet touched SIGINT, and the test would pass without trying anything.
    const bool drawing =
        waitFor([&] { return logText().find("Renderer: opengles2") != std::string::npos; }, std::chrono::seconds(60));
    kill(pid, SIGINT);
    int status = 0;
    bool reaped = false;
    // reaped remembers the success: waitFor calls this again after it was true, and a second
    // waitpid for a reaped child returns -1, which would turn a stop into a failure.
    const bool stopped =
        waitFor([&] { return reaped = reaped || waitpid(pid, &status, WNOHANG) == pid; }, std::chrono::seconds(20));
    // Not reaped yet, so pid still belongs to the child. Killing and waiting leaves no process
    // writing to the folder after the test.
    if (!stopped) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    EXPECT_TRUE(drawing) << logText();
    ASSERT_TRUE(stopped) << "Ctrl-C left the run going";
    // The process must die of the signal itself; a normal exit fails here, even one with the code
    // 130 that shells show for Ctrl-C.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
}

}  // namespace
