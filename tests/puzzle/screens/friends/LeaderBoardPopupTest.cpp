// The stage leaderboard popup: its tint, header and title, the view placed under the header, the fit on screen,
// BACK and RECOMMEND, and its end with a board, a picture row and its own close still pending.
#include <gtest/gtest.h>

#include <functional>

#include "LeaderboardWorld.hpp"
#include "core/panels/PanelGeometry.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/Quad.hpp"
#include "puzzle/events/GameFlowEvent.hpp"
#include "puzzle/widgets/ButtonWithIconAndText.hpp"
#include "puzzle/widgets/MirroredDragonBones.hpp"

namespace leaderboard_test {
namespace {

TEST(LeaderBoardPopup, TintsTheScrimAndPutsTheViewUnderItsHeaderScaledToItsWidth) {
    LeaderboardWorld w;
    auto& popup = w.open("egg");
    const auto& overlay = popup.scrimOverlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->tint(), 0x007C69u);
    EXPECT_DOUBLE_EQ(overlay->alpha, 0.65);
    EXPECT_EQ(overlay->blendMode, platform::display::BlendMode::Multiply);
    EXPECT_EQ(overlay->smoothing, platform::display::TextureSmoothing::None);
    EXPECT_NEAR(overlay->width(), popup.scrim()->width(), 1e-9);
    EXPECT_NEAR(overlay->height(), popup.scrim()->height(), 1e-9);
    const auto& scrimLayer = popup.layers()[0]->children();
    EXPECT_GT(std::find(scrimLayer.begin(), scrimLayer.end(), overlay),
              std::find(scrimLayer.begin(), scrimLayer.end(), popup.scrim()))
        << "the tint lies over the base's scrim";

    const auto& container = *popup.popupContainer();
    ASSERT_FALSE(container.children().empty());
    EXPECT_EQ(container.children().front(), popup.header());
    EXPECT_EQ(popup.headerText()->text(), "FRIENDS LEADERBOARD");
    // Measured at rest, once the header's intro has unfolded it.
    w.world.run(2);
    const double headerWidth = popup.header()->width();
    const double headerHeight = popup.header()->height();
    ASSERT_GT(headerWidth, 0);
    const auto& view = *popup.view();
    EXPECT_NEAR(view.width(), headerWidth, 1);
    EXPECT_DOUBLE_EQ(view.scaleX, view.scaleY);
    EXPECT_NEAR(view.x, -headerWidth / 2, 0.5);
    EXPECT_NEAR(view.y, headerHeight + 35, 1e-9);
}

TEST(LeaderBoardPopup, FitsInsideTheContentAreaCentredUpAndDown) {
    LeaderboardWorld w(loggedIn({{.key = "egg", .rows = friendsRows(7)}}));
    auto& popup = w.open("egg");
    w.world.run(1.2);
    popup.resizeStageHandler();
    const auto& content = core::panels::PanelGeometry::current().contentDimensions;
    const auto& container = *popup.popupContainer();
    const double w0 = container.width();
    const double h0 = container.height();
    EXPECT_LE(w0, content.x * 0.9 + 1e-6);
    EXPECT_LE(h0, content.y * 0.85 + 1e-6);
    // One of the two limits is reached.
    EXPECT_TRUE(std::abs(w0 - content.x * 0.9) < 1e-6 || std::abs(h0 - content.y * 0.85) < 1e-6);
    EXPECT_NEAR(container.y, (content.y - h0) / 2, 1e-6);
    EXPECT_NEAR(container.x, content.x / 2, 1e-9);
}

TEST(LeaderBoardPopup, RecommendInvitesAndStaysOpenBackClosesThroughTheFlow) {
    LeaderboardWorld w(loggedIn({{.key = "soliva", .rows = friendsRows(2)}}));
    // Opened as the social button does it over the intro: the key is "soliva".
    puzzle::events::GameFlowData data;
    data.type = "Stage";
    w.world.flow.send(puzzle::events::GameFlowEvent::FB_LOGIN_BUTTON_CLICKED, data);
    const auto popup = w.popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->currentLBKey(), "soliva");
    w.world.run(1.2);
    ASSERT_GT(popup->view()->recommendButton()->alpha, 0.99) << "faded in";
    w.world.tap(popup->view()->recommendButton());
    w.world.run(0.1);
    EXPECT_EQ(w.communicator->invites().size(), 1u);
    EXPECT_FALSE(popup->isClosing());
    EXPECT_EQ(w.popup(), popup);

    w.world.tap(popup->view()->backButton());
    EXPECT_TRUE(popup->isClosing());
    w.world.run(1);
    EXPECT_EQ(w.popup(), nullptr) << "closed once its fade ended";
    EXPECT_EQ(w.communicator->invites().size(), 1u);
}

TEST(LeaderBoardPopup, ClosedWithWorkStillPendingNothingOfItRunsLater) {
    struct Case {
        const char* name;
        /// Leaves something of the view waiting when the popup goes.
        std::function<void(LeaderboardWorld&)> pend;
        std::size_t pendingBoards;
    };
    const std::vector<Case> cases = {
        // The rows wait 1 s for their pictures.
        {"pictures", [](LeaderboardWorld&) {}, 0},
        {"a week board", [](LeaderboardWorld& w) { w.tapTimeFrame(1); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Row> rows = friendsRows(7, 2);
        for (auto& row : rows) row.picture = "https://127.0.0.1:1/" + row.uid + ".png";
        LeaderboardWorld w(
            loggedIn({{.key = "egg", .rows = rows}, {.key = "egg", .timeFrame = "week", .rows = rows}}, 400));
        w.open("egg");
        const std::weak_ptr<LeaderBoardPopup> popup = w.popup();
        w.world.run(0.5);
        ASSERT_EQ(w.rowNames().size(), 7u);
        c.pend(w);
        EXPECT_EQ(w.communicator->pending(), c.pendingBoards);
        // Its close begins and the screens go before the fade ends.
        w.popup()->disappear();
        w.world.run(0.1);
        w.world.flow.panels->close(w.popup());
        EXPECT_EQ(w.communicator->pending(), 0u) << "the view dropped its answer";
        w.communicator->answerPending();
        w.world.run(2);
        EXPECT_TRUE(popup.expired());
    }
}

}  // namespace
}  // namespace leaderboard_test
