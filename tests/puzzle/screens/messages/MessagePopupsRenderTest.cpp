// The message popups drawn headless with the build's atlas, frames and fonts over the first stage: the sign-in
// failure message, and the game-services menu with and without sign-out.
#include <gtest/gtest.h>

#include "MessagesWorld.hpp"
#include "puzzle/screens/messages/GameServicesPopup.hpp"
#include "puzzle/screens/messages/SimpleMessagePopup.hpp"
#include "services/gameservices/EmptyGameServicesManager.hpp"
#include "support/Canvas.hpp"
#include "support/GoldenImage.hpp"

namespace messages_test {
namespace {

using puzzle::screens::messages::GameServicesPopup;
using puzzle::screens::messages::SimpleMessagePopup;

// The world draws with the canvas's own context, so the canvas is declared first and outlives the
// world and its textures. The fonts are made from the world's atlas before the popup opens, so
// they are in place when its texts are built.
TEST(MessagePopupsRender, TheFailedSignInMessage) {
    render_test::Canvas canvas(480, 762);
    MessagesWorld m(&canvas.context());
    popup_test::ShippedFonts fonts(m.w.atlas);
    puzzle::events::GameFlowData data;
    data.messageType = "gcAuthFailed";
    const auto popup = m.open<SimpleMessagePopup>("openSimpleMessagePopup", "simpleMessagePopup", data);
    ASSERT_NE(popup, nullptr);
    // The message text starts to fade in after half a second, so the picture is taken well after
    // that, when nothing moves any more.
    m.w.run(1.5);
    canvas.draw(*m.w.flow.root, 0x2E6B8F);
    EXPECT_LT((canvas.pixel(6, 6) >> 16) & 0xFF, 0x30u) << "the scrim darkens the corners";
    EXPECT_TRUE(render_test::matchesGolden(canvas.surface(), "message_auth_failed"));
}

TEST(MessagePopupsRender, TheGameServicesMenuWithFourAndWithThreeButtons) {
    // Each pass builds its own canvas, world and popup, so the second picture carries nothing over
    // from the first.
    for (const bool signOut : {true, false}) {
        const char* golden = signOut ? "services_four_buttons" : "services_three_buttons";
        SCOPED_TRACE(golden);
        render_test::Canvas canvas(480, 762);
        MessagesWorld m(&canvas.context());
        popup_test::ShippedFonts fonts(m.w.atlas);
        // The manager is swapped before the popup opens, because the popup is laid out for the
        // manager in place. With the empty manager, sign-out is hidden and three buttons remain.
        if (!signOut)
            m.w.flow.game->managers()->setGameServicesManager(
                std::make_shared<services::gameservices::EmptyGameServicesManager>(m.w.flow.data.bus));
        const auto popup = m.open<GameServicesPopup>("openGameServicesPopup", "GameServicesPopup");
        ASSERT_NE(popup, nullptr);
        m.w.run(1.5);
        canvas.draw(*m.w.flow.root, 0x2E6B8F);
        EXPECT_TRUE(render_test::matchesGolden(canvas.surface(), golden));
    }
}

}  // namespace
}  // namespace messages_test
