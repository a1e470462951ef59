// The popup world with the game-over popup opened over the first stages as the game screen opens it: scripted
// friends and game services, a cross-promotion manager with a widget to offer, sounds that record their stops,
// every unlock so far seen, a visit that offers no cross-promotion, and the flow's heard events with their times.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "PopupWorld.hpp"
#include "puzzle/data/DataSyncManager.hpp"
#include "puzzle/data/LevelData.hpp"
#include "puzzle/data/LevelsData.hpp"
#include "puzzle/data/PlayerData.hpp"
#include "puzzle/screens/gameover/GameOverLeaderboardContent.hpp"
#include "puzzle/screens/gameover/GameOverPopup.hpp"
#include "puzzle/screens/gameover/GameOverScoreContent.hpp"
#include "services/crosspromo/ICrossPromotionManager.hpp"
#include "services/gameservices/EmptyGameServicesManager.hpp"
#include "services/social/INetworkCommunicator.hpp"
#include "services/social/LeaderboardData.hpp"

namespace gameover_test {

using popup_test::Keys;
using popup_test::PopupWorld;
using puzzle::screens::gameover::GameOverLeaderboardContent;
using puzzle::screens::gameover::GameOverPopup;

/// The sounds, with the names stopped.
struct StoppingSounds : popup_test::MutingSounds {
    std::vector<std::string> stops;
    void stopSound(std::string_view name) override { stops.emplace_back(name); }
};

/// A page row as the service gives it.
struct Row : services::social::ILeaderboardItemData {
    Row(bool mine, double value, std::string name = {}, std::int32_t place = 0, bool playing = true)
        : mine(mine), value(value), name(std::move(name)), place(place), playing(playing) {}
    [[nodiscard]] bool isMine() const override { return mine; }
    [[nodiscard]] bool isPlayApp() const override { return playing; }
    [[nodiscard]] std::string fullName() const override { return name; }
    [[nodiscard]] std::int32_t rank() const override { return place; }
    [[nodiscard]] double score() const override { return value; }
    bool mine;
    double value;
    std::string name;
    std::int32_t place;
    bool playing;
};

/// Friends boards whose pages come when the test says so.
struct ScriptedFriends : services::social::INetworkCommunicator {
    bool logged = false;
    bool ready = false;
    std::vector<std::string> asked;
    std::vector<std::string> dropped;
    std::vector<std::pair<std::string, double>> saved;
    std::multimap<std::string, BoardHandler> waiting;
    void initialize() override {}
    [[nodiscard]] bool isFbLeaderBoardCommunicatorReady() const override { return ready; }
    [[nodiscard]] bool isFBLoginInProgress() const override { return false; }
    [[nodiscard]] bool isFBLogged() const override { return logged; }
    [[nodiscard]] bool isFBPossibleToUse() const override { return true; }
    void loginToFB() override {}
    void loadLeaderboardDataById(std::string_view key, BoardHandler callback, bool, std::string_view, int, int,
                                 bool) override {
        asked.emplace_back(key);
        waiting.emplace(std::string(key), std::move(callback));
    }
    /// Kept, unlike a real communicator, so that a test can still answer; the board it waited for is recorded.
    void removeLoadingLeaderboardCallback(const BoardHandler& handler) override {
        for (const auto& [key, waiter] : waiting)
            if (waiter == handler) dropped.push_back(key);
    }
    void sendFBInvite(const std::vector<std::string>&, const std::optional<std::string>&,
                      const std::optional<std::string>&, InviteCallback) override {}
    void saveLeaderboard(std::string_view key, double score) override { saved.emplace_back(std::string(key), score); }
    /// Answers every waiting request of that board with the rows (playing friends without names or ranks).
    void answer(const std::string& key, const std::vector<std::pair<bool, double>>& rows) {
        std::vector<Row> full;
        for (const auto& [mine, score] : rows) full.emplace_back(mine, score);
        answerRows(key, full);
    }
    void answerRows(const std::string& key, const std::vector<Row>& rows) {
        auto page = std::make_shared<services::social::LeaderboardData>();
        page->gameDivision = key;
        for (const auto& row : rows) page->items.push_back(std::make_shared<Row>(row));
        auto [from, to] = waiting.equal_range(key);
        std::vector<BoardHandler> calls;
        for (auto it = from; it != to; ++it) calls.push_back(it->second);
        waiting.erase(from, to);
        for (const auto& call : calls) (*call)(page);
    }
};

struct ScriptedGameServices : services::gameservices::EmptyGameServicesManager {
    bool signedIn = false;
    std::vector<std::optional<std::string>> shown;
    std::vector<std::string> submitted;
    void initialize() override {}
    [[nodiscard]] bool isSignedIn() const override { return signedIn; }
    [[nodiscard]] bool canSignOut() const override { return signedIn; }
    void signOut() override { signedIn = false; }
    void submitScore(double, std::string_view board, SubmitResult onResult) override {
        submitted.emplace_back(board);
        if (onResult) onResult(signedIn);
    }
    void loadLeaderboardScoreData(std::string_view) override {}
    void showPopup() override {}
    void showLeaderboard(const std::optional<std::string>& id) override { shown.push_back(id); }
    void showAchievements() override {}
    void activate() override {}
};

struct OfferingCrossPromo : services::crosspromo::ICrossPromotionManager {
    bool ready = true;
    int asked = 0;
    [[nodiscard]] bool isEnabled() const override { return true; }
    [[nodiscard]] bool hasWidget() const override { return ready; }
    void init(int) override {}
    void synchronize() override {}
    [[nodiscard]] std::shared_ptr<services::crosspromo::WidgetConfiguration> findReadyToRunWidget(
        std::string_view type) override {
        ++asked;
        if (!ready) return nullptr;
        auto widget = std::make_shared<services::crosspromo::WidgetConfiguration>();
        widget->type = std::string(type);
        return widget;
    }
    void runWidget(const std::shared_ptr<services::crosspromo::WidgetConfiguration>&) override {}
};

/// How the level ended.
struct Ending {
    std::string type = "Stage";
    int index = 0;
    long long score = 12345;
    /// The stored best before the play (the play is stored over it when better).
    long long best = 0;
};

class GameOverWorld {
public:
    explicit GameOverWorld(platform::display::RenderContext* art = nullptr) : w("en-US", art) {
        w.sounds = sounds;
        w.flow.sounds = sounds;
        w.flow.data.context->put<core::sounds::ISoundManager>(sounds);
        w.start();
        auto& locator = *w.flow.game->managers();
        locator.setNetworkCommunicator(friends);
        locator.setGameServicesManager(services);
        locator.setCrossPromoManager(promo);
        locator.dataSyncManager()->initialize(locator.dataManager(), w.flow.data.bus, services, friends);
        for (int i = 0; i < static_cast<int>(levels().stageDatas().size()); ++i)
            if (!levels().isStageLocked(i)) stage(i)->onPlayerSeeStageUnlock();
        player().setNumSessionsPlayedInLifetime(3);  // no cross-promotion visit
        for (const char* type : {"openRateGamePopup", "onCloseGameOverPopup", "fb_login_button_clicked"})
            listeners.add(w.flow.data.bus->subscribeDisplay(
                type, core::eventbus::IVelEventBus::DisplayCallback([this](platform::display::Event& e) {
                    w.heard.push_back({e.type(), w.elapsed, ""});
                })));
    }

    [[nodiscard]] puzzle::data::DataManager& dm() const { return w.dm(); }
    [[nodiscard]] puzzle::data::LevelsData& levels() const { return *dm().levelsData(); }
    [[nodiscard]] puzzle::data::PlayerData& player() const { return *dm().playerData(); }
    [[nodiscard]] std::shared_ptr<puzzle::data::LevelData> stage(int index) const {
        return levels().getLevelData("Stage", index);
    }

    /// The level ends as the game records it (a better play stored as the best), then the popup opens.
    GameOverPopup& end(const Ending& e) {
        dm().setCurrentLevelData(e.type, e.index);
        const auto level = dm().currentLevelData();
        if (e.best > 0) level->saveHighScore(core::common::BigInt(e.best));
        dm().onResetGame();
        dm().setNumMovesMade(1);
        dm().setScore(core::common::BigInt(e.score));
        level->onGameEnded(core::common::BigInt(e.score));
        level->saveHighScore(core::common::BigInt(e.score));
        return open();
    }
    /// The popup opens as the game screen asks for it; the clock starts then.
    GameOverPopup& open() {
        w.elapsed = 0;
        w.heard.clear();
        sounds->plays.clear();
        sounds->stops.clear();
        w.flow.send("openGameOverPopup");
        auto opened = popup();
        EXPECT_NE(opened, nullptr);
        return *opened;
    }
    [[nodiscard]] std::shared_ptr<GameOverPopup> popup() const {
        return std::dynamic_pointer_cast<GameOverPopup>(w.flow.director().getPanelByKey("GameOverPopup"));
    }
    /// The queued flow events heard, in order.
    [[nodiscard]] Keys queued() const {
        Keys out;
        for (const auto& h : w.heard)
            if (h.type == "queueGameFlowEvent") out.push_back(h.queued);
        return out;
    }
    [[nodiscard]] int stops(std::string_view name) const {
        int n = 0;
        for (const auto& s : sounds->stops) n += s == name ? 1 : 0;
        return n;
    }

    std::shared_ptr<StoppingSounds> sounds = std::make_shared<StoppingSounds>();
    std::shared_ptr<ScriptedFriends> friends = std::make_shared<ScriptedFriends>();
    std::shared_ptr<ScriptedGameServices> services = std::make_shared<ScriptedGameServices>();
    std::shared_ptr<OfferingCrossPromo> promo = std::make_shared<OfferingCrossPromo>();
    PopupWorld w;
    platform::events::SubscriptionSet listeners;
};

}  // namespace gameover_test
