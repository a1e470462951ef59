// The daily world with the scripted communicator in the locator and the daily leaderboard popup opened through a
// panel manager, as the flow opens it; pages of playing friends and invitable fillers made by count.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "DailyWorld.hpp"
#include "core/ui/tileList/VelTileList.hpp"
#include "puzzle/connected/ScriptedNetworkCommunicator.hpp"
#include "puzzle/connected/SocialFixture.hpp"
#include "puzzle/screens/ScreenData.hpp"
#include "puzzle/screens/daily/DailyChallengeLeaderboardPopup.hpp"
#include "puzzle/screens/daily/DailyChallengeLeaderboardView.hpp"
#include "puzzle/screens/friends/rows/LeaderboardItemRendererData.hpp"

namespace daily_test {

using puzzle::connected::ScriptedNetworkCommunicator;
using puzzle::connected::SocialFixture;
using puzzle::screens::daily::DailyChallengeLeaderboardPopup;
using puzzle::screens::daily::DailyChallengeLeaderboardView;

inline constexpr std::string_view kLeaderboardPanel = "dailyChallengeLeaderboard";

/// A board of `playing` friends ("Friend 1" first, the highest score; the player second) followed by `fillers`
/// invitable friends who do not play.
inline SocialFixture::Page boardPage(const std::string& key, int playing, int fillers = 0) {
    SocialFixture::Page page;
    page.key = key;
    for (int i = 1; i <= playing + fillers; ++i) {
        SocialFixture::Row row;
        row.uid = "u" + std::to_string(i);
        row.name = (i <= playing ? "Friend " : "Invitee ") + std::to_string(i);
        row.score = i <= playing ? 1000.0 * (playing + 1 - i) : 0;
        row.mine = i == 2;
        row.playing = i <= playing;
        page.rows.push_back(std::move(row));
    }
    return page;
}

inline SocialFixture loggedIn(std::vector<SocialFixture::Page> pages = {}) {
    SocialFixture fixture;
    fixture.login = SocialFixture::Login::LoggedIn;
    fixture.pages = std::move(pages);
    return fixture;
}

class LeaderboardWorld {
public:
    explicit LeaderboardWorld(SocialFixture fixture = loggedIn(), platform::display::RenderContext* art = nullptr)
        : world(levelFile(), art), fixture_(std::move(fixture)) {
        makeCommunicator();
    }
    ~LeaderboardWorld() {
        if (panels) panels->closeByName(std::string(kLeaderboardPanel), true);
        panels.reset();
        if (communicator) communicator->destroy();
    }
    LeaderboardWorld(const LeaderboardWorld&) = delete;
    LeaderboardWorld& operator=(const LeaderboardWorld&) = delete;

    /// The game's managers made again as on a day whose midnight (UTC) is `wallMs`, with a new communicator.
    void restartOn(std::int64_t wallMs) {
        if (communicator) communicator->destroy();
        world.data.clock().setWallStart(wallMs - static_cast<std::int64_t>(world.data.clock().getTimer()));
        world.data.restart();
        makeCommunicator();
    }

    /// Opens the popup with {gameContext, dayIndex} (no data at all without a day); the communicator is started
    /// first, as the game starts it, so its ready notice comes on a later turn.
    std::shared_ptr<DailyChallengeLeaderboardPopup> open(std::optional<std::int32_t> dayIndex = 0) {
        if (!panels) {
            panels = std::make_shared<core::panels::panelManager::PanelManager>(world.data.context.get());
            world.stage->addChild(world.root);
            panels->setDisplayContainer(world.root, 480, 762);
            auto* managers = &world.locator();
            panels->registerPanel(std::string(kLeaderboardPanel), [managers](core::IApplicationContext* context) {
                return std::make_shared<DailyChallengeLeaderboardPopup>(context, *managers);
            });
        }
        std::any data;
        if (dayIndex) {
            puzzle::screens::ScreenData given;
            given.gameContext = &world.locator();
            given.dayIndex = *dayIndex;
            data = given;
        }
        world.elapsed = 0;
        popup = std::dynamic_pointer_cast<DailyChallengeLeaderboardPopup>(
            panels->open(std::string(kLeaderboardPanel), std::move(data)));
        return popup;
    }

    [[nodiscard]] DailyChallengeLeaderboardView& view() { return *popup->leaderboardView(); }

    /// The names in the rows the view lists, in order.
    [[nodiscard]] std::vector<std::string> listedNames() {
        std::vector<std::string> names;
        for (const auto& item : *view().dataProvider()) {
            const auto* row = std::any_cast<std::shared_ptr<puzzle::screens::friends::rows::LeaderboardItemRendererData>>(
                &item);
            names.push_back(row != nullptr && *row ? (*row)->fullName() : std::string("?"));
        }
        return names;
    }

    /// The keys of the loads asked so far.
    [[nodiscard]] std::vector<std::string> requestedKeys() const {
        std::vector<std::string> keys;
        for (const auto& request : communicator->requests()) keys.push_back(request.key);
        return keys;
    }

    void run(double seconds) { world.run(seconds); }

    DailyWorld world;
    std::shared_ptr<ScriptedNetworkCommunicator> communicator;
    std::shared_ptr<core::panels::panelManager::PanelManager> panels;
    std::shared_ptr<DailyChallengeLeaderboardPopup> popup;

private:
    void makeCommunicator() {
        communicator = std::make_shared<ScriptedNetworkCommunicator>(world.data.context, fixture_);
        world.locator().setNetworkCommunicator(communicator);
        communicator->initialize();
    }

    SocialFixture fixture_;
};

}  // namespace daily_test
