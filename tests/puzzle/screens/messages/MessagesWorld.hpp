// A headless world for the message popups and the sync popup: the popup world over the first stage, a
// game-services manager that records its calls, a social-network manager whose failures the test sends, and a
// communicator that holds the score sync's loads until the test answers them.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "puzzle/screens/PopupWorld.hpp"
#include "services/gameservices/EmptyGameServicesManager.hpp"
#include "services/social/FacebookManager.hpp"
#include "services/social/LeaderboardData.hpp"

namespace messages_test {

using popup_test::Keys;
using popup_test::PopupWorld;

/// Records what the popups ask of it.
struct RecordingGameServices : services::gameservices::EmptyGameServicesManager {
    bool allowSignOut = true;
    int signOuts = 0;
    int achievements = 0;
    std::vector<std::optional<std::string>> leaderboards;
    void initialize() override {}
    [[nodiscard]] bool isSignedIn() const override { return true; }
    [[nodiscard]] bool canSignOut() const override { return allowSignOut; }
    void signOut() override { ++signOuts; }
    void submitScore(double, std::string_view, SubmitResult) override {}
    void loadLeaderboardScoreData(std::string_view) override {}
    void showPopup() override {}
    void showLeaderboard(const std::optional<std::string>& id) override { leaderboards.push_back(id); }
    void showAchievements() override { ++achievements; }
    void activate() override {}
};

/// A social-network manager that never logs in by itself; the test sends its failures.
struct FakeFacebookManager : services::social::FacebookManager {
    FakeFacebookManager() : FacebookManager("app", "", "", "1") {}
    std::string version = "v1";
    void initialize() override {}
    [[nodiscard]] bool isEnabled() const override { return true; }
    [[nodiscard]] bool isLoggedIn() const override { return false; }
    [[nodiscard]] const std::string& apiVersion() const override { return version; }
    void destroy() override {}
};

/// Holds every load until answer() (the score sync's four boards among them).
struct HoldingSocial : flow_test::FakeSocial {
    std::vector<BoardHandler> held;
    void loadLeaderboardDataById(std::string_view, BoardHandler handler, bool, std::string_view, int, int,
                                 bool) override {
        held.push_back(std::move(handler));
    }
    /// Every held load answered with null (no page: nothing raised).
    void answerAll() {
        auto waiting = std::move(held);
        held.clear();
        for (const auto& handler : waiting)
            if (handler) (*handler)(nullptr);
    }
};

class MessagesWorld {
public:
    explicit MessagesWorld(platform::display::RenderContext* art = nullptr) : w("en-US", art) {
        w.flow.social = social;
        w.flow.data.context->put<services::social::IFacebookManager>(facebook);
        w.start();
        w.flow.game->managers()->setGameServicesManager(gameServices);
    }

    /// Sends the flow event and restarts the world's clock; the popup under `key`, or null.
    template <class P>
    std::shared_ptr<P> open(std::string_view type, std::string_view key,
                            std::optional<puzzle::events::GameFlowData> data = std::nullopt) {
        w.flow.send(type, data);
        w.elapsed = 0;
        w.heard.clear();
        return std::dynamic_pointer_cast<P>(w.flow.director().getPanelByKey(key));
    }
    /// Whether the popup is still among the director's open screens.
    [[nodiscard]] bool isOpen(const std::shared_ptr<core::panels::BaseGamePanel>& popup) const {
        const auto& open = w.flow.director().activePanels();
        return std::find(open.begin(), open.end(), popup) != open.end();
    }
    /// Runs until the popup leaves the open screens (at most `limit` seconds); the time it left, or -1.
    double runUntilClosed(const std::shared_ptr<core::panels::BaseGamePanel>& popup, double limit) {
        while (w.elapsed < limit - 1e-9) {
            w.run(0.005);
            if (!isOpen(popup)) return w.elapsed;
        }
        return -1;
    }
    /// How often "queueGameFlowEvent" {event: type} was heard.
    [[nodiscard]] int queued(std::string_view type) const {
        return static_cast<int>(std::count_if(w.heard.begin(), w.heard.end(), [&](const PopupWorld::Heard& h) {
            return h.type == "queueGameFlowEvent" && h.queued == type;
        }));
    }
    void sendOnBus(std::string_view type) { w.flow.data.bus->dispatchDisplayEventWith(type); }

    std::shared_ptr<HoldingSocial> social = std::make_shared<HoldingSocial>();
    std::shared_ptr<FakeFacebookManager> facebook = std::make_shared<FakeFacebookManager>();
    std::shared_ptr<RecordingGameServices> gameServices = std::make_shared<RecordingGameServices>();
    PopupWorld w;
};

}  // namespace messages_test
