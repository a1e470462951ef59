// Runs the real binary headless with a long MP3 made by the test in place of the grab sound, which a scripted
// drag plays: the game streams it or refuses it, and neither crashes nor grows.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/DataFolder.hpp"
#include "support/SilentMp3.hpp"
#include "support/TempFolderTest.hpp"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

struct MeasuredRun {
    int exitCode = -1;
    std::string out;
    long peakKb = 0;  ///< the run's peak resident size
};

/// `args` after the binary as shell words; the shell replaces itself by the binary, so that the process waited
/// for, and measured, is the game's. Under AddressSanitizer, whose quarantine keeps up to 256 MB of freed memory
/// by default, a small quarantine keeps the figure the game's own.
MeasuredRun runMeasured(const std::string& args) {
    const std::string command = std::string("ASAN_OPTIONS=\"${ASAN_OPTIONS}:quarantine_size_mb=16\" exec '") +
                                SOLIVA_BINARY + "' " + args + " 2>&1";
    MeasuredRun result;
    std::array<int, 2> fds{};
    if (pipe(fds.data()) != 0) return result;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::array<char, 4096> buffer{};
    ssize_t n = 0;
    while ((n = read(fds[0], buffer.data(), buffer.size())) > 0)
        result.out.append(buffer.data(), static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.peakKb = usage.ru_maxrss;
    return result;
}

class LongSoundRun : public e2e_test::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        if (HasFatalFailure()) return;
        fs::create_directories(dir_ / "root");
        for (const char* folder : {"assets", "assetsPlatformSpecific"})
            fs::copy(fs::path(SOLIVA_ASSET_ROOT) / folder, dir_ / "root" / folder, fs::copy_options::recursive);
        // The drag of the first stage's scripted-drag run: it grabs a tile.
        std::ofstream(dir_ / "drag.txt") << "4500 down 322 234\n4550 move 322 254\n4600 move 322 274\n"
                                            "4650 move 322 294\n4700 move 322 315\n4800 up 322 315\n";
    }
};

TEST_F(LongSoundRun, ALongGrabSoundStreamsOrIsRefusedAndTheGameNeitherCrashesNorGrows) {
    struct Row {
        const char* what;
        double seconds;
        int kbps;
        bool refused;  // over the size cap
    };
    // The lessons would hold the board, and the drag would grab nothing.
    e2e_test::DataFolder(dir_ / "data").markLessons();
    // Eight minutes decoded whole took 0.9 GB; 430 s at 320 kbps is 17.6 MB of file.
    for (const Row& row :
         {Row{"eight minutes at 128 kbps", 480, 128, false}, Row{"a file over the cap", 430, 320, true}}) {
        SCOPED_TRACE(row.what);
        const auto mp3 = silent_mp3::make(row.seconds, row.kbps, true);
        std::ofstream(dir_ / "root" / "assets" / "sounds" / "sfx" / "TileGrab.mp3", std::ios::binary)
            .write(reinterpret_cast<const char*>(mp3.data()), static_cast<std::streamsize>(mp3.size()));
        // On the software renderer, so that the figure is the game's, not the GL driver's.
        const auto r = runMeasured("--headless --renderer software --assets '" + (dir_ / "root").string() +
                                   "' --level Stage:0 --seed 7 --frames 420 --input '" + (dir_ / "drag.txt").string() +
                                   "' --data-dir '" + (dir_ / "data").string() + "'");
        ASSERT_EQ(r.exitCode, 0) << r.out;
        EXPECT_THAT(r.out, HasSubstr("--- Game is starting"));
        if (row.refused) {
            EXPECT_THAT(r.out, HasSubstr("Sound Cannot decode sound TileGrab. sound data of " +
                                         std::to_string(mp3.size()) + " bytes is over the cap"));
            // The drag asked for it, silently.
            EXPECT_THAT(r.out, HasSubstr("Sound Cannot play sound TileGrab. Sound not found."));
        } else {
            EXPECT_THAT(r.out, Not(HasSubstr("Cannot decode sound")));
        }
        EXPECT_THAT(r.out, Not(HasSubstr("Failed to create channel")));
        EXPECT_LT(r.peakKb, 512 * 1024) << "peak resident size in KiB";
    }
}

}  // namespace
