// The rate popup drawn headless with the build's atlas, frames and fonts over the game: three stars lit under a
// finger, and the confirm view after the third star.
#include <gtest/gtest.h>

#include <functional>

#include "PopupWorld.hpp"
#include "core/ui/text/VelBitmapFont.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "puzzle/constants/FontTypes.hpp"
#include "puzzle/screens/rate/RateGamePopup.hpp"
#include "support/Canvas.hpp"
#include "support/GoldenImage.hpp"

namespace popup_test {
namespace {

using assets_test::AssetRoot;
using puzzle::constants::FontTypes;
using puzzle::screens::rate::RateGamePopup;

TEST(RateGameRender, ThreeStarsLitAndTheConfirmView) {
    struct Case {
        const char* golden;
        /// The touch on the third star's centre, and whether it is lifted there.
        bool lifted;
    };
    for (const Case& c : {Case{"rate_three_stars", false}, Case{"rate_confirm", true}}) {
        SCOPED_TRACE(c.golden);
        render_test::Canvas canvas(480, 762);
        PopupWorld w("en-US", &canvas.context());
        popup_test::ShippedFonts fonts(w.atlas);
        w.start();
        w.flow.send("openRateGamePopup");
        const auto popup = std::dynamic_pointer_cast<RateGamePopup>(w.flow.director().getPanelByKey("RateGamePopup"));
        ASSERT_NE(popup, nullptr);
        w.runTo(3.9);
        ASSERT_EQ(popup->starRectangles().size(), 5u) << "the stars are drawn";
        const auto& third = popup->starRectangles()[2];
        const double x = third.x + third.width / 2;
        const double y = third.y + third.height / 2;
        w.touches.enqueue(1, platform::display::TouchPhase::Began, x, y);
        w.touches.advanceTime(0);
        if (c.lifted) {
            w.touches.enqueue(1, platform::display::TouchPhase::Ended, x, y);
            w.touches.advanceTime(0);
        }
        w.run(1.0);
        EXPECT_EQ(popup->phase(), c.lifted ? RateGamePopup::Phase::Confirming : RateGamePopup::Phase::Rating);
        canvas.draw(*w.flow.root, 0x2E6B8F);
        // The scrim darkens the corners; the frame lights the middle.
        EXPECT_LT((canvas.pixel(6, 6) >> 16) & 0xFF, 0x30u);
        EXPECT_TRUE(render_test::matchesGolden(canvas.surface(), c.golden));
    }
}

}  // namespace
}  // namespace popup_test
