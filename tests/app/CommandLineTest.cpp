/*
 * Pins down how the command line is parsed: the defaults, the accepted values, the error messages
 * and the usage text. Each test hands CommandLine::parse a list of arguments without a program
 * name and checks the returned fields, or the std::invalid_argument it throws. The two tables hold
 * one command line per row, so a new case is a new row.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/CommandLine.hpp"

namespace {

using app::CommandLine;
using Args = std::vector<std::string>;

TEST(CommandLine, NoFlagsMeansAWindowedRunWithDefaults) {
    const CommandLine cl = CommandLine::parse({});
    EXPECT_FALSE(cl.headless);
    // The optional fields must stay empty here, which keeps "not given" apart from a given value
    // such as --frames 0.
    EXPECT_FALSE(cl.frames.has_value());
    EXPECT_FALSE(cl.dataDir.has_value());
    EXPECT_FALSE(cl.locale.has_value());
    EXPECT_FALSE(cl.inputFile.has_value());
    EXPECT_FALSE(cl.help);
}

TEST(CommandLine, ReadsEveryFlag) {
    const CommandLine cl = CommandLine::parse(
        {"--headless", "--frames", "120", "--data-dir", "/tmp/save", "--locale", "de-DE", "--input", "taps.txt"});
    EXPECT_TRUE(cl.headless);
    // Comparing an optional with a plain value also fails when the optional is empty, so no
    // separate has_value check is needed.
    EXPECT_EQ(cl.frames, 120u);
    EXPECT_EQ(cl.dataDir, "/tmp/save");
    EXPECT_EQ(cl.locale, "de-DE");
    EXPECT_EQ(cl.inputFile, "taps.txt");
}

TEST(CommandLine, ValueTable) {
    struct Case {
        Args args;
        bool help;
        std::optional<std::uint64_t> frames;
        std::optional<std::string> locale;
    };
    // 18446744073709551615 is 2^64 - 1, the largest value the 64-bit count can hold. A repeated
    // flag is legal and the last one wins, so 5 then 7 gives 7. A locale is kept as typed, with
    // "_" as well as "-".
    const std::vector<Case> cases = {
        {{"--help"}, true, {}, {}},
        {{"-h"}, true, {}, {}},
        {{"--frames", "0"}, false, 0u, {}},
        {{"--frames", "18446744073709551615"}, false, 18446744073709551615u, {}},
        {{"--frames", "5", "--frames", "7"}, false, 7u, {}},
        {{"--locale", "en"}, false, {}, "en"},
        {{"--locale", "pt_BR"}, false, {}, "pt_BR"},
    };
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
        std::string expected;  // part of the message
    };
    // 18446744073709551616 is one above the largest count and must be refused, not wrapped round
    // to 0. A flag that ends the line has no value, whatever came before it, while an empty value
    // gets the message about its content.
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
        {{"--data-dir", ""}, "--data-dir needs a folder"},
        {{"--locale", "bad"}, "--locale needs a language like en-US, not \"bad\""},
        {{"--locale", "e1"}, "--locale needs a language"},
        {{"--locale", "en-US-x"}, "--locale needs a language"},
        {{"--locale", "en US"}, "--locale needs a language"},
        {{"--locale", ""}, "--locale needs a language"},
        {{"--locale"}, "--locale needs a value"},
        {{"--input"}, "--input needs a value"},
    };
    for (const auto& c : cases) {
        // A row that does not throw is recorded as a failure and the loop goes on, so one run
        // shows every bad row. An exception of another type is not caught here and fails the test.
        try {
            (void)CommandLine::parse(c.args);
            ADD_FAILURE() << "no error for " << c.args[0];
        } catch (const std::invalid_argument& e) {
            // The row holds only a part of the message, so the rest of the wording may change
            // freely.
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

TEST(CommandLine, UsageNamesEveryFlag) {
    const std::string usage = CommandLine::usage();
    // The list is kept by hand, so a new flag has to be added here to be checked.
    for (const char* flag : {"--headless", "--frames", "--data-dir", "--locale", "--input"})
        EXPECT_NE(usage.find(flag), std::string::npos) << flag;
}

}  // namespace
