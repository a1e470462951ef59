// The narrator: the width fitting and the bubble walk as tables over small fixtures, then a message shown on
// the build's bubbles and book face (the hint's timing and cancellation, the text's pop, reusing and changing
// shapes, the sizes it is given) and its release; the five shapes drawn as goldens.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "NarratorArt.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "platform/display/Quad.hpp"
#include "puzzle/widgets/Narrator.hpp"
#include "puzzle/widgets/PopupBacking.hpp"
#include "support/GoldenImage.hpp"

namespace widgets_test {
namespace {

using platform::geom::Point;
using puzzle::widgets::Narrator;
using puzzle::widgets::PopupBacking;

/// Words of these widths laid out greedily in a box, one space 10 wide, lines 30 high; a word wider than the box
/// takes a line of its own.
Narrator::Measure wordsOf(std::vector<double> words) {
    return [words = std::move(words)](double box) {
        // Starts with one empty line, so no words at all still measure 0 by 30 and max_element has
        // something to point at.
        std::vector<double> lines{0};
        for (const double word : words) {
            // Taken anew for each word, because the push_back below may move the vector's storage
            // and leave this reference dangling.
            double& line = lines.back();
            const double wider = line == 0 ? word : line + 10 + word;
            // The test for an empty line lets a word wider than the box be placed; the next word
            // then exceeds the box and starts a new line.
            if (line == 0 || wider <= box) {
                line = wider;
            } else {
                lines.push_back(word);
            }
        }
        return Narrator::TextSize{*std::max_element(lines.begin(), lines.end()), 30.0 * lines.size()};
    };
}

// The boxes tried after 360 are 216, 266.4 and 316.8, in that order. The first that keeps the line
// count of 360 and draws narrower wins, and the shift is half of what the box lost: (360 - 266.4)
// / 2 = 46.8.
TEST(Narrator, FitsTheFirstNarrowerBoxThatKeepsTheLineCountAndDrawsNarrower) {
    struct Case {
        const char* what;
        Narrator::Measure measure;
        double box;
        double shift;
    };
    // A measure that answers by box width, for the line-height tolerance.
    const auto heights = [](double at360, double at216) {
        // The second height answers for every box other than 360, so with 61 all three narrower
        // boxes count as taller and the text keeps 360.
        return Narrator::Measure([at360, at216](double box) {
            return Narrator::TextSize{box - 20, box == 360 ? at360 : at216};
        });
    };
    // Six words of 80 take two lines at 360, three at 216 and two again at 266.4, each 260 wide.
    // Words {150, 150, 40, 100} need three lines until 316.8 gives 310 and 150. Three words of 150
    // also make 310 and 150 at 316.8, but that is what 360 already draws, so nothing gets narrower
    // and the box stays 360.
    for (const Case& c : {
             Case{"one line is never narrowed", wordsOf({100, 100}), 360, 0},
             Case{"a long one-liner neither", wordsOf({100, 100, 100, 30}), 360, 0},
             Case{"two lines kept at 216", wordsOf({100, 100, 100, 60}), 216, 72},
             Case{"two lines at 266.4 but three at 216", wordsOf({80, 80, 80, 80, 80, 80}), 266.4, 46.8},
             Case{"two lines only at 316.8", wordsOf({150, 150, 40, 100}), 316.8, 21.6},
             Case{"every narrower box adds a line", wordsOf({150, 150, 150}), 360, 0},
             Case{"drawn under one unit taller counts as the same lines", heights(60, 60.9), 216, 72},
             Case{"one unit taller is another line", heights(60, 61), 360, 0},
         }) {
        const auto fit = Narrator::fitWidth(c.measure);
        EXPECT_NEAR(fit.boxWidth, c.box, 1e-9) << c.what;
        EXPECT_NEAR(fit.shiftX, c.shift, 1e-9) << c.what;
        // Exact equality is right here: the same measure is asked again with the same box, so both
        // sides come from the same arithmetic.
        EXPECT_EQ(fit.drawn.width, c.measure(fit.boxWidth).width) << c.what << ": the size drawn in the chosen box";
    }
}

// The difference of a shape is the larger of its width and height differences. The walk starts
// from a best of 1000 and stops at the first shape that is not strictly closer than the one before
// it.
TEST(Narrator, WalksTheShapesInOrderWhileEachIsStrictlyCloser) {
    const std::vector<Point> growing{{100, 100}, {200, 200}, {300, 300}, {400, 400}, {500, 500}};
    // A close shape late in the list behind a farther one.
    const std::vector<Point> broken{{100, 100}, {400, 100}, {200, 100}, {300, 300}, {210, 100}};
    struct Case {
        const char* what;
        // A reference to one of the two vectors above, which live until the test ends.
        const std::vector<Point>& sizes;
        Point target;
        std::size_t chosen;
    };
    // For the target 210 by 190 the differences are 110, 10 and 110, so the walk stops with shape
    // 1. For 200 by 390 they are 290, 190, 100 and 200, which gives shape 2; adding width and
    // height would tie shapes 1 and 2 at 190 and stop earlier. For 1099 by 1099 the first is 999,
    // just below the starting 1000, and the rest keep falling.
    for (const Case& c : {
             Case{"the first fits", growing, {100, 100}, 0},
             Case{"the second is closer, the third is not", growing, {210, 190}, 1},
             Case{"the walk passes all five", growing, {500, 520}, 4},
             Case{"equal differences stop at the earlier shape", growing, {150, 150}, 0},
             Case{"the larger of the two differences counts", growing, {200, 390}, 2},
             Case{"every difference is 1000 or more", growing, {2000, 100}, 0},
             Case{"just under 1000 starts the walk", growing, {1099, 1099}, 4},
             Case{"a late exact shape is not reached past a farther one", broken, {210, 100}, 0},
         })
        EXPECT_EQ(Narrator::pickBubble(c.sizes, c.target.x, c.target.y), c.chosen) << c.what;
}

// Compares pointers, not sizes. With no current bubble, as after disappear, the result is the
// number of shapes and not a valid index.
std::size_t shapeOf(const Narrator& narrator) {
    const auto& backings = narrator.popupBackings();
    return static_cast<std::size_t>(std::find(backings.begin(), backings.end(), narrator.currentPopupBacking()) -
                                    backings.begin());
}

// originalDimensions leaves the stretch out, so the scale has to be multiplied in to get what is
// seen.
Point stretchedSize(const PopupBacking& bubble) {
    return {bubble.originalDimensions().x * bubble.scaleX, bubble.originalDimensions().y * bubble.scaleY};
}

// A narrator that is initialized and on the content layer, with no message yet. `art` is declared
// before `narrator`, so the narrator goes first on destruction, while the world and its managers
// still exist. The default canvas suits tests that draw nothing.
struct Shown {
    explicit Shown(int width = 8, int height = 8) : art(width, height) {
        narrator = std::make_shared<Narrator>(art.world.managers);
        narrator->initialize();
        art.world.content->addChild(narrator);
    }
    NarratorArt art;
    std::shared_ptr<Narrator> narrator;
};

// These two texts must keep landing on different shapes at the default size; the test of reopening
// and changing shapes asserts it.
constexpr std::string_view kShort = "Merge these two small pieces.";
constexpr std::string_view kLong = "Drag one orange piece all the way to the other in a single move.";

TEST(Narrator, StartsHiddenAndStaysVisibleOnceAMessageWasShown) {
    Shown shown;
    auto& narrator = *shown.narrator;
    EXPECT_FALSE(narrator.visible);
    EXPECT_FALSE(narrator.touchable);
    EXPECT_EQ(narrator.currentPopupBacking(), nullptr);
    ASSERT_EQ(narrator.popupBackings().size(), 5U);
    // Child order is drawing order: the five bubbles take 0 to 4, so the speech at 5 and the hint
    // at 6 lie above whichever bubble is open.
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(narrator.getChildIndex(narrator.popupBackings()[i].get()), static_cast<int>(i));
        EXPECT_GT(narrator.popupBackings()[i]->originalDimensions().x, 0) << Narrator::BUBBLE_NAMES[i];
    }
    EXPECT_EQ(narrator.getChildIndex(narrator.speechText().get()), 5);
    EXPECT_EQ(narrator.getChildIndex(narrator.instructionsText().get()), 6);

    narrator.showSpeechAt(240, 300, kShort);
    EXPECT_TRUE(narrator.visible);
    narrator.disappear();
    EXPECT_TRUE(narrator.visible) << "closing leaves the narrator's own flag";
    EXPECT_EQ(narrator.currentPopupBacking(), nullptr);
    EXPECT_FALSE(narrator.speechText()->visible);
}

TEST(Narrator, TheHintFadesInEightBelowTheBubbleAfterFiveSeconds) {
    Shown shown;
    auto& narrator = *shown.narrator;
    narrator.showSpeechAt(240, 300, kShort, 0, 28);
    const auto& hint = *narrator.instructionsText();
    // Read after the message is shown, since showSpeechAt is what picks and stretches the bubble.
    const double height = stretchedSize(*narrator.currentPopupBacking()).y;
    EXPECT_DOUBLE_EQ(hint.x, 240);
    // The bubble is centred on the target, so half its height leads to its lower edge and 8 more
    // to the hint.
    EXPECT_NEAR(hint.y, 300 + height / 2 + 8, 1e-9);
    // The clock stands at 4.9, then 5.25, then 5.55: before the fade, inside it and past its end.
    shown.art.world.run(4.9);
    EXPECT_DOUBLE_EQ(hint.alpha, 0);
    shown.art.world.run(0.35);
    EXPECT_GT(hint.alpha, 0);
    EXPECT_LT(hint.alpha, 1);
    shown.art.world.run(0.3);
    EXPECT_DOUBLE_EQ(hint.alpha, 1);
}

// Each case acts three seconds in, while the hint's five-second wait still runs. A message shown
// at 3 moves the hint to 8, so at 7.9 it is still transparent and at 8.6 it is fully shown. Had
// the first wait survived, the hint would have come up from 5 on.
TEST(Narrator, TheHintStaysOffWhenNotAskedForHiddenOrRestartedByTheNextMessage) {
    struct Case {
        const char* what;
        bool showHint;
        std::function<void(Narrator&)> at3s;
        double checkAt;
        double alpha;
    };
    for (const Case& c : {
             Case{"not asked for", false, nullptr, 6, 0},
             Case{"hidden before it shows", true, [](Narrator& n) { n.hideInstructionsText(); }, 6, 0},
             Case{"the text hidden", true, [](Narrator& n) { n.hideSpeechText(); }, 6, 0},
             Case{"a new message restarts the wait", true,
                  [](Narrator& n) { n.showSpeechAt(240, 300, kLong, 0, 28, 0, 0, true); }, 7.9, 0},
             Case{"and shows it five seconds after that one", true,
                  [](Narrator& n) { n.showSpeechAt(240, 300, kLong, 0, 28, 0, 0, true); }, 8.6, 1},
         }) {
        Shown shown;
        shown.narrator->showSpeechAt(240, 300, kShort, 0, 28, 0, 0, c.showHint);
        shown.art.world.run(3);
        // The first case has no action, and calling an empty std::function would throw.
        if (c.at3s) c.at3s(*shown.narrator);
        shown.art.world.run(c.checkAt - 3);
        EXPECT_DOUBLE_EQ(shown.narrator->instructionsText()->alpha, c.alpha) << c.what;
    }
}

TEST(Narrator, TheTextPopsInAfterTheDelayWithAnOvershoot) {
    Shown shown;
    const auto& text = *shown.narrator->speechText();
    shown.narrator->showSpeechAt(240, 300, kShort, 0.5);
    EXPECT_DOUBLE_EQ(text.alpha, 0);
    EXPECT_DOUBLE_EQ(text.scaleX, 0.4);
    // The delay of 0.5 and the fixed 0.1 make the pop start at 0.6, so 0.55 is just before it.
    shown.art.world.run(0.55);
    EXPECT_DOUBLE_EQ(text.alpha, 0) << "it waits for the delay and 0.1 s more";
    double largest = 0;
    // Sampled frame by frame because the overshoot is gone by the end. The 24 frames cover 0.4 s,
    // up to 0.95, where the scale has settled at 1 again.
    for (int frame = 0; frame < 24; ++frame) {
        shown.art.world.run(1.0 / 60);
        largest = std::max(largest, text.scaleX);
    }
    EXPECT_GT(largest, 1.0) << "the back ease overshoots";
    EXPECT_DOUBLE_EQ(text.scaleX, 1);
    EXPECT_DOUBLE_EQ(text.scaleY, 1);
    EXPECT_DOUBLE_EQ(text.alpha, 1);
}

TEST(Narrator, TheSameShapeAgainReopensWithoutHidingAndANewShapeClosesTheOld) {
    Shown shown;
    auto& narrator = *shown.narrator;
    narrator.showSpeechAt(240, 300, kShort);
    const auto first = narrator.currentPopupBacking();
    shown.art.world.run(1);
    // Showing a message closes the open bubble first, which schedules its hide half a second
    // later. Choosing the same shape again must cancel that hide, or the bubble would vanish under
    // the new text.
    narrator.showSpeechAt(240, 300, kShort);
    EXPECT_EQ(narrator.currentPopupBacking(), first);
    EXPECT_FALSE(first->isHidePending()) << "the close's pending hide was cancelled";
    // Longer than the half second of the hide delay, so a hide that was not cancelled would have
    // run by now.
    shown.art.world.run(0.6);
    EXPECT_TRUE(first->visible);

    narrator.showSpeechAt(240, 300, kLong);
    const auto second = narrator.currentPopupBacking();
    ASSERT_NE(second, first) << "a long text takes another shape";
    // The old bubble's hide is due at 0.5 s after the change; the checks at 0.4 and 0.6 lie on
    // either side of it while the new bubble stays open.
    shown.art.world.run(0.4);
    EXPECT_TRUE(first->visible) << "still closing";
    shown.art.world.run(0.2);
    EXPECT_FALSE(first->visible);
    EXPECT_TRUE(second->visible);
}

TEST(Narrator, TheBubbleIsTheTextPlus75OrTheGivenSizeWhicheverIsLarger) {
    struct Case {
        const char* what;
        std::string_view text;
        double targetWidth;
        double targetHeight;
    };
    // Width and height are raised independently. A target width of 10 is below the padding of 75
    // alone, so it loses whatever the text measures; an empty message still has a bubble at least
    // 75 by 75.
    for (const Case& c : {Case{"no size given", kShort, 0, 0}, Case{"a smaller width is raised", kShort, 10, 0},
                          Case{"a larger width stays", kShort, 456, 0}, Case{"a larger height stays", kShort, 0, 300},
                          Case{"an empty message", "", 0, 0}}) {
        Shown shown;
        shown.narrator->showSpeechAt(240, 300, c.text, 0, 28, c.targetWidth, c.targetHeight);
        const auto drawn = shown.narrator->speechText()->textBounds();
        const auto size = stretchedSize(*shown.narrator->currentPopupBacking());
        EXPECT_NEAR(size.x, std::max(c.targetWidth, drawn.width + 75), 1e-9) << c.what;
        EXPECT_NEAR(size.y, std::max(c.targetHeight, drawn.height + 75), 1e-9) << c.what;
        EXPECT_GE(size.x, 75) << c.what;
        EXPECT_GE(size.y, 75) << c.what;
    }
}

TEST(Narrator, ANarrowedTextMovesRightByHalfWhatItsBoxLostAndAZeroTargetKeepsThePlace) {
    Shown shown;
    auto& narrator = *shown.narrator;
    const auto& field = *narrator.speechText();
    for (const std::string_view text : {kShort, kLong, std::string_view("A giant! Two large pieces became a giant.")}) {
        narrator.showSpeechAt(200, 310, text);
        // The field is moved and the bubble is not. With a target of 200 and a box of 216 the
        // field goes to 200 + 144 / 2 = 272, while the bubble stays at 200.
        EXPECT_NEAR(field.x, 200 + (360 - field.boxWidth()) / 2, 1e-9) << text;
        EXPECT_DOUBLE_EQ(field.y, 310);
        EXPECT_DOUBLE_EQ(narrator.currentPopupBacking()->x, 200);
    }
    // Here x is checked on the bubble, because the field's x also depends on how far this text is
    // narrowed.
    narrator.showSpeechAt(0, 0, kShort);
    EXPECT_DOUBLE_EQ(narrator.currentPopupBacking()->x, 200) << "a target of 0 keeps the bubble's place";
    EXPECT_DOUBLE_EQ(field.y, 310);
}

TEST(Narrator, AfterDestroyNothingOfItRunsOrStays) {
    Shown shown;
    // Destroyed with work outstanding: the text's pop waits for its delay and the hint for its
    // five seconds.
    shown.narrator->showSpeechAt(240, 300, kShort, 0.2);
    shown.narrator->destroy();
    EXPECT_EQ(shown.narrator->speechText(), nullptr);
    EXPECT_TRUE(shown.narrator->popupBackings().empty());
    EXPECT_EQ(shown.narrator->numChildren(), 0U);
    // Runs past both waits, so a tween that destroy failed to cancel would touch released children
    // now. The calls after it must add nothing either.
    shown.art.world.run(6);
    shown.narrator->showSpeechAt(240, 300, kShort);
    shown.narrator->disappear();
    EXPECT_EQ(shown.narrator->numChildren(), 0U);
}

// Ties each shape to a real lesson text, so a change of wording or metrics fails on the shape
// number before the picture is compared. The last case needs its least width of 370 and the German
// text to reach the tall bubble.
TEST(NarratorRender, EachOfTheFiveShapes) {
    struct Case {
        const char* golden;
        std::size_t shape;
        const char* locale;
        std::string_view key;
        double minWidth;
    };
    for (const Case& c : {Case{"narrator_small", 0, "en-US", "level0fue_mergesTheseTwoSmalls", 0},
                          Case{"narrator_fue", 1, "en-US", "level0fue_dragsOneOrangePiece", 0},
                          Case{"narrator_square", 2, "en-US", "level0fue_pushThroughThreeInOneDrag", 0},
                          Case{"narrator_big_horizontal", 3, "en-US", "level0fue_dragsOneToOtherInOneMove", 0},
                          Case{"narrator_big_vertical", 4, "de-DE", "level0fue_memorizeLargeAndLargeMustAlign", 370}}) {
        Shown shown(480, 280);
        auto backdrop = std::make_shared<platform::display::Quad>(480, 280, 0x1B1F22);
        // Index 0 puts the backdrop behind the narrator, which Shown has already added.
        shown.art.world.content->addChildAt(backdrop, 0);
        const auto texts = NarratorArt::textsOf(c.locale);
        // at() takes a std::string where find() accepts the view. A missing key throws here and
        // fails the test.
        shown.narrator->showSpeechAt(240, 140, texts.at(std::string(c.key)), 0, 28, c.minWidth);
        EXPECT_EQ(shapeOf(*shown.narrator), c.shape) << c.key;
        // With no delay the text's pop is over well before one second, and the hint is not due
        // until five, so the picture holds settled text and no hint.
        shown.art.world.run(1);
        shown.art.canvas.draw(*shown.art.world.content, 0x000000);
        EXPECT_TRUE(render_test::matchesGolden(shown.art.canvas.surface(), c.golden)) << c.golden;
    }
}

}  // namespace
}  // namespace widgets_test
