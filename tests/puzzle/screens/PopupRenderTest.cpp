// The pause and options popups drawn headless with the build's atlas, frames and fonts over the game they pause:
// the pause popup's main page, its credits and its reset confirmation, and the options popup's main page.
#include <gtest/gtest.h>

#include <functional>

#include "PopupWorld.hpp"
#include "core/ui/text/VelBitmapFont.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "puzzle/constants/FontTypes.hpp"
#include "puzzle/screens/options/OptionsContent.hpp"
#include "puzzle/screens/pause/PauseContent.hpp"
#include "support/Canvas.hpp"
#include "support/GoldenImage.hpp"

namespace popup_test {
namespace {

using assets_test::AssetRoot;
using puzzle::constants::FontTypes;

TEST(PopupRender, ThePausePagesAndTheOptionsPopup) {
    struct Case {
        const char* golden;
        bool options;
        /// Brings the open popup to the page drawn.
        std::function<void(PopupWorld&)> to;
    };
    const std::vector<Case> cases = {
        {"pause_main", false, [](PopupWorld&) {}},
        {"pause_credits", false, [](PopupWorld& w) { w.tap(w.pause()->pauseContent()->creditsButton()); }},
        {"pause_reset", false, [](PopupWorld& w) { w.tap(w.pause()->pauseContent()->resetButton()); }},
        {"options_main", true, [](PopupWorld&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        render_test::Canvas canvas(480, 762);
        PopupWorld w("en-US", &canvas.context());
        popup_test::ShippedFonts fonts(w.atlas);
        if (c.options) {
            w.start(false);
            w.openOptions();
        } else {
            w.start();
            w.openPause();
        }
        w.runTo(1.1);
        c.to(w);
        w.run(2);
        const std::shared_ptr<core::panels::BasePopup> popup =
            c.options ? std::static_pointer_cast<core::panels::BasePopup>(w.options())
                      : std::static_pointer_cast<core::panels::BasePopup>(w.pause());
        ASSERT_NE(popup, nullptr);
        canvas.draw(*w.flow.root, 0x2E6B8F);
        // The scrim and its tint darken the whole screen; the frame and the page light its middle.
        const auto corner = canvas.pixel(6, 6);
        EXPECT_LT((corner >> 16) & 0xFF, 0x30u);
        int lit = 0;
        for (int y = 250; y < 520; ++y)
            for (int x = 120; x < 360; ++x) lit += (canvas.pixel(x, y) & 0xFF) > 0xA0 ? 1 : 0;
        EXPECT_GT(lit, 500) << "the page is drawn";
        EXPECT_TRUE(render_test::matchesGolden(canvas.surface(), c.golden));
    }
}

}  // namespace
}  // namespace popup_test
