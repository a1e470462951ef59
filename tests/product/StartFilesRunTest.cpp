// The files the start-up reads besides the settings: a social fixture or an authority file that cannot be used
// stops the run with an "Error: " line naming it and exit code 2; so does a bad time-out or stand-in setting; a good
// fixture runs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/RunLog.hpp"
#include "support/SolivaRun.hpp"
#include "support/TempFolderTest.hpp"

namespace {

using e2e_test::runSoliva;
using ::testing::HasSubstr;

// Runs the whole program with start-up files that it must refuse, and once with a good one, and
// judges each run by its exit code and output. The fixture writes the input files into the test's
// temporary folder and builds the command line, and runSoliva carries it out. A refused file must
// give exit code 2 and a message naming it, before the game starts.
class StartFiles : public e2e_test::TempFolderTest {
protected:
    // The stream is closed at the end of its statement, so the file is complete before the program
    // reads it. Writing to the same name again replaces the old content.
    std::string write(const char* name, const std::string& text) {
        const auto path = dir_ / name;
        std::ofstream(path) << text;
        return path.string();
    }
    // Only builds the argument text; it starts nothing. The limit of 20 frames lets a run that is
    // not refused end by itself. Paths stand in single quotes, so that a space does not split
    // them.
    std::string run(const std::string& flags) {
        return "--headless --frames 20 --data-dir '" + dir_.string() + "' " + flags;
    }
};

TEST_F(StartFiles, AFixtureOrAuthorityFileThatCannotBeUsedStopsTheStartUp) {
    struct Case {
        std::string flags;
        std::string message;
    };
    // Only the name is made here; no file is written, so opening it must fail.
    const std::string missing = (dir_ / "none.json").string();
    // Valid JSON with a login value that is not accepted, so the content is refused and not the
    // reading.
    const std::string badLogin = write("bad.json", R"({"login": "sometimes"})");
    const std::string noCa =
        write("settings.json", R"({"network": {"caFile": ")" + (dir_ / "none.pem").string() + "\"}}");
    // Points caFile at the fixture file above: it exists and can be read, but holds no PEM text,
    // which must give a different message from the missing file.
    const std::string notCa = write("settings2.json", R"({"network": {"caFile": ")" + badLogin + "\"}}");
    const Case cases[] = {
        {"--social-fixture '" + missing + "'", "Error: --social-fixture " + missing + " cannot be read"},
        {"--social-fixture '" + badLogin + "'", "Error: --social-fixture " + badLogin + ": \"login\" must be"},
        {"--social-fixture '" + dir_.string() + "'", "cannot be read"},
        {"--settings '" + noCa + "'", "Error: network.caFile " + (dir_ / "none.pem").string() + " cannot be read"},
        {"--settings '" + notCa + "'", "Error: network.caFile " + badLogin + " holds no PEM certificate"},
    };
    for (const Case& c : cases) {
        const auto r = runSoliva(run(c.flags));
        EXPECT_EQ(r.exitCode, 2) << c.flags << "\n" << r.out;
        EXPECT_THAT(r.out, HasSubstr(c.message)) << c.flags;
        // The absence of the starting line shows that the run stopped before the game and did not
        // merely fail later.
        EXPECT_THAT(r.out, ::testing::Not(HasSubstr("Game is starting"))) << c.flags;
    }
}

TEST_F(StartFiles, ABadTimeOutOrStandInStopsTheStartUp) {
    const struct {
        const char* settings;
        const char* message;
    } cases[] = {
        {R"({"network": {"timeoutMs": "99"}})", "\"network.timeoutMs\" must be a whole number"},
        {R"({"network": {"timeoutMs": "60001"}})", "\"network.timeoutMs\" must be a whole number"},
        {R"({"localNotifications": {"standIn": "http://127.0.0.1:1"}})",
         "\"localNotifications.standIn\" must be \"local\" or an https address"},
        {R"({"pushNotifications": {"standIn": "elsewhere"}})",
         "\"pushNotifications.standIn\" must be \"local\" or an https address"},
    };
    for (const auto& c : cases) {
        // Each pass overwrites the same file, so the path in the message stays the same and only
        // the setting changes.
        const std::string file = write("bad-settings.json", c.settings);
        const auto r = runSoliva(run("--settings '" + file + "'"));
        EXPECT_EQ(r.exitCode, 2) << c.settings << "\n" << r.out;
        // Errors in the settings file begin with "soliva: settings file", not with the "Error: "
        // used for the files above.
        EXPECT_THAT(r.out, HasSubstr("soliva: settings file " + file + ": " + c.message)) << c.settings;
        EXPECT_THAT(r.out, ::testing::Not(HasSubstr("Game is starting"))) << c.settings;
    }
}

TEST_F(StartFiles, AGoodFixtureRuns) {
    const std::string fixture = write("friends.json", R"({"login": "loggedIn", "pages": [
        {"key": "egg", "rows": [{"uid": "1", "name": "Ada", "score": 5400}]}]})");
    const auto r = runSoliva(run("--social-fixture '" + fixture + "'"));
    EXPECT_EQ(r.exitCode, 0) << r.out;
    // This also backs up the tests above: it proves that the line they expect to be missing does
    // appear in a normal run.
    EXPECT_THAT(r.out, HasSubstr("--- Game is starting  ---"));
    e2e_test::expectNoErrorLine(e2e_test::lines(r.out));
}

}  // namespace
