// The game's four faces registered from the build's fonts, for tests that draw text as the game does.
#pragma once

#include <memory>
#include <string>

#include "core/ui/text/VelBitmapFont.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "platform/display/TextureAtlas.hpp"
#include "puzzle/constants/FontTypes.hpp"
#include "support/AssetRoot.hpp"

namespace render_test {

/// Registers the faces for its own life and clears the registry when it goes.
class ShippedFonts {
public:
    explicit ShippedFonts(const std::shared_ptr<platform::display::TextureAtlas>& atlas) { registerAll(atlas); }
    ~ShippedFonts() { core::ui::text::VelTextField::clearRegistry(); }
    ShippedFonts(const ShippedFonts&) = delete;
    ShippedFonts& operator=(const ShippedFonts&) = delete;

    /// Registers the faces over that atlas; whoever calls it clears the registry.
    static void registerAll(const std::shared_ptr<platform::display::TextureAtlas>& atlas) {
        using puzzle::constants::FontTypes;
        for (const std::string* face :
             {&FontTypes::BOOK, &FontTypes::BOOK_SMALL, &FontTypes::MEDIUM, &FontTypes::MEDIUM_SMALL})
            core::ui::text::VelTextField::registerBitmapFont(std::make_shared<core::ui::text::VelBitmapFont>(
                atlas, assets_test::AssetRoot::readFile(
                           assets_test::AssetRoot::path("assets/config/fonts/" + *face + ".xml"))));
    }
};

}  // namespace render_test
