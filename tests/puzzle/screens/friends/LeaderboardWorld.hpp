// The stage leaderboard over the intro screen: the popup world's game with the scripted communicator in the
// locator, the popup opened through the panel manager with a board key (or through the flow, as its button
// opens it), and small helpers to read the view's tabs, rows and requests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "puzzle/connected/ScriptedNetworkCommunicator.hpp"
#include "puzzle/connected/SocialFixture.hpp"
#include "puzzle/screens/PopupWorld.hpp"
#include "puzzle/screens/ScreenData.hpp"
#include "puzzle/screens/friends/LeaderBoardPopup.hpp"
#include "puzzle/screens/friends/LeaderBoardView.hpp"
#include "puzzle/screens/friends/LeaderboardTimeFrameTab.hpp"
#include "puzzle/screens/friends/LeaderboardTypeTab.hpp"
#include "puzzle/screens/friends/rows/LeaderboardItemRendererData.hpp"

namespace leaderboard_test {

using puzzle::connected::ScriptedNetworkCommunicator;
using puzzle::connected::SocialFixture;
using puzzle::screens::friends::LeaderBoardPopup;
using puzzle::screens::friends::LeaderBoardView;
using Row = SocialFixture::Row;

/// `n` playing friends with falling scores; the one at `mine` (-1: none) is the player.
inline std::vector<Row> friendsRows(int n, int mine = -1) {
    static const std::vector<std::string> names = {"Ada",   "Boris", "Chloe", "Dmitri", "Elena",
                                                   "Farid", "Greta", "Hugo",  "Ines",   "Jonas"};
    std::vector<Row> rows;
    for (int i = 0; i < n; ++i)
        rows.push_back({.uid = std::to_string(100 + i),
                        .name = names[static_cast<std::size_t>(i) % names.size()],
                        .picture = {},
                        .score = 9000.0 - 700.0 * i,
                        .mine = i == mine,
                        .playing = true});
    return rows;
}

/// Logged in from the start, answering after `answerAfterMs` from those pages.
inline SocialFixture loggedIn(std::vector<SocialFixture::Page> pages = {}, int answerAfterMs = 0) {
    SocialFixture fixture;
    fixture.login = SocialFixture::Login::LoggedIn;
    fixture.answerAfterMs = answerAfterMs;
    fixture.pages = std::move(pages);
    return fixture;
}

class LeaderboardWorld {
public:
    /// The art is drawn on `art` when given (a render test's canvas).
    explicit LeaderboardWorld(SocialFixture fixture = loggedIn(), platform::display::RenderContext* art = nullptr)
        : world("en-US", art) {
        world.start(false);
        communicator = std::make_shared<ScriptedNetworkCommunicator>(world.flow.data.context, std::move(fixture));
        world.flow.game->managers()->setNetworkCommunicator(communicator);
        communicator->initialize();
        // The ready notice of a logged-in fixture goes out on the next loop turn.
        world.run(0.05);
    }
    ~LeaderboardWorld() {
        if (const auto open = popup()) world.flow.panels->close(open);
        communicator->destroy();
    }
    LeaderboardWorld(const LeaderboardWorld&) = delete;
    LeaderboardWorld& operator=(const LeaderboardWorld&) = delete;

    /// Opened as the flow opens it, with that board key; the clock starts at the opening.
    LeaderBoardPopup& open(const std::string& key) {
        puzzle::screens::ScreenData data;
        data.gameContext = world.flow.game->managers();
        data.currentLBKey = key;
        world.flow.panels->open("StageLeaderboard", data);
        const auto opened = popup();
        EXPECT_NE(opened, nullptr);
        world.elapsed = 0;
        return *opened;
    }
    [[nodiscard]] std::shared_ptr<LeaderBoardPopup> popup() const {
        const auto found = world.flow.panels->getPanel("StageLeaderboard");
        if (!found || found->empty()) return nullptr;
        return std::dynamic_pointer_cast<LeaderBoardPopup>(found->back());
    }
    [[nodiscard]] LeaderBoardView& view() const { return *popup()->view(); }

    /// The (key, frame) of every load, in order.
    [[nodiscard]] std::vector<std::pair<std::string, std::string>> asked() const {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& request : communicator->requests()) out.emplace_back(request.key, request.timeFrame);
        return out;
    }
    /// The names of the list's rows, in order (none before the list exists).
    [[nodiscard]] std::vector<std::string> rowNames() const {
        std::vector<std::string> names;
        const auto& rows = view().rows();
        if (!rows) return names;
        for (const auto& item : *rows)
            if (const auto* row =
                    std::any_cast<std::shared_ptr<puzzle::screens::friends::rows::LeaderboardItemRendererData>>(&item))
                names.push_back((*row)->fullName());
        return names;
    }
    void tapType(std::size_t index) { tapOn(*view().typeTabs()[index]->touchArea()); }
    void tapTimeFrame(std::size_t index) { tapOn(*view().timeFrameTabs()[index]->touchArea()); }
    /// A finger down and up on the middle of the object, hit-tested on the stage.
    void tapOn(const platform::display::DisplayObject& target) {
        const auto bounds = target.getBounds(nullptr);
        world.tapAt(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
    }

    popup_test::PopupWorld world;
    std::shared_ptr<ScriptedNetworkCommunicator> communicator;
};

}  // namespace leaderboard_test
