// Level select: the show-piece of a new unlock, the intro, the total, the layout, the exit to the game, the daily
// page swap and the teardown at each of its timed stages.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "SelectScreenWorld.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "platform/display/Image.hpp"
#include "platform/skeleton/Armature.hpp"
#include "puzzle/engine/scenery/GameBackground.hpp"
#include "puzzle/screens/daily/DailyChallengesContent.hpp"
#include "puzzle/screens/levelselect/LevelSelectContent.hpp"
#include "puzzle/screens/levelselect/StageButton.hpp"
#include "puzzle/screens/levelselect/TotalScoreContainer.hpp"
#include "puzzle/widgets/FacebookButton.hpp"
#include "puzzle/widgets/GameServicesButton.hpp"
#include "puzzle/widgets/OptionsButton.hpp"
#include "puzzle/widgets/PopupBacking.hpp"

namespace {

using puzzle::screens::levelselect::LevelSelectContent;
using puzzle::screens::levelselect::StageUnlockShownData;
using select_screen_test::SelectScreenWorld;

/// The notices the list sends on itself, with the world's time and their delay.
struct UnlockNotices {
    // Needs an opened panel, and hears nothing sent while `open()` was still running. The handler
    // captures `this` and the world by reference, so the object must stay where it was built and
    // must not outlive the world.
    explicit UnlockNotices(SelectScreenWorld& world) {
        subscription = world.panel->levelSelectContent()->subscribe(
            puzzle::events::GameEvent::ON_STAGE_UNLOCK_ANIMATION_SHOWN, [this, &world](platform::display::Event& e) {
                // The pointer form of `any_cast` gives null on another payload type instead of
                // throwing; the delay is then recorded as -1, which no expected delay equals.
                const auto* shown = std::any_cast<StageUnlockShownData>(&e.data());
                heard.push_back({world.elapsed, shown != nullptr ? shown->delay : -1});
            });
    }
    // Time of the notice first, then the delay it carried. Declared before the subscription, so it
    // is destroyed after it.
    std::vector<std::pair<double, double>> heard;
    platform::events::Subscription subscription;
};

/// Every stage past its target and its unlock shown: the daily entry waits for its own.
void allStagesPast(SelectScreenWorld& w) {
    // The scores that just reach each stage's target; equality is enough, while 9,999 on the first
    // stage leaves the second one locked. Stages 0 to 3 are also marked as seen, which leaves
    // entry 4 as the only candidate for the show-piece.
    const std::int64_t targets[] = {10000, 300000, 250000, 20000000};
    for (int i = 0; i < 4; ++i) {
        w.best(i, targets[i]);
        w.seen(i);
    }
}

// --- The show-piece ---------------------------------------------------------------------------------------------

TEST(LevelSelectShowPiece, OnlyTheLowestUnlockedAndUnseenEntryIsShownOffAndItsFlagIsSavedAtBuild) {
    // Each row sets up saved progress, opens the screen twice in the same world and compares the
    // analytics events of each visit. Since the flag is saved during the first build, the second
    // visit moves on to the next unseen unlock, or to none.
    struct Row {
        const char* name;
        std::function<void(SelectScreenWorld&)> progress;
        std::vector<std::string> firstVisit;
        std::vector<std::string> secondVisit;
    };
    const std::vector<Row> rows{
        {"the first visit after the first lesson", [](SelectScreenWorld&) {}, {"unlockStage_0"}, {}},
        {"two unlocks waiting: one per visit, the lowest first",
         [](SelectScreenWorld& w) { w.best(0, 10000); },
         {"unlockStage_0"},
         {"unlockStage_1"}},
        {"the daily entry after the fourth stage reaches its target", allStagesPast, {"unlockStage_4"}, {}},
        {"an unlock marked as shown elsewhere", [](SelectScreenWorld& w) { w.seen(0); }, {}, {}},
        {"a locked stage is never shown off",
         [](SelectScreenWorld& w) {
             // Entry 0 is marked as seen so that it cannot be picked, and the score is one short
             // of the 10,000 that unlock entry 1. Nothing is left to show.
             w.seen(0);
             w.best(0, 9999);
         },
         {},
         {}},
    };
    for (const auto& row : rows) {
        SelectScreenWorld w;
        row.progress(w);
        auto& panel = w.open();
        EXPECT_EQ(w.analytics->events, row.firstVisit) << row.name;
        if (!row.firstVisit.empty()) {
            // The entry's index is the last character of the event name, so "unlockStage_4" gives
            // 4. This holds as long as indexes have one digit.
            const int slot = row.firstVisit[0].back() - '0';
            const auto stored = w.data.stored(SelectScreenWorld::seenKey(slot));
            ASSERT_TRUE(stored.has_value()) << row.name << ": saved while the screen is built";
            EXPECT_EQ(std::get<bool>(*stored), true) << row.name;
            EXPECT_EQ(w.analytics->important, std::vector<bool>{true}) << row.name;
            ASSERT_NE(panel.levelSelectContent()->shouldPlayUnlockAnimation(), nullptr) << row.name;
            EXPECT_EQ(panel.levelSelectContent()->shouldPlayUnlockAnimation()->index(), slot) << row.name;
        } else {
            EXPECT_EQ(panel.levelSelectContent()->shouldPlayUnlockAnimation(), nullptr) << row.name;
        }
        // Left at once, as a player leaving the app would: the next visit does not show it again.
        w.analytics->events.clear();
        w.open();
        EXPECT_EQ(w.analytics->events, row.secondVisit) << row.name << ", second visit";
    }
}

// The show-piece runs on a fixed timeline: lift at once, slam at 2.85 s, notice and release of the
// entry at 3.45 s, total at 4.55 s. Each moment is checked 0.01 s before and after, so a changed
// duration fails at the step it belongs to.
TEST(LevelSelectShowPiece, LiftsTheEntryOverAnOpaqueScrimAndBringsTheRestIn3Point45SecondsLater) {
    SelectScreenWorld w;
    auto& panel = w.open();
    // Built after `open()` because it subscribes to the panel's list, and before the clock runs so
    // that the notice at 3.45 s is not missed.
    UnlockNotices notices(w);
    const auto& content = panel.levelSelectContent();
    const auto egg = content->stageButtons()[0];
    ASSERT_NE(content->scrim(), nullptr);
    EXPECT_DOUBLE_EQ(content->scrim()->alpha, 1);
    EXPECT_TRUE(content->scrim()->touchable) << "nothing under it answers";
    EXPECT_EQ(content->getChildIndex(egg.get()), content->numChildren() - 1) << "the entry stands above the scrim";
    EXPECT_DOUBLE_EQ(egg->scaleX, LevelSelectContent::LIFT_SCALE);
    // Entries are placed relative to the list, whose own y is 0.55 x 762 = 419.1. The lifted entry
    // therefore sits at 381 - 419.1 = -38.1 within it.
    EXPECT_NEAR(content->y + egg->y, 0.5 * 762, 1e-6) << "at the vertical centre of the screen";
    EXPECT_FALSE(egg->touchable);
    EXPECT_EQ(w.count("TitleLift"), 1);

    w.runTo(2.3 + 0.55 - 0.01);
    EXPECT_EQ(w.count("MamaMatchSlamDown"), 0);
    w.runTo(2.3 + 0.55 + 0.01);
    EXPECT_EQ(w.count("MamaMatchSlamDown"), 1);
    w.runTo(3.44);
    EXPECT_TRUE(notices.heard.empty());
    EXPECT_FALSE(panel.optionsButton()->isAppearPending());
    w.runTo(3.46);
    // A fatal check, since the next lines index into the list.
    ASSERT_EQ(notices.heard.size(), 1U);
    EXPECT_NEAR(notices.heard[0].first, 3.45, 0.006);
    EXPECT_NEAR(notices.heard[0].second, 1.1, 1e-9) << "0.5 + 3 x 0.15 s: the next delay after four entries";
    EXPECT_EQ(content->shouldPlayUnlockAnimation(), nullptr);
    EXPECT_TRUE(egg->touchable);
    EXPECT_DOUBLE_EQ(egg->scaleX, 1);
    EXPECT_TRUE(panel.optionsButton()->isAppearPending()) << "the small buttons come in after the delay";

    // The delay carried by the notice counts from the notice, not from the opening: 3.45 + 1.1 =
    // 4.55 s. By then the scrim, fading since 3.45 s, has been gone for about 0.1 s.
    w.runTo(3.45 + 1.1 - 0.01);
    EXPECT_FALSE(content->totalScore()->visible);
    w.runTo(3.45 + 1.1 + 0.01);
    EXPECT_TRUE(content->totalScore()->visible) << "the total at 1.1 s";
    EXPECT_EQ(content->scrim(), nullptr) << "the scrim faded for 1 s and went";
    ASSERT_NE(panel.logoArmature(), nullptr);
    EXPECT_DOUBLE_EQ(panel.logoArmature()->display()->alpha, 1);
    w.runTo(6);
    EXPECT_DOUBLE_EQ(panel.logoBackground()->alpha, 0) << "on this path the band stays transparent";
    EXPECT_DOUBLE_EQ(panel.optionsButton()->alpha, 1);
}

// --- The intro ----------------------------------------------------------------------------------------------------

TEST(LevelSelectIntro, StartsAfterAFifthOfASecondAndBringsTheListAndButtonsInWhenTheBandHasFaded) {
    // The timing is the same with and without `showLogo`; the flag only decides whether the logo
    // starts transparent and fades in from 0.2 to 0.5 s, or is opaque from the beginning.
    for (const bool showLogo : {true, false}) {
        SelectScreenWorld w;
        // With the first entry marked as seen there is no show-piece, so the screen takes the
        // ordinary intro.
        w.seen(0);
        auto& panel = w.open(showLogo);
        EXPECT_EQ(w.analytics->pages, std::vector<std::string>{"LevelSelectPanel"});
        ASSERT_NE(panel.logoArmature(), nullptr);
        const auto& logo = panel.logoArmature()->display();
        EXPECT_DOUBLE_EQ(logo->alpha, showLogo ? 0 : 1) << showLogo;
        EXPECT_DOUBLE_EQ(logo->scaleX, 0.23);
        EXPECT_NEAR(logo->y, 0.11 * 762, 1e-6);
        w.runTo(0.19);
        EXPECT_EQ(w.count("UIZappingIn"), 0);
        EXPECT_DOUBLE_EQ(panel.logoBackground()->alpha, 0);
        w.runTo(0.21);
        EXPECT_EQ(w.count("UIZappingIn"), 1) << "the backdrop's intro";
        w.runTo(0.2 + 0.3 + 0.01);
        EXPECT_DOUBLE_EQ(logo->alpha, 1) << showLogo;
        w.runTo(1.19);
        EXPECT_FALSE(panel.levelSelectContent()->totalScore()->visible);
        // The band reaches its 0.8 at 1.2 s and the list comes in at that same moment. The small
        // buttons wait for the 1.75 s counted from there, so they appear at 2.95 s.
        w.runTo(1.21);
        EXPECT_NEAR(panel.logoBackground()->alpha, 0.8, 1e-9);
        EXPECT_TRUE(panel.levelSelectContent()->totalScore()->visible) << "the list came in";
        EXPECT_TRUE(panel.optionsButton()->isAppearPending());
        w.runTo(1.2 + 1.75 - 0.01);
        EXPECT_DOUBLE_EQ(panel.gameServicesButton()->alpha, 0);
        w.runTo(1.2 + 1.75 + 0.01);
        for (const auto* button :
             {static_cast<puzzle::widgets::SmallAnimatingButton*>(panel.optionsButton().get()),
              static_cast<puzzle::widgets::SmallAnimatingButton*>(panel.gameServicesButton().get()),
              static_cast<puzzle::widgets::SmallAnimatingButton*>(panel.facebookButton().get())})
            EXPECT_DOUBLE_EQ(button->alpha, 1) << "after the delay appear returned: 0.5 + 5 x 0.25 s";
    }
}

// --- The total ----------------------------------------------------------------------------------------------------

TEST(LevelSelectTotal, SumsTheBestScoresAndSubmitsThemOnEveryVisitWhileAboveZero) {
    // The total is read right after `open()`, with no clock time run: text and submissions are
    // finished while the screen is built, although the container is still hidden. The third row
    // adds 12,000 + 4,300 + 250,000 + 1 = 266,301.
    struct Row {
        std::vector<std::int64_t> bests;
        const char* shown;
        double submitted;
    };
    const std::vector<Row> rows{
        {{0, 0, 0, 0}, "0", 0},
        {{12000, 0, 0, 0}, "12,000", 12000},
        {{12000, 4300, 250000, 1}, "266,301", 266301},
        {{10000, 300000, 250000, 20000000}, "20,560,000", 20560000},
    };
    for (const auto& row : rows) {
        SelectScreenWorld w;
        for (std::size_t i = 0; i < row.bests.size(); ++i)
            if (row.bests[i] > 0) w.best(static_cast<int>(i), row.bests[i]);
        // The second visit reuses the same world with unchanged scores, which shows that a total
        // is sent again even when it has not grown.
        for (int visit = 1; visit <= 2; ++visit) {
            auto& panel = w.open();
            const auto& total = panel.levelSelectContent()->totalScore();
            ASSERT_NE(total->scoreText(), nullptr);
            EXPECT_EQ(total->scoreText()->text(), row.shown);
            EXPECT_EQ(total->totalText()->text(), "TOTAL");
            EXPECT_FALSE(total->visible) << "hidden until the list comes in";
            // The recorded submissions pile up over the visits, so after visit n there must be n
            // of them, or none at all for a total of 0.
            const auto expected = row.submitted > 0 ? static_cast<std::size_t>(visit) : 0U;
            ASSERT_EQ(w.gameServices->submissions.size(), expected) << row.shown << ", visit " << visit;
            ASSERT_EQ(w.communicator->saves.size(), expected) << row.shown << ", visit " << visit;
            // Without a submission both lists are empty, and `back()` on an empty vector is
            // undefined.
            if (expected == 0) continue;
            EXPECT_EQ(w.gameServices->submissions.back(),
                      (std::pair<double, std::string>{row.submitted, "CgkIcombined000001"}));
            EXPECT_EQ(w.communicator->saves.back(), (std::pair<std::string, double>{"combined", row.submitted}));
        }
    }
}

// --- The layout ---------------------------------------------------------------------------------------------------

TEST(LevelSelectLayout, EntriesStackBottomUp14ApartInTheFrameAtBothScreenSizesAndButtonsSit16FromTheEdges) {
    // Runs at two screen sizes, because the list is placed by shares of the content size while its
    // inner spacing and the 16 to the edges stay fixed.
    for (const auto& [width, height] : {std::pair{480.0, 762.0}, std::pair{720.0, 1600.0}}) {
        SelectScreenWorld w;
        w.seen(0);
        w.best(0, 12000);  // caterpillar new, chrysalis next, the rest locked: entries of two heights
        // The 12,000 on the first stage unlock entry 1. Were it not marked as seen, the show-piece
        // would lift it out of the stack and the spacing below would not hold.
        w.seen(1);
        // The size has to be set before `open()`, which lays the screen out.
        w.setScreen(width, height);
        auto& panel = w.open();
        const auto& geometry = *w.data.locator().screenGeometry();
        const double cw = geometry.contentWidth();
        const double ch = geometry.contentHeight();
        const auto& content = panel.levelSelectContent();
        EXPECT_NEAR(content->x, 0.5 * cw, 1e-9);
        EXPECT_NEAR(content->y, 0.55 * ch, 1e-9) << "the frame's centre";
        // Walks up the stack, with y growing downwards. An entry's y is its centre, and each entry
        // keeps 7 free below and 7 above itself, so neighbours are 14 apart while the lowest one
        // stands 30 + 7 = 37 from the frame's edge.
        double below = LevelSelectContent::HEIGHT / 2 - 30;  // the frame's edge less the inset
        for (const auto& entry : content->stageButtons()) {
            // An entry without height would still pass the spacing checks, so this is required
            // first.
            ASSERT_GT(entry->buttonHeight(), 0);
            const double bottom = entry->y + entry->buttonHeight() / 2;
            EXPECT_NEAR(below - bottom, 7, 1e-9) << "entry " << entry->index() << " at " << width << " x " << height;
            below = entry->y - entry->buttonHeight() / 2 - 7;
            // `globalPos()` has to agree with a fresh conversion of the entry's origin; a position
            // taken before the entry was placed would differ by the move.
            const auto onStage = entry->localToGlobal({0, 0});
            EXPECT_NEAR(entry->globalPos().x, onStage.x, 1e-6) << "hit rectangle recomputed after placing";
            EXPECT_NEAR(entry->globalPos().y, onStage.y, 1e-6);
        }
        EXPECT_NEAR(content->stageButtons()[0]->y + content->stageButtons()[0]->buttonHeight() / 2,
                    LevelSelectContent::HEIGHT / 2 - 37, 1e-9);
        const auto& total = content->totalScore();
        // The total hangs below the frame: its y lies 0.4 of its own height past the lower edge.
        EXPECT_NEAR(total->y, LevelSelectContent::HEIGHT / 2 + 0.4 * total->containerHeight(), 1e-9);

        // Button positions are centres, so half a button is added or taken off to reach the edge
        // that is measured. The Facebook button is placed from the left edge of the game services
        // button, not from the screen.
        const double half = puzzle::widgets::SmallAnimatingButton::BUTTON_SIZE / 2;
        EXPECT_NEAR(panel.optionsButton()->x - half, 16, 1e-9);
        EXPECT_NEAR(ch - (panel.optionsButton()->y + half), 16, 1e-9);
        EXPECT_NEAR(cw - (panel.gameServicesButton()->x + half), 16, 1e-9);
        EXPECT_NEAR(panel.gameServicesButton()->x - half - (panel.facebookButton()->x + half), 16, 1e-9);
        EXPECT_NEAR(panel.facebookButton()->y, panel.gameServicesButton()->y, 1e-9);
    }
}

// --- The exit -----------------------------------------------------------------------------------------------------

TEST(LevelSelectExit, AsksForTheGameExactly1Point2SecondsAfterTheChoiceWithItsDataAndTakesNoTouchMeanwhile) {
    // The second choice names a different stage on purpose: the one request heard must carry index
    // 2, so neither a replaced choice nor a second request would go unnoticed.
    SelectScreenWorld w;
    w.seen(0);
    auto& panel = w.open();
    // The intro has ended by 2.95 s, so at 4 s the exit starts from a settled screen.
    w.runTo(4);
    const double chosen = w.elapsed;
    w.chooseStage(2);
    w.chooseStage(1);  // a second choice while leaving asks for nothing more
    EXPECT_FALSE(panel.touchable) << "the whole panel";
    EXPECT_EQ(panel.hitTest({240, 400}), nullptr);
    EXPECT_FALSE(panel.levelSelectContent()->touchable);
    EXPECT_EQ(w.count("UIZappingOut"), 1);
    w.runTo(chosen + 1.2 - 0.006);
    EXPECT_TRUE(w.heard.empty());
    w.runTo(chosen + 1.2 + 0.006);
    ASSERT_EQ(w.heard.size(), 1U);
    EXPECT_NEAR(w.heard[0].at, chosen + 1.2, 0.0051);
    // Null if the event carries another type, which the fatal check below catches before the
    // fields are read.
    const auto* data = std::any_cast<puzzle::events::GameFlowData>(&w.heard[0].data);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->levelIndex, 2);
    EXPECT_EQ(data->levelType, "Stage");
    EXPECT_FALSE(data->type.has_value());
    // Well past the time at which a request from the second choice would have arrived.
    w.runTo(chosen + 3);
    EXPECT_EQ(w.heard.size(), 1U);
}

// The samples are taken at 0.59, 0.62 and 1.22 s after the choice: unchanged, already lower, and
// gone. This puts the fade between 0.6 and 1.2 s, so it ends as the game is asked for.
TEST(LevelSelectExit, GlowAndLogoCloseAtSixTenthsOfASecond) {
    SelectScreenWorld w;
    w.seen(0);
    auto& panel = w.open();
    w.runTo(4);
    ASSERT_NE(panel.gameBackground()->glow(), nullptr);
    // Remembered instead of assumed, because the glow's resting alpha is not what the test is
    // about.
    const double glowBefore = panel.gameBackground()->glow()->alpha;
    w.chooseStage(0);
    w.run(0.59);
    EXPECT_DOUBLE_EQ(panel.gameBackground()->glow()->alpha, glowBefore);
    w.run(0.03);
    EXPECT_LT(panel.gameBackground()->glow()->alpha, glowBefore) << "fading from 0.6 s";
    w.run(0.6);
    EXPECT_DOUBLE_EQ(panel.gameBackground()->glow()->alpha, 0) << "faded out over 0.6 s";
}

// --- The daily page -----------------------------------------------------------------------------------------------

TEST(LevelSelectDaily, TheDailyEntrySwapsTheListForThePageAndBackRestoresIt) {
    SelectScreenWorld w;
    allStagesPast(w);
    // The daily entry is unlocked by the four finished stages; marking its unlock as seen before
    // `open()` keeps the show-piece from starting on it.
    w.stage(4)->onPlayerSeeStageUnlock();
    auto& panel = w.open();
    w.runTo(4);
    EXPECT_FALSE(panel.isShowingDailyChallenges());
    // Sent from the entry itself, as a tap on it would be, so the path from the entry to the panel
    // is tested along with the swap.
    puzzle::events::GameFlowEvent click(puzzle::events::GameFlowEvent::LEVEL_SELECT_DAILY_CHALLENGE_CLICKED);
    panel.levelSelectContent()->stageButtons()[4]->dispatchEvent(click);
    EXPECT_TRUE(panel.isShowingDailyChallenges());
    EXPECT_FALSE(panel.levelSelectContent()->touchable);
    w.run(1);
    // The two halves of the way back do not coincide: the list takes touches at once, while the
    // page counts as showing until its fade is over, within the next 0.5 s.
    panel.returnToLevelSelect();
    EXPECT_TRUE(panel.levelSelectContent()->touchable);
    EXPECT_TRUE(panel.isShowingDailyChallenges()) << "until the page's fade ends";
    w.run(0.5);
    EXPECT_FALSE(panel.isShowingDailyChallenges());
}

// --- Teardown -----------------------------------------------------------------------------------------------------

TEST(LevelSelectTeardown, ClosedDuringTheShowPieceTheExitOrTheDailyFadeNothingOfItRunsAfterwards) {
    // In each row `progress` prepares the saved state before the screen opens, and `begin` then
    // runs it into the middle of a timed stage. Closing there must cancel what is pending: no
    // request, no sound and no reference to the list may come out of the next five seconds.
    struct Row {
        const char* name;
        std::function<void(SelectScreenWorld&)> progress;
        std::function<void(SelectScreenWorld&)> begin;
    };
    // At 2.5 s the slam due at 2.85 s is still ahead, so a timeline that was not stopped would be
    // caught by the sound count.
    const std::vector<Row> rows{
        {"during the show-piece", [](SelectScreenWorld&) {}, [](SelectScreenWorld& w) { w.run(2.5); }},
        {"during its exit", [](SelectScreenWorld& w) { w.seen(0); },
         [](SelectScreenWorld& w) {
             // Leaves the panel 0.7 s into its exit: the glow is already fading, and the request
             // for the game is due 0.5 s later, so it would be heard if the close did not cancel
             // it.
             w.run(4);
             w.chooseStage(0);
             w.run(0.7);
         }},
        {"during the daily page's fade",
         [](SelectScreenWorld& w) {
             allStagesPast(w);
             w.seen(4);
         },
         [](SelectScreenWorld& w) {
             w.run(4);
             puzzle::events::GameFlowEvent click(puzzle::events::GameFlowEvent::LEVEL_SELECT_DAILY_CHALLENGE_CLICKED);
             w.panel->levelSelectContent()->stageButtons()[4]->dispatchEvent(click);
             // Only 0.1 s after the click, so that the swap to the page is still under way when
             // the panel closes.
             w.run(0.1);
         }},
    };
    for (const auto& row : rows) {
        SelectScreenWorld w;
        row.progress(w);
        w.open();
        row.begin(w);
        // Sounds played so far are legitimate; only an increase after the close counts.
        const auto sounds = w.data.sounds->plays.size();
        // Taken before `destroy()`, after which the panel returns null for the list, and kept weak
        // so that the test does not hold the list itself.
        std::weak_ptr<LevelSelectContent> content = w.panel->levelSelectContent();
        w.panel->destroy();
        // The repeat is intended: a second `destroy()` must do no harm.
        w.panel->destroy();
        EXPECT_EQ(w.panel->levelSelectContent(), nullptr) << row.name;
        w.panel.reset();
        // The world's clock goes on without the panel, long enough for every step of the three
        // stages to have come due.
        w.run(5);
        EXPECT_TRUE(w.heard.empty()) << row.name;
        EXPECT_EQ(w.data.sounds->plays.size(), sounds) << row.name << ": no timed step played on";
        EXPECT_TRUE(content.expired()) << row.name << ": nothing holds the list after the tweens ran out";
    }
}

}  // namespace
