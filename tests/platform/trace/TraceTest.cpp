/*
 * Covers where trace lines go, what a captured stack looks like as text, and how a process ends on
 * a fatal signal. The sink is state shared by the whole process, so a test that replaces it has to
 * put the previous one back before it ends. TraceCapture does that by scope, while setSink hands
 * the old sink to the caller.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "platform/trace/StackTrace.hpp"
#include "platform/trace/Trace.hpp"

namespace {

using platform::trace::currentStackTrace;
using platform::trace::Trace;
using platform::trace::TraceCapture;

TEST(Trace, CaptureCollectsLinesAndNestedCapturesRestoreTheOuterOne) {
    TraceCapture outer;
    Trace::write("one");
    {
        TraceCapture inner;
        Trace::write("two");
        EXPECT_EQ(inner.lines(), (std::vector<std::string>{"two"}));
    }
    Trace::write("three");
    EXPECT_EQ(outer.lines(), (std::vector<std::string>{"one", "three"}));
    outer.clear();
    EXPECT_TRUE(outer.lines().empty());
}

TEST(Trace, SetSinkReturnsThePreviousSink) {
    std::vector<std::string> got;
    // The lambda refers to the local got, so it must be taken out again before got goes away.
    auto previous = Trace::setSink([&](std::string_view line) { got.emplace_back(line); });
    Trace::write("x");
    auto mine = Trace::setSink(std::move(previous));
    EXPECT_TRUE(static_cast<bool>(mine));
    mine("y");
    EXPECT_EQ(got, (std::vector<std::string>{"x", "y"}));
}

TEST(Trace, WithoutASinkLinesGoToStandardOutput) {
    // An empty function as the sink selects standard output.
    auto previous = Trace::setSink({});
    testing::internal::CaptureStdout();
    Trace::write("to stdout");
    const std::string out = testing::internal::GetCapturedStdout();
    // Restored before the check, so a failure can't leave later tests without their sink.
    Trace::setSink(std::move(previous));
    EXPECT_EQ(out, "to stdout\n");
}

// Kept out of line so that it has a stack frame of its own.
[[gnu::noinline]] std::string traceFromHere() {
    return currentStackTrace();
}

std::size_t countOf(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    // Each search resumes after the whole match, so overlapping matches count once; an empty part
    // would never advance.
    for (std::size_t pos = 0; (pos = text.find(part, pos)) != std::string::npos; pos += part.size()) ++n;
    return n;
}

TEST(StackTrace, OneAtLinePerFrame) {
    const std::string trace = traceFromHere();
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.rfind("\tat ", 0), 0u);
    EXPECT_EQ(trace.back(), '\n');
    EXPECT_EQ(countOf(trace, "\n"), countOf(trace, "\tat "));
    EXPECT_GT(countOf(trace, "\n"), 1u);
}

TEST(StackTrace, SkipDropsFramesAboveTheCaller) {
    const std::size_t all = countOf(currentStackTrace(0), "\n");
    const std::size_t skipped = countOf(currentStackTrace(1), "\n");
    EXPECT_EQ(skipped + 1, all);
    EXPECT_TRUE(currentStackTrace(1000).empty());
}

}  // namespace

// A fatal signal names itself and the stack on stderr, and the process still ends by that signal, so that whoever
// waits for it (a test's harness, a shell) sees the same end.
TEST(FatalSignalTrace, WritesTheSignalAndTheStackThenEndsByTheSameSignal) {
    // This style runs the death test in a freshly started process, not in a bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const int sig : {SIGABRT, SIGILL}) {
        SCOPED_TRACE(sig);
        // The handler is installed and the signal raised in the child, so the test process keeps
        // its own signal handling.
        EXPECT_EXIT(
            {
                platform::trace::installFatalSignalTrace("traced");
                std::raise(sig);
            },
            testing::KilledBySignal(sig), "traced: fatal signal " + std::to_string(sig) + "\n.*\\[0x");
    }
}
