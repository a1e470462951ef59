/*
 * Feeds JSON text to the skeleton parser and checks both the parsed tables and the error texts.
 * Good input gives a result that tests true and holds the data; bad input gives a false result
 * whose error says what is wrong and, inside an armature, where. The example file covers reading,
 * and short texts, many of them assembled by a helper, cover one mistake at a time.
 */
#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

#include "support/SkeletonTestData.hpp"
#include "platform/skeleton/SkeletonParser.hpp"

using namespace platform::skeleton;

namespace {

TEST(SkeletonParserTest, ReadsTheExampleLibrary) {
    const auto result = SkeletonParser::parse(skeleton_test::readFile("example.json"));
    ASSERT_TRUE(result) << result.error;
    const ArmatureData* flag = result.data->armature("flag");
    ASSERT_NE(flag, nullptr);
    ASSERT_EQ(flag->bones.size(), 4U);
    // Parents are stored as indexes into the same bone list, with -1 for a bone that has none.
    EXPECT_EQ(flag->bones[2].parent, flag->boneIndex("pole"));
    EXPECT_EQ(flag->bones[0].parent, -1);
    EXPECT_EQ(flag->bones[0].setup.x, 100);
    ASSERT_EQ(flag->slots.size(), 3U);
    EXPECT_EQ(flag->slots[1].displays.size(), 2U);
    EXPECT_EQ(flag->slots[1].displays[0].image, "flagRed");
    EXPECT_EQ(flag->slots[0].displays[0].pivotY, 40);
    // A pivot left out of the file stays empty instead of becoming 0, so the user of the data can
    // tell the two apart and choose a default.
    EXPECT_FALSE(flag->slots[1].displays[0].pivotX.has_value());
    EXPECT_EQ(flag->slots[2].displayIndex, -1);  // no displays: shows nothing
    const AnimationData* normal = flag->animation("normal");
    ASSERT_NE(normal, nullptr);
    EXPECT_EQ(normal->playTimes, 0);
    EXPECT_EQ(normal->duration, 1);                                              // from the last key
    // Animation lists have their own numbering: entry 0 here is the rotated bone, while the
    // armature's bone 0 is the root. Likewise slot entry 0 of "wave" belongs to the flag, which is
    // slot 1 of the armature. The key's 30 degrees become pi / 6.
    EXPECT_NEAR(normal->bones[0].rotate[1].value, std::numbers::pi / 6, 1e-12);  // degrees in the file
    EXPECT_EQ(flag->animation("wave")->slots[0].color[1].value, 0x0000FFU);
    EXPECT_EQ(flag->animation("intro")->bones[0].translate[0].ease, platform::tween::Ease::QuadOut);
    EXPECT_EQ(result.data->armature("nothing"), nullptr);
}

// One faulty input. The label only shows up in the trace of a failure, and the message is a
// fragment that the error must contain, not the whole text.
struct BadCase {
    const char* what;
    std::string text;
    std::string message;
};

// Wraps bones in a document with one armature. The rest goes in right after the closing bracket of
// the bone list, so it must start with its own comma, as in ,"slots":[...].
std::string armature(const std::string& bones, const std::string& rest = "") {
    return R"({"armatures":[{"name":"a","bones":[)" + bones + "]" + rest + "}]}";
}

TEST(SkeletonParserTest, ReportsWhatIsWrongAndWhere) {
    // Some oversized numbers are picked so that cutting them to 32 bits would give a value that
    // looks valid: 4294967296 would become 0, the first display, and 4294967297 a play count of 1.
    // A single display allows only index 0, so index 1 is already out of range.
    const std::vector<BadCase> cases{
        {"not JSON", R"({"armatures": [)", "not valid JSON"},
        {"no armatures", R"({"name": "x"})", "missing \"armatures\""},
        {"not an object", "[1, 2]", "not a JSON object"},
        {"unknown parent", armature(R"({"name":"arm","parent":"body"})"),
         R"(armature "a": bone "arm": unknown parent "body")"},
        {"parent after child", armature(R"({"name":"arm","parent":"body"},{"name":"body"})"),
         "unknown parent \"body\""},
        {"duplicate bone", armature(R"({"name":"b"},{"name":"b"})"), "bone \"b\": appears twice"},
        {"wrong type", armature(R"({"name":"b","x":"left"})"), R"(bone "b": "x" is not a number)"},
        {"bone without name", armature(R"({"x":1})"), "missing \"name\""},
        {"slot on unknown bone", armature(R"({"name":"b"})", R"(,"slots":[{"name":"s","bone":"c"}])"),
         R"(slot "s": unknown bone "c")"},
        {"bad colour", armature(R"({"name":"b"})", R"(,"slots":[{"name":"s","bone":"b","color":"red"}])"),
         "\"color\" is not a colour"},
        {"display index out of range",
         armature(R"({"name":"b"})",
                  R"(,"slots":[{"name":"s","bone":"b","displayIndex":1,"displays":[{"image":"i"}]}])"),
         "display index 1 is out of range"},
        {"animation of unknown bone",
         armature(R"({"name":"b"})", R"(,"animations":[{"name":"go","bones":{"c":{"rotate":[{"time":0}]}}}])"),
         R"(animation "go": bone "c": unknown bone)"},
        {"unknown easing",
         armature(R"({"name":"b"})",
                  R"(,"animations":[{"name":"go","bones":{"b":{"rotate":[{"time":0,"ease":"wobbly"}]}}}])"),
         R"(track "rotate": unknown easing "wobbly")"},
        {"keys out of order",
         armature(R"({"name":"b"})",
                  R"(,"animations":[{"name":"go","bones":{"b":{"scale":[{"time":1},{"time":0.5}]}}}])"),
         "keys are not in increasing time order"},
        {"negative play count", armature(R"({"name":"b"})", R"(,"animations":[{"name":"go","playTimes":-2}])"),
         "\"playTimes\" is negative"},
        // Numbers beyond their field's range are errors, never cut to fit.
        {"number beyond a double", armature(R"({"name":"b","x":1e999})"), "not valid JSON"},
        {"negative number beyond a double", R"({"armatures":[],"n":-1e999})", "not valid JSON"},
        {"display index beyond 32 bits",
         armature(R"({"name":"b"})",
                  R"(,"slots":[{"name":"s","bone":"b","displayIndex":4294967296,"displays":[{"image":"i"}]}])"),
         R"(slot "s": "displayIndex" is out of range: 4294967296)"},
        {"display index below 32 bits",
         armature(R"({"name":"b"})",
                  R"(,"slots":[{"name":"s","bone":"b","displayIndex":-4294967296,"displays":[{"image":"i"}]}])"),
         R"("displayIndex" is out of range: -4294967296)"},
        {"display index just above int",
         armature(R"({"name":"b"})", R"(,"slots":[{"name":"s","bone":"b","displayIndex":2147483648}])"),
         R"("displayIndex" is out of range: 2147483648)"},
        {"play count beyond 32 bits",
         armature(R"({"name":"b"})", R"(,"animations":[{"name":"go","playTimes":4294967297}])"),
         R"(animation "go": "playTimes" is out of range: 4294967297)"},
        {"play count beyond 64 bits",
         armature(R"({"name":"b"})", R"(,"animations":[{"name":"go","playTimes":18446744073709551615}])"),
         R"("playTimes" is out of range: 18446744073709551615)"},
        {"display key beyond 32 bits",
         armature(R"({"name":"b"})",
                  R"(,"slots":[{"name":"s","bone":"b","displays":[{"image":"i"}]}],)"
                  R"("animations":[{"name":"go","slots":{"s":{"display":[{"time":0,"value":4294967296}]}}}])"),
         R"(slot "s": track "display": "value" is out of range: 4294967296)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto result = SkeletonParser::parse(c.text);
        EXPECT_FALSE(result);
        EXPECT_NE(result.error.find(c.message), std::string::npos) << result.error;
        // With a start position of 0, rfind can match only at the very beginning, so this tests
        // for the prefix.
        EXPECT_EQ(result.error.rfind("skeleton data: ", 0), 0U) << result.error;
    }
}

TEST(SkeletonParserTest, WholeNumbersAtTheEdgesOfTheirRange) {
    // 2147483647 is the largest value a 32-bit int holds, so it must still be accepted unchanged.
    const auto result = SkeletonParser::parse(armature(
        R"({"name":"b"})", R"(,"animations":[{"name":"long","playTimes":2147483647},{"name":"once","playTimes":1}])"));
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(result.data->armatures[0].animation("long")->playTimes, 2147483647);
    EXPECT_EQ(result.data->armatures[0].animation("once")->playTimes, 1);
}

TEST(SkeletonParserTest, Colours) {
    EXPECT_EQ(SkeletonParser::parseColor("#FF8000"), 0xFF8000U);
    EXPECT_EQ(SkeletonParser::parseColor("#ff8000"), 0xFF8000U);
    // "#-12345" has the right length, so it is refused only if the characters after the # must all
    // be hex digits; a number reader that accepts a sign would let it pass.
    for (const char* bad : {"FF8000", "#FF80", "#FF80000", "#GG0000", "#-12345", ""}) {
        EXPECT_FALSE(SkeletonParser::parseColor(bad).has_value()) << bad;
    }
}

}  // namespace
