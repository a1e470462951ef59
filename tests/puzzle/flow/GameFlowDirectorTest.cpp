// The flow director: the first screen, the game-screen rule, the popups and their guards, the queue at each of
// its advance points, the ads, the cross-promotion widget, the social routing, the back key and the mute setting.
#include <gtest/gtest.h>

#include "core/common/util/RandomSeed.hpp"
#include "puzzle/data/DailyChallengeData.hpp"
#include "puzzle/flow/FlowWorld.hpp"
#include "puzzle/screens/ScreenData.hpp"
#include "puzzle/screens/messages/SimpleMessagePopup.hpp"
#include "services/crosspromo/ICrossPromotionManager.hpp"
#include "services/crosspromo/IPopupWithMenuWidgetPanel.hpp"

namespace flow_test {
namespace {

using core::common::util::RandomSeed;
using puzzle::events::GameFlowData;
using Keys = std::vector<std::string>;

// Builds the payload for an openGamePanel request. Only the level type and index are set, so each
// other field keeps the default that GameFlowData gives it.
GameFlowData level(std::string type, std::int32_t index) {
    GameFlowData data;
    data.levelType = std::move(type);
    data.levelIndex = index;
    return data;
}

TEST(FlowDirector, OpensTheIntroFirstAndBeginsTheSession) {
    FlowWorld world;
    world.start();
    // The comparison takes the whole list in order, so an extra panel, a missing one or a
    // different stacking order fails it too.
    EXPECT_EQ(world.screens(), Keys{"IntroPanel"});
    EXPECT_EQ(world.analytics->names("session").size(), 1u);
}

// The same closeIntroPanel event leads to two places: Tutorial 0 while the first tutorial is
// unplayed, level select once it has been played.
TEST(FlowDirector, TheIntrosCloseOpensTheFirstTutorialThenLevelSelectOnceItIsPlayed) {
    FlowWorld world;
    world.start();
    world.send("closeIntroPanel");
    EXPECT_EQ(world.screens(), Keys{"GamePanel"});
    EXPECT_EQ(world.dm().currentLevelType(), "Tutorial");
    EXPECT_EQ(world.dm().currentLevelIndex(), 0);
    world.send("onFinishTutorialLevel");
    EXPECT_EQ(world.screens(), Keys{"LevelSelectPanel"});
    world.send("openIntroPanel");
    // Tutorial progress is set by hand here, and before the intro closes, because the choice of
    // the next screen depends on it at that moment.
    world.playFirstTutorial();
    world.send("closeIntroPanel");
    EXPECT_EQ(world.screens(), Keys{"LevelSelectPanel"});
}

// A request for a stage turns into the tutorial of the same index while the first tutorial is
// unplayed and such a tutorial exists. Stage 0 becomes Tutorial 0, but Stage 3 stays Stage 3 when
// there is no Tutorial 3. A request that already names a tutorial goes through unchanged.
TEST(FlowDirector, TheGameScreenRule) {
    struct Row {
        const char* name;
        GameFlowData data;
        bool playFirstTutorial;
        std::string type;
        std::int32_t index;
    };
    const std::vector<Row> rows = {
        {"tutorial first", level("Stage", 0), false, "Tutorial", 0},
        {"tutorial played", level("Stage", 0), true, "Stage", 0},
        {"no tutorial of that index", level("Stage", 3), false, "Stage", 3},
        {"a tutorial asked for", level("Tutorial", 2), false, "Tutorial", 2},
    };
    for (const auto& row : rows) {
        FlowWorld world;
        world.start();
        // The third row holds only for a level file without Tutorial 3, so the data is checked
        // first. GTEST_SKIP returns from the test body, which ends the loop as well as this row.
        if (world.dm().levelsData()->getLevelData("Tutorial", 3) &&
            std::string(row.name) == "no tutorial of that index")
            GTEST_SKIP() << "the level file has a tutorial level 3";
        if (row.playFirstTutorial) world.playFirstTutorial();
        world.send("openGamePanel", row.data);
        EXPECT_EQ(world.screens(), Keys{"GamePanel"}) << row.name;
        EXPECT_EQ(world.dm().currentLevelType(), row.type) << row.name;
        EXPECT_EQ(world.dm().currentLevelIndex(), row.index) << row.name;
        // Without a launch seed the value differs from run to run, so the test can check only its
        // upper bound.
        EXPECT_LT(RandomSeed::seed(), 10'000'000) << row.name;
        EXPECT_FALSE(world.dm().isReplay()) << row.name << ": the first game screen is never a replay";
    }
}

// The index in a daily request does not choose the level: 5 is sent, yet the current index has to
// be the one held by the chosen day. The seed follows from that day's time, so the same day gives
// the same seed.
TEST(FlowDirector, ADailyGameKeepsItsRandomDaySeededWithItsMidnightAndReplaysIt) {
    FlowWorld world;
    world.start();
    world.send("openGamePanel", level("DailyChallenge", 5));
    const auto day = world.dm().currentDailyChallengeData();
    ASSERT_NE(day, nullptr);
    EXPECT_EQ(world.dm().currentLevelIndex(), day->levelDataIndex());
    EXPECT_EQ(RandomSeed::seed(), static_cast<std::uint32_t>(day->time()));
    // The second request is identical to the first. Comparing the pointers shows that the day
    // already chosen was kept and no new one was drawn, which is also what makes this game a
    // replay.
    world.send("openGamePanel", level("DailyChallenge", 5));
    EXPECT_EQ(world.dm().currentDailyChallengeData(), day) << "the same day";
    EXPECT_TRUE(world.dm().isReplay());
}

// A replay is judged by the level and not by the day: two different calendar entries with one
// level index still count as playing it again.
TEST(FlowDirector, TwoDaysSharingALevelCountAsAReplay) {
    FlowWorld world;
    world.start();
    const auto& days = world.dm().levelsData()->dailyChallengeDatas();
    std::shared_ptr<puzzle::data::DailyChallengeData> first, second;
    // The break below leaves only the inner loop, so the outer condition also tests second and the
    // search ends at the first pair found. Starting j at i + 1 keeps a day from being paired with
    // itself.
    for (std::size_t i = 0; i < days.size() && !second; ++i)
        for (std::size_t j = i + 1; j < days.size(); ++j)
            if (days[i]->levelDataIndex() == days[j]->levelDataIndex()) {
                first = days[i];
                second = days[j];
                break;
            }
    // Whether such a pair exists depends on the calendar data, so its absence skips the test
    // instead of failing it.
    if (!second) GTEST_SKIP() << "no two days of this calendar share a level";
    // A day set before the request is kept by the director, so the test decides which two days are
    // played, and in which order.
    world.dm().setCurrentDailyChallengeData(first);
    world.send("openGamePanel", level("DailyChallenge", 0));
    world.dm().setCurrentDailyChallengeData(second);
    world.send("openGamePanel", level("DailyChallenge", 0));
    EXPECT_TRUE(world.dm().isReplay());
}

// A launch level opens the game screen straight away and is taken as given: Stage 0 stays Stage 0
// although the first tutorial is unplayed, and DailyChallenge 3 keeps index 3.
TEST(FlowDirector, TheCommandLinesLevelAndSeed) {
    struct Row {
        puzzle::game::GameLaunch launch;
        std::string type;
        std::int32_t index;
    };
    const std::vector<Row> rows = {
        {{.levelType = "Stage", .levelIndex = 0, .seed = 7, .parts = {}}, "Stage", 0},
        {{.levelType = "Tutorial", .levelIndex = 2, .seed = 9, .parts = {}}, "Tutorial", 2},
        {{.levelType = "DailyChallenge", .levelIndex = 3, .seed = 11, .parts = {}}, "DailyChallenge", 3},
    };
    for (const auto& row : rows) {
        FlowWorld world;
        // Each row has to set a seed, since the optional is dereferenced here without a check.
        const auto expectedSeed = *row.launch.seed;
        world.start(row.launch);
        EXPECT_EQ(world.screens(), Keys{"GamePanel"}) << row.type << ": no intro, no tutorial step";
        EXPECT_EQ(world.dm().currentLevelType(), row.type);
        EXPECT_EQ(world.dm().currentLevelIndex(), row.index);
        EXPECT_EQ(RandomSeed::seed(), expectedSeed);
        // A daily launch names only a level index, but the director still has to supply a day
        // object to go with it.
        if (row.type == "DailyChallenge") {
            EXPECT_NE(world.dm().currentDailyChallengeData(), nullptr);
        }
        // Every later game screen takes the same seed too.
        world.send("openGamePanel", level("Stage", 1));
        EXPECT_EQ(RandomSeed::seed(), expectedSeed);
    }
}

// Covers two ways of having no level: an index beyond the stages and an unknown type. The second
// request arrives with level select already open, and the list must still hold that panel just
// once.
TEST(FlowDirector, AGameScreenWithNoLevelOpensLevelSelectInstead) {
    FlowWorld world;
    world.start();
    world.send("openGamePanel", level("Stage", 99));
    EXPECT_EQ(world.screens(), Keys{"LevelSelectPanel"});
    world.send("openGamePanel", level("Nonsense", 0));
    EXPECT_EQ(world.screens(), Keys{"LevelSelectPanel"});
}

// Pause, game services and the simple message appear once although each is requested twice, while
// the rate popup stacks a second copy. The sample move request adds nothing to the list in this
// state.
TEST(FlowDirector, GuardedPopupsOpenOnceAndTheOthersEveryTime) {
    FlowWorld world;
    world.start({.levelType = "Stage", .levelIndex = 0, .seed = 7, .parts = {}});
    world.send("openPausePopup");
    world.send("openPausePopup");
    world.send("openGameServicesPopup");
    world.send("openGameServicesPopup");
    GameFlowData message;
    message.messageType = "gcAuthFailed";
    world.send("openSimpleMessagePopup", message);
    message.messageType = "other";
    world.send("openSimpleMessagePopup", message);
    world.send("openRateGamePopup");
    world.send("openRateGamePopup");
    world.send("openSampleMovePopup");
    EXPECT_EQ(world.screens(), (Keys{"GamePanel", "pausePopup", "GameServicesPopup", "simpleMessagePopup",
                                     "RateGamePopup", "RateGamePopup"}));
    EXPECT_TRUE(world.dm().isGamePaused());
    // The raw pointer is borrowed from the panel, which stays open for the rest of the test. The
    // cast gives null if another panel type is registered under the key, hence the assertion
    // before it is used.
    auto* simple = dynamic_cast<puzzle::screens::messages::SimpleMessagePopup*>(
        world.director().getPanelByKey("simpleMessagePopup").get());
    ASSERT_NE(simple, nullptr);
    // The repeated request opens no second message popup, but its message type still reaches the
    // one on screen: "gcAuthFailed" has given way to "other".
    EXPECT_EQ(simple->messageType(), "other");
    // The label is the level type followed by the index, Stage and 0. A single entry shows that
    // the ignored second pause request was not reported either.
    EXPECT_EQ(world.analytics->names("pause"), Keys{"Stage0"});
}

// Two requests wait behind the pause popup. Its closing releases the first and leaves the second
// queued, and the options popup's closing then releases that one.
TEST(FlowDirector, TheQueueAdvancesOncePerPopupGoneWithEmptyData) {
    FlowWorld world;
    world.start({.levelType = "Stage", .levelIndex = 1, .seed = 7, .parts = {}});
    world.send("openPausePopup");
    world.queue("openLevelSelectPanel");
    world.queue("openGamePanel");
    world.send("pausePopupResumeClicked");
    world.run(1000);
    EXPECT_EQ(world.screens(), Keys{"LevelSelectPanel"});
    // Reading the queue itself shows that one popup closing took exactly one entry, and that the
    // oldest went first.
    EXPECT_EQ(world.director().queuedGameFlowEventNames(), std::deque<std::string>{"openGamePanel"});
    world.send("openOptionsPopup");
    world.send("optionsPopupResumeClicked");
    world.run(1100);
    EXPECT_EQ(world.screens(), Keys{"GamePanel"}) << "the queued game screen keeps the current level";
    // The queued openGamePanel carries no level, so index 1 must come from the launch. A request
    // read as Stage 0 would fail here.
    EXPECT_EQ(world.dm().currentLevelIndex(), 1);
}

// In these rows an interstitial moves the queue on however it ends, even when it never starts,
// while an opt-in ad leaves the queue waiting whether or not the reward was given.
TEST(FlowDirector, TheAdsAdvanceTheQueueAndNameTheirPages) {
    struct Row {
        const char* name;
        bool shows;
        std::string type;
        std::vector<std::string> reports;
        Keys pages;
        bool advances;
    };
    using services::ads::AdMediatorEvent;
    // The same AD_STOPPED report means different things for an opt-in ad. Alone it gives the
    // CancelOrQuit page, but after REWARD_CONFIRMED the only closing page is Complete, so the
    // order of the reports matters.
    const std::vector<Row> rows = {
        {"interstitial that does not start", false, "InterstitialAd", {}, {}, true},
        {"interstitial stopped",
         true,
         "InterstitialAd",
         {std::string(AdMediatorEvent::AD_STOPPED)},
         {"InterstitialAdStart", "InterstitialAdComplete"},
         true},
        {"interstitial failed",
         true,
         "InterstitialAd",
         {std::string(AdMediatorEvent::AD_FAILED)},
         {"InterstitialAdStart", "InterstitialAdFailed"},
         true},
        {"opt-in closed",
         true,
         "OptInAd",
         {std::string(AdMediatorEvent::AD_STOPPED)},
         {"OptInAdStart", "OptInAdCancelOrQuit"},
         false},
        {"opt-in rewarded",
         true,
         "OptInAd",
         {std::string(AdMediatorEvent::REWARD_CONFIRMED), std::string(AdMediatorEvent::AD_STOPPED)},
         {"OptInAdStart", "OptInAdComplete"},
         false},
        {"stray stop with no ad", false, "", {std::string(AdMediatorEvent::AD_STOPPED)}, {}, false},
    };
    for (const auto& row : rows) {
        FlowWorld world;
        world.start({.levelType = "Stage", .levelIndex = 0, .seed = 7, .parts = {}});
        world.ads->shows = row.shows;
        world.queue("openLevelSelectPanel");
        // Opening the game screen has already made analytics calls. Clearing them here leaves
        // those caused by the ad request and its reports.
        world.analytics->calls.clear();
        // The stray row has no type, so no ad is requested and its report reaches a director that
        // has nothing running.
        if (!row.type.empty()) {
            GameFlowData ad;
            ad.type = row.type;
            world.send("attemptToPlayAd", ad);
        }
        for (const auto& report : row.reports) world.sendPlain(report);
        Keys pages = world.analytics->names("page");
        // When the queue advances, level select reports a page of its own. Removing it lets each
        // row list the ad pages alone.
        std::erase(pages, "LevelSelectPanel");
        EXPECT_EQ(pages, row.pages) << row.name;
        EXPECT_EQ(world.screens(), row.advances ? Keys{"LevelSelectPanel"} : Keys{"GamePanel"}) << row.name;
        // The ad type is expected to be present but empty, not nullopt. Rows with no report or no
        // requested ad are left out, as they have no ended ad to check.
        if (!row.reports.empty() && !row.type.empty()) {
            EXPECT_EQ(world.ads->type, std::optional<std::string>("")) << row.name << ": the ad has ended";
        }
    }
}

/// A widget panel the fake manager opens.
class FakeWidgetPanel : public core::panels::BaseGamePanel, public services::crosspromo::IPopupWithMenuWidgetPanel {
public:
    using BaseGamePanel::BaseGamePanel;
    int closes = 0;
    int updates = 0;
    // Only counts the request and leaves the panel open, so the test decides when the widget is
    // gone by dispatching WIDGET_CLOSED itself.
    void closePopup() override { ++closes; }
    void updateLogic(double) override { ++updates; }
};

// Records the calls made to it in order and dispatches its events synchronously, so a listener's
// reaction is complete by the time init or runWidget returns.
struct FakeCrossPromo : services::crosspromo::ICrossPromotionManager {
    // Must be set before runWidget is called, which dereferences it to open the widget's panel.
    std::shared_ptr<core::panels::panelManager::IPanelManager> panels;
    // Drives both hasWidget and findReadyToRunWidget, so the two answers cannot disagree.
    bool ready = true;
    std::vector<std::string> calls;
    [[nodiscard]] bool isEnabled() const override { return true; }
    [[nodiscard]] bool hasWidget() const override { return ready; }
    void init(int index) override {
        // Recorded before the event goes out, because a listener may call synchronize from inside
        // the dispatch. The log then still reads init first and synchronize second.
        calls.push_back("init " + std::to_string(index));
        dispatchEventType(services::crosspromo::CrossPromoEvent::INIT_FINISHED);
    }
    void synchronize() override { calls.emplace_back("synchronize"); }
    std::shared_ptr<services::crosspromo::WidgetConfiguration> findReadyToRunWidget(std::string_view type) override {
        calls.push_back("find " + std::string(type));
        return ready ? std::make_shared<services::crosspromo::WidgetConfiguration>() : nullptr;
    }
    void runWidget(const std::shared_ptr<services::crosspromo::WidgetConfiguration>&) override {
        // The panel is opened before the event is sent, so a listener that looks it up by the key
        // in the event can find it.
        panels->open(std::string(POPUP_WITH_MENU_PANEL));
        auto open = services::crosspromo::CrossPromoEvent::widgetOpen(std::string(POPUP_WITH_MENU_PANEL));
        dispatchEvent(open);
    }
};

TEST(FlowDirector, AdoptsTheWidgetPanelDropsItWhenClosedAndTheBackKeyClosesIt) {
    FlowWorld world;
    auto promo = std::make_shared<FakeCrossPromo>();
    promo->panels = world.panels;
    // The manager and its panel are in place before start, which is when the director initialises
    // the manager and synchronises it.
    world.data.context->put<services::crosspromo::ICrossPromotionManager>(promo);
    world.panels->registerPanel(std::string(services::crosspromo::ICrossPromotionManager::POPUP_WITH_MENU_PANEL),
                                [](core::IApplicationContext* c) { return std::make_shared<FakeWidgetPanel>(c); });
    world.start();
    EXPECT_EQ(promo->calls, (Keys{"init 1", "synchronize"}));
    world.send("openLevelSelectPanel");
    world.queue("openGamePanel");
    world.send("openCrossPromotionPopup");
    EXPECT_TRUE(world.dm().hasSeenCrossPromoPopup());
    EXPECT_EQ(world.screens(), (Keys{"LevelSelectPanel", "widget.popupWithMenu"}));
    auto widget = std::dynamic_pointer_cast<FakeWidgetPanel>(world.director().getPanelByKey("widget.popupWithMenu"));
    ASSERT_NE(widget, nullptr);
    // One logic step of the game has to reach the adopted widget exactly once.
    world.game->updateLogic(33);
    EXPECT_EQ(widget->updates, 1);
    // Back asks the widget to close itself and does not remove it. The panel goes only after the
    // manager reports WIDGET_CLOSED below.
    world.back();
    EXPECT_EQ(widget->closes, 1);
    promo->dispatchEventType(services::crosspromo::CrossPromoEvent::WIDGET_CLOSED);
    EXPECT_EQ(world.screens(), Keys{"GamePanel"}) << "dropped, then the queue ran";
}

// Unlike the widget test, this one puts no manager into the context, so a cross-promotion request
// ends at the store page.
TEST(FlowDirector, WithoutAWidgetTheStorePageOpensAndOnlyAQueuedRequestAdvances) {
    FlowWorld world;
    world.start({.levelType = "Stage", .levelIndex = 0, .seed = 7, .parts = {}});
    world.queue("openLevelSelectPanel");
    world.send("openCrossPromotionPopup");
    // Level select is still queued at this point, so seeing the game screen alone proves that the
    // direct request left the queue untouched.
    EXPECT_EQ(world.screens(), Keys{"GamePanel"}) << "a direct press advances nothing";
    EXPECT_EQ(world.analytics->names("page").back(), "CompanyStorePageFromOptionsPopup");
    world.queue("openCrossPromotionPopup");
    world.send("openPausePopup");
    world.send("pausePopupResumeClicked");
    world.run(1000);
    EXPECT_EQ(world.screens(), Keys{"LevelSelectPanel"}) << "the queued request went on to the next";
}

// One button event has three outcomes: ignored while a login is in progress, a login with the sync
// popup when logged out, and a leaderboard when logged in. The payload's type picks which
// leaderboard.
TEST(FlowDirector, TheSocialRouting) {
    FlowWorld world;
    world.start();
    GameFlowData stage;
    stage.type = "Stage";
    world.social->inProgress = true;
    world.send("fb_login_button_clicked", stage);
    EXPECT_EQ(world.screens(), Keys{"IntroPanel"});
    world.social->inProgress = false;
    world.send("fb_login_button_clicked", stage);
    EXPECT_EQ(world.screens(), (Keys{"IntroPanel", "FacebookDataSyncPopup"}));
    // Two presses have been sent, but the one made during the login in progress must not have
    // started another.
    EXPECT_EQ(world.social->logins, 1);

    world.social->logged = true;
    world.send("openLevelSelectPanel");
    // The stage leaderboard is guarded and appears once for two presses. The daily one is not, so
    // the two presses further down stack two copies.
    world.send("fb_login_button_clicked", stage);
    world.send("fb_login_button_clicked", stage);
    GameFlowData daily;
    daily.type = "DailyChallenge";
    daily.dayIndex = 0;
    world.send("fb_login_button_clicked", daily);
    world.send("fb_login_button_clicked", daily);
    EXPECT_EQ(world.screens(),
              (Keys{"LevelSelectPanel", "StageLeaderboard", "dailyChallengeLeaderboard", "dailyChallengeLeaderboard"}));
    // The pointer form of any_cast returns null on a type mismatch instead of throwing, which lets
    // the assertion below report it. The pointer refers to data held by the open panel.
    const auto* given =
        std::any_cast<puzzle::screens::ScreenData>(&world.director().getPanelByKey("StageLeaderboard")->data());
    ASSERT_NE(given, nullptr);
    EXPECT_EQ(given->currentLBKey, "egg") << "only the first stage is unlocked";
}

// Each row builds a stack of screens, presses back once and lists what remains. The topmost popup
// usually takes the key, but the simple message does not: it stays, and pause opens over it.
TEST(FlowDirector, TheBackKey) {
    struct Row {
        const char* name;
        std::function<void(FlowWorld&)> setUp;
        Keys after;
    };
    const std::vector<Row> rows = {
        {"intro: exits", [](FlowWorld&) {}, Keys{"IntroPanel"}},
        {"level select: the intro", [](FlowWorld& w) { w.send("openLevelSelectPanel"); }, Keys{"IntroPanel"}},
        {"game screen: pause", [](FlowWorld& w) { w.send("openGamePanel", level("Tutorial", 1)); },
         Keys{"GamePanel", "pausePopup"}},
        {"game screen with pause: resume",
         [](FlowWorld& w) {
             w.send("openGamePanel", level("Tutorial", 1));
             w.send("openPausePopup");
         },
         Keys{"GamePanel"}},
        {"rate over game over: the rate popup",
         [](FlowWorld& w) {
             w.send("openGamePanel", level("Tutorial", 1));
             w.send("openGameOverPopup");
             w.send("openRateGamePopup");
         },
         Keys{"GamePanel", "GameOverPopup"}},
        {"game over: level select",
         [](FlowWorld& w) {
             w.send("openGamePanel", level("Tutorial", 1));
             w.send("openGameOverPopup");
         },
         Keys{"LevelSelectPanel"}},
        {"options over level select: closes",
         [](FlowWorld& w) {
             w.send("openLevelSelectPanel");
             w.send("openOptionsPopup");
         },
         Keys{"LevelSelectPanel"}},
        {"a message over the game screen stays: pause over it",
         [](FlowWorld& w) {
             w.send("openGamePanel", level("Tutorial", 1));
             w.send("openSimpleMessagePopup");
         },
         Keys{"GamePanel", "simpleMessagePopup", "pausePopup"}},
    };
    for (const auto& row : rows) {
        FlowWorld world;
        world.start();
        row.setUp(world);
        world.back();
        // Some screens change only after a closing delay, so time is run on before the list is
        // read.
        world.run(1100);
        EXPECT_EQ(world.screens(), row.after) << row.name;
        // The row's name doubles as the marker for the one case that may request an exit, so
        // renaming that row means changing this string too.
        EXPECT_EQ(world.data.runtime->exitRequested(), std::string(row.name) == "intro: exits") << row.name;
    }
}

TEST(FlowDirector, OtherKeysAreLeftAlone) {
    FlowWorld world;
    world.start();
    // Enter must neither close the intro nor leave the game, although back on this same screen
    // would exit.
    world.back(platform::events::Keyboard::ENTER);
    EXPECT_EQ(world.screens(), Keys{"IntroPanel"});
    world.back(8);
    EXPECT_TRUE(world.data.runtime->exitRequested()) << "backspace acts as back";
}

// Back on the out-of-moves popup sends the decline late: the popup is already gone after 950, with
// nothing heard yet, and the decline has arrived by 1950.
TEST(FlowDirector, TheBannersBackDeclinesOnceASecondAfterItCloses) {
    FlowWorld world;
    world.start({.levelType = "Stage", .levelIndex = 0, .seed = 7, .parts = {}});
    // Declared before the subscription, whose callback holds a reference to it, so it is destroyed
    // after the handle.
    std::vector<std::string> declines;
    auto heard = world.data.bus->subscribeDisplay(
        "extraMovesDeclined", core::eventbus::IVelEventBus::DisplayCallback(
                                  [&](platform::display::Event& e) { declines.push_back(e.type()); }));
    world.send("openOutOfMovesPopup");
    world.back();
    // The second press comes while the first is still being carried out, and must not lead to a
    // second decline.
    world.back();
    world.run(950);
    EXPECT_EQ(world.screens(), Keys{"GamePanel"}) << "gone before the decline";
    EXPECT_TRUE(declines.empty());
    world.run(1000);
    EXPECT_EQ(declines.size(), 1u);
}

TEST(FlowDirector, ThePausePassDeactivatesThePopupItOpens) {
    FlowWorld world;
    world.start({.levelType = "Stage", .levelIndex = 0, .seed = 7, .parts = {}});
    // Pausing the game pauses the sounds once and also opens the pause popup over the running
    // level.
    world.game->pause();
    EXPECT_EQ(world.screens(), (Keys{"GamePanel", "pausePopup"}));
    EXPECT_EQ(world.sounds->pausedAll, 1);
    // Resuming brings the sounds back but leaves the popup open, so the player has to close it
    // before play goes on.
    world.game->resume();
    EXPECT_EQ(world.sounds->resumedAll, 1);
    EXPECT_EQ(world.screens(), (Keys{"GamePanel", "pausePopup"})) << "play stays paused behind the popup";
}

// Covers a stored 1, a stored 0 and no stored value at all. A missing setting counts as not muted.
TEST(FlowDirector, TheStoredMuteSetting) {
    struct Row {
        std::optional<platform::store::StoreValue> stored;
        bool muted;
    };
    const std::vector<Row> rows = {{std::int32_t{1}, true}, {std::int32_t{0}, false}, {std::nullopt, false}};
    for (const auto& row : rows) {
        FlowWorld world;
        // Saved before start, since the director applies the stored setting as it starts.
        if (row.stored) world.data.storage->saveData("isMuted", *row.stored);
        world.start();
        // Testing contains first makes a missing entry count as not muted, and keeps operator[]
        // from being asked for a key that was never set.
        EXPECT_EQ(world.sounds->muted.contains(0) && world.sounds->muted[0], row.muted);
    }
}

TEST(FlowDirector, DestroyClosesEveryScreenAndStopsListening) {
    FlowWorld world;
    world.start({.levelType = "Stage", .levelIndex = 0, .seed = 7, .parts = {}});
    world.send("openPausePopup");
    // This shared pointer keeps the board alive after its panel is destroyed, so its flags can
    // still be read.
    auto board = world.board;
    world.game->destroy();
    EXPECT_TRUE(board->destroyed);
    EXPECT_TRUE(world.panels->getPanel("GamePanel") == std::nullopt);
    // Updates from before the destroy are dropped, so anything recorded during the following run
    // would mean the board is still being driven.
    board->updates.clear();
    world.run(200);
    EXPECT_TRUE(board->updates.empty());
}

}  // namespace
}  // namespace flow_test
