/*
 * Pins the exact text that numbers, other values and log calls turn into. Doubles are held to the
 * ECMAScript number format, a wider range of C++ types then goes through textForm, and last the
 * logger joins several arguments into one traced line. The tests share no state; the logger test
 * reads its output back through a TraceCapture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/common/Logger.hpp"
#include "core/common/TextForm.hpp"
#include "core/common/util/NumberText.hpp"
#include "platform/trace/Trace.hpp"

namespace {

using core::common::Logger;
using core::common::textForm;
using core::common::util::numberToText;
using platform::trace::TraceCapture;

TEST(NumberText, EcmaScriptRules) {
    struct Case {
        double value;
        std::string text;
    };
    // The expected digits are the fewest that read back as the same double, so 0.1 + 0.2 needs
    // seventeen of them. Exponent form begins at 1e21 and below 1e-6: 0.000001 stays plain while
    // 1e-7 does not. Negative zero loses its sign.
    const std::vector<Case> cases = {
        {0, "0"},
        {-0.0, "0"},
        {1, "1"},
        {-1.5, "-1.5"},
        {0.1, "0.1"},
        {100, "100"},
        {1234.5678, "1234.5678"},
        {1e21, "1e+21"},
        {-1e21, "-1e+21"},
        {1e-7, "1e-7"},
        {1.5e-7, "1.5e-7"},
        {123456789012345680000.0, "123456789012345680000"},
        {0.000001, "0.000001"},
        {0.0000015, "0.0000015"},
        {0.1 + 0.2, "0.30000000000000004"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
        {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {2147483648.0, "2147483648"},
    };
    for (const auto& c : cases) EXPECT_EQ(numberToText(c.value), c.text) << c.text;
}

struct Named {
    [[nodiscard]] std::string toString() const { return "[object Named]"; }
};

TEST(TextForm, ValuesAsTheDebugOutputShowsThem) {
    EXPECT_EQ(textForm(true), "true");
    EXPECT_EQ(textForm(false), "false");
    EXPECT_EQ(textForm(nullptr), "null");
    EXPECT_EQ(textForm("text"), "text");
    EXPECT_EQ(textForm(std::string("str")), "str");
    EXPECT_EQ(textForm('c'), "c");
    EXPECT_EQ(textForm(-42), "-42");
    EXPECT_EQ(textForm(5u), "5");
    EXPECT_EQ(textForm(2.5), "2.5");
    EXPECT_EQ(textForm(3.0), "3");
    EXPECT_EQ(textForm(Named{}), "[object Named]");
    EXPECT_EQ(textForm(std::make_shared<Named>()), "[object Named]");
    EXPECT_EQ(textForm(std::shared_ptr<Named>()), "null");
    Named n;
    EXPECT_EQ(textForm(&n), "[object Named]");
    EXPECT_EQ(textForm(static_cast<Named*>(nullptr)), "null");
    EXPECT_EQ(textForm(static_cast<const char*>(nullptr)), "null");
    struct Plain {};
    // A type without toString still has a text, a fixed one that carries nothing of its value.
    EXPECT_EQ(textForm(Plain{}), "[object]");
}

TEST(Logger, WritesThePrefixABlankAndTheArgumentsJoinedWithCommas) {
    // The capture has to exist before the first log call, because lines() must hold all three
    // lines in call order.
    TraceCapture trace;
    Logger::log("a", 5);
    Logger::log();
    Logger::log("x", 1.5, true, nullptr, std::string("s"));
    EXPECT_EQ(trace.lines(), (std::vector<std::string>{"4: Log :  a,5", "4: Log :  ", "4: Log :  x,1.5,true,null,s"}));
}

}  // namespace
