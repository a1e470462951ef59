// The widgets' world over the build's own atlas, book faces and "dbPopups" library, for the narrator's shapes,
// goldens and the lesson texts of every locale.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <utility>

#include "WidgetWorld.hpp"
#include "core/ui/text/VelBitmapFont.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "puzzle/constants/FontTypes.hpp"
#include "support/AssetRoot.hpp"
#include "support/Canvas.hpp"

namespace widgets_test {

// Sets up state that outlives it: the bitmap fonts registered in the constructor and
// FontTypes::BOOK, which useFacesOf may switch, are static. The destructor resets both, so two
// instances alive together would disturb each other, and a copy would clear the registry twice;
// hence the deleted copy operations.
class NarratorArt {
public:
    NarratorArt(int width, int height) : canvas(width, height) {
        atlas = assets_test::AssetRoot::gameAtlas(canvas.context());
        for (const auto& name : atlas->getNames()) world.textures->regions[name] = atlas->getTexture(name);
        EXPECT_TRUE(assets_test::AssetRoot::addLibrary(world.animations->factory, canvas.context(), "dbPopups"));
        for (const char* face : {"Gotham-Book-50", "HelveticaCyr-Upright-50"})
            core::ui::text::VelTextField::registerBitmapFont(std::make_shared<core::ui::text::VelBitmapFont>(
                atlas, assets_test::AssetRoot::readFile(
                           assets_test::AssetRoot::path(std::string("assets/config/fonts/") + face + ".xml"))));
        world.content->setScale(1);
    }
    ~NarratorArt() {
        core::ui::text::VelTextField::clearRegistry();
        puzzle::constants::FontTypes::BOOK = kBook;
    }
    NarratorArt(const NarratorArt&) = delete;
    NarratorArt& operator=(const NarratorArt&) = delete;

    /// The book face the game object picks for the locale.
    static void useFacesOf(const std::string& locale) {
        // Starts from the Latin book face whatever an earlier call left, so going from ru-RU to
        // en-US switches back.
        puzzle::constants::FontTypes::BOOK = kBook;
        if (puzzle::constants::FontTypes::isCyrillicLanguage(locale)) {
            // useCyrillicFaces replaces more than the book face. These three are saved and put
            // back, so that of the four faces just BOOK differs afterwards.
            const std::string medium = puzzle::constants::FontTypes::MEDIUM;
            const std::string mediumSmall = puzzle::constants::FontTypes::MEDIUM_SMALL;
            const std::string bookSmall = puzzle::constants::FontTypes::BOOK_SMALL;
            puzzle::constants::FontTypes::useCyrillicFaces();
            puzzle::constants::FontTypes::MEDIUM = medium;
            puzzle::constants::FontTypes::MEDIUM_SMALL = mediumSmall;
            puzzle::constants::FontTypes::BOOK_SMALL = bookSmall;
        }
    }

    /// The texts of a locale by key, the tags every reader fills ("NEWLINE", "SPACE") filled.
    static std::map<std::string, std::string, std::less<>> textsOf(const std::string& locale) {
        pugi::xml_document document;
        const std::string file =
            assets_test::AssetRoot::sourcePath("assets/data/locale/" + locale + "/localization.xml");
        // A file that fails to load is reported here, but the function still goes on and returns
        // an empty map, so the caller meets missing keys next.
        EXPECT_TRUE(document.load_file(file.c_str())) << file;
        std::map<std::string, std::string, std::less<>> texts;
        // Matches by the key attribute under Texts, whatever the names of the root and of the text
        // elements.
        for (const auto& found : document.select_nodes("/*/Texts/*[@key]")) {
            std::string text = found.node().child_value();
            // The search resumes behind the inserted value, so a replacement is not scanned again.
            // In "a%NEWLINE%%NEWLINE%b" the first tag is found at 1, nine characters become one,
            // and the search from 2 finds the second tag at once.
            for (const auto& [tag, value] : {std::pair<std::string_view, std::string_view>{"%NEWLINE%", "\n"},
                                             std::pair<std::string_view, std::string_view>{"%SPACE%", " "}})
                for (auto at = text.find(tag); at != std::string::npos; at = text.find(tag, at + value.size()))
                    text.replace(at, tag.size(), value);
            // A key that occurs twice keeps its last text.
            texts[found.node().attribute("key").value()] = std::move(text);
        }
        return texts;
    }

    // Declared first and so destroyed last: the world's library and the atlas were made from this
    // canvas's context.
    render_test::Canvas canvas;
    WidgetWorld world;
    std::shared_ptr<platform::display::TextureAtlas> atlas;

private:
    static inline const std::string kBook = "Gotham-Book-50";
};

}  // namespace widgets_test
