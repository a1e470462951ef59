/*
 * Lays out text with a small hand-made font and with one read from XML, then checks the bounds and
 * the number of quads that come out. The layout tests share one path: a font fills a fresh quad
 * batch, and the returned rectangle and quad count are compared with worked values. Auto-scale is
 * also checked against a slow search that tries one size after another with auto-scale off. The
 * last test covers the text field on top, whose glyph batch is rebuilt only when something asks
 * for it.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "support/FakeTexture.hpp"
#include "platform/display/BitmapFont.hpp"
#include "platform/display/QuadBatch.hpp"
#include "platform/display/TextField.hpp"

namespace {

using display_test::FakeTexture;
using platform::display::BitmapFont;
using platform::display::Event;
using platform::display::HAlign;
using platform::display::QuadBatch;
using platform::display::TextField;
using platform::display::TextureError;
using platform::display::VAlign;
using platform::geom::Rectangle;

// Size 10, line height 10; "A", "B" and "é" are 8 x 10 glyphs advancing 10; the space advances 5 and draws nothing.
std::shared_ptr<BitmapFont> makeFont() {
    // An advance of 10 over a width of 8 leaves a gap of 2 after each letter. That is why "AB" has
    // bounds 10 + 8 = 18 wide, although its line takes up 20.
    auto font = std::make_shared<BitmapFont>("Test", 10, 10, 8);
    for (char32_t c : {U'A', U'B', U'\u00e9'}) font->addGlyph(c, {FakeTexture::make(8, 10), 0, 0, 10});
    // The null texture makes the space move the pen without adding a quad, so quad counts in the
    // tests cover letters only.
    font->addGlyph(U' ', {nullptr, 0, 0, 5});
    return font;
}

// What one layout call produced: the rectangle around the drawn glyphs and the number of glyphs
// drawn. The count shows text that was cut off, which the bounds alone could hide.
struct Layout {
    Rectangle bounds;
    std::size_t quads;
};

// A negative size is a multiple of the font's own size: with the test font -1 means 10 and -2
// means 20. The defaults give plain left-top text at native size with kerning on.
Layout layout(const BitmapFont& font, double w, double h, const std::string& text, HAlign ha = HAlign::Left,
              VAlign va = VAlign::Top, bool autoScale = false, double size = -1, bool kerning = true) {
    // The batch is new for each call, so its quad count belongs to this layout alone.
    QuadBatch batch;
    const Rectangle r = font.fillQuadBatch(batch, w, h, text, size, 0xFFFFFF, ha, va, autoScale, kerning);
    return {r, batch.numQuads()};
}

// Compares with a small tolerance because scaled results such as 38 * 0.6 = 22.8 have no exact
// binary form. The text in what tells which table row failed.
void expectRect(const Rectangle& r, double x, double y, double w, double h, const std::string& what) {
    EXPECT_NEAR(r.x, x, 1e-6) << what;
    EXPECT_NEAR(r.y, y, 1e-6) << what;
    EXPECT_NEAR(r.width, w, 1e-6) << what;
    EXPECT_NEAR(r.height, h, 1e-6) << what;
}

// Runs a table of single layouts. Alignment goes by the line's advance, not by its drawn width:
// "AB" at the right of a box 100 wide starts at 100 - 20 = 80, and its bounds end at 98.
TEST(BitmapFont, LayoutInABox) {
    const auto font = makeFont();
    struct Case {
        std::string name;
        double w, h;
        std::string text;
        HAlign ha;
        VAlign va;
        bool autoScale;
        double size;
        Rectangle expected;
        // Letters expected to be drawn. Spaces, line feeds and characters the font lacks add
        // nothing, so "AB AB" counts 4 and "A?é" counts 2.
        std::size_t quads;
    };
    // In a box 30 wide, "AB AB" needs 20 + 5 + 18 = 43 and wraps. Right-aligned, its lines start
    // at 30 - 20 = 10; counting the space would put the first at 5. In the row 101 x 21, the
    // offsets 40.5 and 5.5 become 40 and 5. "AAAA" auto-scaled into 25 x 10 ends at size 6: one
    // line is 22.8 wide there, while at 7 it would be 26.6 wide and two lines would be 14 high.
    const std::vector<Case> cases = {
        {"left top", 100, 20, "AB", HAlign::Left, VAlign::Top, false, -1, {0, 0, 18, 10}, 2},
        {"centred", 100, 20, "AB", HAlign::Center, VAlign::Center, false, -1, {40, 5, 18, 10}, 2},
        {"right bottom", 100, 20, "AB", HAlign::Right, VAlign::Bottom, false, -1, {80, 10, 18, 10}, 2},
        {"centre offsets drop the fraction",
         101,
         21,
         "AB",
         HAlign::Center,
         VAlign::Center,
         false,
         -1,
         {40, 5, 18, 10},
         2},
        {"wraps at the space", 30, 30, "AB AB", HAlign::Left, VAlign::Top, false, -1, {0, 0, 18, 20}, 4},
        {"wrapped line ends flush without its space",
         30,
         20,
         "AB AB",
         HAlign::Right,
         VAlign::Top,
         false,
         -1,
         {10, 0, 18, 20},
         4},
        {"a long word breaks at the glyph that overflows",
         25,
         20,
         "AAAA",
         HAlign::Left,
         VAlign::Top,
         false,
         -1,
         {0, 0, 18, 20},
         4},
        {"two line feeds leave an empty line",
         100,
         30,
         "A\n\nB",
         HAlign::Left,
         VAlign::Top,
         false,
         -1,
         {0, 0, 8, 30},
         2},
        {"a final line feed adds no line", 100, 20, "A\n", HAlign::Left, VAlign::Bottom, false, -1, {0, 10, 8, 10}, 1},
        {"no room for the second line shows the first",
         25,
         10,
         "AAAA",
         HAlign::Left,
         VAlign::Top,
         false,
         -1,
         {0, 0, 18, 10},
         2},
        {"auto-scale shrinks until it fits", 25, 10, "AAAA", HAlign::Left, VAlign::Top, true, -1, {0, 0, 22.8, 6}, 4},
        {"auto-scale keeps a size that fits", 100, 20, "AB", HAlign::Left, VAlign::Top, true, -1, {0, 0, 18, 10}, 2},
        {"box lower than a line draws nothing", 100, 9, "AB", HAlign::Left, VAlign::Top, false, -1, {}, 0},
        {"twice the native size", 100, 40, "AB", HAlign::Left, VAlign::Top, false, -2, {0, 0, 36, 20}, 2},
        {"given size", 100, 40, "AB", HAlign::Left, VAlign::Top, false, 20, {0, 0, 36, 20}, 2},
        {"unknown characters are skipped, UTF-8 decoded",
         100,
         20,
         "A?\u00e9",
         HAlign::Left,
         VAlign::Top,
         false,
         -1,
         {0, 0, 18, 10},
         2},
        {"empty text", 100, 20, "", HAlign::Left, VAlign::Top, false, -1, {}, 0},
    };
    for (const auto& c : cases) {
        const Layout l = layout(*font, c.w, c.h, c.text, c.ha, c.va, c.autoScale, c.size);
        expectRect(l.bounds, c.expected.x, c.expected.y, c.expected.width, c.expected.height, c.name);
        EXPECT_EQ(l.quads, c.quads) << c.name;
    }
}

// The size auto-scale settles on, found one point at a time: the largest that fits with every word whole, down to
// the first at 3 or below; when none does, the largest that fits at all. A layout fits when every glyph that draws
// is drawn; a word is whole when it draws on one line of the box's width.
double stepwiseSize(const BitmapFont& font, double w, double h, const std::string& text, double size) {
    // Only A and B are counted as drawable, so a text with other drawing glyphs, such as é, would
    // make the fit check below compare against too low a number.
    std::size_t drawable = 0;
    for (const char c : text) drawable += c == 'A' || c == 'B' ? 1 : 0;
    // Splits at spaces and line feeds. Empty words from repeated separators are dropped, and the
    // last word is added after the loop because no separator follows it.
    std::vector<std::string> words;
    std::string word;
    for (const char c : text) {
        if (c == ' ' || c == '\n') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(word);
    // Text that runs out of room loses glyphs, so an equal quad count means that everything was
    // drawn.
    const auto fits = [&](double s) {
        return layout(font, w, h, text, HAlign::Left, VAlign::Top, false, s).quads == drawable;
    };
    // Lays out each word alone, once at the box's width and once at a width that should never
    // force a break. A broken word takes more lines and gets taller bounds, so different heights
    // mean it was split. The height of 1e6 keeps the box's own height out of this check.
    const auto whole = [&](double s) {
        for (const std::string& one : words)
            if (layout(font, w, 1e6, one, HAlign::Left, VAlign::Top, false, s).bounds.height !=
                layout(font, 1e6, 1e6, one, HAlign::Left, VAlign::Top, false, s).bounds.height)
                return false;
        return true;
    };
    // The first search works on a copy, because the second one has to start from the original size
    // again.
    double keeping = size;
    while (!(fits(keeping) && whole(keeping)) && keeping > 3) keeping -= 1;
    // The loop above also stops on reaching 3 or below, so the result has to be tested once more
    // before it is accepted.
    if (fits(keeping) && whole(keeping)) return keeping;
    while (!fits(size) && size > 3) size -= 1;
    // Reached when no tried size keeps the words whole. For "ABABABABABABAB" in 30 x 30 from size
    // 10, the word is still too wide at 3; sizes 10, 9 and 8 give three lines of three letters,
    // and 7 gives room for four lines of four, so 7 is returned. If nothing fits at all, the
    // result is simply the first size at 3 or below.
    return size;
}

// Tries every combination of box, text and starting size. The comparison is nearly bit-exact, so
// auto-scale has to settle on the same size as the reference search, not just on one that looks
// alike.
TEST(BitmapFont, AutoScaleSettlesWhereTheStepwiseSearchDid) {
    const auto font = makeFont();
    struct Box {
        double w, h;
    };
    const Box boxes[] = {{25, 10}, {30, 30}, {100, 20}, {61, 33}, {5, 5}, {1, 1}, {300, 40}};
    const std::string texts[] = {"AAAA", "AB AB", "AB BA AB BA AB", "A\nB\nA", "ABABABABABABAB"};
    // Starts with a fraction keep it while stepping: 3.5 can go down once to 2.5, and 250.25
    // passes through 3.25 and may end at 2.25. A start of 3 is already at the floor and is not
    // reduced.
    const double sizes[] = {3, 3.5, 10, 12.5, 40, 97, 250.25};
    for (const Box& box : boxes) {
        for (const std::string& text : texts) {
            for (const double size : sizes) {
                const std::string what = text + " at " + std::to_string(size) + " in " + std::to_string(box.w) + " x " +
                                         std::to_string(box.h);
                const double expectedSize = stepwiseSize(*font, box.w, box.h, text, size);
                // The reference is drawn with auto-scale off at the size found, so both sides go
                // through the same layout call and differ only in how the size was chosen.
                const Layout expected =
                    layout(*font, box.w, box.h, text, HAlign::Left, VAlign::Top, false, expectedSize);
                const Layout actual = layout(*font, box.w, box.h, text, HAlign::Left, VAlign::Top, true, size);
                EXPECT_EQ(actual.quads, expected.quads) << what;
                EXPECT_DOUBLE_EQ(actual.bounds.x, expected.bounds.x) << what;
                EXPECT_DOUBLE_EQ(actual.bounds.y, expected.bounds.y) << what;
                EXPECT_DOUBLE_EQ(actual.bounds.width, expected.bounds.width) << what;
                EXPECT_DOUBLE_EQ(actual.bounds.height, expected.bounds.height) << what;
            }
        }
    }
}

TEST(BitmapFont, AutoScaleFromHugeSizesEnds) {
    const auto font = makeFont();
    // Every whole size above the fitting one fails, so any whole start above it lands where a start at 97 does.
    const Layout expected = layout(*font, 61, 33, "AB BA AB", HAlign::Left, VAlign::Top, false,
                                   stepwiseSize(*font, 61, 33, "AB BA AB", 97));
    // Makes sure that the reference draws all six letters; otherwise the comparisons below could
    // pass on two layouts that both lost text.
    ASSERT_EQ(expected.quads, 6U);
    // From 1e17 upwards neighbouring doubles are more than 1 apart, so subtracting 1 gives the
    // same number back. A plain step-by-step search would never end from those starts.
    for (const double size : {200000.0, 1e17, 0x1p60, 1e300, std::numeric_limits<double>::max()}) {
        const Layout actual = layout(*font, 61, 33, "AB BA AB", HAlign::Left, VAlign::Top, true, size);
        EXPECT_EQ(actual.quads, expected.quads) << size;
        EXPECT_DOUBLE_EQ(actual.bounds.width, expected.bounds.width) << size;
        EXPECT_DOUBLE_EQ(actual.bounds.height, expected.bounds.height) << size;
    }
    // An endless size draws nothing, with or without auto-scale.
    for (const bool autoScale : {false, true}) {
        const Layout endless =
            layout(*font, 61, 33, "AB", HAlign::Left, VAlign::Top, autoScale, std::numeric_limits<double>::infinity());
        EXPECT_EQ(endless.quads, 0U);
    }
}

TEST(BitmapFont, KerningMovesThePairUnlessTurnedOff) {
    auto font = makeFont();
    // The pair is ordered. "AB" shrinks to 10 - 2 + 8 = 16, while "BA" stays at 18, as does "AB"
    // with kerning switched off.
    font->addKerning(U'A', U'B', -2);
    EXPECT_DOUBLE_EQ(layout(*font, 100, 20, "AB").bounds.width, 16);
    EXPECT_DOUBLE_EQ(layout(*font, 100, 20, "BA").bounds.width, 18);
    EXPECT_DOUBLE_EQ(layout(*font, 100, 20, "AB", HAlign::Left, VAlign::Top, false, -1, false).bounds.width, 18);
}

// Reads a font with one drawn glyph, a space and one kerning pair. For "AA" the drawn span runs
// from the first offset 1 to 32 - 3 + 1 + 30 = 60, which gives the width of 59.
TEST(BitmapFont, FromXmlReadsMetricsGlyphsAndKernings) {
    const auto page = FakeTexture::make(64, 64);
    const std::string xml = R"(<?xml version="1.0"?>
<font>
  <info face="Gotham-Book-50" size="50"/>
  <common lineHeight="60" base="48"/>
  <chars count="2">
    <char id="65" x="0" y="0" width="30" height="40" xoffset="1" yoffset="2" xadvance="32"/>
    <char id="32" x="0" y="0" width="0" height="0" xoffset="0" yoffset="0" xadvance="12"/>
  </chars>
  <kernings count="1"><kerning first="65" second="65" amount="-3"/></kernings>
</font>)";
    const auto font = BitmapFont::fromXml(page, xml);
    EXPECT_EQ(font->name(), "Gotham-Book-50");
    EXPECT_DOUBLE_EQ(font->size(), 50);
    EXPECT_DOUBLE_EQ(font->lineHeight(), 60);
    EXPECT_DOUBLE_EQ(font->baseline(), 48);
    const auto* a = font->glyph(U'A');
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->texture, nullptr);
    EXPECT_DOUBLE_EQ(a->texture->width(), 30);
    EXPECT_DOUBLE_EQ(a->xOffset, 1);
    EXPECT_DOUBLE_EQ(a->xAdvance, 32);
    // A character with an empty region is still a known glyph, just without a texture, whereas a
    // character missing from the XML gives a null glyph.
    EXPECT_EQ(font->glyph(U' ')->texture, nullptr);
    EXPECT_EQ(font->glyph(U'B'), nullptr);
    // "AA": the second glyph at 32 - 3 + 1.
    EXPECT_DOUBLE_EQ(layout(*font, 500, 100, "AA").bounds.width, 30 + 29);

    // Broken XML and well-formed XML with the wrong root element are reported with the same
    // exception type.
    EXPECT_THROW((void)BitmapFont::fromXml(page, "<font><info"), TextureError);
    EXPECT_THROW((void)BitmapFont::fromXml(page, "<other/>"), TextureError);
    const auto zero = BitmapFont::fromXml(page, R"(<font><info face="z" size="0"/><common lineHeight="10"/></font>)");
    EXPECT_GT(zero->size(), 0);  // would divide by zero in the layout
}

TEST(TextField, BoundsAreTheBoxAndRedrawIsLazy) {
    auto field = std::make_shared<TextField>(100, 20, "AB", makeFont());
    field->initialize();
    // Both alignments are set before anything is measured, so that the text bounds start at 0, 0
    // in the box.
    field->setHAlign(HAlign::Left);
    field->setVAlign(VAlign::Top);
    EXPECT_EQ(field->getBounds(field.get()), (Rectangle{0, 0, 100, 20}));
    EXPECT_EQ(field->textBounds(), (Rectangle{0, 0, 18, 10}));
    // This raw pointer is used to the end of the test, so it relies on the field keeping and
    // refilling one batch instead of replacing its child.
    const auto* glyphs = dynamic_cast<const QuadBatch*>(field->getChildAt(0).get());
    ASSERT_NE(glyphs, nullptr);
    EXPECT_EQ(glyphs->numQuads(), 2u);

    field->setText("A");  // marked only
    EXPECT_EQ(glyphs->numQuads(), 2u);
    field->dispatchEventWith(Event::FLATTEN);  // the flatten notice redraws
    EXPECT_EQ(glyphs->numQuads(), 1u);

    field->setText("");
    // Asking for the text bounds brings the layout up to date, and the quad count on the next line
    // depends on it. Swapping the two checks would read the batch before the redraw.
    EXPECT_EQ(field->textBounds(), (Rectangle{}));
    EXPECT_EQ(glyphs->numQuads(), 0u);

    field->setBoxSize(50, 40);
    field->x = 10;
    EXPECT_DOUBLE_EQ(field->width(), 50);
    // Points are in the field's own coordinates: 55 misses a box 50 wide, although the field
    // covers 10 to 60 in its parent.
    EXPECT_EQ(field->hitTest({45, 35}), field.get());  // the whole box is hit, not just the glyphs
    EXPECT_EQ(field->hitTest({55, 35}), nullptr);
}

}  // namespace
