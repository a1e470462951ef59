// Every lesson text of every locale through the narrator's fitting and walk on the build's bubbles and book
// faces: each text's shape is reported, every shape is reached by some text and no text overflows its bubble.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "NarratorArt.hpp"
#include "puzzle/widgets/Narrator.hpp"
#include "puzzle/widgets/PopupBacking.hpp"

namespace widgets_test {
namespace {

using puzzle::widgets::Narrator;

// Each name is also the directory that textsOf reads and the argument that decides the book face.
const std::vector<std::string> kLocales = {"de-DE", "en-UK", "en-US", "es-ES", "fr-FR", "it-IT", "ru-RU"};

/// A lesson text as the script shows it: its font size and least bubble width.
struct Lesson {
    std::string_view key;
    double fontSize = 28;
    double minWidth = 0;
};

// Fields left out take the defaults of Lesson: a bare key means size 28 and no least width, and
// {"level0fue_haikuUnveil", 25} means size 25 and still no least width.
const std::vector<Lesson> kLessons = {
    {"level0fue_beforeSettingOff"},
    {"level0fue_conception", 28, 360},
    {"level0fue_dragsOneOrangePiece"},
    {"level0fue_smallPiecesMergeWithOtherSmalls"},
    {"level0fue_dragsOneToOtherInOneMove"},
    {"level0fue_dontSwapDoOneMove"},
    {"level0fue_moveThroughManyGreyPieces"},
    {"level0fue_haikuUnveil", 25},
    {"level0fue_pushThroughThreeInOneDrag"},
    {"level0fue_memorizeLargeAndLargeMustAlign", 28, 370},
    {"level0fue_navigateAllPiecesInOneDrag"},
    {"level0fue_victoriousDemandMoreChallenge"},
    {"level0fue_mergesTheseTwoSmalls"},
    {"level0fue_notesPiecesMergeScoresCombine"},
    {"level0fue_curiouslyMakesSquare"},
    {"level0fue_giantLargesSplitBack", 25, 456},
    {"level0fue_onlyWayToIncreaseScore"},
    {"level0fue_playerFullyConceived"},
    {"level1fue_guidesDefineWorld", 28, 408},
    {"level1fue_theirTotalScoreSum"},
    {"level1fue_keepEyeOnMoves"},
    {"level4fue_finalStageOfMetamorph"},
    {"contextfue_howManyMoreMoves"},
    {"contextfue_onlyOneChanceForExtraMoves"},
    {"contextfue_pushThroughAllWithoutReleasing"},
    {"contextfue_largeAndLargeMustAlign", 23, 456},
};

/// The design canvas a bubble must stay inside.
constexpr double kCanvasWidth = 480;
// Half of this, 381, is the tallest a bubble may be in the test below.
constexpr double kCanvasHeight = 762;

// Runs every pair of locale and lesson through one showSpeechAt call and measures the result at
// once, without advancing time. Nothing is drawn, so an 8 by 8 canvas is enough. The counts in
// `uses` run across all locales and are judged after the loops.
TEST(NarratorLocales, EveryLessonTextGetsABubbleItFitsAndEveryShapeIsUsed) {
    NarratorArt art(8, 8);
    std::array<int, Narrator::BUBBLE_NAMES.size()> uses{};
    std::string table = "shape per lesson text (0 small, 1 fue, 2 square, 3 big horizontal, 4 big vertical)\n";
    table += "locale  " + std::string(48, ' ') + "shape  text W x H   bubble W x H\n";
    for (const auto& locale : kLocales) {
        // The face is switched before the narrator is built, so whatever it reads from FontTypes
        // while it is constructed or initialized already belongs to this locale.
        NarratorArt::useFacesOf(locale);
        auto narrator = std::make_shared<Narrator>(art.world.managers);
        narrator->initialize();
        art.world.content->addChild(narrator);
        const auto texts = NarratorArt::textsOf(locale);
        for (const auto& lesson : kLessons) {
            // The map compares with std::less<>, so the string_view key is looked up without
            // building a string.
            const auto text = texts.find(lesson.key);
            // A missing text ends the whole test here, before the table is printed. The static
            // book face is still restored then, by the destructor of `art`.
            ASSERT_NE(text, texts.end()) << locale << " has no text " << lesson.key;
            // One narrator shows all lessons of a locale in turn, so a bubble is often stretched
            // again after an earlier message. The sizes below hold just if a stretch starts from
            // the frame's original size and not from the last one.
            narrator->showSpeechAt(240, 300, text->second, 0, lesson.fontSize, lesson.minWidth, 0, true);
            const auto& field = *narrator->speechText();
            const auto drawn = narrator->speechText()->textBounds();
            const auto& bubble = narrator->currentPopupBacking();
            ASSERT_NE(bubble, nullptr) << locale << " " << lesson.key;
            // The size on the canvas is the frame's unstretched size times its scale: a frame 198
            // wide at scaleX 2 covers 396.
            const double bubbleWidth = bubble->originalDimensions().x * bubble->scaleX;
            const double bubbleHeight = bubble->originalDimensions().y * bubble->scaleY;
            const auto& backings = narrator->popupBackings();
            // The position in popupBackings is the shape's number, the same index that
            // BUBBLE_NAMES uses. A bubble not in the list gives the list's size, which the
            // assertion below must stop before it indexes `uses`.
            const auto shape =
                static_cast<std::size_t>(std::find(backings.begin(), backings.end(), bubble) - backings.begin());
            ASSERT_LT(shape, uses.size());
            ++uses[shape];
            char line[256];
            // Writes at most 255 characters and the terminator, so a longer key would be cut and
            // not run past the buffer.
            std::snprintf(line, sizeof line, "%-7s %-48s %zu  %6.1f x %5.1f  %5.1f x %5.1f\n", locale.c_str(),
                          std::string(lesson.key).c_str(), shape, drawn.width, drawn.height, bubbleWidth, bubbleHeight);
            table += line;
            // The text stays inside its box (no line is cut or runs out), the bubble around it and on the canvas.
            EXPECT_LE(drawn.width, field.boxWidth() + 1e-6) << locale << " " << lesson.key;
            // The slack of 1e-6 here and in the checks around it absorbs floating-point rounding;
            // it does not admit a visible overflow.
            EXPECT_LE(drawn.height, field.boxHeight() + 1e-6) << locale << " " << lesson.key;
            // The padding is the total added to the text's size, not an amount for each side.
            EXPECT_GE(bubbleWidth, drawn.width + Narrator::kBubblePadding - 1e-6) << locale << " " << lesson.key;
            EXPECT_GE(bubbleHeight, drawn.height + Narrator::kBubblePadding - 1e-6) << locale << " " << lesson.key;
            EXPECT_LE(bubbleWidth, kCanvasWidth) << locale << " " << lesson.key << " runs off the canvas";
            EXPECT_LE(bubbleHeight, kCanvasHeight / 2) << locale << " " << lesson.key << " covers half the board";
        }
        // Released before the next locale builds its own narrator with another face, so no pending
        // tween of this one runs on.
        narrator->destroy();
    }
    NarratorArt::useFacesOf("en-US");
    // One text in one locale is enough to count a shape as reached. A change to the fitting or the
    // walk that makes a bubble unreachable shows up here, even though every text still fits.
    for (std::size_t shape = 0; shape < uses.size(); ++shape)
        EXPECT_GT(uses[shape], 0) << "no lesson text reaches " << Narrator::BUBBLE_NAMES[shape];
    std::string counts = "uses per shape:";
    for (std::size_t shape = 0; shape < uses.size(); ++shape)
        counts += " " + std::string(Narrator::BUBBLE_NAMES[shape]) + " " + std::to_string(uses[shape]);
    std::printf("%s%s\n", table.c_str(), counts.c_str());
}

}  // namespace
}  // namespace widgets_test
