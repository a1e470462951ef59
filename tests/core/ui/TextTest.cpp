/*
 * Exercises bitmap-font text from the font up to the text fields, with metrics simple enough to
 * work out glyph positions by hand. The first tests call the font directly: it parses its XML,
 * lays out strings in a box and fills sprites or batches with the result. Later ones use fields,
 * which look up their font by name in a static registry and stay pending after a change until a
 * redraw, for instance one brought on by measuring. Tests that need a drawn field therefore
 * register the font first.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/ui/text/HighlightedVelTextField.hpp"
#include "core/ui/text/VelBitmapFont.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/QuadBatch.hpp"
#include "platform/trace/Trace.hpp"
#include "support/SoftwareCanvas.hpp"

namespace {

using core::ui::text::HighlightedVelTextField;
using core::ui::text::VelBitmapFont;
using core::ui::text::VelCharLocation;
using core::ui::text::VelTextField;

// Face "T", size 10, line height 10: A, B, C and é are 8 x 10 regions advancing 10; the space advances 5 without a
// region; the tab (9) advances 10 with a region; A before B kerns by -2; a kerning pair onto "Z" (no char) is ignored.
const char* kFontXml = R"(<font><info face="T" size="10" smooth="0"/><common lineHeight="10" base="8"/>
  <chars><char id="65" xoffset="0" yoffset="0" xadvance="10"/><char id="66" xoffset="0" yoffset="0" xadvance="10"/>
  <char id="67" xoffset="1" yoffset="2" xadvance="10"/><char id="233" xoffset="0" yoffset="0" xadvance="10"/>
  <char id="32" xoffset="0" yoffset="0" xadvance="5"/><char id="9" xoffset="0" yoffset="0" xadvance="10"/></chars>
  <kernings><kerning first="65" second="66" amount="-2"/><kerning first="65" second="90" amount="-5"/></kernings></font>)";

// Packs one region per code side by side with a gap of 2; the last ends at 40 + 8 = 48 of the 64
// wide texture. Names join the font's face and the char code, as in "T_65". Leaving 32 out of the
// list is what gives the space no texture.
std::shared_ptr<platform::display::TextureAtlas> makeAtlas(platform::display::RenderContext& context) {
    auto atlas = std::make_shared<platform::display::TextureAtlas>(platform::display::Texture::empty(context, 64, 16));
    int x = 0;
    for (int code : {65, 66, 67, 233, 9}) {
        atlas->addRegion("T_" + std::to_string(code), {static_cast<double>(x), 0, 8, 10});
        x += 10;
    }
    return atlas;
}

struct Placed {
    double x, y, scale;
};

class Text : public ::testing::Test {
protected:
    // The registry is static and outlives a test; a font left in it would let the field in
    // FieldsDrawLazilyAndWaitForTheirFont draw where a throw is expected.
    ~Text() override { VelTextField::clearRegistry(); }
    // Returns one entry per placed glyph. Mind the argument order: size is last but one here,
    // while arrangeChars() takes it right after the text. A negative size is a multiple of the
    // native one, so -1 means size 10 at scale 1 and -2 means size 20 at scale 2.
    std::vector<Placed> layout(double w, double h, const std::string& text, std::string_view ha = "left",
                               std::string_view va = "top", bool autoScale = false, double size = -1,
                               bool kerning = true) {
        std::vector<Placed> out;
        for (const VelCharLocation& l : font->arrangeChars(w, h, text, size, ha, va, autoScale, kerning))
            out.push_back({l.x, l.y, l.scale});
        return out;
    }
    // Must stay declared before the font: members are initialised in this order, and the font's
    // atlas is made with this canvas's context.
    render_test::SoftwareCanvas canvas{16, 16};
    std::shared_ptr<VelBitmapFont> font = std::make_shared<VelBitmapFont>(makeAtlas(canvas.context()), kFontXml);
};

TEST_F(Text, ReadsTheDescription) {
    EXPECT_EQ(font->name(), "T");
    EXPECT_DOUBLE_EQ(font->size(), 10);
    EXPECT_DOUBLE_EQ(font->lineHeight(), 10);
    EXPECT_DOUBLE_EQ(font->baseline(), 8);
    EXPECT_EQ(font->smoothing(), "none");
    ASSERT_NE(font->getChar(65), nullptr);
    // A kerning amount is asked of the second char of a pair, by the code of the first.
    EXPECT_DOUBLE_EQ(font->getChar(66)->getKerning(65), -2);
    EXPECT_EQ(font->getChar(32)->texture(), nullptr);  // no region: advances, draws nothing
    EXPECT_EQ(font->getChar(90), nullptr);
    VelBitmapFont empty;
    EXPECT_EQ(empty.name(), "unknown");
    EXPECT_DOUBLE_EQ(empty.size(), 14);
    EXPECT_TRUE(empty.arrangeChars(100, 100, "AB").empty());
    // Capture starts before the two odd sizes are parsed: 0 falls back to 16, -12 loses its sign,
    // and together they leave two trace lines.
    platform::trace::TraceCapture trace;
    VelBitmapFont zero(nullptr, R"(<font><info face="Z" size="0"/><common lineHeight="10"/></font>)");
    EXPECT_DOUBLE_EQ(zero.size(), 16);
    VelBitmapFont negative(nullptr, R"(<font><info face="N" size="-12"/><common lineHeight="10"/></font>)");
    EXPECT_DOUBLE_EQ(negative.size(), 12);
    EXPECT_EQ(trace.lines().size(), 2u);
}

TEST_F(Text, LineFeedsWrappingAndLongWords) {
    struct Case {
        std::string name;
        double w, h;
        std::string text;
        std::vector<std::pair<double, double>> at;  // glyph positions
    };
    // In "AB AB" the pen stands at 18 after the kerned "AB" and at 23 after the space; the next A
    // would end at 31, past 30, so its word moves to y 10. "ABAB" has no space to break at: its
    // second A would end at 18 + 8 = 26, past 25, and starts the new line itself. In the tab case
    // no A stands directly before a B, so nothing is kerned.
    const std::vector<Case> cases = {
        {"two line feeds give an empty middle line", 100, 100, "A\n\nB", {{0, 0}, {0, 20}}},
        {"a final line feed adds no line", 100, 100, "A\n", {{0, 0}}},
        {"wraps at the space", 30, 100, "AB AB", {{0, 0}, {8, 0}, {0, 10}, {8, 10}}},
        {"a long word breaks at the glyph that overflows", 25, 100, "ABAB", {{0, 0}, {8, 0}, {0, 10}, {8, 10}}},
        {"tab draws, a carriage return without a glyph is skipped; neither breaks",
         100,
         100,
         "A\tB\rA",
         {{0, 0}, {10, 0}, {20, 0}, {30, 0}}},
        {"unknown codes are skipped without moving the pen", 100, 100, "AxA", {{0, 0}, {10, 0}}},
        {"empty text draws nothing", 100, 100, "", {}},
        {"a box lower than a line draws nothing", 100, 9, "A", {}},
    };
    for (const auto& c : cases) {
        const auto placed = layout(c.w, c.h, c.text);
        // ASSERT ends the test on a wrong count, before the loop can index past the expected
        // positions.
        ASSERT_EQ(placed.size(), c.at.size()) << c.name;
        for (std::size_t i = 0; i < placed.size(); ++i) {
            EXPECT_DOUBLE_EQ(placed[i].x, c.at[i].first) << c.name << " #" << i;
            EXPECT_DOUBLE_EQ(placed[i].y, c.at[i].second) << c.name << " #" << i;
        }
    }
}

TEST_F(Text, WrappedLinesStandFlushWithoutTheirSpace) {
    // "AB AB" in 30 wide: each line is 18 wide (kerned "AB"), the space not counted; right alignment puts both at 12.
    const auto right = layout(30, 100, "AB AB", "right");
    ASSERT_EQ(right.size(), 4u);
    EXPECT_DOUBLE_EQ(right[0].x, 12);
    EXPECT_DOUBLE_EQ(right[2].x, 12);
    // 31 - 18 leaves an odd 13, so this pins truncation to a whole unit; vertically it is (100 -
    // 10) / 2 = 45.
    const auto centre = layout(31, 100, "AB", "center", "center");
    EXPECT_DOUBLE_EQ(centre[0].x, 6);  // trunc((31 - 18) / 2)
    EXPECT_DOUBLE_EQ(centre[0].y, 45);
    const auto bottom = layout(100, 35, "A", "left", "bottom");
    EXPECT_DOUBLE_EQ(bottom[0].y, 25);
    // The font takes unknown alignment words as left and top, whereas the fields' setters reject
    // them. Centring would not give zeros in this box.
    const auto unknownAlign = layout(100, 35, "A", "middle", "middle");
    EXPECT_DOUBLE_EQ(unknownAlign[0].x, 0);
    EXPECT_DOUBLE_EQ(unknownAlign[0].y, 0);
}

// Kerning belongs to the ordered pair: B after A moves from 10 to 8, but A after B stays at 10.
TEST_F(Text, KerningAndOffsets) {
    EXPECT_DOUBLE_EQ(layout(100, 100, "AB")[1].x, 8);
    EXPECT_DOUBLE_EQ(layout(100, 100, "AB", "left", "top", false, -1, false)[1].x, 10);
    EXPECT_DOUBLE_EQ(layout(100, 100, "BA")[1].x, 10);
    const auto c = layout(100, 100, "C");
    EXPECT_DOUBLE_EQ(c[0].x, 1);
    EXPECT_DOUBLE_EQ(c[0].y, 2);
    const auto doubled = layout(100, 100, "A", "left", "top", false, -2);
    EXPECT_DOUBLE_EQ(doubled[0].scale, 2);
}

TEST_F(Text, AutoScaleShrinksToTheFirstFitAndStopsAtTheFloor) {
    // 5 glyphs at size 10 need 50; a 40 box fits from size 8 (40/8*10 = 50 units).
    const auto fit = layout(40, 10, "AAAAA", "left", "top", true, 10);
    // At size 9 the box would be 40 / 9 * 10 = 44.4 units wide, too narrow for the fifth glyph,
    // which ends at 48; size 8 gives scale 8 / 10.
    ASSERT_EQ(fit.size(), 5u);
    EXPECT_DOUBLE_EQ(fit[0].scale, 0.8);
    const auto same = layout(100, 100, "AAAAA", "left", "top", true, 10);
    EXPECT_DOUBLE_EQ(same[0].scale, 1);  // fits: the size is not changed
    // Nothing fits a 1 x 1 box: the last attempt is at size 3.
    const auto floor = layout(1, 1, "A", "left", "top", true, 10);
    // At size 3 the box is 1 / 3 * 10 = 3.3 units high, less than a line, so the layout ends up
    // empty.
    EXPECT_TRUE(floor.empty());
    const auto none = layout(100, 5, "A", "left", "top", false, 10);
    EXPECT_TRUE(none.empty());
}

// Pins the edge of the limit: 8192 glyphs pass, 8193 throw. The box is huge and auto-scaling is
// off, so neither wrapping nor lack of room lowers the count.
TEST_F(Text, TheGlyphLimit) {
    platform::display::Sprite container;
    EXPECT_NO_THROW(
        font->fillWithImage(container, 1e9, 1e9, std::string(8192, 'A'), -1, 0xFFFFFF, "left", "top", false));
    EXPECT_EQ(container.numChildren(), 8192u);
    platform::display::Sprite over;
    // The inner try checks the message and throws again, since EXPECT_THROW by itself checks just
    // the type.
    EXPECT_THROW(
        {
            try {
                font->fillWithImage(over, 1e9, 1e9, std::string(8193, 'A'), -1, 0xFFFFFF, "left", "top", false);
            } catch (const std::invalid_argument& e) {
                EXPECT_STREQ(e.what(), "Bitmap Font text is limited to 8192 characters.");
                throw;
            }
        },
        std::invalid_argument);
    // The limit is checked before the first image is added, so a refused call leaves the container
    // empty.
    EXPECT_EQ(over.numChildren(), 0u);
    platform::display::QuadBatch batch;
    EXPECT_THROW(font->fillQuadBatch(batch, 1e9, 1e9, std::string(8193, 'A')), std::invalid_argument);
    // createSprite() does not apply the limit and builds all 8193 children.
    EXPECT_EQ(font->createSprite(1e9, 1e9, std::string(8193, 'A'), -1, 0xFFFFFF, "left", "top", false)->numChildren(),
              8193u);
}

// Spaces use up nothing of a run: "AB" colours glyphs 0 and 1, "C" glyph 2, and "A B" glyphs 3 and
// 4. Counting the space would make the runs ask for six glyphs where the layout has five.
TEST_F(Text, ColourRunsCountVisibleCharacters) {
    platform::display::Sprite container;
    font->fillWithImageDifferentColors(container, 1000, 100, {"AB", "C", "A B"}, {0xFF0000, 0x00FF00, 0x0000FF});
    ASSERT_EQ(container.numChildren(), 5u);
    const std::vector<std::uint32_t> tints = {0xFF0000, 0xFF0000, 0x00FF00, 0x0000FF, 0x0000FF};
    for (std::size_t i = 0; i < tints.size(); ++i)
        EXPECT_EQ(static_cast<platform::display::Image&>(*container.getChildAt(i)).tint(), tints[i]) << i;
    platform::display::Sprite fewer;  // runs asking for more than the layout returned stop at its last glyph
    font->fillWithImageDifferentColors(fewer, 25, 10, {"ABAB"}, {0xFF0000}, -1, "left", "top", false);
    EXPECT_EQ(fewer.numChildren(), 2u);
}

TEST_F(Text, FieldsDrawLazilyAndWaitForTheirFont) {
    VelTextField field(100, 40, "AB", "T", VelBitmapFont::NATIVE_SIZE);
    EXPECT_EQ(field.fontName(), "t");
    EXPECT_FALSE(field.touchable);
    EXPECT_TRUE(field.redrawPending());
    // redraw() reports the unregistered font by throwing; textBounds() below swallows that failure
    // and leaves the field pending, so it can still draw once the font is registered.
    EXPECT_THROW(field.redraw(), std::runtime_error);
    platform::trace::TraceCapture trace;
    EXPECT_NO_THROW((void)field.textBounds());  // measures never throw; the field stays pending
    EXPECT_TRUE(field.redrawPending());
    VelTextField::registerBitmapFont(font);
    // Lookup ignores case, though registering under a given name returns that name as it was
    // spelled.
    EXPECT_EQ(VelTextField::getBitmapFont("t"), font);
    EXPECT_EQ(VelTextField::registerBitmapFont(font, "Gotham-Book-50"), "Gotham-Book-50");
    EXPECT_EQ(VelTextField::getBitmapFont("GOTHAM-book-50"), font);
    const auto bounds = field.textBounds();
    EXPECT_FALSE(field.redrawPending());
    EXPECT_DOUBLE_EQ(bounds.width, 16);                    // the glyphs' extent: A at 0, B kerned to 8
    EXPECT_DOUBLE_EQ(bounds.x, 41);                        // centred on the line's advance: trunc((100 - 18) / 2)
    EXPECT_DOUBLE_EQ(field.getBounds(&field).width, 100);  // the box, not the glyphs
    field.setText(std::string("AB"));
    EXPECT_FALSE(field.redrawPending());  // the same value does not mark
    field.setWidth(100);
    EXPECT_TRUE(field.redrawPending());  // the box always does
    field.setText("");
    EXPECT_EQ(field.textBounds().width, 0);
    VelTextField::unregisterBitmapFont("T");
    EXPECT_EQ(VelTextField::getBitmapFont("t"), nullptr);
    VelTextField::unregisterBitmapFont("absent");
}

// A rejected word must leave the earlier alignment in place. The setters check it without drawing,
// so no font is registered here.
TEST_F(Text, AlignmentsAreChecked) {
    VelTextField field(10, 10, "", "T");
    EXPECT_THROW(
        {
            try {
                field.setHAlign("middle");
            } catch (const std::invalid_argument& e) {
                EXPECT_STREQ(e.what(), "Invalid horizontal align: middle");
                throw;
            }
        },
        std::invalid_argument);
    EXPECT_EQ(field.hAlign(), "center");
    EXPECT_THROW(field.setVAlign("centre"), std::invalid_argument);
    EXPECT_EQ(field.vAlign(), "center");
}

TEST_F(Text, AutoSizeGrowsTheBoxAndAlignsLeft) {
    VelTextField::registerBitmapFont(font);
    VelTextField field(5, 5, "AB\nABAB", "T", VelBitmapFont::NATIVE_SIZE);
    field.setAutoSize(VelTextField::AUTO_SIZE_BOTH);
    // The box grows during the redraw that this measurement brings on, so its width and height are
    // read afterwards.
    const auto bounds = field.textBounds();
    EXPECT_DOUBLE_EQ(bounds.x, 0);
    EXPECT_DOUBLE_EQ(field.boxWidth(), 34);  // the wider line's right edge: its last B at 26, 8 wide
    EXPECT_DOUBLE_EQ(field.boxHeight(), 20);
    field.setBorder(true);
    EXPECT_TRUE(field.border());
    field.setBorder(false);
    EXPECT_FALSE(field.border());
}

/// What a field's glyph images show: texture, place, scale, size, tint and smoothing, in drawing order.
std::vector<std::string> glyphsOf(const VelTextField& field) {
    std::vector<std::string> out;
    const auto& children = field.children();
    for (const auto& child : children) {
        const auto* glyphs = dynamic_cast<const platform::display::Sprite*>(child.get());
        if (glyphs == nullptr) continue;
        // Noting whether the container is the last child makes a redraw that puts it back at
        // another depth show up as a difference.
        out.push_back(child == children.back() ? "glyphs on top" : "glyphs below");
        for (const auto& g : glyphs->children()) {
            const auto* image = dynamic_cast<const platform::display::Image*>(g.get());
            if (image == nullptr) continue;
            // Comparing addresses works because both fields take their glyph textures from the one
            // registered font.
            const auto texture = reinterpret_cast<std::uintptr_t>(image->texture().get());
            out.push_back("texture " + std::to_string(texture) + " at " + std::to_string(image->x) + "," +
                          std::to_string(image->y) + " scale " + std::to_string(image->scaleX) + "/" +
                          std::to_string(image->scaleY) + " size " + std::to_string(image->width()) + "x" +
                          std::to_string(image->height()) + " tint " + std::to_string(image->tint()) + " smoothing " +
                          std::to_string(static_cast<int>(image->smoothing)));
        }
    }
    return out;
}

TEST_F(Text, AFieldWhoseTextChangesShowsWhatAFreshFieldShows) {
    // The glyph images of one text serve the next; each step must look like a field made with it.
    VelTextField::registerBitmapFont(font);
    struct Step {
        std::string text;
        double size;
        std::uint32_t color;
    };
    VelTextField changing(60, 30, "ABCAB", "T", VelBitmapFont::NATIVE_SIZE, 0xFF0000);
    (void)changing.textBounds();
    // The glyph count goes 5, 2, 7, 0, 1, 3, so the field has to drop surplus images, add missing
    // ones and refill after being empty. Size and colour change too, so a stale scale or tint on a
    // kept image is caught.
    for (const Step& step : {Step{"CA", 20, 0x00FF00}, Step{"AB\nCABCA", 10, 0x0000FF}, Step{"", 10, 0},
                             Step{"B", 5, 0x123456}, Step{"ABC", 10, 0xFFFFFF}}) {
        // glyphsOf() reads the children as they stand, so both fields are measured, and thereby
        // redrawn, before they are compared.
        changing.setText(step.text);
        changing.setFontSize(step.size);
        changing.setColor(step.color);
        (void)changing.textBounds();
        VelTextField fresh(60, 30, step.text, "T", step.size, step.color);
        (void)fresh.textBounds();
        EXPECT_EQ(glyphsOf(changing), glyphsOf(fresh)) << step.text;
        EXPECT_EQ(changing.textBounds(), fresh.textBounds()) << step.text;
    }
}

TEST_F(Text, HighlightedFieldColoursOnlyItsCopy) {
    // Text goes to both fields, but setColor() reaches the base alone; the highlight starts fully
    // transparent and has its own colour setter.
    HighlightedVelTextField twin(100, 20, "AB", "T", 12, 0xFFFFFF);
    EXPECT_DOUBLE_EQ(twin.highlight()->alpha, 0);
    twin.setColor(0x123456);
    EXPECT_EQ(twin.base()->color(), 0x123456u);
    EXPECT_EQ(twin.highlight()->color(), 0xFFFFFFu);
    twin.setHighlightColor(0xFF0000);
    EXPECT_EQ(twin.highlight()->color(), 0xFF0000u);
    twin.setText("BA");
    EXPECT_EQ(twin.text(), "BA");
    EXPECT_EQ(twin.highlight()->text(), "BA");
}

TEST_F(Text, ACodeWithoutAGlyphIsTracedOnceForTheFont) {
    platform::trace::TraceCapture trace;
    // C3 A4 is the UTF-8 form of code 228. The escape ends at the x because x is no hex digit; an
    // A there would be read into it.
    EXPECT_EQ(layout(100, 100, "AxA\xC3\xA4x\nA").size(), 3u);  // "x", "\u00E4" skipped; the line feed is no glyph
    (void)layout(100, 100, "xx");
    // Code 120 occurs four times over two layouts yet is listed once; the lines follow the order
    // in which the codes were first met.
    EXPECT_EQ(trace.lines(), (std::vector<std::string>{
                                 "4: Log :  VelBitmapFont: no glyph for char code 120 in font T; it is skipped",
                                 "4: Log :  VelBitmapFont: no glyph for char code 228 in font T; it is skipped"}));
}

TEST_F(Text, APivotAlignedOnceStaysWhenTheBoxWidthChanges) {
    VelTextField::registerBitmapFont(font);
    VelTextField field(100, 40, "AB", "T", VelBitmapFont::NATIVE_SIZE);
    field.alignPivot();
    EXPECT_DOUBLE_EQ(field.pivotX, 50);
    EXPECT_DOUBLE_EQ(field.pivotY, 20);
    field.setWidth(300);
    (void)field.textBounds();
    // A pivot that followed the box would be at 150 now. It is a stored point, and aligning again
    // below is what picks up the new width.
    EXPECT_DOUBLE_EQ(field.pivotX, 50);
    EXPECT_DOUBLE_EQ(field.pivotY, 20);
    field.alignPivot(platform::display::HAlign::Right, platform::display::VAlign::Top);
    EXPECT_DOUBLE_EQ(field.pivotX, 300);
    EXPECT_DOUBLE_EQ(field.pivotY, 0);
}

}  // namespace
