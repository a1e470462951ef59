// The stage and daily entries of level select: their state and content from the saved progress, the intro's
// completion times, the click (only unlocked, only after the first intro, its sound first) and the hit
// rectangle.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/ui/text/VelTextField.hpp"
#include "platform/display/Image.hpp"
#include "platform/skeleton/Armature.hpp"
#include "puzzle/screens/levelselect/DailyChallengeButton.hpp"
#include "puzzle/screens/levelselect/StageButton.hpp"
#include "puzzle/screens/levelselect/StageButtonWorld.hpp"

namespace levelselect_test {
namespace {

using platform::display::TouchPhase;
using puzzle::screens::levelselect::DailyChallengeButton;
using puzzle::screens::levelselect::StageButton;
using Texts = std::multiset<std::string>;

// Index of the daily entry in the stage list, after the four stages 0 to 3. `makeEntry` chooses
// the class by it.
constexpr std::size_t kDaily = 4;

/// The texts an entry shows, whatever their order.
Texts textsOf(const StageButton& entry) {
    Texts texts;
    // Looks at direct children and ignores alpha, so texts still transparent before the intro are
    // found too. The multiset keeps duplicates, so a text shown twice would not match a single
    // expected one.
    for (std::size_t i = 0; i < entry.numChildren(); ++i)
        if (const auto* field = dynamic_cast<const core::ui::text::VelTextField*>(entry.getChildAt(i).get()))
            texts.insert(field->text());
    return texts;
}

// Gives both kinds of entry as the base type, at the world's default position, so table-driven
// tests can treat them alike.
std::shared_ptr<StageButton> makeEntry(StageButtonWorld& w, std::size_t index) {
    if (index == kDaily) return w.make<DailyChallengeButton>(index);
    return w.make<StageButton>(index);
}

// Each case gets a world of its own, so no saved score carries over. An entry's state follows from
// the best of the stage before it: 9999 in egg leaves caterpillar next to unlock, while 10000
// opens it and moves the "next" mark on to chrysalis.
TEST(StageButton, StateAndContentFollowTheSavedProgress) {
    struct Case {
        const char* what;
        std::vector<std::string> bests;
        std::vector<int> daysCompleted;
        std::size_t entry;
        std::int32_t state;
        Texts texts;
        bool lock;
        double scale;
    };
    // Bests that open all four stages and the daily entry. The last is exactly enough: with
    // 19999999 the daily entry is still next to unlock, with 20000000 it is open.
    const std::vector<std::string> pastFour = {"10000", "300000", "250000", "20000000"};
    const std::vector<Case> cases = {
        {"egg is never locked: NEW MODE while its best is 0",
         {},
         {},
         0,
         StageButton::NEWLY_UNLOCKED_STATE,
         {"NEW MODE", "EGG"},
         false,
         0.5},
        {"egg played", {"1234"}, {}, 0, StageButton::PLAYED_STATE, {"1,234", "EGG"}, false, 0.46},
        {"caterpillar next to unlock",
         {"9999"},
         {},
         1,
         StageButton::NEXT_TO_UNLOCK_STATE,
         {"SCORE", "10,000", "in egg"},
         true,
         0.46},
        {"chrysalis behind a locked stage shows only the lock", {}, {}, 2, StageButton::LOCKED_STATE, {}, true, 0.46},
        {"soliva behind a locked stage", {"10000"}, {}, 3, StageButton::LOCKED_STATE, {}, true, 0.46},
        {"an unlocked stage still at 0 is new on every visit",
         {"10000", "300000"},
         {},
         2,
         StageButton::NEWLY_UNLOCKED_STATE,
         {"NEW MODE", "CHRYSALIS"},
         false,
         0.5},
        {"daily locked while the fourth stage is",
         {"10000", "300000"},
         {},
         kDaily,
         StageButton::LOCKED_STATE,
         {},
         true,
         0.46},
        {"daily next to unlock",
         {"10000", "300000", "250000", "19999999"},
         {},
         kDaily,
         StageButton::NEXT_TO_UNLOCK_STATE,
         {"SCORE", "20,000,000", "in soliva"},
         true,
         0.46},
        {"daily new until today is flown",
         pastFour,
         {1, 3},
         kDaily,
         StageButton::NEWLY_UNLOCKED_STATE,
         {"DAILY FLIGHT", "NEW!"},
         false,
         0.46},
        {"daily played once today is flown",
         pastFour,
         {0},
         kDaily,
         StageButton::PLAYED_STATE,
         {"DAILY FLIGHT"},
         false,
         0.46},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StageButtonWorld w;
        w.progress(c.bests, c.daysCompleted);
        const auto entry = makeEntry(w, c.entry);
        EXPECT_EQ(entry->currentStageState(), c.state);
        // The comparison relies on the order of the state values: the two locked states come
        // before the two unlocked ones. A new state has to be numbered with that in mind, here and
        // in the alpha check below.
        EXPECT_EQ(entry->isLevelLocked(), c.state <= StageButton::NEXT_TO_UNLOCK_STATE);
        EXPECT_EQ(textsOf(*entry), c.texts);
        EXPECT_EQ(entry->lockIcon() != nullptr, c.lock);
        // The crown belongs to a played stage; the daily entry has none even when today is
        // completed.
        EXPECT_EQ(entry->crownIcon() != nullptr, c.entry != kDaily && c.state == StageButton::PLAYED_STATE);
        ASSERT_NE(entry->backingArmature(), nullptr);
        EXPECT_EQ(entry->backingArmature()->name(), StageButton::backingName(static_cast<std::int32_t>(c.entry)));
        EXPECT_EQ(entry->backingArmature()->lastAnimationName(), "locked");
        // The unscaled backing is taken as 600 by 140: at 0.46 that gives 276 by 64.4, at 0.5 it
        // gives 300 by 70. The tolerance of 1 absorbs small differences in the art's bounds.
        EXPECT_NEAR(entry->buttonWidth(), 600 * c.scale, 1);
        EXPECT_NEAR(entry->buttonHeight(), 140 * c.scale, 1);
        EXPECT_EQ(entry->alpha, 0) << "every entry starts transparent";
        // The loop goes over addresses of the entry's pointers, since a field that a state does
        // not use is null and has to be skipped before its alpha is read.
        if (c.state >= StageButton::NEWLY_UNLOCKED_STATE)
            for (const auto* field : {&entry->highScoreText(), &entry->stageNameTextField()})
                if (*field) {
                    EXPECT_EQ((*field)->alpha, 0) << (*field)->text() << " waits for the intro";
                }
        if (c.state == StageButton::NEXT_TO_UNLOCK_STATE) {
            EXPECT_DOUBLE_EQ(entry->scoreLabelText()->alpha, 0.6);
            // The lock stands left of the column, clear of its widest text.
            double left = 1e9;
            // The texts are centred on their x, so half the measured width to the left is the
            // edge. The smallest of the three edges is the one the lock must clear.
            for (const auto* field : {&entry->scoreLabelText(), &entry->targetScoreText(), &entry->inStageText()})
                left = std::min(left, (*field)->x - (*field)->textBounds().width / 2);
            // The lock is centred on its x as well, so adding half its width gives its right edge,
            // expected 10 units from the texts.
            EXPECT_NEAR(entry->lockIcon()->x + entry->lockIcon()->width() / 2, left - 10, 1.5);
        }
    }
}

TEST(StageButton, DailyPipsShowTheCompletedDaysWithTodayRightMost) {
    StageButtonWorld w;
    w.progress({"10000", "300000", "250000", "20000000"}, {0, 2, 6});
    const auto entry = w.make<DailyChallengeButton>(kDaily);
    const auto& pips = entry->dailyChallengePips();
    // Index d means d days ago. The x runs from +3 pip widths for today through 0 for d = 3 to -3
    // widths for d = 6, which centres the row on the entry.
    for (std::size_t d = 0; d < pips.size(); ++d) {
        SCOPED_TRACE(d);
        ASSERT_NE(pips[d], nullptr);
        EXPECT_EQ(entry->isPipFilled(d), d == 0 || d == 2 || d == 6);
        EXPECT_NEAR(pips[d]->x, (3.0 - static_cast<double>(d)) * pips[d]->width(), 1e-9);
        EXPECT_LT(pips[d]->y, 0) << "the row stands above the centre";
        EXPECT_EQ(pips[d]->alpha, 0);
    }
    EXPECT_EQ(entry->newTextField(), nullptr) << "today is flown: no new label";
}

// The returned time includes the delay and must agree with the moment the flag flips. For a played
// stage that is 0.5 + 1.2 = 1.7, so the flag is checked at 1.68 and again at 1.72.
TEST(StageButton, TheIntroCompletesAtItsStatesTime) {
    struct Case {
        const char* what;
        std::vector<std::string> bests;
        std::size_t entry;
        double completesAt;
        const char* backingAfter;
    };
    const std::vector<std::string> pastFour = {"10000", "300000", "250000", "20000000"};
    const std::vector<Case> cases = {
        {"locked", {}, 2, 1.0, "locked"},
        {"next to unlock", {}, 1, 1.0, "locked"},
        {"stage new", {}, 0, 1.0, "unlock"},
        {"stage played", {"50"}, 0, 1.2, "unlock"},
        {"daily new", pastFour, kDaily, 0.3, "new"},
        {"daily played", {"10000", "300000", "250000", "20000000"}, kDaily, 0.3, "unlock"},
    };
    constexpr double kDelay = 0.5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StageButtonWorld w;
        // Converting to std::string compares the characters; two `const char*` would compare
        // addresses. Day 0 is today, which makes this case played, while the others start with no
        // day completed.
        w.progress(c.bests, c.what == std::string("daily played") ? std::vector<int>{0} : std::vector<int>{});
        const auto entry = makeEntry(w, c.entry);
        EXPECT_NEAR(entry->playIntroAnimation(kDelay), kDelay + c.completesAt, 1e-9);
        w.runTo(kDelay + c.completesAt - 0.02);
        EXPECT_FALSE(entry->isIntroAnimationComplete());
        w.runTo(kDelay + c.completesAt + 0.02);
        EXPECT_TRUE(entry->isIntroAnimationComplete());
        EXPECT_EQ(entry->backingArmature()->lastAnimationName(), c.backingAfter);
        // Completion does not mean that every fade has ended: the daily entry completes at 0.3 s
        // with pips and label still to come. The extra time lets the fades finish before the
        // alphas are read.
        w.run(2);
        EXPECT_DOUBLE_EQ(entry->alpha, 1);
        for (const auto* field : {&entry->highScoreText(), &entry->stageNameTextField()})
            if (*field) {
                EXPECT_DOUBLE_EQ((*field)->alpha, 1) << (*field)->text();
            }
        if (entry->crownIcon()) {
            EXPECT_DOUBLE_EQ(entry->crownIcon()->alpha, 1);
        }
    }
}

// The parts come in the order crown, score, name. The sample times sit 0.01 s to either side of
// the steps, which is one frame of the world's clock, so a changed delay or fade length shows up
// here.
TEST(StageButton, PlayedPartsFadeInOneAfterAnother) {
    StageButtonWorld w;
    w.progress({"50"});
    const auto entry = w.make<StageButton>(0);
    // No delay is given, so the absolute times passed to `runTo` are also times within the intro.
    entry->playIntroAnimation(0);
    w.runTo(0.59);
    EXPECT_EQ(entry->crownIcon()->alpha, 0) << "the crown waits 0.5 s after the unlock";
    w.runTo(0.81);
    EXPECT_DOUBLE_EQ(entry->crownIcon()->alpha, 1);
    EXPECT_LT(entry->highScoreText()->alpha, 0.2);
    EXPECT_EQ(entry->stageNameTextField()->alpha, 0);
    w.runTo(1.01);
    EXPECT_DOUBLE_EQ(entry->highScoreText()->alpha, 1);
}

// No day is completed here, so the entry is new and has its label. The intro runs from pip 6 down
// to pip 0, and the close runs the other way, from pip 0 up.
TEST(StageButton, DailyIntroShowsThePipsFromTheOldestThenTheNewLabel) {
    StageButtonWorld w;
    w.progress({"10000", "300000", "250000", "20000000"});
    const auto entry = w.make<DailyChallengeButton>(kDaily);
    entry->playIntroAnimation(0);
    const auto& pips = entry->dailyChallengePips();
    // The oldest pip is already full while today's has not begun; 0.3 s later today's is full too.
    w.runTo(0.36);
    EXPECT_DOUBLE_EQ(pips[6]->alpha, 1) << "six days ago first";
    EXPECT_EQ(pips[0]->alpha, 0);
    w.runTo(0.66);
    EXPECT_DOUBLE_EQ(pips[0]->alpha, 1);
    EXPECT_EQ(entry->newTextField()->alpha, 0);
    w.runTo(1.64);
    EXPECT_EQ(entry->newTextField()->alpha, 0) << "1 s after the last pip";
    w.runTo(1.86);
    EXPECT_DOUBLE_EQ(entry->newTextField()->alpha, 1);

    // The close fades the pips from today's and the label after 0.3 s.
    EXPECT_NEAR(entry->playCloseAnimation(0), 1, 1e-9);
    EXPECT_EQ(entry->backingArmature()->lastAnimationName(), "locked");
    // `run` counts from the moment of the close, unlike `runTo`. After 0.06 s today's pip is gone,
    // while the oldest pip and the label have not started to fade.
    w.run(0.06);
    EXPECT_EQ(pips[0]->alpha, 0);
    EXPECT_DOUBLE_EQ(pips[6]->alpha, 1);
    EXPECT_DOUBLE_EQ(entry->newTextField()->alpha, 1);
    w.run(1);
    EXPECT_EQ(pips[6]->alpha, 0);
    EXPECT_EQ(entry->newTextField()->alpha, 0);
    EXPECT_EQ(entry->alpha, 0);
}

// The tap times lie around each state's completion: 1.15 and 1.25 enclose the 1.2 s of a played
// stage. The locked cases are tapped after their intros, to show that a finished intro alone does
// not open an entry.
TEST(StageButton, ClicksOnlyWhenUnlockedAndAfterTheFirstIntroWithItsSoundFirst) {
    struct Case {
        const char* what;
        std::vector<std::string> bests;
        std::size_t entry;
        double tapAt;
        bool clicks;
    };
    const std::vector<Case> cases = {
        {"locked, after its intro", {}, 2, 1.5, false},
        {"next to unlock, after its intro", {}, 1, 1.5, false},
        {"new, while its intro plays", {}, 0, 0.5, false},
        {"new, after its intro", {}, 0, 1.5, true},
        {"played, just before the intro completes", {"70"}, 0, 1.15, false},
        {"played, after its intro", {"70"}, 0, 1.25, true},
        {"a later stage", {"10000"}, 1, 1.5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StageButtonWorld w;
        w.progress(c.bests);
        const auto entry = w.make<StageButton>(c.entry);
        entry->playIntroAnimation(0);
        w.runTo(c.tapAt);
        w.tap(*entry);
        EXPECT_EQ(w.plays("ButtonClick"), c.clicks ? 1 : 0);
        // The size is asserted because the lines below index the first click, which would be out
        // of range in an empty list.
        ASSERT_EQ(w.heard.size(), c.clicks ? 1U : 0U);
        if (!c.clicks) continue;
        // `Click` starts with a level index of -1, so an event without its data fails here and
        // cannot pass for stage 0.
        EXPECT_EQ(w.heard[0].levelIndex, static_cast<std::int32_t>(c.entry));
        EXPECT_EQ(w.heard[0].levelType, "Stage");
        EXPECT_EQ(w.heard[0].soundsBefore, 1) << "the sound plays before the click is sent";
    }
}

// The daily entry reports its click through an event on itself, and the listener therefore
// subscribes to the entry, not to the bus.
TEST(StageButton, DailyClickAsksForTheDailyPageOnTheEntry) {
    StageButtonWorld w;
    w.progress({"10000", "300000", "250000", "20000000"});
    const auto entry = w.make<DailyChallengeButton>(kDaily);
    int asked = 0;
    // Starting at -1 tells "never asked" apart from "asked before any sound", which would leave 0.
    int soundsBefore = -1;
    auto listener = entry->subscribe("levelSelectDailyChallengeClicked", [&](platform::display::Event& e) {
        ++asked;
        soundsBefore = w.plays("ButtonClick");
        EXPECT_FALSE(e.bubbles());
    });
    entry->playIntroAnimation(0);
    w.runTo(0.2);
    w.tap(*entry);
    EXPECT_EQ(asked, 0) << "before the intro completes";
    // The intro completes at 0.3 s, so this tap counts although the pips and the label are still
    // fading in.
    w.runTo(0.4);
    w.tap(*entry);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(soundsBefore, 1);
    EXPECT_TRUE(w.heard.empty()) << "the daily entry sends nothing on the bus";
}

TEST(StageButton, APressCountsWhereItEnds) {
    StageButtonWorld w;
    const auto entry = w.make<StageButton>(0);
    entry->playIntroAnimation(0);
    // With nothing saved, egg is in the new state and its intro completes at 1.0 s, so presses
    // count from here on.
    w.run(1.1);
    const auto at = entry->localToGlobal({0, 0});
    // The rectangle reaches half a width from the centre, so a whole width away is clearly
    // outside: 300 units against an edge at 150.
    const double outside = at.x + entry->buttonWidth();

    w.touch(TouchPhase::Began, at.x, at.y);
    EXPECT_TRUE(entry->isInputDown());
    EXPECT_DOUBLE_EQ(entry->scaleX, StageButton::PRESSED_SCALE);
    // Leaving the rectangle restores the size but does not end the press. Returning shrinks the
    // entry again, and the click is decided by where the finger lifts.
    w.touch(TouchPhase::Moved, outside, at.y);
    EXPECT_DOUBLE_EQ(entry->scaleX, 1);
    w.touch(TouchPhase::Ended, outside, at.y);
    EXPECT_FALSE(entry->isInputDown());
    EXPECT_TRUE(w.heard.empty()) << "ended outside: no click";
    EXPECT_EQ(w.plays("ButtonClick"), 0);

    w.touch(TouchPhase::Began, at.x, at.y);
    w.touch(TouchPhase::Moved, outside, at.y);
    w.touch(TouchPhase::Moved, at.x + 10, at.y);
    EXPECT_DOUBLE_EQ(entry->scaleX, StageButton::PRESSED_SCALE);
    w.touch(TouchPhase::Ended, at.x + 10, at.y);
    EXPECT_EQ(w.heard.size(), 1U) << "slid out and back in: a click";
    EXPECT_DOUBLE_EQ(entry->scaleX, 1);

    // A locked entry keeps its size under the finger.
    const auto locked = w.make<StageButton>(1, 240, 500);
    locked->playIntroAnimation(0);
    w.run(1.1);
    const auto lockedAt = locked->localToGlobal({0, 0});
    w.touch(TouchPhase::Began, lockedAt.x, lockedAt.y);
    EXPECT_DOUBLE_EQ(locked->scaleX, 1);
    w.touch(TouchPhase::Ended, lockedAt.x, lockedAt.y);
    // The count is still the one click from the first entry, so the press on the locked one added
    // nothing.
    EXPECT_EQ(w.heard.size(), 1U);
}

// The completion flag is set by the first intro, and neither a close nor a further intro clears
// it.
TEST(StageButton, TheIntroCompleteFlagOutlivesACloseSoTheListAnswersAtOnce) {
    StageButtonWorld w;
    const auto entry = w.make<StageButton>(0);
    entry->playIntroAnimation(0);
    w.run(1.1);
    entry->playCloseAnimation(0);
    w.run(1.1);
    EXPECT_EQ(entry->alpha, 0);
    entry->playIntroAnimation(0.5);
    // At 0.05 s the second intro is still in its 0.5 s delay and the entry is transparent, yet the
    // tap must count.
    w.run(0.05);
    w.tap(*entry);
    EXPECT_EQ(w.heard.size(), 1U) << "the second intro does not lock the entry again";
    EXPECT_EQ(w.plays("ButtonClick"), 1);
}

TEST(StageButton, TheHitRectangleIsTheOneTheLastResizeComputed) {
    StageButtonWorld w;
    const auto entry = w.make<StageButton>(0, 100, 100);
    entry->playIntroAnimation(0);
    w.run(1.1);
    // `make` has already called `onResize`, so the rectangle matches the scale factor of 1 at this
    // point.
    EXPECT_NEAR(entry->globalHalfSize().x, entry->width() / 2, 1e-9);
    EXPECT_NEAR(entry->globalPos().x, 100, 1e-9);

    // The stage doubles and the content with it: the entry stands at (200, 200), twice as large.
    w.resize(960, 1524);
    w.root->setScale(2);
    // The point is chosen to separate the two rectangles. With a width w, the old one ends at 100
    // + 0.5w and the new one at 200 + w, so 200 + 0.8w lies outside the first and inside the
    // second.
    const platform::geom::Point moved{200 + entry->width() * 0.8, 200};
    EXPECT_FALSE(entry->isInHitRectangle(moved)) << "not before onResize";
    w.tapAt(moved.x, moved.y);
    EXPECT_TRUE(w.heard.empty());

    // Whoever rescales the content has to call this afterwards; until then, taps are judged by the
    // old rectangle even where the entry is visibly drawn.
    entry->onResize();
    EXPECT_NEAR(entry->globalPos().x, 200, 1e-9);
    // Half the unscaled width times the factor of 2 is the full unscaled width.
    EXPECT_NEAR(entry->globalHalfSize().x, entry->width(), 1e-9) << "the bounds times the content scale factor";
    EXPECT_NEAR(entry->globalHalfSize().y, entry->height(), 1e-9);
    EXPECT_TRUE(entry->isInHitRectangle(moved));
    w.tapAt(moved.x, moved.y);
    EXPECT_EQ(w.heard.size(), 1U);
}

TEST(StageButton, DestroyedMidIntroThenTheClockRunsOn) {
    StageButtonWorld w;
    w.progress({"10000", "300000", "250000", "20000000"});
    const auto stage = w.make<StageButton>(0);
    const auto daily = w.make<DailyChallengeButton>(kDaily, 240, 500);
    // The position is read while the entry is still in the tree, because `destroy` takes it out
    // and the touch is released at the same point later.
    const auto at = daily->localToGlobal({0, 0});
    stage->playIntroAnimation(0.2);
    daily->playIntroAnimation(0.2);
    // With the delay of 0.2 s the stage would complete at 1.2 and the daily entry at 0.5, so at
    // 0.35 both intros are under way.
    w.run(0.35);
    w.touch(TouchPhase::Began, at.x, at.y);
    stage->destroy();
    daily->destroy();
    EXPECT_EQ(stage->parent(), nullptr);
    EXPECT_EQ(daily->parent(), nullptr);
    // This passes both completion times, so a tween or delayed call that survived `destroy` would
    // set a flag or touch a dead entry.
    w.run(3);
    w.touch(TouchPhase::Ended, at.x, at.y);
    EXPECT_FALSE(stage->isIntroAnimationComplete());
    EXPECT_FALSE(daily->isIntroAnimationComplete());
    EXPECT_EQ(w.plays("ButtonClick"), 0);
    // A destroyed entry starts nothing and returns 0, where a live one would return its completion
    // time. The close and the second `destroy` must likewise do nothing.
    EXPECT_DOUBLE_EQ(stage->playIntroAnimation(0), 0) << "inert";
    stage->playCloseAnimation(0);
    stage->destroy();
}

TEST(StageButton, ATreeTornDownWithItsEntriesReleasesThemAll) {
    StageButtonWorld w;
    w.progress({"10000", "300000", "250000", "20000000"}, {0});
    const auto list = std::make_shared<platform::display::Sprite>();
    w.root->addChild(list);
    // Entries are held weakly so that the test does not keep them alive, and backings strongly so
    // that their disposal can still be checked once the entries are gone.
    std::vector<std::weak_ptr<StageButton>> entries;
    std::vector<std::shared_ptr<platform::skeleton::Armature>> backings;
    for (std::size_t i = 0; i <= kDaily; ++i) {
        const auto entry = makeEntry(w, i);
        // `make` put the entry under the root; adding it to the list moves it there, which leaves
        // the list as its parent.
        list->addChild(entry);
        // The starts are 0.1 s apart, so at 0.3 s the first intros are playing while the daily
        // one, due at 0.4, is still waiting. The teardown thus meets both running and pending
        // animations.
        entry->playIntroAnimation(0.1 * static_cast<double>(i));
        entries.push_back(entry);
        backings.push_back(entry->backingArmature());
    }
    w.run(0.3);
    list->removeFromParent();
    list->dispose();
    EXPECT_EQ(list->numChildren(), 0U);
    for (const auto& backing : backings) EXPECT_TRUE(backing->isDisposed());
    // The entries are checked after more time has passed, which lets the animation clocks drop
    // what they still hold of the stopped intros.
    w.run(2);
    for (const auto& entry : entries) EXPECT_TRUE(entry.expired()) << "nothing else holds an entry";
}

}  // namespace
}  // namespace levelselect_test
