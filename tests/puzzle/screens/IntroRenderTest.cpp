// The intro screen drawn headless with the build's atlas, fonts and logo, once the prompt pulses: English and
// Russian (the Cyrillic faces).
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "IntroWorld.hpp"
#include "core/ui/text/VelBitmapFont.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "puzzle/constants/FontTypes.hpp"
#include "support/AssetRoot.hpp"
#include "support/Canvas.hpp"
#include "support/GoldenImage.hpp"

namespace intro_test {
namespace {

using assets_test::AssetRoot;
using puzzle::constants::FontTypes;

/// The four font names as they were, put back when the test ends.
class KeepFontNames {
public:
    KeepFontNames()
        : book_(FontTypes::BOOK),
          bookSmall_(FontTypes::BOOK_SMALL),
          medium_(FontTypes::MEDIUM),
          mediumSmall_(FontTypes::MEDIUM_SMALL) {}
    // The names are static, so a switch to the Cyrillic faces would carry over into the next case
    // and into later tests. Emptying the text field registry goes with it: the fonts registered in
    // the case were built from that case's atlas.
    ~KeepFontNames() {
        FontTypes::BOOK = book_;
        FontTypes::BOOK_SMALL = bookSmall_;
        FontTypes::MEDIUM = medium_;
        FontTypes::MEDIUM_SMALL = mediumSmall_;
        core::ui::text::VelTextField::clearRegistry();
    }
    KeepFontNames(const KeepFontNames&) = delete;
    KeepFontNames& operator=(const KeepFontNames&) = delete;

private:
    std::string book_, bookSmall_, medium_, mediumSmall_;
};

std::string promptText(const std::string& locale) {
    pugi::xml_document document;
    const std::string file = AssetRoot::path("assets/data/locale/" + locale + "/localization.xml");
    EXPECT_TRUE(document.load_file(file.c_str())) << file;
    // pugixml answers a failed search with an empty node whose child value is "", so a missing key
    // or an unreadable file gives an empty prompt here rather than a crash.
    return document.select_node("//text[@key='intro_touchScreenToStart']").node().child_value();
}

TEST(IntroRender, TheLogoAndThePulsingPromptInEnglishAndRussian) {
    struct Case {
        const char* locale;
        const char* golden;
    };
    for (const Case& c : {Case{"en-US", "intro_en-US"}, Case{"ru-RU", "intro_ru-RU"}}) {
        // Declared first so that it is destroyed last, once the world and the canvas of this case
        // are gone.
        KeepFontNames keep;
        render_test::Canvas canvas(480, 762);
        IntroWorld world(IntroWorld::Logo::None);
        const auto atlas = AssetRoot::gameAtlas(canvas.context());
        for (const auto& name : atlas->getNames()) world.data.textures->regions[name] = atlas->getTexture(name);
        ASSERT_TRUE(AssetRoot::addLibrary(world.animations->factory, canvas.context(), "dbFrames"));
        // This has to precede the loop below, which reads the face names through pointers to build
        // each font's file name.
        if (FontTypes::isCyrillicLanguage(c.locale)) FontTypes::useCyrillicFaces();
        for (const std::string* face : {&FontTypes::BOOK, &FontTypes::MEDIUM})
            core::ui::text::VelTextField::registerBitmapFont(std::make_shared<core::ui::text::VelBitmapFont>(
                atlas, AssetRoot::readFile(AssetRoot::path("assets/config/fonts/" + *face + ".xml"))));
        world.data.texts->texts["intro_touchScreenToStart"] = promptText(c.locale);

        auto& intro = world.open();
        ASSERT_NE(intro.logoArmature(), nullptr);
        world.runTo(3.6);
        ASSERT_TRUE(intro.allowPressToStart()) << c.locale << ": the logo played and the prompt faded in";
        // The grey backdrop makes the black corner pixels below proof that the background was
        // drawn over them.
        canvas.draw(intro, 0x808080);

        // The background covers the screen; the logo's tiles and the prompt's letters show on it.
        EXPECT_EQ(canvas.pixel(4, 4) & 0xFFFFFF, 0x000000U) << c.locale;
        EXPECT_EQ(canvas.pixel(475, 757) & 0xFFFFFF, 0x000000U) << c.locale;
        int lit = 0;
        // The band is 384 by 40, or 15,360 pixels. A pixel counts when its lowest colour byte is
        // above 0x80, and more than 200 must count.
        for (int y = 560; y < 600; ++y)
            for (int x = 48; x < 432; ++x) lit += (canvas.pixel(x, y) & 0xFF) > 0x80 ? 1 : 0;
        EXPECT_GT(lit, 200) << c.locale << ": the prompt is drawn";
        EXPECT_TRUE(render_test::matchesGolden(canvas.surface(), c.golden)) << c.locale;
    }
}

}  // namespace
}  // namespace intro_test
