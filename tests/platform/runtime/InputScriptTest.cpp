/*
 * Checks the text format of input scripts and how their steps reach a stage as touch and keyboard
 * events. The parsing tests feed text to InputScript::parse and look at the steps it gives, or at
 * the message of the std::invalid_argument it throws. The InputDelivery tests hand a parsed script
 * a time through deliverDue and compare what the stage's listeners wrote into a log. A script
 * remembers how far it has been delivered, so in those tests the order of the calls and their
 * times matters.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/events/InputEvents.hpp"
#include "platform/native/NativeStage.hpp"
#include "platform/runtime/InputScript.hpp"
#include "platform/runtime/Runtime.hpp"

namespace {

using platform::events::Event;
using platform::events::Keyboard;
using platform::events::KeyboardEvent;
using platform::events::TouchEvent;
using platform::runtime::InputScript;
using platform::runtime::InputStep;
using platform::runtime::Runtime;
using Kind = InputStep::Kind;

TEST(InputScript, ParsesValidLines) {
    struct Case {
        std::string line;
        double atMs;
        Kind kind;
        double x;
        double y;
        int finger;
        std::uint32_t keyCode;
    };
    // Values a line does not give are expected as zero: a touch without a third number after its
    // action has finger 0, and a key step has x, y and finger 0. Both "back" and "escape" give
    // Keyboard::BACK, while a number such as 65 is the key code itself. The last two rows hold
    // that tabs, repeated spaces and a trailing carriage return are tolerated.
    const std::vector<Case> cases = {
        {"500 down 240 400", 500, Kind::Down, 240, 400, 0, 0},
        {"650 move 300 400", 650, Kind::Move, 300, 400, 0, 0},
        {"700 up 300 400", 700, Kind::Up, 300, 400, 0, 0},
        {"900 key back", 900, Kind::Key, 0, 0, 0, Keyboard::BACK},
        {"900 key escape", 900, Kind::Key, 0, 0, 0, Keyboard::BACK},
        {"1 key menu", 1, Kind::Key, 0, 0, 0, Keyboard::MENU},
        {"1 key enter", 1, Kind::Key, 0, 0, 0, Keyboard::ENTER},
        {"1 key 65", 1, Kind::Key, 0, 0, 0, 65},
        {"10 down 1.5 -2 3", 10, Kind::Down, 1.5, -2, 3, 0},
        {"0.5 up 0 0 9", 0.5, Kind::Up, 0, 0, 9, 0},
        {"  20\tmove   7 8  ", 20, Kind::Move, 7, 8, 0, 0},
        {"30 down 1 2\r", 30, Kind::Down, 1, 2, 0, 0},
    };
    for (const auto& c : cases) {
        const InputScript script = InputScript::parse(c.line);
        // An ASSERT, because the next line indexes the first step, which must exist.
        ASSERT_EQ(script.steps().size(), 1u) << c.line;
        const InputStep& s = script.steps()[0];
        EXPECT_DOUBLE_EQ(s.atMs, c.atMs) << c.line;
        EXPECT_EQ(s.kind, c.kind) << c.line;
        EXPECT_DOUBLE_EQ(s.x, c.x) << c.line;
        EXPECT_DOUBLE_EQ(s.y, c.y) << c.line;
        EXPECT_EQ(s.finger, c.finger) << c.line;
        EXPECT_EQ(s.keyCode, c.keyCode) << c.line;
    }
}

TEST(InputScript, SkipsCommentsAndBlankLinesAndReadsCrlf) {
    const InputScript script = InputScript::parse(
        "# a tap and the back key\r\n"
        "\r\n"
        "500 down 240 400\r\n"
        "   \r\n"
        "  # indented comment\r\n"
        "700 up 240 400\r\n"
        "900 key back\r\n");
    ASSERT_EQ(script.steps().size(), 3u);
    EXPECT_EQ(script.steps()[0].kind, Kind::Down);
    EXPECT_EQ(script.steps()[1].kind, Kind::Up);
    EXPECT_EQ(script.steps()[2].keyCode, Keyboard::BACK);
    // Text without steps is valid, not an error, and such a script counts as finished before
    // anything is delivered.
    EXPECT_TRUE(InputScript::parse("").steps().empty());
    EXPECT_TRUE(InputScript::parse("\n\n# only\n").steps().empty());
    EXPECT_TRUE(InputScript::parse("").finished());
}

TEST(InputScript, StepsAreOrderedByTimeKeepingTheOrderOfEqualTimes) {
    // The times are 300, 100, 100 and 200, so sorting gives down, move, key, up. The two steps at
    // 100 must stay as written: swapped, the move would come before the touch that starts it.
    const InputScript script = InputScript::parse("300 up 1 1\n100 down 1 1\n100 move 2 2\n200 key back\n");
    ASSERT_EQ(script.steps().size(), 4u);
    EXPECT_EQ(script.steps()[0].kind, Kind::Down);
    EXPECT_EQ(script.steps()[1].kind, Kind::Move);
    EXPECT_EQ(script.steps()[2].kind, Kind::Key);
    EXPECT_EQ(script.steps()[3].kind, Kind::Up);
}

TEST(InputScript, ErrorsNameTheLineAndTheFault) {
    struct Case {
        std::string text;
        std::string expected;  // parts of the message
    };
    const std::vector<Case> cases = {
        {"abc down 1 2", "line 1: the time must be a number"},
        {"-5 down 1 2", "line 1: the time must be a number"},
        {"inf down 1 2", "line 1: the time must be a number"},
        {"12ms down 1 2", "line 1: the time must be a number"},
        {"# ok\n\n500 tap 1 2", "line 3: unknown action"},
        {"500", "line 1: missing action"},
        {"500 down 240 400\n600 down 240", "line 2: expected \"<ms> down <x> <y> [finger]\""},
        {"500 up", "line 1: expected"},
        {"500 move a 2", "line 1: x and y must be numbers"},
        {"500 down 1 2 10", "line 1: the finger must be 0 to 9"},
        {"500 down 1 2 1.5", "line 1: the finger must be 0 to 9"},
        {"500 down 1 2 3 4", "line 1: expected"},
        {"1 key back\r\n2 key home\r\n", "line 2: unknown key"},
        {"900 key 0", "line 1: unknown key"},
        {"900 key", "line 1: expected \"<ms> key <name or code>\""},
        {"900 key back now", "line 1: expected"},
    };
    for (const auto& c : cases) {
        try {
            (void)InputScript::parse(c.text);
            // Without this, a text that parses without an error would pass unnoticed.
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const std::invalid_argument& e) {
            // Only a part of the message is searched for, so the rest of its wording may change.
            // An exception of another type is not caught here and fails the test.
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

TEST(InputScript, LoadReadsAFileAndFailsOnAMissingOne) {
    const std::string path = ::testing::TempDir() + "input_script_test.txt";
    {
        // The inner block closes the stream, so the text is written out before load opens the
        // file. Binary mode keeps the line ends as they are given.
        std::ofstream out(path, std::ios::binary);
        out << "10 down 1 2\n20 up 1 2\n";
    }
    EXPECT_EQ(InputScript::load(path).steps().size(), 2u);
    // With the file removed, the same path serves as the missing one. That failure is a
    // std::runtime_error, unlike the std::invalid_argument of bad text.
    std::remove(path.c_str());
    EXPECT_THROW((void)InputScript::load(path), std::runtime_error);
}

// Turns each touch or key event that arrives at the stage into one line of text, so that a test
// can compare order and content together.
class InputDelivery : public ::testing::Test {
protected:
    InputDelivery() {
        for (auto type : {TouchEvent::TOUCH_BEGIN, TouchEvent::TOUCH_MOVE, TouchEvent::TOUCH_END})
            runtime.stage().addEventListener(type, [this](Event& e) {
                auto* t = e.as<TouchEvent>();
                // Gives for example "touchBegin 0 240,400": type, finger, then the stage position
                // cut to whole numbers.
                seen.push_back(e.type() + " " + std::to_string(t->touchPointID) + " " +
                               std::to_string(static_cast<int>(t->stageX)) + "," +
                               std::to_string(static_cast<int>(t->stageY)));
            });
        for (auto type : {KeyboardEvent::KEY_DOWN, KeyboardEvent::KEY_UP})
            runtime.stage().addEventListener(type, [this](Event& e) {
                seen.push_back(e.type() + " " + std::to_string(e.as<KeyboardEvent>()->keyCode));
            });
    }
    Runtime runtime;
    std::vector<std::string> seen;
};

TEST_F(InputDelivery, DeliversDueStepsInOrderExactlyOnce) {
    InputScript script = InputScript::parse("500 down 240 400\n650 move 300 400 1\n700 up 300 400\n900 key back\n");
    // Just before 500 nothing is due; at exactly 500 the step is, so the limit is inclusive.
    script.deliverDue(499.9, runtime.stage());
    EXPECT_TRUE(seen.empty());
    script.deliverDue(500, runtime.stage());
    EXPECT_EQ(seen, (std::vector<std::string>{"touchBegin 0 240,400"}));
    // Asking again for the same time must not repeat the step.
    script.deliverDue(500, runtime.stage());
    EXPECT_EQ(seen.size(), 1u);
    // One call can cover several steps: 650 and 700 both lie before 800 and are sent in time
    // order, each with its own finger.
    script.deliverDue(800, runtime.stage());
    EXPECT_EQ(seen, (std::vector<std::string>{"touchBegin 0 240,400", "touchMove 1 300,400", "touchEnd 0 300,400"}));
    EXPECT_FALSE(script.finished());
    // The key step sends a key down and a key up, so four steps make five events.
    script.deliverDue(10000, runtime.stage());
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[3], "keyDown 16777238");
    EXPECT_EQ(seen[4], "keyUp 16777238");
    script.deliverDue(20000, runtime.stage());
    EXPECT_EQ(seen.size(), 5u);
}

TEST_F(InputDelivery, AStepWhoseHandlerThrowsIsNotSentAgain) {
    InputScript script = InputScript::parse("10 down 1 1\n20 up 1 1\n");
    int begins = 0;
    runtime.stage().addEventListener(TouchEvent::TOUCH_BEGIN, [&](Event&) {
        ++begins;
        throw std::runtime_error("handler failed");
    });
    // The error leaves deliverDue at the first step, before the step at 20 is sent.
    EXPECT_THROW(script.deliverDue(100, runtime.stage()), std::runtime_error);
    // The same time again goes on with the step after the failed one. If the script only moved on
    // after a successful send, begins would become 2 here and the call would throw again.
    script.deliverDue(100, runtime.stage());
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(seen.back(), "touchEnd 0 1,1");
    EXPECT_TRUE(script.finished());
}

}  // namespace
