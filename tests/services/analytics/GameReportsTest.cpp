// Every report the game's screens make passes the SDK's validation in the shipped configuration, with ids of 36
// characters and the longest page name the game builds: nothing the game sends is refused.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AnalyticsWorld.hpp"
#include "platform/trace/Trace.hpp"
#include "services/analytics/sdk/AsyncStatus.hpp"

namespace {

using namespace analytics_test;
using Payload = IAnalyticManager::Payload;

const std::string kGamePlayId = "6B29FC40-CA47-1067-B31D-00DD010662DA";

// Returns 34 names: 33 fixed ones and one built below to the full length. The fixed names are
// literals, so a page added to or renamed in the game has to be changed here by hand too.
std::vector<std::string> pageNames() {
    std::vector<std::string> pages = {
        "GamePanel", "IntroPanel", "LevelSelectPanel", "FacebookDataSyncPopup", "pageGameOverPopup",
        "GameServicesPopup", "OptionsPopup", "QuitConfirmPopup", "RateGamePopup", "pageSimpleMessagePopup",
        "CompanyStorePageFromOptionsPopup", "FeedbackPageFromRateGamePopup", "GameStorePageFromRateGamePopup",
        "OutOfMoves", "pageGameServicesAuthorizationSuccess", "pageCredits", "CrossPromoPopup_Opened", "OptInAdStart",
        "OptInAdComplete", "OptInAdCancelOrQuit", "OptInAdFailed", "InterstitialAdStart", "InterstitialAdComplete",
        "InterstitialAdFailed",
        // The tutorial's steps: "FUE_" stage "_" two-digit step "_" name.
        "FUE_0_00_beforeSettingOff", "FUE_0_04_smallPiecesMergeWithOtherSmalls_complete",
        "FUE_0_07_pushThroughThreeInOneDrag_complete", "FUE_0_12_notesPiecesMergeScoresCombine",
        "FUE_1_01_theirTotalScoreSum", "FUE_2_03_finallyCreateAnotherPinkGiant", "FUE_2_04_prevailTriumphPossibilites",
        "FUE_3_10_eagerToPracticeGiants", "FUE_4_00_finalStageOfMetamorph"};
    // The cross-promotion button's page: the prefix and the landing address, cut to 128 characters in all.
    std::string pressed = "CrossPromoPopup_GamePressed_https://play.example.com/store/apps/details?id=com.example.";
    while (pressed.size() < 128) pressed += "longgame";
    // The loop adds whole words and may overshoot, so the cut makes the length exact. The prefix
    // and address are 87 characters; six additions of 8 give 135, which is cut to 128.
    pressed.resize(128);
    pages.push_back(pressed);
    return pages;
}

// Six fixed names plus every pairing of 5 prefixes with 4 level names, 26 in all.
// "DailyChallenge_-1" puts a minus sign into a name, which validation has to accept as well.
std::vector<std::string> customEventNames() {
    std::vector<std::string> events = {
        "sound_on", "sound_off", "endDailyChallenge_win", "endDailyChallenge_lose", "unlockStage_1", "unlockStage_4"};
    for (const char* prefix : {"startedLevel_", "endedLevel_", "wonLevel_", "quitLevel_", "resetLevel_"})
        for (const char* level : {"Stage_0", "Tutorial_2", "DailyChallenge_30", "DailyChallenge_-1"})
            events.push_back(std::string(prefix) + level);
    return events;
}

using GameReports = AnalyticsWorld;

// Works in two phases: all reports are made and their actions kept, then time is advanced and the
// outcomes are read. With the present lists that is 95 reports: 36 page views, 52 custom events
// and 7 others.
TEST_F(GameReports, EveryPageAndEventTheScreensSendPassesValidation) {
    auto manager = start(configuration({}, "A3F1C2D4-5E6F-4708-9A1B-2C3D4E5F6071"));
    const Payload label{{"label", "1798761600000"}};
    // The score is passed as text because its 30 digits do not fit a 64-bit integer. The other
    // values are plain numbers, so one payload covers both kinds.
    const Payload levelEnd{{"Score", "123456789012345678901234567890"},
                           {"NumLevelsFinishedThisSession", 3},
                           {"NumLevelsStartedThisSession", 4},
                           {"NumMovesMade", 250},
                           {"NumExtraMovePacksTaken", 2}};
    // Pairs an action with a readable name, so that a failure after the time step says which call
    // it belongs to.
    struct Sent {
        std::string what;
        IAnalyticManager::Action action;
    };
    std::vector<Sent> sent;
    const auto add = [&](std::string what, IAnalyticManager::Action action) {
        sent.push_back({std::move(what), std::move(action)});
    };
    add("beginSession", manager->beginSession());
    add("beginGamePlay", manager->beginGamePlay(kGamePlayId, "DailyChallenge_30", true, std::string("DailyChallenge")));
    for (const auto& page : pageNames()) add("page " + page, manager->pageView(page));
    add("page OutOfMoves with the level end", manager->pageView("OutOfMoves", std::nullopt, -1, levelEnd));
    add("page pageCredits twice", manager->pageView("pageCredits", std::string("pageCredits")));
    // Both forms are sent because a custom event can carry a payload or leave it out, and the two
    // may validate differently.
    for (const auto& event : customEventNames()) {
        add("event " + event, manager->customEvent(event, true, label));
        add("event " + event + " without payload", manager->customEvent(event));
    }
    add("pauseGamePlay", manager->pauseGamePlay(kGamePlayId, "DailyChallenge_30", 30));
    add("resumeGamePlay", manager->resumeGamePlay(kGamePlayId, "DailyChallenge_30"));
    add("adImpression", manager->adImpression("HeyzapMediation", "fullscreen", "InterstitialAd"));
    add("adClick", manager->adClick("HeyzapMediation", "fullscreen", "OptInAd"));
    add("endGamePlay", manager->endGamePlay(kGamePlayId, "DailyChallenge_30", 30, EndState::Failed, levelEnd));

    // Has to exist before time advances, so that lines traced during that step are captured for
    // the check below.
    platform::trace::TraceCapture trace;
    advance(2000);
    for (const auto& s : sent) {
        // An assertion rather than an expectation, because the next line dereferences the action
        // and a null one would crash the test.
        ASSERT_NE(s.action, nullptr) << s.what;
        EXPECT_EQ(s.action->status(), sdk::AsyncStatus::Completed()) << s.what;
    }
    // Equal counts show that no report was dropped or doubled on the way, which the statuses alone
    // would not reveal.
    EXPECT_EQ(reports().size(), sent.size());
    for (const auto& line : trace.lines()) EXPECT_EQ(line.find("Analytics: event "), std::string::npos) << line;
    for (const auto& m : reports()) {
        for (const char* id : {"UserId", "DeviceId", "AppInstanceId", "SessionId"})
            EXPECT_EQ(m.payload[id].get<std::string>().size(), 36u) << *m.eventName << " " << id;
    }
}

}  // namespace
