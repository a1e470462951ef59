/*
 * Checks how argument lists become a CommandLine value and how bad ones are refused. Most tests
 * hand parse a literal list that starts with the first flag, not a program name, and compare the
 * optional fields of the result. Refusals are expected as std::invalid_argument and matched on
 * part of the message. The rest cover screenshot series names, the check of a parsed level against
 * the text of a level file, the search for the asset folder in a scratch directory tree, and the
 * usage text.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "product/CommandLine.hpp"

namespace {

using product::CommandLine;
using Args = std::vector<std::string>;

TEST(CommandLine, NoFlagsMeansAWindowedRunWithDefaults) {
    const CommandLine cl = CommandLine::parse({});
    EXPECT_FALSE(cl.headless);
    // An optional without a value means the flag was not given, which keeps it apart from a given
    // value such as --frames 0.
    EXPECT_FALSE(cl.frames.has_value());
    EXPECT_FALSE(cl.dataDir.has_value());
    EXPECT_FALSE(cl.assetsDir.has_value());
    EXPECT_FALSE(cl.settingsFile.has_value());
    EXPECT_FALSE(cl.locale.has_value());
    EXPECT_FALSE(cl.inputFile.has_value());
    EXPECT_FALSE(cl.screenshot.has_value());
    EXPECT_FALSE(cl.screenshotEveryMs.has_value());
    EXPECT_FALSE(cl.stats);
    EXPECT_FALSE(cl.help);
}

TEST(CommandLine, ReadsEveryFlag) {
    const CommandLine cl =
        CommandLine::parse({"--headless", "--frames", "120", "--data-dir", "/tmp/save", "--locale", "de-DE", "--input",
                            "taps.txt", "--assets", "/opt/soliva", "--settings", "services.json"});
    EXPECT_TRUE(cl.headless);
    // Comparing an optional with a plain value is also a presence check, since an empty optional
    // is unequal to any string or number.
    EXPECT_EQ(cl.assetsDir, "/opt/soliva");
    EXPECT_EQ(cl.frames, 120u);
    EXPECT_EQ(cl.dataDir, "/tmp/save");
    EXPECT_EQ(cl.locale, "de-DE");
    EXPECT_EQ(cl.inputFile, "taps.txt");
    EXPECT_EQ(cl.settingsFile, "services.json");

    // The screenshot flags go into a second list, so that the last check can show that a flag from
    // this call leaves the earlier result untouched.
    const CommandLine shots = CommandLine::parse(
        {"--screenshot", "out/shot.png", "--screenshot-every", "500", "--stats", "--social-fixture", "friends.json"});
    EXPECT_EQ(shots.screenshot, "out/shot.png");
    EXPECT_EQ(shots.screenshotEveryMs, 500u);
    EXPECT_TRUE(shots.stats);
    EXPECT_EQ(shots.socialFixtureFile, "friends.json");
    EXPECT_FALSE(cl.socialFixtureFile.has_value());
}

// The time is padded with zeros to at least four digits and is not cut when longer: 500 gives
// 0500, while 12500 stays as it is. Only a dot inside the file name starts an extension, so the
// dot in the folder run.1 is passed over, and the leading dot of .hidden belongs to the name.
TEST(CommandLine, SeriesFilesCarryTheTimeBeforeTheExtension) {
    EXPECT_EQ(CommandLine::seriesFile("out.png", 500), "out-0500.png");
    EXPECT_EQ(CommandLine::seriesFile("shots/run.1/out.png", 0), "shots/run.1/out-0000.png");
    EXPECT_EQ(CommandLine::seriesFile("shots/run.1/out", 12500), "shots/run.1/out-12500");
    EXPECT_EQ(CommandLine::seriesFile(".hidden", 40), ".hidden-0040");
}

TEST(CommandLine, ValueTable) {
    struct Case {
        Args args;
        bool help;
        std::optional<std::uint64_t> frames;
        std::optional<std::string> locale;
    };
    // The long number is 2^64 - 1, the largest value a 64-bit count can hold, and must come
    // through unchanged. A repeated flag is not an error: the last one wins, so 5 followed by 7
    // gives 7. A locale may be a bare language or use an underscore, and is kept as typed.
    const std::vector<Case> cases = {
        {{"--help"}, true, {}, {}},
        {{"-h"}, true, {}, {}},
        {{"--frames", "0"}, false, 0u, {}},
        {{"--frames", "18446744073709551615"}, false, 18446744073709551615u, {}},
        {{"--frames", "5", "--frames", "7"}, false, 7u, {}},
        {{"--locale", "en"}, false, {}, "en"},
        {{"--locale", "pt_BR"}, false, {}, "pt_BR"},
    };
    // The first argument labels a failed check, so each row here needs at least one argument.
    for (const auto& c : cases) {
        const CommandLine cl = CommandLine::parse(c.args);
        EXPECT_EQ(cl.help, c.help) << c.args[0];
        EXPECT_EQ(cl.frames, c.frames) << c.args[0];
        EXPECT_EQ(cl.locale, c.locale) << c.args[0];
    }
}

TEST(CommandLine, ErrorsNameTheFlag) {
    struct Case {
        Args args;
        // Only a substring has to match, so a row may give just the start of a message whose full
        // wording another row already pins down.
        std::string expected;  // part of the message
    };
    // The numeric rows sit just past the limits: 18446744073709551616 is 2^64 and 4294967296 is
    // 2^32, each one more than its flag can hold. A flag at the end of the list lacks a value,
    // whereas an empty string is a value and gets a different message. Kinds are case-sensitive,
    // so stage:1 fails.
    const std::vector<Case> cases = {
        {{"--fast"}, "unknown flag --fast"},
        {{"headless"}, "unknown flag headless"},
        {{"--headless", "extra"}, "unknown flag extra"},
        {{"--frames", "abc"}, "--frames needs a whole number, not \"abc\""},
        {{"--frames", "-1"}, "--frames needs a whole number"},
        {{"--frames", "12x"}, "--frames needs a whole number"},
        {{"--frames", ""}, "--frames needs a whole number"},
        {{"--frames", "18446744073709551616"}, "--frames needs a whole number"},
        {{"--frames"}, "--frames needs a value"},
        {{"--headless", "--frames"}, "--frames needs a value"},
        {{"--data-dir"}, "--data-dir needs a value"},
        {{"--social-fixture"}, "--social-fixture needs a value"},
        {{"--social-fixture", ""}, "--social-fixture needs a file"},
        {{"--data-dir", ""}, "--data-dir needs a folder"},
        {{"--assets"}, "--assets needs a value"},
        {{"--assets", ""}, "--assets needs a folder"},
        {{"--settings"}, "--settings needs a value"},
        {{"--settings", ""}, "--settings needs a file"},
        {{"--locale", "bad"}, "--locale needs a language like en-US, not \"bad\""},
        {{"--locale", "e1"}, "--locale needs a language"},
        {{"--locale", "en-US-x"}, "--locale needs a language"},
        {{"--locale", "en US"}, "--locale needs a language"},
        {{"--locale", ""}, "--locale needs a language"},
        {{"--locale"}, "--locale needs a value"},
        {{"--input"}, "--input needs a value"},
        {{"--screenshot"}, "--screenshot needs a value"},
        {{"--screenshot", ""}, "--screenshot needs a file"},
        {{"--screenshot", "a.png", "--screenshot-every", "0"}, "--screenshot-every needs at least 1 ms"},
        {{"--screenshot", "a.png", "--screenshot-every", "soon"}, "--screenshot-every needs a whole number"},
        {{"--screenshot-every", "500"}, "--screenshot-every needs --screenshot FILE"},
        {{"--level"}, "--level needs a value"},
        {{"--level", "Stage"}, "--level needs KIND:INDEX"},
        {{"--level", "Boss:1"}, "--level needs KIND:INDEX with KIND Stage, Tutorial or DailyChallenge"},
        {{"--level", "stage:1"}, "--level needs KIND:INDEX"},
        {{"--level", "Stage:"}, "--level needs KIND:INDEX"},
        {{"--level", "Stage:-1"}, "--level needs KIND:INDEX"},
        {{"--level", "Stage:1x"}, "--level needs KIND:INDEX"},
        {{"--level", "Stage:99999999999"}, "--level needs KIND:INDEX"},
        {{"--seed"}, "--seed needs a value"},
        {{"--seed", "-7"}, "--seed needs a whole number from 0 to 4294967295, not \"-7\""},
        {{"--seed", "4294967296"}, "--seed needs a whole number"},
        {{"--seed", "7.5"}, "--seed needs a whole number"},
        {{"--seed", ""}, "--seed needs a whole number"},
    };
    for (const auto& c : cases) {
        try {
            (void)CommandLine::parse(c.args);
            // Reached only when parse returned normally. An exception of another type is not
            // caught here, and GoogleTest then fails the test.
            ADD_FAILURE() << "no error for " << c.args[0];
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

TEST(CommandLine, LevelAndSeedTable) {
    struct Case {
        Args args;
        std::optional<std::string> type;
        // The index is a plain number that stays 0 without --level, so only the type tells Stage:0
        // from no level at all.
        std::int32_t index;
        std::optional<std::uint32_t> seed;
    };
    // Daily is accepted as a short form and stored as DailyChallenge. The seed runs up to 2^32 -
    // 1, and a seed of 0 counts as given.
    const std::vector<Case> cases = {
        {{}, {}, 0, {}},
        {{"--level", "Stage:0", "--seed", "7"}, "Stage", 0, 7u},
        {{"--level", "Tutorial:2"}, "Tutorial", 2, {}},
        {{"--level", "Daily:3"}, "DailyChallenge", 3, {}},
        {{"--level", "DailyChallenge:6", "--seed", "4294967295"}, "DailyChallenge", 6, 4294967295u},
        {{"--seed", "0"}, {}, 0, 0u},
    };
    for (const auto& c : cases) {
        const CommandLine cl = CommandLine::parse(c.args);
        // No label is printed from the arguments here, because the first row has none and args[0]
        // would be out of bounds.
        EXPECT_EQ(cl.levelType, c.type);
        EXPECT_EQ(cl.levelIndex, c.index);
        EXPECT_EQ(cl.seed, c.seed);
    }
}

TEST(CommandLine, TheLevelMustBeInTheLevelFile) {
    // The first group holds two levels and the others one each, matching the counts of 2 Stage, 1
    // Tutorial and 1 DailyChallenge in the messages below.
    const std::string file = "<data><A><Level/><Level/></A><B><Level/></B><C><Level/></C></data>";
    // Indexes start at 0, so Stage:1 is the last valid one of two levels.
    EXPECT_NO_THROW(CommandLine::parse({"--level", "Stage:1"}).checkLevelIn(file));
    // Without --level there is nothing to look up, and the default index of 0 must not be taken
    // for a request.
    EXPECT_NO_THROW(CommandLine::parse({}).checkLevelIn(file));
    // The message uses the stored kind, so Daily:4 is reported as DailyChallenge:4, and the noun
    // is singular when the count is 1.
    const std::vector<std::pair<Args, std::string>> bad = {
        {{"--level", "Stage:2"}, "--level Stage:2: the level file has 2 Stage levels (0 to 1)"},
        {{"--level", "Tutorial:1"}, "--level Tutorial:1: the level file has 1 Tutorial level (0 to 0)"},
        {{"--level", "Daily:4"}, "--level DailyChallenge:4: the level file has 1 DailyChallenge level"},
    };
    for (const auto& [args, message] : bad) {
        try {
            CommandLine::parse(args).checkLevelIn(file);
            ADD_FAILURE() << "no error for " << args[1];
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

TEST(CommandLine, TheDefaultAssetRootIsTheOneBuiltOrInstalledBesideTheExecutable) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's folders.
    const fs::path base = fs::temp_directory_path() / ("soliva-asset-root-" + std::to_string(::getpid()));
    // Clears what an earlier process with the same id may have left; a folder that does not exist
    // is no error.
    fs::remove_all(base);
    fs::create_directories(base / "build" / "assets");
    fs::create_directories(base / "bin");
    fs::create_directories(base / "share" / "soliva" / "assets");
    fs::create_directories(base / "lone" / "bare");
    // The trailing empty part gives the expected path a closing separator. Paths compare part by
    // part, so build and build/ would differ.
    EXPECT_EQ(fs::path(CommandLine::defaultAssetRoot((base / "build").string() + "/")), base / "build" / "");
    // Nothing lies beside bin, so the root is found in the neighbouring share folder. Both sides
    // are normalised so that an answer spelled with dot-dot steps still compares equal.
    EXPECT_EQ(fs::path(CommandLine::defaultAssetRoot((base / "bin").string() + "/")).lexically_normal(),
              (base / "share" / "soliva").lexically_normal());
    EXPECT_EQ(fs::path(CommandLine::defaultAssetRoot((base / "lone" / "bare").string() + "/")),
              base / "lone" / "bare" / "")
        << "nothing found: the executable's folder, so loads fail with a clear error";
    // An unknown executable folder falls back to the current directory.
    EXPECT_EQ(CommandLine::defaultAssetRoot(""), ".");
    // The checks above are EXPECTs, which carry on after a failure, so this cleanup still runs.
    fs::remove_all(base);
}

TEST(CommandLine, UsageNamesEveryFlag) {
    const std::string usage = CommandLine::usage();
    // The list is kept by hand, so a new flag is covered only once it is added here.
    for (const char* flag : {"--headless", "--frames", "--assets", "--data-dir", "--settings", "--locale", "--input",
                             "--screenshot", "--screenshot-every", "--stats", "--level", "--seed", "--social-fixture"})
        EXPECT_NE(usage.find(flag), std::string::npos) << flag;
}

}  // namespace
