// Every character of every text of every locale has a glyph, with a picture, in each font that locale uses.
#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <set>

#include "support/AssetRoot.hpp"
#include "platform/runtime/Utf8.hpp"
#include "support/SoftwareCanvas.hpp"

namespace {

using assets_test::AssetRoot;

// These are folder names under the locale assets. A locale that is not listed here is not checked.
const char* const kLocales[] = {"de-DE", "en-UK", "en-US", "es-ES", "fr-FR", "it-IT", "ru-RU"};

/// The code points of every text of a locale file (line feeds, tabs and carriage returns need no glyph).
std::set<char32_t> charactersOf(const std::string& locale) {
    pugi::xml_document doc;
    const std::string file = AssetRoot::path("assets/data/locale/" + locale + "/localization.xml");
    // A file that fails to load does not stop the function; it gives an empty set, which the
    // caller's minimum of 20 characters then refuses.
    EXPECT_TRUE(doc.load_file(file.c_str())) << file;
    std::set<char32_t> out;
    for (const auto& found : doc.select_nodes("//text")) {
        const std::string text = found.node().child_value();
        // The loop has no step of its own: `i` moves on by the byte length of the decoded
        // character, so it stays on character boundaries.
        for (std::size_t i = 0; i < text.size();) {
            const auto cp = platform::runtime::Utf8::decodeAt(text, i);
            // The replacement character counts as the sign of broken UTF-8, so a text may not
            // contain it on purpose either.
            EXPECT_NE(cp.value, U'\uFFFD') << locale << ": malformed UTF-8 in " << text;
            if (cp.value != '\n' && cp.value != '\t' && cp.value != '\r') out.insert(cp.value);
            i += cp.length;
        }
    }
    return out;
}

// Plain, no-break, narrow no-break and thin space. They need a glyph for its width but no picture.
bool isSpace(char32_t c) {
    return c == ' ' || c == 0xA0 || c == 0x202F || c == 0x2009;
}

class LocaleFonts : public ::testing::TestWithParam<const char*> {};

TEST_P(LocaleFonts, EveryCharacterHasAGlyphInTheFacesOfItsLanguage) {
    const std::string locale = GetParam();
    // The choice rests on "ru" occurring in the locale's name; all other locales are checked
    // against the Gotham faces.
    const auto& faces =
        locale.find("ru") != std::string::npos ? assets_test::kCyrillicFaces : assets_test::kGothamFaces;
    const auto characters = charactersOf(locale);
    // Without this an unreadable or empty locale would pass, as the loops below would have nothing
    // to check.
    ASSERT_GT(characters.size(), 20U) << locale;
    // Nothing is drawn; the small canvas only supplies the context that the atlas is loaded with.
    render_test::SoftwareCanvas canvas(8, 8);
    const auto atlas = AssetRoot::gameAtlas(canvas.context());
    for (const auto& face : faces) {
        const auto font = AssetRoot::font(atlas, face);
        EXPECT_EQ(font->name(), face);
        for (const char32_t c : characters) {
            const auto* glyph = font->glyph(c);
            // Fatal because the glyph is used right after, so the first character without one ends
            // the test for this locale.
            ASSERT_NE(glyph, nullptr) << face << " has no glyph for U+" << std::hex << static_cast<unsigned>(c)
                                      << " used in " << locale;
            // A width of zero would make the next character print over this one, and that goes for
            // spaces as well.
            EXPECT_GT(glyph->xAdvance, 0) << face << " U+" << std::hex << static_cast<unsigned>(c);
            if (isSpace(c)) continue;
            // The game's own font class looks glyphs up as atlas regions named face_code.
            EXPECT_NE(atlas->getTexture(face + "_" + std::to_string(static_cast<unsigned>(c))), nullptr)
                << face << " has no region for U+" << std::hex << static_cast<unsigned>(c);
        }
    }
}

// Makes one test per locale, so a gap in one language does not hide the results of the others.
INSTANTIATE_TEST_SUITE_P(Locales, LocaleFonts, ::testing::ValuesIn(kLocales));

// `size` is the size the font description must report, which the test compares exactly.
struct FaceCase {
    const char* face;
    double size;
};

class FontDescription : public ::testing::TestWithParam<FaceCase> {};

TEST_P(FontDescription, NamesItsFaceAndSizeAndCarriesKerning) {
    const auto& c = GetParam();
    render_test::SoftwareCanvas canvas(8, 8);
    const auto atlas = AssetRoot::gameAtlas(canvas.context());
    const auto font = AssetRoot::font(atlas, c.face);
    EXPECT_EQ(font->name(), c.face);
    EXPECT_EQ(font->size(), c.size);
    // Lower bounds only: a face of size 50 needs lines higher than 50 and a baseline below 30.
    EXPECT_GT(font->lineHeight(), c.size);
    EXPECT_GT(font->baseline(), c.size * 0.6);
    // A glyph's region in the atlas is the picture the font description points at.
    const auto* a = font->glyph('A');
    ASSERT_NE(a, nullptr);
    // Regions are named by the character code in decimal, and 65 is the code of 'A'.
    const auto region = atlas->getRegion(std::string(c.face) + "_65");
    ASSERT_TRUE(region.has_value());
    EXPECT_EQ(a->texture->width(), region->width);
    EXPECT_EQ(a->texture->height(), region->height);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(AssetRoot::path(std::string("assets/config/fonts/") + c.face + ".xml").c_str()));
    // Read from the XML file itself, not through the font object, so this checks the shipped
    // description.
    EXPECT_GT(doc.child("font").child("kernings").select_nodes("kerning").size(), 100U) << c.face;
}

INSTANTIATE_TEST_SUITE_P(Faces, FontDescription,
                         ::testing::Values(FaceCase{"Gotham-Book-50", 50}, FaceCase{"Gotham-Book-20", 20},
                                           FaceCase{"Gotham-Medium-50", 50}, FaceCase{"Gotham-Medium-20", 20},
                                           FaceCase{"HelveticaCyr-Bold-50", 50}, FaceCase{"HelveticaCyr-Bold-20", 20},
                                           FaceCase{"HelveticaCyr-Upright-50", 50},
                                           FaceCase{"HelveticaCyr-Upright-20", 20}));

}  // namespace
