// The game-over popup over the real flow director: the count-up, the new-best mark, the unlock test and its
// buttons, the failed message per kind, the rate rules, the cross-promotion visits, the back key at every stage,
// the sound of the count-up, a late sign-in and the popup closed at every step of its life.
#include <gtest/gtest.h>

#include <functional>

#include "GameOverWorld.hpp"
#include "core/localization/ILocalizationManager.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "puzzle/data/GoalCriteria.hpp"
#include "puzzle/events/GameEvent.hpp"
#include "puzzle/screens/gameover/GameOverScoreContentFailed.hpp"
#include "puzzle/widgets/ButtonWithIconAndText.hpp"

namespace gameover_test {
namespace {

using puzzle::screens::gameover::GameOverScoreContent;
using puzzle::screens::gameover::GameOverScoreContentFailed;

// The popup comes up in stages on its own clock, and the checks sit just before and just after
// each step: 0.99 and 1.02 s around the score, 1.59 and 1.62 s around the touches.
TEST(GameOverPopup, BuildsWithItsReportsAndShowsItsPartsOnTime) {
    GameOverWorld g;
    auto& popup = g.end({.score = 12345});
    EXPECT_EQ(g.w.calls("page").back(), "pageGameOverPopup");
    EXPECT_TRUE(popup.goalMet());
    EXPECT_TRUE(popup.titleKey().starts_with("gameOver_title_"));
    // One character follows the prefix, and the test leaves open which title variant was picked,
    // so it must not depend on a particular one.
    EXPECT_EQ(popup.titleKey().size(), std::string("gameOver_title_").size() + 1);
    EXPECT_EQ(g.w.plays("sfx_popup_appear"), 1);
    ASSERT_NE(popup.leaderboard(), nullptr);
    EXPECT_FALSE(popup.scoreContent()->visible);
    EXPECT_FALSE(popup.takesTouches());

    g.w.runTo(0.99);
    EXPECT_FALSE(popup.scoreContent()->visible);
    g.w.runTo(1.02);
    EXPECT_TRUE(popup.scoreContent()->visible) << "the score appears at 1.0 s";
    EXPECT_TRUE(popup.scoreContent()->isCounting());
    g.w.runTo(1.59);
    EXPECT_FALSE(popup.takesTouches());
    g.w.runTo(1.62);
    EXPECT_TRUE(popup.takesTouches()) << "touches when REPLAY's fade ends, at 1.6 s";
    EXPECT_DOUBLE_EQ(popup.header()->alpha, 0);
    g.w.runTo(2.05);
    EXPECT_DOUBLE_EQ(popup.header()->alpha, 1) << "the title fades in from 1.8 s";
    EXPECT_TRUE(popup.leaderboard()->visible);
}

// The number shown starts at the score divided by 99 and rounded down: 12345 / 99 gives 124, and
// 57 / 99 gives 0. The last value must be the exact score, whatever the steps before it were
// rounded to.
TEST(GameOverPopup, TheCountUpsFirstAndLastValues) {
    struct Case {
        long long score;
        std::string first;
        std::string last;
    };
    for (const Case& c : std::vector<Case>{{12345, "124", "12,345"}, {57, "0", "57"}}) {
        SCOPED_TRACE(c.score);
        GameOverWorld g;
        auto& popup = g.end({.score = c.score});
        g.w.runTo(1.0);
        std::vector<std::string> shown;
        // The count may not have begun exactly at 1.0 s, so the second condition forces at least
        // one step. Steps of 5 ms are short enough to catch the first value before the next
        // replaces it.
        while (popup.scoreContent()->isCounting() || shown.empty()) {
            g.w.run(0.005);
            shown.push_back(popup.scoreContent()->scoreLabel()->text());
            // A count that never finished would keep this loop running for ever; the limit turns
            // that into a failure.
            ASSERT_LT(g.w.elapsed, 3.0);
        }
        EXPECT_EQ(shown.front(), c.first) << "the score over 99";
        EXPECT_EQ(shown.back(), c.last) << "exact at the end";
        EXPECT_LT(g.w.elapsed, 1.0 + GameOverScoreContent::COUNT_UP_SECONDS) << "ends before the tween does";
        EXPECT_EQ(g.stops("PointsCountUp"), 1);
        ASSERT_FALSE(g.sounds->plays.empty());
        bool looped = false;
        // The sound is started with loops set to -1 and so goes on until it is stopped, which is
        // why the single stop checked above matters.
        for (const auto& play : g.sounds->plays) looped = looped || (play.name == "PointsCountUp" && play.loops == -1);
        EXPECT_TRUE(looped);
    }
}

// The play is measured against the best from before it, and only a strictly higher score counts:
// 12345 beats 10000 but not 12345. The best on display is 12,345 either way, so it cannot be used
// to tell the two apart.
TEST(GameOverPopup, ANewBestAgainstAnEqualScore) {
    struct Case {
        const char* name;
        long long best;
        bool newBest;
    };
    for (const Case& c : std::vector<Case>{{"better", 10000, true}, {"equal", 12345, false}}) {
        SCOPED_TRACE(c.name);
        GameOverWorld g;
        auto& popup = g.end({.score = 12345, .best = c.best});
        const auto& content = *popup.scoreContent();
        EXPECT_EQ(content.bestValue()->text(), "12,345") << "the best already holds the play";
        g.w.runTo(3.5);
        // The usual best caption and value make way for the new-best mark; the two are not shown
        // together.
        EXPECT_EQ(content.bestCaption()->visible, !c.newBest);
        EXPECT_EQ(content.bestValue()->visible, !c.newBest);
        EXPECT_DOUBLE_EQ(content.newBestCaption()->alpha, c.newBest ? 1 : 0);
        EXPECT_EQ(g.w.plays("BeatHighScore"), c.newBest ? 1 : 0);
    }
}

// The choice of buttons depends on whether the player has already seen the next stage's unlock,
// not merely on its being unlocked. A fresh unlock leaves CONTINUE as the only way on, and the
// back key follows whichever button is offered.
TEST(GameOverPopup, AFreshUnlockShowsContinueAloneAndTheBackKeyActsAsIt) {
    struct Case {
        const char* name;
        std::function<void(GameOverWorld&)> prepare;
        bool fresh;
    };
    const std::vector<Case> cases = {
        {"nothing new", [](GameOverWorld&) {}, false},
        {"an unlock seen before",
         [](GameOverWorld& g) {
             // A score equal to the target is enough to unlock the next stage.
             g.stage(0)->saveHighScore(g.stage(0)->targetScoreToUnlockNextStage());
             // Having seen the unlock is recorded on the stage that was unlocked, not on the one
             // whose score unlocked it.
             g.stage(1)->onPlayerSeeStageUnlock();
         },
         false},
        {"an earlier unlock not seen yet",
         [](GameOverWorld& g) { g.stage(0)->saveHighScore(g.stage(0)->targetScoreToUnlockNextStage()); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameOverWorld g;
        // The stages must be prepared before the game ends, since the buttons are already chosen
        // when g.end() returns.
        c.prepare(g);
        auto& popup = g.end({.score = 500});
        EXPECT_EQ(popup.continueButton()->visible, c.fresh);
        EXPECT_EQ(popup.exitButton()->visible, !c.fresh);
        EXPECT_EQ(popup.replayButton()->visible, !c.fresh);
        g.w.runTo(0.5);
        // At 0.5 s the popup takes no touches yet, but the back key does not wait for them. The
        // second press must have no effect.
        g.w.back();
        g.w.back();
        if (c.fresh) {
            // CONTINUE sends its event directly and queues nothing, whereas EXIT leaves its target
            // in the queue.
            EXPECT_EQ(g.w.count("openLevelSelectPanel"), 1) << "at once, and once";
            EXPECT_EQ(g.queued(), Keys{});
        } else {
            EXPECT_EQ(g.queued(), Keys{"openLevelSelectPanel"}) << "as EXIT, once";
        }
    }
}

// No earlier score is saved, so the unlock has to come from this play alone, and reaching the
// target exactly is enough.
TEST(GameOverPopup, ThisPlayUnlockingTheNextModeShowsContinue) {
    GameOverWorld g;
    const auto target = static_cast<long long>(g.stage(0)->targetScoreToUnlockNextStage().toNumber());
    // With a target of zero any play would qualify, and the checks below would prove nothing.
    ASSERT_GT(target, 0);
    auto& popup = g.end({.score = target});
    EXPECT_TRUE(popup.continueButton()->visible);
    EXPECT_FALSE(popup.exitButton()->visible);
}

// The target is queued at the moment of the press, but the popup stays until its disappearance has
// run and its close report is sent. Only on that report does the director remove it.
TEST(GameOverPopup, ExitAndReplayQueueTheirTargetAfterTheDisappearance) {
    struct Case {
        const char* name;
        bool replay;
        const char* target;
    };
    for (const Case& c :
         std::vector<Case>{{"EXIT", false, "openLevelSelectPanel"}, {"REPLAY", true, "openGamePanel"}}) {
        SCOPED_TRACE(c.name);
        GameOverWorld g;
        // A visit count of 0 would put the cross-promotion in front of the target, as
        // TheCrossPromotionVisits shows; 3 keeps the queue down to the button's own target.
        g.player().setNumSessionsPlayedInLifetime(3);
        auto& popup = g.end({.score = 700});
        g.w.runTo(2.5);
        // Clicks are counted from here, so that sounds played before the press do not enter the
        // sum.
        const auto clicks = g.w.plays("ButtonClick");
        g.w.tap(c.replay ? popup.replayButton() : popup.exitButton());
        EXPECT_EQ(g.w.plays("ButtonClick") - clicks, 2) << "the popup's and the button's own";
        EXPECT_EQ(g.queued(), Keys{c.target});
        EXPECT_EQ(g.promo->asked, 1) << "asked at every press";
        // The close is timed from the press and not from the popup's start, so the two probes at
        // 0.85 and 0.95 s are added to this moment.
        const double pressed = g.w.elapsed;
        EXPECT_TRUE(popup.isDisappearing());
        g.w.runTo(pressed + 0.85);
        EXPECT_EQ(g.w.count("onCloseGameOverPopup"), 0);
        g.w.runTo(pressed + 0.95);
        EXPECT_EQ(g.w.count("onCloseGameOverPopup"), 1) << "after the report at 0.9 s";
        EXPECT_EQ(g.popup(), nullptr) << "the director closed it on the report";
    }
}

// The failed content is built here without a popup. It is given only the managers and the counts,
// so it learns the kind of challenge from the current level data, which must be set before it is
// constructed.
TEST(GameOverPopup, TheFailedMessagePerKind) {
    struct Case {
        const char* kind;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"clearHigh", "Tiles still below the goal: 3"},
        {"clearLow", "Tiles still over the limit: 4"},
        {"treasureBonus", "The treasure goal slipped away. Try again!"},
        {"highScore", "Your score didn't reach the goal. Try again!"},
        {"lowScore", "Your score ended above the goal. Try again!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        GameOverWorld g;
        std::shared_ptr<puzzle::data::LevelData> daily;
        // The search runs to the end of the list, so the last level of the kind is used; any of
        // them would do, since only the kind matters.
        for (const auto& level : g.levels().dailyChallengeLevelDatas())
            if (level->challengeType() == c.kind) daily = level;
        ASSERT_NE(daily, nullptr);
        g.dm().setCurrentLevelData("DailyChallenge", daily->index());
        // The first count is quoted for clearHigh and the second for clearLow. They differ so that
        // a mix-up would show; the other three messages use neither.
        auto content = std::make_shared<GameOverScoreContentFailed>(*g.w.flow.game->managers(),
                                                                    GameOverScoreContentFailed::TileCounts{3, 4});
        content->initialize();
        EXPECT_EQ(content->message()->text(), c.text);
        EXPECT_EQ(content->scoreLabel(), nullptr) << "none of the score's labels";
        content->appear();
        g.w.run(0.4);
        EXPECT_DOUBLE_EQ(content->message()->alpha, 0) << "after 0.5 s";
        g.w.run(1.5);
        EXPECT_DOUBLE_EQ(content->message()->alpha, 1);
        // No popup owns this content, so the test has to end it itself.
        content->destroy();
    }
}

// This covers the whole path: the board's state feeds the goal check, the unmet goal makes the
// popup choose the failed content, and that content quotes the count that belongs to the kind.
TEST(GameOverPopup, AFailedClearingDayQuotesTheEndedBoardsCount) {
    GameOverWorld g;
    std::shared_ptr<puzzle::data::LevelData> daily;
    for (const auto& level : g.levels().dailyChallengeLevelDatas())
        if (level->challengeType() == "clearHigh") daily = level;
    ASSERT_NE(daily, nullptr);
    // Every tile must end at or above the threshold; five do not.
    puzzle::data::LevelFileDescription::Goal goal;
    goal.areAllTilesScoreHigher = true;
    g.dm().goalCriteria()->setCriteria(goal);
    // Only the address of this variable is used, as the identity of whoever set the board source.
    // It must stay alive until the source is cleared with the same address at the end.
    const int owner = 0;
    // The source has to be in place before the game ends, because the popup judges the goal and
    // takes its count while it is built. The two counts differ, so 5 in the message proves that
    // the right one was read.
    g.dm().goalCriteria()->setBoardStateSource(
        [] {
            puzzle::data::GoalBoardState board;
            board.numTilesNotOverGoalThreshold = 5;
            board.numTilesNotUnderGoalThreshold = 2;
            return board;
        },
        &owner);
    auto& popup = g.end({.type = "DailyChallenge", .index = daily->index(), .score = 10});
    ASSERT_FALSE(popup.goalMet());
    // The cast succeeds only if the popup chose the failed content over the ordinary score
    // content.
    const auto* failed = dynamic_cast<const GameOverScoreContentFailed*>(popup.scoreContent().get());
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->message()->text(), "Tiles still below the goal: 5");
    g.dm().goalCriteria()->clearBoardStateSource(&owner);
}

// Two separate rules can bring up the rating request, and neither applies once the state is 2.
// Rule (a) looks at the score and the number of plays on the level at index 1; rule (b) looks at
// the levels finished and at whether the third mode has been played.
TEST(GameOverPopup, TheRateRules) {
    struct Case {
        const char* name;
        int index;
        long long score;
        // This number includes the play that opens the popup. For 3, the loop below ends two games
        // and g.end() adds the third, which the assertion after it confirms.
        int plays;
        bool thirdUnlocked;
        int thirdPlays;
        int finished;
        int state;
        bool asks;
    };
    const std::vector<Case> cases = {
        {"(a) just below 150,000", 1, 149999, 3, false, 0, 1, 0, false},
        {"(a) 150,000", 1, 150000, 3, false, 0, 1, 0, true},
        {"(a) just below 300,000", 1, 299999, 3, false, 0, 1, 0, true},
        {"(a) played twice", 1, 200000, 2, false, 0, 1, 0, false},
        {"(a) another level", 0, 200000, 3, false, 0, 1, 0, false},
        {"(a) rated before", 1, 200000, 3, false, 0, 1, 2, false},
        {"(b) 12 finished", 0, 500, 1, true, 1, 12, 0, true},
        {"(b) 13 finished", 0, 500, 1, true, 1, 13, 0, false},
        {"(b) the third mode never played", 0, 500, 1, true, 0, 12, 0, false},
        {"(b) rated before", 0, 500, 1, true, 1, 12, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameOverWorld g;
        if (c.thirdUnlocked) {
            // The third mode is opened by the second stage's target score, so the score is saved
            // on stage 1 while the plays are counted on stage 2.
            g.stage(1)->saveHighScore(g.stage(1)->targetScoreToUnlockNextStage());
            for (int i = 0; i < c.thirdPlays; ++i) g.stage(2)->onGameEnded(core::common::BigInt(1));
        }
        for (int i = 1; i < c.plays; ++i) g.stage(c.index)->onGameEnded(core::common::BigInt(1));
        g.player().setNumLevelsFinishedInLifetime(c.finished);
        g.player().setRateGameState(c.state);
        g.end({.index = c.index, .score = c.score});
        ASSERT_EQ(g.stage(c.index)->numCumulativeRoundsPlayed(), c.plays);
        // The request is due at 1.6 s. The two probes show that it comes neither early nor, when
        // no rule applies, at all.
        g.w.runTo(1.55);
        EXPECT_EQ(g.w.count("openRateGamePopup"), 0) << "not before 1.6 s";
        g.w.runTo(1.7);
        EXPECT_EQ(g.w.count("openRateGamePopup"), c.asks ? 1 : 0);
    }
}

// Whether the promotion is offered depends on the visit count and on its not having been seen.
// When it is offered, it is queued before the button's target, so the player meets it on the way
// there.
TEST(GameOverPopup, TheCrossPromotionVisits) {
    struct Case {
        int visits;
        bool seen;
        bool offers;
    };
    // The row with 15 visits rules out a simple rule of every fifth visit, and the two rows with
    // 20 differ only in the seen flag.
    const std::vector<Case> cases = {{0, false, true},   {5, false, true},  {10, false, true},
                                     {15, false, false}, {20, false, true}, {20, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.visits);
        GameOverWorld g;
        g.player().setNumSessionsPlayedInLifetime(c.visits);
        g.dm().setHasSeenCrossPromoPopup(c.seen);
        auto& popup = g.end({.score = 700});
        g.w.runTo(2.0);
        g.w.tap(popup.replayButton());
        const Keys expected = c.offers ? Keys{"openCrossPromotionPopup", "openGamePanel"} : Keys{"openGamePanel"};
        EXPECT_EQ(g.queued(), expected);
    }
}

// Ten visits would bring up the promotion by themselves, but the advertisement takes its place:
// the queue holds the advertisement and the target, and no promotion.
TEST(GameOverPopup, TheInterstitialGoesBeforeTheCrossPromotion) {
    GameOverWorld g;
    g.w.flow.ads->shows = true;
    g.player().setNumSessionsPlayedInLifetime(10);
    auto& popup = g.end({.score = 700});
    g.w.runTo(2.0);
    g.w.tap(popup.exitButton());
    EXPECT_EQ(g.queued(), (Keys{"attemptToPlayInterstitialAd", "openLevelSelectPanel"}));
}

// The press at 0.9 s starts the disappearance in the middle of the appearance, so steps of both
// are pending at once. With the report 0.9 s after the press, the popup closes at about 1.8 s.
TEST(GameOverPopup, TheBackKeyBefore1_6sAndWhileDisappearing) {
    GameOverWorld g;
    g.end({.score = 700});
    const auto popup = g.popup();  // held past its close
    ASSERT_NE(popup, nullptr);
    g.w.runTo(0.9);
    g.w.back();
    EXPECT_EQ(g.queued(), Keys{"openLevelSelectPanel"}) << "acts at once, as EXIT";
    EXPECT_TRUE(popup->isDisappearing());
    g.w.runTo(1.1);
    // A second back key and a tap arrive while the popup is leaving. Either could queue the target
    // again if the popup did not remember that it has been answered.
    g.w.back();
    g.w.tap(popup->exitButton());
    // This is past 1.6 s, when an undisturbed appearance would turn touches on, and still before
    // the close at about 1.8 s.
    g.w.runTo(1.7);
    ASSERT_EQ(g.popup(), popup) << "still disappearing";
    EXPECT_FALSE(popup->takesTouches()) << "the pending appear steps give no touches back";
    g.w.runTo(2.0);
    EXPECT_EQ(g.queued(), Keys{"openLevelSelectPanel"}) << "one press queued";
    EXPECT_EQ(g.w.count("onCloseGameOverPopup"), 1);
}

// CONTINUE closes the popup at once, with no disappearance, so the looping count-up sound has to
// be stopped by the close itself and not by the end of the count.
TEST(GameOverPopup, ContinueDuringTheCountUpSilencesIt) {
    GameOverWorld g;
    g.stage(0)->saveHighScore(g.stage(0)->targetScoreToUnlockNextStage());
    auto& popup = g.end({.score = 5000});
    g.w.runTo(1.7);
    ASSERT_TRUE(popup.scoreContent()->isCounting());
    const auto clicks = g.w.plays("ButtonClick");
    // The popup is closed by this tap, so the reference to it must not be used below; the
    // remaining checks go through the world.
    g.w.tap(popup.continueButton());
    EXPECT_EQ(g.w.plays("ButtonClick") - clicks, 2);
    EXPECT_EQ(g.w.count("openLevelSelectPanel"), 1);
    EXPECT_EQ(g.popup(), nullptr) << "closed with every screen";
    EXPECT_EQ(g.stops("PointsCountUp"), 1);
    // Two seconds are well beyond the 0.9 s that a disappearance would need to send its report.
    g.w.run(2);
    EXPECT_EQ(g.w.count("onCloseGameOverPopup"), 0) << "no disappearance";
}

// A login completed outside the game may reach the popup without an event. Activation therefore
// reads both login states again and updates both buttons.
TEST(GameOverPopup, ActivateAfterALateSignInRefreshesTheBlock) {
    GameOverWorld g;
    auto& popup = g.end({.score = 700});
    g.w.runTo(2.5);
    const auto& block = *popup.leaderboard();
    EXPECT_EQ(block.friendsButton()->buttonText()->text(), "CONNECT NOW");
    EXPECT_EQ(block.servicesButton()->buttonText()->text(), "CONNECT NOW");
    g.friends->logged = true;
    g.friends->ready = true;
    g.services->signedIn = true;
    popup.activate();
    EXPECT_EQ(block.friendsButton()->buttonText()->text(), "VIEW LEADERBOARD");
    EXPECT_EQ(block.servicesButton()->buttonText()->text(), "VIEW LEADERBOARD");
}

// The sign-in notice carries the same name on the bus and on the services manager, but the block
// listens only to the manager. Listening on the wrong one would lose the submission without an
// error.
TEST(GameOverPopup, ASignInHeardOnTheManagerSubmitsTheScoreAndOneOnTheBusDoesNot) {
    GameOverWorld g;
    auto& popup = g.end({.score = 700});
    g.w.runTo(2.5);
    // Scores submitted before this point are removed, so that anything found later must come from
    // the sign-in.
    g.services->submitted.clear();
    // The state is set before both notices, so the only difference between them is where they are
    // sent.
    g.services->signedIn = true;
    g.w.flow.data.bus->dispatchDisplayEventWith(puzzle::events::GameEvent::ON_GAME_SERVICES_AUTH_SUCCESS);
    EXPECT_TRUE(g.services->submitted.empty()) << "the sign-in is the manager's own event";
    g.services->dispatchEventWith(puzzle::events::GameEvent::ON_GAME_SERVICES_AUTH_SUCCESS);
    ASSERT_FALSE(g.services->submitted.empty());
    EXPECT_EQ(popup.leaderboard()->servicesButton()->buttonText()->text(), "VIEW LEADERBOARD");
}

// Closing must cancel the tweens, delayed steps and sounds the popup has pending, whichever stage
// it has reached. Each case closes it at a different moment by opening another panel.
TEST(GameOverPopup, ClosedAtEveryStepNothingOfItRunsOn) {
    // Only these names are counted, so sounds belonging to the panel that replaces the popup do
    // not disturb the result.
    const std::vector<std::string> ownSounds = {"sfx_popup_appear", "ButtonClick", "PointsCountUp", "BeatHighScore"};
    struct Case {
        double at;
        bool leaving;
    };
    std::vector<Case> cases;
    for (const double at : {0.0, 0.5, 1.05, 1.5, 1.65, 1.9, 2.2, 3.0}) cases.push_back({at, false});
    // These times run from a back key pressed right at the start and stay under 0.9 s, so the
    // popup is still disappearing when it is closed.
    for (const double at : {0.1, 0.45, 0.65, 0.8}) cases.push_back({at, true});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at << (c.leaving ? " while disappearing" : ""));
        GameOverWorld g;
        // A score of 700 over a best of 100 is a new best, so the new-best sound is also among the
        // steps that a popup closed early could leave behind.
        g.end({.score = 700, .best = 100});
        if (c.leaving) g.w.back();
        g.w.runTo(c.at);
        g.w.flow.send("openIntroPanel");
        EXPECT_EQ(g.popup(), nullptr);
        const auto own = [&] {
            int n = 0;
            for (const auto& play : g.sounds->plays)
                n += std::find(ownSounds.begin(), ownSounds.end(), play.name) != ownSounds.end() ? 1 : 0;
            return n;
        };
        const int plays = own();
        // Both totals are taken after the close, so what the close itself plays or sends is
        // allowed; only later additions fail.
        const int heard = static_cast<int>(g.w.heard.size());
        // Three seconds outlast the count-up, the fades and the close report, so a step left
        // pending would have come due by then.
        g.w.run(3);
        EXPECT_EQ(own(), plays) << "no sound after the close";
        EXPECT_EQ(static_cast<int>(g.w.heard.size()), heard) << "nothing sent after the close";
    }
}

}  // namespace
}  // namespace gameover_test
