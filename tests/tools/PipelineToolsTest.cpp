// The asset pipeline's own logic: SVG template expressions, rectangle packing and sound recipes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/RectPacker.hpp"
#include "common/SvgTemplate.hpp"
#include "sound/SoundRecipe.hpp"

namespace {

using tools::RectPacker;
using tools::SoundRecipe;
using tools::SvgTemplate;

// `text` is the template and `expanded` the exact string it must become, number formatting
// included.
struct ExpressionCase {
    const char* text;
    const char* expanded;
};

class TemplateExpansion : public ::testing::TestWithParam<ExpressionCase> {};

TEST_P(TemplateExpansion, FillsTheExpressions) {
    // With these values min(W, H) - max(r, 2*r) is 80 - 24 = 56, W+H*2 is 80 + 320 = 400, and
    // (W+H)*2 is 480. Whole results are printed without a decimal point, and a third is cut to
    // four places.
    const SvgTemplate::Variables vars{{"W", 80}, {"H", 160}, {"r", 12}};
    EXPECT_EQ(SvgTemplate::expand(GetParam().text, vars), GetParam().expanded);
}

INSTANTIATE_TEST_SUITE_P(Cases, TemplateExpansion,
                         ::testing::Values(ExpressionCase{"<rect width=\"{{W-1}}\"/>", "<rect width=\"79\"/>"},
                                           ExpressionCase{"{{W+H*2}} {{(W+H)*2}}", "400 480"},
                                           ExpressionCase{"{{-r/8}}", "-1.5"}, ExpressionCase{"{{1/3}}", "0.3333"},
                                           ExpressionCase{"{{min(W, H) - max(r, 2*r)}}", "56"},
                                           ExpressionCase{"no expressions at all", "no expressions at all"},
                                           ExpressionCase{"{{ W }}{{H}}", "80160"}));

TEST(TemplateErrors, RefuseWhatCannotBeComputed) {
    const SvgTemplate::Variables vars{{"W", 80}};
    // In turn: an unknown name, a division by zero, a missing operand, an open bracket, two values
    // with no operator, unclosed braces and a function short of an argument.
    for (const char* bad : {"{{X}}", "{{W/0}}", "{{W+}}", "{{(W}}", "{{W W}}", "{{W", "{{min(W)}}"})
        EXPECT_THROW((void)SvgTemplate::expand(bad, vars), std::runtime_error) << bad;
}

TEST(RectPacking, PlacesEveryRectangleApartOnTheSmallestPage) {
    std::vector<RectPacker::Size> sizes;
    // The remainders spread widths over 10 to 59 and heights over 8 to 47, the same on every run,
    // so a failure can be repeated.
    for (int i = 0; i < 60; ++i) sizes.push_back({10 + (i * 7) % 50, 8 + (i * 11) % 40});
    const auto page = RectPacker::pack(sizes, 1024);
    ASSERT_TRUE(page.has_value());
    // The limit passed in is 1024 a side, so a packer that simply returned the largest page would
    // fail: this allows a quarter of that area.
    EXPECT_LE(page->width * page->height, 512 * 512);
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        // Placements are expected in the order of the input sizes, so index `i` speaks of the same
        // rectangle in both lists.
        const auto& a = page->placements[i];
        EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + sizes[i].width <= page->width &&
                    a.y + sizes[i].height <= page->height);
        for (std::size_t j = i + 1; j < sizes.size(); ++j) {
            const auto& b = page->placements[j];
            // Two rectangles are apart if one ends at or before the other's start along either
            // axis. Touching edges are allowed.
            const bool apart = a.x + sizes[i].width <= b.x || b.x + sizes[j].width <= a.x ||
                               a.y + sizes[i].height <= b.y || b.y + sizes[j].height <= a.y;
            EXPECT_TRUE(apart) << i << " and " << j;
        }
    }
}

TEST(RectPacking, ReportsWhenThePicturesDoNotFit) {
    EXPECT_FALSE(RectPacker::pack({{300, 300}, {300, 300}}, 256).has_value());
    // An empty list is a success and gives a page, unlike pictures that do not fit.
    EXPECT_TRUE(RectPacker::pack({}, 256).has_value());
}

class RecipeFiles : public ::testing::Test {
protected:
    std::string write(const std::string& name, const std::string& text) {
        // Unique per process, so test runs side by side do not share files.
        const auto path =
            std::filesystem::temp_directory_path() / ("soliva-recipe-" + std::to_string(::getpid()) + "-" + name);
        std::ofstream(path) << text;
        // Each path is noted so that `TearDown` can delete it, which also runs when an assertion
        // has ended the test early.
        written_.push_back(path);
        return path.string();
    }
    void TearDown() override {
        // A name written several times is listed several times; removing a file that is already
        // gone only returns false.
        for (const auto& p : written_) std::filesystem::remove(p);
    }
    std::vector<std::filesystem::path> written_;
};

TEST(SoundPitch, ReadsNoteNamesAndHertz) {
    // Notes follow equal temperament from A4: C4 lies nine semitones lower, 440 * 2^(-9/12) =
    // 261.6256, and Bb3 eleven lower. A bare number is taken as hertz.
    EXPECT_NEAR(SoundRecipe::pitch("A4"), 440, 1e-9);
    EXPECT_NEAR(SoundRecipe::pitch("C4"), 261.6256, 1e-3);
    EXPECT_NEAR(SoundRecipe::pitch("F#5"), 739.9888, 1e-3);
    EXPECT_NEAR(SoundRecipe::pitch("Bb3"), 233.0819, 1e-3);
    EXPECT_NEAR(SoundRecipe::pitch("1200"), 1200, 1e-9);
    for (const char* bad : {"H4", "C", "", "x#4"}) EXPECT_THROW((void)SoundRecipe::pitch(bad), std::exception) << bad;
}

TEST_F(RecipeFiles, AnEffectRecipeGivesItsVoicesAndLength) {
    const auto path = write("effect.sound",
                            "# two notes\nlength 0.5\ntone sine A4 at 0 for 0.2 gain 0.4 lowpass 2000\n"
                            "chord triangle C5 E5 G5 at 0.1 for 0.3\narp sine C6 E6 at 0.2 step 0.1 for 0.1\n");
    const auto recipe = SoundRecipe::read(path);
    EXPECT_DOUBLE_EQ(recipe.length(), 0.5);
    EXPECT_FALSE(recipe.loops());
    // One tone, three chord notes and two arpeggio notes, listed in the order of the recipe's
    // lines.
    ASSERT_EQ(recipe.voices().size(), 6U);
    EXPECT_EQ(recipe.voices()[0].filter, tools::Voice::Filter::LowPass);
    // The chord line names no gain, so 0.5 is the default, and three notes get about 0.289 each.
    EXPECT_NEAR(recipe.voices()[1].gain, 0.5 / std::sqrt(3.0), 1e-9);  // a chord shares its gain
    // The start at 0.2 plus one step of 0.1.
    EXPECT_DOUBLE_EQ(recipe.voices()[5].start, 0.3);                   // the arpeggio's second note
    // Half a second at 44100 frames a second.
    EXPECT_EQ(recipe.render().frames(), 22050U);
}

TEST_F(RecipeFiles, ErrorsNameTheFileAndLine) {
    struct Bad {
        const char* text;
        const char* says;
    };
    for (const Bad& bad : {Bad{"length 1\ntone sine A4 at 0\n", ":2: expected 'for SECONDS'"},
                           Bad{"length 1\nwobble\n", ":2: unknown line 'wobble'"},
                           Bad{"length 1\ntone buzz A4 at 0 for 1\n", ":2: unknown wave buzz"},
                           Bad{"tone sine A4 at 0 for 1\n", "no length"},
                           Bad{"length 1\ntone sine A4 at 0 for 1 shimmer 2\n", ":2: unexpected 'shimmer'"}}) {
        const auto path = write("bad.sound", bad.text);
        try {
            (void)SoundRecipe::read(path);
            ADD_FAILURE() << "accepted: " << bad.text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(bad.says), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
}

TEST_F(RecipeFiles, AMusicLengthMustMatchItsBars) {
    // A beat at tempo 120 lasts 0.5 s, so two bars of four beats come to 4 s against the 5 s
    // claimed.
    const auto path = write("short.music", "tempo 120\nbeats 4\nbars 2\nlength 5\n");
    EXPECT_THROW((void)SoundRecipe::read(path), std::runtime_error);  // 2 bars at 120 are 4 s
}

TEST_F(RecipeFiles, MusicRingingPastTheEndContinuesAtTheStart) {
    // One bar of 2 s; a long note starts in its second half and rings on past the end.
    const auto path = write("loop.music",
                            "tempo 120\nbeats 4\nbars 1\nlength 2\ninstrument tone sine release 0.01\n"
                            "notes tone 1 r:3 A4:2\n");
    // After three beats of rest the note starts at 1.5 s and lasts two beats, to 2.5 s. The 0.5 s
    // past the end has to be mixed into the start of the loop.
    const auto recipe = SoundRecipe::read(path);
    EXPECT_TRUE(recipe.loops());
    EXPECT_TRUE(recipe.stereo());
    const auto buffer = recipe.render();
    ASSERT_EQ(buffer.frames(), 88200U);
    // Writes an empty file first just to get a path that `TearDown` will delete; `writeWav` then
    // fills it.
    const auto wav = write("loop.wav", "");
    buffer.writeWav(wav, false);
    std::ifstream in(wav, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    // A header of 44 bytes, then two bytes per frame: the file holds a single 16-bit channel
    // although the recipe is stereo.
    ASSERT_EQ(bytes.size(), 44U + 88200U * 2);
    auto sample = [&](std::size_t frame) {
        // Puts the two bytes together low byte first. Going through `unsigned char` stops a
        // negative low byte from overwriting the high one, and the outer cast brings back the
        // sign.
        return static_cast<std::int16_t>(static_cast<unsigned char>(bytes[44 + frame * 2]) |
                                         (static_cast<unsigned char>(bytes[45 + frame * 2]) << 8));
    };
    int loudStart = 0;
    int loudMiddle = 0;
    // The first 4410 frames are 0 to 0.1 s, inside the wrapped tail. The second window is 0.5 to
    // 0.6 s, after the tail's half second is over.
    for (std::size_t i = 0; i < 4410; ++i) loudStart = std::max(loudStart, std::abs(static_cast<int>(sample(i))));
    for (std::size_t i = 22050; i < 26460; ++i)
        loudMiddle = std::max(loudMiddle, std::abs(static_cast<int>(sample(i))));
    EXPECT_GT(loudStart, 10000);  // the tail of the note, wrapped round
    EXPECT_EQ(loudMiddle, 0);     // before the note begins
}

}  // namespace
