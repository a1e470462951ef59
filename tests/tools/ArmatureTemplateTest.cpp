// The armature writer's templates: one template and a line of numbers give an armature the game's skeleton
// reader takes; errors name the recipe line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "armature/ArmatureTemplate.hpp"
#include "platform/skeleton/SkeletonParser.hpp"
#include "support/TempFolderTest.hpp"

namespace {

using tools::ArmatureTemplate;

/// A frame half: its picture by stage number, its width and the intro's length from the line's numbers.
constexpr std::string_view kHalf = R"({
  "name": "template",
  "bones": [ { "name": "root", "scaleX": {{3*s}}, "scaleY": {{3*s}} } ],
  "slots": [ { "name": "pic", "bone": "root",
               "displays": [ { "image": "half_{{k}}", "pivotX": {{w/2 - 2}}, "pivotY": 0 } ] } ],
  "animations": [ { "name": "intro", "duration": {{t}},
                    "bones": { "root": { "scale": [ { "time": 0, "x": 0.8, "y": 0.8 }, { "time": {{t}} } ] } } } ]
})";

// The fixture adds only file writing; `dir_` comes from TempFolderTest and serves both as the
// place of the recipe and as the template folder handed to `fromRecipe`.
class ArmatureRecipes : public e2e_test::TempFolderTest {
protected:
    std::string write(const std::string& name, std::string_view text) {
        const auto path = dir_ / name;
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the path goes to a reader. Opening it this way empties an older file
        // of the same name, which lets a test write the same recipe name repeatedly.
        std::ofstream(path) << text;
        return path.string();
    }
};

TEST_F(ArmatureRecipes, EachLineFillsItsTemplateAndNamesTheArmature) {
    write("half.armature", kHalf);
    const auto recipe = write("armatures.txt",
                              "# two halves from one template\n"
                              "1_topUI  half.armature  k=1 w=180 s=1 t=0.7\n"
                              "2_topUI  half.armature  k=2 w=90.5 s=0.5 t=1.25\n");
    // The recipe is passed as a full path but names its templates by bare file name, so the second
    // argument has to be the folder that holds them.
    const auto armatures = ArmatureTemplate::fromRecipe(recipe, dir_.string());
    ASSERT_EQ(armatures.size(), 2U);
    EXPECT_EQ(armatures[0]["name"], "1_topUI");
    EXPECT_EQ(armatures[0]["slots"][0]["displays"][0]["image"], "half_1");
    // For w=180 the template's w/2 - 2 gives 90 - 2 = 88, as a JSON number and not a string.
    EXPECT_EQ(armatures[0]["slots"][0]["displays"][0]["pivotX"], 88);
    EXPECT_EQ(armatures[0]["bones"][0]["scaleX"], 3);
    EXPECT_EQ(armatures[1]["name"], "2_topUI");
    EXPECT_EQ(armatures[1]["slots"][0]["displays"][0]["image"], "half_2");
    // The fractional width must survive: 90.5/2 - 2 = 45.25 - 2 = 43.25.
    EXPECT_DOUBLE_EQ(armatures[1]["slots"][0]["displays"][0]["pivotX"].get<double>(), 43.25);
    EXPECT_DOUBLE_EQ(armatures[1]["animations"][0]["duration"].get<double>(), 1.25);

    // The parser takes a whole library as text, so the armatures are wrapped under a name and
    // dumped before they are handed to it.
    nlohmann::ordered_json library{{"name", "dbFrames"}, {"armatures", armatures}};
    const auto parsed = platform::skeleton::SkeletonParser::parse(library.dump());
    ASSERT_TRUE(parsed) << parsed.error;
    EXPECT_EQ(parsed.data->armatures.size(), 2U);
}

TEST_F(ArmatureRecipes, ErrorsNameTheRecipeLine) {
    write("half.armature", kHalf);
    // With k=1 this expands to an object whose bracket and brace never close, so the filling
    // succeeds and the JSON step is what fails.
    write("broken.armature", R"({ "bones": [ {{k}} )");
    // This one expands to the valid JSON "[ 1 ]", so only a check for an object at the top can
    // refuse it.
    write("list.armature", R"([ {{k}} ])");
    // `line` is the whole text of a recipe and `says` is the part of the message that must appear
    // in the error.
    struct Bad {
        const char* line;
        const char* says;
    };
    for (const Bad& bad :
         {Bad{"a half.armature k=1 w=2 s=1\n", "unknown name t"},
          Bad{"a half.armature k=1 w=2 s=1 t=x\n", "parameter t is not a number"},
          Bad{"a half.armature k=1 w=2 s=1 t=1s\n", "parameter t is not a number"},
          Bad{"a broken.armature k=1\n", "not JSON"}, Bad{"a list.armature k=1\n", "not an armature object"},
          Bad{"a\n", "expected name template"},
          Bad{"a half.armature k=1 w=2 s=1 t=1\na half.armature k=2 w=2 s=1 t=1\n", "already made on line 1"},
          Bad{"a missing.armature\n", "missing.armature"}}) {
        const auto recipe = write("armatures.txt", bad.line);
        try {
            (void)ArmatureTemplate::fromRecipe(recipe, dir_.string());
            // Reached only if nothing was thrown. It records the failure and lets the loop go on
            // to the other cases.
            ADD_FAILURE() << "accepted: " << bad.line;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(bad.says), std::string::npos) << e.what();
            // A template that cannot be found only has to be named itself; the other cases must
            // also carry the recipe's file name followed by a colon.
            if (std::string(bad.says) != "missing.armature") {
                EXPECT_NE(std::string(e.what()).find("armatures.txt:"), std::string::npos) << e.what();
            }
        }
    }
}

}  // namespace
