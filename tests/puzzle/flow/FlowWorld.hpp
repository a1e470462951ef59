// A headless world for the flow director: the game object over the data world with a real panel manager, fake
// pieces for the game panel, recording analytics, ads, sounds and social services, and the flow events heard.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/panels/BasePopup.hpp"
#include "core/panels/panelManager/PanelManager.hpp"
#include "platform/events/InputEvents.hpp"
#include "product/AndroidGame.hpp"
#include "puzzle/flow/GameFlowDirector.hpp"
#include "puzzle/game/Game.hpp"
#include "services/ads/AdMediatorEvent.hpp"
#include "services/ads/IAdMediator.hpp"
#include "services/social/INetworkCommunicator.hpp"
#include "support/PanelWorld.hpp"

namespace flow_test {

using namespace gamepanel_test;

/// Plays what it is told to; records what it is asked.
struct FakeAds : services::ads::IAdMediator {
    // One flag answers both availability questions and showAd, so an ad that is on offer also
    // starts.
    bool shows = false;
    int preloads = 0;
    int pauses = 0;
    int resumes = 0;
    // Unset until the game names an ad. After one has ended the tests expect an empty string here,
    // which is not the same as unset.
    std::optional<std::string> type;
    [[nodiscard]] bool checkOptInAdAvailability() override { return shows; }
    [[nodiscard]] bool checkInterstitialAdAvailability() override { return shows; }
    void preloadInterstitialAd() override { ++preloads; }
    bool showAd(std::string_view) override { return shows; }
    [[nodiscard]] const std::optional<std::string>& currentAdType() const override { return type; }
    void setCurrentAdType(std::string value) override { type = std::move(value); }
    [[nodiscard]] std::string currentAdProvider(std::string_view) const override { return "Heyzap mediation"; }
    void pause() override { ++pauses; }
    void resume() override { ++resumes; }
    void destroy() override {}
};

/// The sound calls the flow makes.
struct CountingSounds : puzzledata_test::FakeSoundManager {
    int pausedAll = 0;
    int resumedAll = 0;
    // Keeps the last value asked for by sound type; an absent key means that type was never muted
    // or unmuted.
    std::map<std::int32_t, bool> muted;
    void pauseAllSounds(std::int32_t) override { ++pausedAll; }
    void resumeAllSounds(std::int32_t) override { ++resumedAll; }
    void muteSoundType(std::int32_t type, bool value) override { muted[type] = value; }
};

// Login state is set by the test: loginToFB counts the call and changes neither flag, so a test
// that needs a logged-in player sets logged itself.
struct FakeSocial : services::social::INetworkCommunicator {
    bool inProgress = false;
    bool logged = false;
    int logins = 0;
    void initialize() override {}
    [[nodiscard]] bool isFbLeaderBoardCommunicatorReady() const override { return false; }
    [[nodiscard]] bool isFBLoginInProgress() const override { return inProgress; }
    [[nodiscard]] bool isFBLogged() const override { return logged; }
    [[nodiscard]] bool isFBPossibleToUse() const override { return true; }
    void loginToFB() override { ++logins; }
    void loadLeaderboardDataById(std::string_view, BoardHandler callback, bool, std::string_view, int, int,
                                 bool) override {
        // The answer comes before the load call returns and carries no board, so a leaderboard
        // screen meets its result while still inside its own request.
        if (callback) (*callback)(nullptr);
    }
    void removeLoadingLeaderboardCallback(const BoardHandler&) override {}
    void saveLeaderboard(std::string_view, double) override {}
    void sendFBInvite(const std::vector<std::string>&, const std::optional<std::string>&,
                      const std::optional<std::string>&, InviteCallback) override {}
};

// Owns the whole setting of a flow test. Construction prepares the services and start() makes the
// game, so stored data, extra services and panel registrations belong between the two. After that
// a test sends events on the bus and reads the outcome from screens(), the data manager and the
// recorders.
class FlowWorld {
public:
    FlowWorld() : data(shippedLevelFile()) {
        // The recorders enter the context before any game exists, so the game finds them there
        // when it starts.
        sounds = std::make_shared<CountingSounds>();
        data.context->put<core::sounds::ISoundManager>(sounds);
        // The panel manager receives a raw pointer to the context, which is why data is declared
        // first and so destroyed last.
        panels = std::make_shared<core::panels::panelManager::PanelManager>(data.context.get());
        data.context->put<core::panels::panelManager::IPanelManager>(panels);
        panels->setDisplayContainer(root, 480, 762);
        data.runtime->stage().setSize(480, 762);
    }
    // The game goes first, while the context and managers it uses are still there. Resetting the
    // shared CommonManagers instance last keeps one test's state from reaching the next world in
    // the same process.
    ~FlowWorld() {
        game.reset();
        data.managers.reset();
        puzzle::locator::CommonManagers::resetInstance();
    }

    /// Makes the game; `before` runs on the locator before the director exists (fakes go in there).
    template <class G = puzzle::game::Game>
    puzzle::game::Game& start(puzzle::game::GameLaunch launch = {}) {
        // The board is the world's own, so tests can inspect it afterwards; the game UI and
        // backdrop are made afresh on request and write to the same log. These callbacks capture
        // this world, and it has to outlive the game.
        launch.parts.board = [this](const auto&) { return board; };
        launch.parts.gameUI = [this] { return std::make_shared<FakeGameUI>(log); };
        launch.parts.backdrop = [this](const auto&) { return std::make_shared<FakeBackdrop>(log); };
        auto params = std::make_shared<core::modules::Parameters>();
        (*params)["game.parameter.appContext"] = std::shared_ptr<core::IApplicationContext>(data.context);
        (*params)["game.parameter.displayRoot"] = std::shared_ptr<platform::display::Sprite>(root);
        // G lets a test start a subclass of Game through the same setup.
        game = std::make_shared<G>(params, std::move(launch));
        auto& locator = *game->managers();
        // These go in after the locator exists and before initialize, so the session report and
        // the first screen already reach the recorders.
        locator.setAnalyticsManager(analytics);
        locator.setAdMediator(ads);
        locator.setNetworkCommunicator(social);
        // Listening starts before initialize, so events sent while the first screen opens are
        // recorded too.
        heard.clear();
        for (const char* type : {"openLevelSelectPanel", "openGamePanel", "pausePopupResumeClicked",
                                 "onCloseGameOverPopup", "queueGameFlowEvent", "openGameServicesPopup"})
            listeners.add(data.bus->subscribeDisplay(
                type, core::eventbus::IVelEventBus::DisplayCallback(
                          [this](platform::display::Event& e) { heard.push_back(e.type()); })));
        game->initialize();
        return *game;
    }
    [[nodiscard]] puzzle::flow::GameFlowDirector& director() const { return *game->director(); }
    [[nodiscard]] puzzle::data::DataManager& dm() const { return *game->managers()->dataManager(); }
    /// The keys of the open screens, oldest first.
    [[nodiscard]] std::vector<std::string> screens() const {
        std::vector<std::string> keys;
        for (const auto& panel : director().activePanels()) keys.push_back(panel->name());
        return keys;
    }
    void send(std::string_view type, std::optional<puzzle::events::GameFlowData> flowData = std::nullopt) {
        // The flow data travels by value inside a std::any. Without it the any is empty, which
        // differs from holding a default GameFlowData.
        puzzle::events::GameFlowEvent event(type, false, flowData ? std::any(*flowData) : std::any());
        data.bus->dispatchDisplayEvent(event);
    }
    void sendPlain(std::string_view type) { data.bus->dispatchType(type); }
    void queue(std::string_view type) {
        puzzle::events::GameFlowData queued;
        // Names the event inside a queueGameFlowEvent request, so the event itself is not sent
        // from here; the director sends it when the queue advances.
        queued.event = std::string(type);
        send("queueGameFlowEvent", queued);
    }
    void back(std::uint32_t code = platform::events::Keyboard::BACK) {
        // The key goes through the stage, the same way a real key press would reach the game's
        // listeners.
        data.runtime->stage().sendKey(platform::events::KeyboardEvent::KEY_DOWN, code);
    }
    /// The newest popup under that key plays its disappearance to the end.
    void run(double ms) {
        // Moves the clock, the frame and the tweens together in steps of 10 ms, the tweens taking
        // theirs in seconds. A time that is no multiple of 10 is rounded up, so 95 ms takes 10
        // steps.
        for (double t = 0; t < ms; t += 10) {
            data.clock().advance(10);
            data.runtime->pumpFrame();
            data.tweens->advanceTime(0.01);
        }
    }
    /// Tutorial 0 counted as played, so the intro's tap leads to level select.
    void playFirstTutorial() { dm().levelsData()->getLevelData("Tutorial", 0)->onGameEnded(core::common::BigInt(1)); }

    puzzledata_test::DataWorld data;
    Log log;
    std::shared_ptr<CountingSounds> sounds;
    // The board is handed the log, so log has to be declared above it.
    std::shared_ptr<FakeBoard> board = std::make_shared<FakeBoard>(log);
    std::shared_ptr<platform::display::Sprite> root = std::make_shared<platform::display::Sprite>();
    std::shared_ptr<core::panels::panelManager::PanelManager> panels;
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    std::shared_ptr<FakeAds> ads = std::make_shared<FakeAds>();
    std::shared_ptr<FakeSocial> social = std::make_shared<FakeSocial>();
    std::shared_ptr<puzzle::game::Game> game;
    std::vector<std::string> heard;
    // Declared last and so destroyed first: its callbacks write to heard and were registered on
    // the bus in data, and both must still exist until then.
    platform::events::SubscriptionSet listeners;
};

}  // namespace flow_test
