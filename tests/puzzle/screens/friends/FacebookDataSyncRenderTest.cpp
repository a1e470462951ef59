// The sync popup drawn headless with the build's atlas, frames and fonts over the first stage: while syncing, and
// with the failure text.
#include <gtest/gtest.h>

#include "puzzle/screens/friends/FacebookDataSyncPopup.hpp"
#include "puzzle/screens/messages/MessagesWorld.hpp"
#include "support/Canvas.hpp"
#include "support/GoldenImage.hpp"

namespace messages_test {
namespace {

using puzzle::screens::friends::FacebookDataSyncPopup;

TEST(FacebookDataSyncRender, SyncingAndFailed) {
    for (const bool failed : {false, true}) {
        const char* golden = failed ? "sync_failed" : "sync_syncing";
        SCOPED_TRACE(golden);
        render_test::Canvas canvas(480, 762);
        MessagesWorld m(&canvas.context());
        popup_test::ShippedFonts fonts(m.w.atlas);
        puzzle::events::GameFlowData login;
        login.type = "Stage";
        const auto popup = m.open<FacebookDataSyncPopup>("fb_login_button_clicked", "FacebookDataSyncPopup", login);
        ASSERT_NE(popup, nullptr);
        m.w.run(1.0);
        if (failed) m.sendOnBus("leaderboard_communicator_failed");
        m.w.run(0.5);
        canvas.draw(*m.w.flow.root, 0x2E6B8F);
        EXPECT_LT((canvas.pixel(6, 6) >> 16) & 0xFF, 0x30u) << "the scrim darkens the corners";
        EXPECT_TRUE(render_test::matchesGolden(canvas.surface(), golden));
    }
}

}  // namespace
}  // namespace messages_test
