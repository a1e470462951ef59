// Damaged and special files against the real binary: a copy of the built asset root with one file replaced, or a
// settings path that is no settings file. Each run ends as stated, within its time-out and its memory bound.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "support/BoundedRun.hpp"
#include "support/LoadingScreenShot.hpp"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr long kMaxResidentKiB = 512L * 1024;
constexpr auto kTimeout = std::chrono::seconds(60);
constexpr std::string_view kLevelFile = "assets/config/levels.xml";
constexpr std::string_view kCannotStart = "The game could not start: ";

/// Where a case lays its files: a fresh copy of the built asset root, and a folder beside it.
struct Place {
    fs::path root;
    fs::path dir;
    [[nodiscard]] fs::path levelFile() const { return root / kLevelFile; }
};

void editXml(const fs::path& file, void (*edit)(pugi::xml_document&)) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(file.c_str())) << file;
    edit(doc);
    ASSERT_TRUE(doc.save_file(file.c_str())) << file;
}

void replaceWithLink(const fs::path& file, const fs::path& target) {
    fs::remove(file);
    std::error_code ec;
    fs::create_symlink(target, file, ec);
    ASSERT_FALSE(ec) << ec.message();
}

void replaceWithFifo(const fs::path& file) {
    fs::remove(file);
    ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
}

using Lay = void (*)(const Place&);

struct Case {
    const char* name;
    Lay lay;
    /// Flags beyond the common ones; "{dir}" stands for the case's folder.
    std::vector<std::string> flags;
    int exitCode;
    /// A line the run must print.
    std::string line;
    /// The start ends with the message on the loading screen (else the command line refuses it first).
    bool onLoadingScreen;
};

void PrintTo(const Case& row, std::ostream* out) {
    *out << row.name;
}

/// The start stops: exit 1, "The game could not start: " and the reason on the loading screen.
Case stopped(const char* name, Lay lay, std::vector<std::string> flags, const std::string& reason) {
    return {name, lay, std::move(flags), 1, std::string(kCannotStart) + reason, true};
}

/// The command line refuses the run before it starts: exit 2 and the line.
Case refused(const char* name, Lay lay, std::vector<std::string> flags, std::string line) {
    return {name, lay, std::move(flags), 2, std::move(line), false};
}

void nothing(const Place&) {}

void noSections(const Place& at) {
    std::ofstream(at.levelFile()) << "<data/>\n";
}

void noDailyLevel(const Place& at) {
    editXml(at.levelFile(), [](pugi::xml_document& doc) {
        auto daily = doc.document_element().child("DailyChallenges");
        while (daily.first_child()) daily.remove_child(daily.first_child());
    });
}

void levelFileNotInTheManifest(const Place& at) {
    editXml(at.root / "assets/config/assets.xml", [](pugi::xml_document& doc) {
        auto entry = doc.document_element().find_child_by_attribute("asset", "path", "assets/config/levels.xml");
        doc.document_element().remove_child(entry);
    });
}

void levelFileIsAFifo(const Place& at) {
    replaceWithFifo(at.levelFile());
}

void levelFileLinksToDevZero(const Place& at) {
    replaceWithLink(at.levelFile(), "/dev/zero");
}

/// The file outside would refuse --level Stage:0 (it has no stage): only a read past the door sees it.
void levelFileLinksOutOfTheRoot(const Place& at) {
    std::ofstream(at.dir / "outside.xml") << "<data><Stages/><Tutorials/><DailyChallenges/></data>\n";
    replaceWithLink(at.levelFile(), at.dir / "outside.xml");
}

void settingsIsAFifo(const Place& at) {
    replaceWithFifo(at.dir / "settings.json");
}

const std::vector<Case>& cases() {
    const std::string notLoaded = "1 of its files could not be loaded (assets/config/levels.xml).";
    // --level makes the command line read the level file before the start, through the same door; a file that
    // is no level file is then the start's to report, not a bad --level.
    const std::vector<std::string> level = {"--level", "Stage:0"};
    static const std::vector<Case> table = {
        stopped("LevelFileWithoutSections", noSections, {}, "assets/config/levels.xml has 0 sections"),
        stopped("LevelFileWithoutSectionsAndALevelFlag", noSections, level, "assets/config/levels.xml has 0 sections"),
        stopped("LevelFileWithoutADailyLevel", noDailyLevel, {},
                "assets/config/levels.xml has no daily-challenge level"),
        stopped("LevelFileMissingFromTheManifest", levelFileNotInTheManifest, {},
                "assets/config/levels.xml is not loaded"),
        stopped("LevelFileIsAFifo", levelFileIsAFifo, level, notLoaded),
        stopped("LevelFileLinksToDevZero", levelFileLinksToDevZero, level, notLoaded),
        stopped("LevelFileLinksOutOfTheRoot", levelFileLinksOutOfTheRoot, level, notLoaded),
        refused("SettingsIsAFolder", nothing, {"--settings", "{dir}"}, "cannot be read: a folder, not a file"),
        refused("SettingsIsDevZero", nothing, {"--settings", "/dev/zero"},
                "settings file /dev/zero cannot be read: not a regular file"),
        refused("SettingsIsAFifo", settingsIsAFifo, {"--settings", "{dir}/settings.json"},
                "settings.json cannot be read: not a regular file"),
    };
    return table;
}

class HostileFileRun : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/soliva-hostile-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        place_.dir = pattern;
        place_.root = place_.dir / "root";
        fs::create_directories(place_.root);
        for (const char* folder : {"assets", "assetsPlatformSpecific"})
            fs::copy(fs::path(SOLIVA_ASSET_ROOT) / folder, place_.root / folder, fs::copy_options::recursive);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(place_.dir, ec);
    }
    Place place_;
};

TEST_P(HostileFileRun, EndsAsStatedWithinItsTimeAndMemory) {
    const Case& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(row.lay(place_));
    const fs::path shot = place_.dir / "last.png";
    std::vector<std::string> args = {"--headless", "--frames",          "600",          "--assets", place_.root,
                                     "--data-dir", place_.dir / "data", "--screenshot", shot};
    for (std::string flag : row.flags) {
        if (const auto at = flag.find("{dir}"); at != std::string::npos) flag.replace(at, 5, place_.dir.string());
        args.push_back(flag);
    }
    const e2e_test::BoundedRun run = e2e_test::runBounded(args, kTimeout, kMaxResidentKiB, place_.dir / "out.txt");
    RecordProperty("peakResidentKiB", std::to_string(run.peakResidentKiB));

    ASSERT_FALSE(run.timedOut) << run.summary();
    ASSERT_FALSE(run.overMemory) << run.summary();
    EXPECT_EQ(run.signal, 0) << run.summary();
    EXPECT_EQ(run.exitCode, row.exitCode) << run.summary();
    EXPECT_LT(run.peakResidentKiB, kMaxResidentKiB) << run.summary();
    EXPECT_THAT(run.out, HasSubstr(row.line)) << run.summary();
    EXPECT_THAT(run.out, Not(HasSubstr("--- Game is starting"))) << run.summary();
    EXPECT_THAT(run.out, Not(HasSubstr("Error in task"))) << "an error of the start is its end, not a line";
    if (row.onLoadingScreen) {
        EXPECT_THAT(run.out, HasSubstr("--- Start-up stopped: the application exits in 3 s ---"));
        const e2e_test::LoadingScreen screen = e2e_test::readLoadingScreen(shot);
        EXPECT_TRUE(screen.logo) << "the loading screen stays";
        EXPECT_GT(screen.whiteBelowTheBar, 50) << "with the message under the bar";
    } else {
        EXPECT_THAT(run.out, Not(HasSubstr("this is the starter"))) << "refused before the start";
    }
}

INSTANTIATE_TEST_SUITE_P(Files, HostileFileRun, ::testing::ValuesIn(cases()),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
