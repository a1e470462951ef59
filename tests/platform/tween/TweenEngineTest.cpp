/*
 * Exercises the tween engine through its public calls, with time moved by hand through
 * advanceTime, in seconds. A test adds tweens, chains or delayed calls, advances in chosen steps,
 * and reads the target's fields and a log of callbacks. Tweens read their start values when they
 * start, not when they are added, and entries are walked in the order they were added. Much of the
 * rest concerns changes made in the middle of that walk: kills, additions, overwrites, and even
 * the destruction of the engine. The last tests cover how properties are named and accessed and
 * how targets are identified.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/tween/TweenEngine.hpp"

using namespace platform::tween;

namespace {

// A plain target. Alpha starts at 1, unlike x and y, so fades have somewhere to go.
struct Box {
    double x = 0;
    double y = 0;
    double alpha = 1;
};

// GoogleTest builds a new fixture for each test, so box, engine and log start fresh. The callbacks
// made here write to the log through this.
class TweenEngineTest : public ::testing::Test {
protected:
    std::shared_ptr<Box> box = std::make_shared<Box>();
    TweenEngine engine;
    std::vector<std::string> log;

    // Linear easing makes the expected values simple fractions of the distance.
    TweenVars linear() {
        TweenVars v;
        v.ease = Ease::Linear;
        return v;
    }
    // Replaces onStart and onComplete but leaves the other settings alone, so a test that wants
    // onUpdate or a delay can set it before or after this call.
    TweenVars logged(const std::string& name, TweenVars v) {
        v.onStart = [this, name] { log.push_back(name + ".start"); };
        v.onComplete = [this, name] { log.push_back(name + ".complete"); };
        return v;
    }
};

TEST_F(TweenEngineTest, LinearTweenFollowsTheClockAndEndsExactly) {
    int completes = 0;
    auto v = linear();
    v.onComplete = [&] { ++completes; };
    engine.to(box, 1.0, {prop<&Box::x>(100)}, v);
    engine.advanceTime(0.25);
    EXPECT_DOUBLE_EQ(box->x, 25);
    engine.advanceTime(0.5);
    EXPECT_DOUBLE_EQ(box->x, 75);
    // The steps add up to 1.05 s, past the end. Progress stops at 1, so x is exactly 100 and not
    // 105.
    engine.advanceTime(0.3);
    EXPECT_EQ(box->x, 100);
    EXPECT_EQ(completes, 1);
    // Writing to the field after the end shows that a finished tween no longer touches its target.
    box->x = 7;
    engine.advanceTime(1);
    EXPECT_EQ(box->x, 7);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(engine.activeCount(), 0U);
}

TEST_F(TweenEngineTest, DefaultEasingIsQuadraticEaseOut) {
    engine.to(box, 1.0, {prop<&Box::x>(100)});
    engine.advanceTime(0.5);
    // Quadratic ease-out at half time is 1 - 0.5^2 = 0.75 of the way.
    EXPECT_DOUBLE_EQ(box->x, 75);
}

TEST_F(TweenEngineTest, EndValueIsExactWhateverTheStart) {
    box->alpha = 0.1;
    engine.to(box, 0.4, {prop<&Box::alpha>(0.8)});
    // Thirty steps make 0.5 s, which runs past the 0.4 s duration. The last write must be 0.8
    // itself, not a start plus a difference that may carry rounding error.
    for (int i = 0; i < 30; ++i) engine.advanceTime(1.0 / 60);
    EXPECT_EQ(box->alpha, 0.8);
}

TEST_F(TweenEngineTest, DelayPostponesTheStartAndStartValuesAreTakenThen) {
    auto v = logged("t", linear());
    v.delay = 0.5;
    engine.to(box, 1.0, {prop<&Box::x>(100)}, v);
    engine.advanceTime(0.4);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(box->x, 0);
    box->x = 50;  // changed while waiting: the tween starts from here
    engine.advanceTime(0.6);
    EXPECT_EQ(log, std::vector<std::string>{"t.start"});
    // At 1.0 s the tween is 0.5 s past its delay, halfway from 50 to 100.
    EXPECT_DOUBLE_EQ(box->x, 75);
    engine.advanceTime(0.5);
    EXPECT_EQ(box->x, 100);
}

TEST_F(TweenEngineTest, RepeatAndReverse) {
    struct Case {
        int repeatCount;
        bool reverse;
        std::vector<double> times;  // absolute
        std::vector<double> xs;
        bool completes;
    };
    // repeatCount is the total number of runs, and 0 means without end. With reverse, every second
    // run goes backwards, so two runs finish at 0 and three at 100. At 99.25 s the endless case
    // has 99 full runs behind it; the hundredth goes backwards and has covered a quarter, which
    // gives 75.
    const std::vector<Case> cases{
        {3, true, {0.25, 1.25, 2.25, 3.0}, {25, 75, 25, 100}, true},
        {2, true, {0.5, 1.75, 2.0}, {50, 25, 0}, true},
        {2, false, {0.5, 1.25, 2.0}, {50, 25, 100}, true},
        {0, true, {0.5, 1.5, 99.25}, {50, 50, 75}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "repeatCount " << c.repeatCount << " reverse " << c.reverse);
        TweenEngine e;
        auto b = std::make_shared<Box>();
        bool completed = false;
        auto v = linear();
        v.repeatCount = c.repeatCount;
        v.reverse = c.reverse;
        v.onComplete = [&] { completed = true; };
        e.to(b, 1.0, {prop<&Box::x>(100)}, v);
        for (std::size_t i = 0; i < c.times.size(); ++i) {
            // The table holds absolute times, so the step is the distance from the engine's
            // present time.
            e.advanceTime(c.times[i] - e.time());
            EXPECT_NEAR(b->x, c.xs[i], 1e-9) << "at " << c.times[i];
        }
        EXPECT_EQ(completed, c.completes);
    }
}

TEST_F(TweenEngineTest, CallbacksRunStartThenUpdatesWithValuesSetThenComplete) {
    auto v = logged("t", linear());
    v.onUpdate = [this] { log.push_back("update " + std::to_string(static_cast<int>(box->x))); };
    engine.to(box, 1.0, {prop<&Box::x>(100)}, v);
    engine.advanceTime(0.5);
    engine.advanceTime(0.5);
    // The final update comes before the completion, so onComplete sees the end value already set.
    EXPECT_EQ(log, (std::vector<std::string>{"t.start", "update 50", "update 100", "t.complete"}));
}

TEST_F(TweenEngineTest, ChainedTweenStartsWhenThePreviousCompletesAtTheExactTime) {
    auto first = engine.to(box, 1.0, {prop<&Box::x>(100)}, logged("a", linear()));
    auto v = logged("b", linear());
    v.delay = 0.25;
    engine.chain(first, box, 1.0, {prop<&Box::y>(100)}, v);
    engine.advanceTime(0.9);
    EXPECT_EQ(box->y, 0);
    engine.advanceTime(0.6);  // a ended at 1.0, b's delay ended at 1.25
    EXPECT_EQ(box->x, 100);
    // The chained delay counts from 1.0, when a ended, and not from the end of the step at 1.5.
    // That leaves b 0.25 s of running time, a quarter of its way.
    EXPECT_DOUBLE_EQ(box->y, 25);
    EXPECT_EQ(log, (std::vector<std::string>{"a.start", "a.complete", "b.start"}));
}

TEST_F(TweenEngineTest, KillingTheFirstOfAChainDropsTheRest) {
    auto first = engine.to(box, 1.0, {prop<&Box::x>(100)}, linear());
    auto second = engine.chain(first, box, 1.0, {prop<&Box::y>(100)}, logged("b", linear()));
    engine.advanceTime(0.5);
    // Killing takes the waiting successor along at once, without an advance. A second kill of the
    // same handle reports false.
    EXPECT_TRUE(engine.kill(first));
    EXPECT_FALSE(engine.isActive(second));
    engine.advanceTime(3);
    EXPECT_EQ(box->y, 0);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(engine.kill(first));
}

TEST_F(TweenEngineTest, DelayedCallsFireOnceAndCanBeCancelledByHandleOrKey) {
    int a = 0;
    int b = 0;
    int c = 0;
    // Both keys hold the same value, so the calls can be told apart only by the address of the
    // key.
    const int keyA = 0;
    const int keyB = 0;
    engine.delayedCall(
        1.0, [&] { ++a; }, &keyA);
    engine.delayedCall(
        1.0, [&] { ++a; }, &keyA);
    engine.delayedCall(
        1.0, [&] { ++b; }, &keyB);
    auto h = engine.delayedCall(1.0, [&] { ++c; });
    engine.advanceTime(0.5);
    engine.killDelayedCallsTo(&keyA);
    engine.killDelayedCallsTo(nullptr);  // a null key names no call
    // Time is now 0.99, just short of the calls; the next step takes it to 1.01.
    engine.advanceTime(0.49);
    EXPECT_EQ(b, 0);
    engine.advanceTime(0.02);
    // A long further step shows that a call which has fired does not fire again.
    engine.advanceTime(5);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(c, 1);
    EXPECT_FALSE(engine.kill(h));  // already fired
}

TEST_F(TweenEngineTest, ATweenChainedAfterADelayedCallBeginsWhenTheCallFires) {
    int fired = 0;
    const auto call = engine.delayedCall(0.5, [&] { ++fired; });
    const auto next = engine.chain(call, box, 1.0, {prop<&Box::x>(100)}, linear());
    engine.advanceTime(0.75);
    EXPECT_EQ(fired, 1);
    EXPECT_DOUBLE_EQ(box->x, 25) << "began at the exact time the call fired";
    engine.advanceTime(4);
    EXPECT_EQ(box->x, 100);
    EXPECT_FALSE(engine.isActive(next));
    EXPECT_EQ(engine.activeCount(), 0U);

    // All in one step: the call fires and the released tween runs in the same advance.
    engine.chain(engine.delayedCall(0.5, [] {}), box, 1.0, {prop<&Box::y>(100)}, linear());
    // The call uses 0.5 s of this step, and the 3.5 s left are more than enough for the tween's
    // one second.
    engine.advanceTime(4);
    EXPECT_EQ(box->y, 100);
    EXPECT_EQ(engine.activeCount(), 0U);
}

TEST_F(TweenEngineTest, ATweenChainedAfterAKilledDelayedCallIsDropped) {
    const int key = 0;
    // Both ways of cancelling a call must drop what is chained to it, so the same checks run for
    // each.
    struct Case {
        const char* how;
        std::function<void(TweenEngine&, TweenHandle)> kill;
    };
    for (const Case& c : {Case{"by handle", [](TweenEngine&e, TweenHandle h) { e.kill(h); }},
                          Case{"by key", [&key](TweenEngine&e, TweenHandle) { e.killDelayedCallsTo(&key); }}}) {
        SCOPED_TRACE(c.how);
        TweenEngine e;
        auto b = std::make_shared<Box>();
        int fired = 0;
        const auto call = e.delayedCall(
            0.5, [&] { ++fired; }, &key);
        const auto next = e.chain(call, b, 1.0, {prop<&Box::x>(100)}, linear());
        e.advanceTime(0.25);
        c.kill(e, call);
        // The chained tween is gone right after the kill, before time moves again.
        EXPECT_FALSE(e.isActive(next));
        EXPECT_EQ(e.activeCount(), 0U);
        e.advanceTime(4);
        EXPECT_EQ(fired, 0);
        EXPECT_EQ(b->x, 0);
    }
}

TEST_F(TweenEngineTest, AStepThatDoesNotMoveTimeCallsNothing) {
    int updates = 0;
    int fired = 0;
    auto v = linear();
    v.onUpdate = [&] { ++updates; };
    engine.to(box, 1.0, {prop<&Box::x>(100)}, v);
    engine.delayedCall(0, [&] { ++fired; });
    // A negative, NaN or infinite step is ignored as a whole: engine time stays at 0, and even the
    // delayed call that is already due waits.
    for (const double step :
         {-1.0, std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
        engine.advanceTime(step);
        EXPECT_EQ(updates, 0) << step;
        EXPECT_EQ(fired, 0) << step;
        EXPECT_EQ(engine.time(), 0) << step;
    }
    engine.advanceTime(0);  // a real frame of no length: the tween renders at its start
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(box->x, 0);
    engine.advanceTime(0.5);
    EXPECT_EQ(updates, 2);
    EXPECT_DOUBLE_EQ(box->x, 50);
}

TEST_F(TweenEngineTest, ManyTweensEndingInOneAdvanceReleaseTheirChains) {
    std::vector<std::shared_ptr<Box>> boxes;
    // Each box gets a pair: x moves for the first half second, and the chained y for the second.
    // The single two-second step has to end 200 tweens and then start and finish the tweens they
    // release.
    for (int i = 0; i < 200; ++i) {
        boxes.push_back(std::make_shared<Box>());
        const auto first = engine.to(boxes.back(), 0.5, {prop<&Box::x>(10)}, linear());
        engine.chain(first, boxes.back(), 0.5, {prop<&Box::y>(20)}, linear());
    }
    // This drops both the running tween and the chained one of box 7, so its y stays 0 while the
    // others reach 20.
    engine.killTweensOf(boxes[7]);
    engine.advanceTime(2);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_EQ(boxes[i]->y, i == 7 ? 0 : 20) << i;
    }
    EXPECT_EQ(engine.activeCount(), 0U);
}

TEST_F(TweenEngineTest, KillTweensOfStopsWaitingTweensToo) {
    auto v = logged("t", linear());
    v.delay = 1.0;
    engine.to(box, 1.0, {prop<&Box::x>(100)}, v);
    engine.advanceTime(0.5);
    // A tween still in its delay counts as tweening its target.
    EXPECT_TRUE(engine.isTweening(box));
    engine.killTweensOf(box);
    EXPECT_FALSE(engine.isTweening(box));
    engine.advanceTime(3);
    EXPECT_EQ(box->x, 0);
    EXPECT_TRUE(log.empty());
}

TEST_F(TweenEngineTest, ATargetsTweensStayFoundWhicheverOfThemEndsFirst) {
    // Three tweens of one target; the first, middle or last ends first, by a kill or by completing.
    struct Case {
        const char* what;
        std::size_t gone;
        bool completes;
    };
    const Case cases[] = {
        {"first killed", 0, false},   {"middle killed", 1, false},   {"last killed", 2, false},
        {"first completes", 0, true}, {"middle completes", 1, true}, {"last completes", 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TweenEngine tweens;
        auto target = std::make_shared<Box>();
        std::vector<TweenHandle> handles;
        for (std::size_t i = 0; i < 3; ++i) {
            // Only the chosen tween is short: after 1 s it has ended, while the two of 2 s still
            // run.
            const double duration = c.completes && i == c.gone ? 0.5 : 2.0;
            handles.push_back(tweens.to(target, duration, {prop<&Box::y>(1)}, linear()));
        }
        if (c.completes) {
            tweens.advanceTime(1);
        } else {
            EXPECT_TRUE(tweens.kill(handles[c.gone]));
        }
        EXPECT_FALSE(tweens.isActive(handles[c.gone]));
        EXPECT_TRUE(tweens.isTweening(target));
        EXPECT_EQ(tweens.activeCount(), 2U);
        // A tween added now joins the other two; all three go with the target's kill.
        handles.push_back(tweens.to(target, 1.0, {prop<&Box::x>(1)}, linear()));
        tweens.killTweensOf(target);
        EXPECT_FALSE(tweens.isTweening(target));
        EXPECT_EQ(tweens.activeCount(), 0U);
        for (const TweenHandle h : handles) EXPECT_FALSE(tweens.isActive(h));
    }
}

TEST_F(TweenEngineTest, ManyTargetsComingAndGoingAreFoundExactlyWhileTheyHaveTweens) {
    // Tweens added and targets killed in a random order, over enough targets that the index grows and
    // loses keys in every order.
    std::mt19937 rng(7);
    std::vector<std::shared_ptr<Box>> targets;
    for (int i = 0; i < 600; ++i) targets.push_back(std::make_shared<Box>());
    // A simple model to compare with: the number of live tweens expected for each target. Time is
    // never advanced, so no tween ends by itself and the numbers change only through the calls
    // below.
    std::vector<std::size_t> tweens(targets.size(), 0);
    for (int round = 0; round < 6000; ++round) {
        const std::size_t i = rng() % targets.size();
        // Two rounds in three add a tween on average, the others clear a target, which may have
        // none.
        if (rng() % 3 != 0) {
            engine.to(targets[i], 10.0, {prop<&Box::x>(1)});
            ++tweens[i];
        } else {
            engine.killTweensOf(targets[i]);
            tweens[i] = 0;
        }
    }
    std::size_t total = 0;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        EXPECT_EQ(engine.isTweening(targets[i]), tweens[i] > 0) << i;
        total += tweens[i];
    }
    // The total would also reveal a tween left behind under a target that is still found through
    // another one.
    EXPECT_EQ(engine.activeCount(), total);
    // Clearing each second target must leave the tweens of its neighbours findable.
    for (std::size_t i = 0; i < targets.size(); i += 2) engine.killTweensOf(targets[i]);
    for (std::size_t i = 0; i < targets.size(); ++i) {
        EXPECT_EQ(engine.isTweening(targets[i]), i % 2 == 1 && tweens[i] > 0) << i;
    }
}

TEST_F(TweenEngineTest, ATweenOfManyPropertiesMovesAndStopsEachOfThem) {
    struct Many {
        double a = 0;
        double b = 0;
        double c = 0;
        double d = 0;
        double e = 0;
        double f = 0;
    };
    auto many = std::make_shared<Many>();
    engine.to(many, 1.0,
              {prop<&Many::a>(1), prop<&Many::b>(2), prop<&Many::c>(3), prop<&Many::d>(4), prop<&Many::e>(5),
               prop<&Many::f>(6)},
              linear());
    engine.advanceTime(0.5);
    // Stopped halfway, b stays at 1 of 2 and f at 3 of 6, while the remaining properties go on to
    // their ends.
    engine.killTweensOf(many, {"b", "f"});
    engine.advanceTime(0.5);
    EXPECT_EQ(many->a, 1);
    EXPECT_DOUBLE_EQ(many->b, 1);
    EXPECT_EQ(many->c, 3);
    EXPECT_EQ(many->d, 4);
    EXPECT_EQ(many->e, 5);
    EXPECT_DOUBLE_EQ(many->f, 3);
}

TEST_F(TweenEngineTest, KillTweensOfSomePropertiesLeavesTheOthersRunning) {
    int completes = 0;
    auto v = linear();
    v.onComplete = [&] { ++completes; };
    engine.to(box, 1.0, {prop<&Box::x>(100), prop<&Box::y>(100)}, v);
    engine.advanceTime(0.5);
    engine.killTweensOf(box, {"x"});
    engine.advanceTime(0.5);
    EXPECT_DOUBLE_EQ(box->x, 50);
    EXPECT_EQ(box->y, 100);
    // The tween still completes, since it had y left to animate.
    EXPECT_EQ(completes, 1);

    engine.to(box, 1.0, {prop<&Box::x>(0), prop<&Box::y>(0)}, v);
    engine.killTweensOf(box, {"x", "y"});  // nothing left: the tween is gone without completing
    EXPECT_FALSE(engine.isTweening(box));
    engine.advanceTime(2);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenEngineTest, AutoOverwriteTakesOverOnlyTheAnimatedPropertiesOfRunningTweens) {
    engine.setAutoOverwrite(true);
    auto first = engine.to(box, 2.0, {prop<&Box::x>(100), prop<&Box::y>(100)}, logged("a", linear()));
    engine.advanceTime(1);
    engine.to(box, 1.0, {prop<&Box::x>(-100)}, logged("b", linear()));
    engine.advanceTime(0.5);  // a moves x and y to 75, then b starts from x = 75 and takes x over
    // b was added at 1.0, so at 1.5 it is halfway, even though it reads its start value only in
    // this step: 75 + 0.5 * (-100 - 75) = -12.5.
    EXPECT_DOUBLE_EQ(box->x, -12.5);
    EXPECT_DOUBLE_EQ(box->y, 75);
    engine.advanceTime(1);
    EXPECT_EQ(box->x, -100);
    EXPECT_EQ(box->y, 100);  // a kept y and completed
    EXPECT_FALSE(engine.isActive(first));
    // Both are due at 2.0 and end in the same advance; a was added first, so it completes first.
    EXPECT_EQ(log, (std::vector<std::string>{"a.start", "b.start", "a.complete", "b.complete"}));

    // A tween left with nothing to animate stops and never completes.
    log.clear();
    engine.to(box, 1.0, {prop<&Box::y>(0)}, logged("c", linear()));
    engine.advanceTime(0.1);
    // d takes y, the only property c has, so c is stopped when d starts.
    engine.to(box, 1.0, {prop<&Box::y>(50)}, logged("d", linear()));
    engine.advanceTime(0.1);
    engine.advanceTime(2);
    EXPECT_EQ(box->y, 50);
    EXPECT_EQ(log, (std::vector<std::string>{"c.start", "d.start", "d.complete"}));
}

TEST_F(TweenEngineTest, AutoOverwriteLeavesTweensThatHaveNotStartedAlone) {
    engine.setAutoOverwrite(true);
    auto v = linear();
    v.delay = 1.0;
    auto waiting = engine.to(box, 1.0, {prop<&Box::x>(100)}, v);
    auto running = engine.to(box, 2.0, {prop<&Box::x>(-100)}, linear());
    engine.advanceTime(0.5);
    EXPECT_TRUE(engine.isActive(waiting));
    // Time reaches 1.25, past the delay of 1.0. Overwriting happens at a tween's start, so until
    // then the running one kept x.
    engine.advanceTime(0.75);  // the waiting one starts and takes x over
    EXPECT_FALSE(engine.isActive(running));
    engine.advanceTime(1);
    EXPECT_EQ(box->x, 100);
}

// Without overwriting, two tweens of the same property are both kept, though they write to the
// same field.
TEST_F(TweenEngineTest, WithoutOverwriteBothTweensRun) {
    auto a = engine.to(box, 1.0, {prop<&Box::x>(100)}, linear());
    auto b = engine.to(box, 2.0, {prop<&Box::x>(100)}, linear());
    engine.advanceTime(0.5);
    EXPECT_TRUE(engine.isActive(a));
    EXPECT_TRUE(engine.isActive(b));
}

TEST_F(TweenEngineTest, OverwriteAllOnStartReplacesAFadeWhoseCompletionNeverRuns) {
    // The scrim: fade in, then two fade-outs 0.1 s apart give one report 0.4 s after the second.
    auto v = TweenVars{};
    v.overwrite = Overwrite::AllOnStart;
    box->alpha = 0;
    engine.to(box, 0.4, {prop<&Box::alpha>(0.8)}, logged("in", v));
    engine.advanceTime(0.2);
    const double mid = box->alpha;
    engine.to(box, 0.4, {prop<&Box::alpha>(0)}, logged("out1", v));
    // out1 starts in this step and stops the fade-in, which would otherwise have completed at 0.4.
    engine.advanceTime(0.1);
    EXPECT_LT(box->alpha, mid);  // the fade-out started from where the fade-in was
    engine.to(box, 0.4, {prop<&Box::alpha>(0)}, logged("out2", v));
    engine.advanceTime(0.01);  // the next frame: out2 starts and stops out1
    // Time is now 0.69. out1 would have completed at 0.6, so its absence from the log shows that
    // it was stopped.
    engine.advanceTime(0.38);
    EXPECT_EQ(log, (std::vector<std::string>{"in.start", "out1.start", "out2.start"}));
    engine.advanceTime(0.01);
    EXPECT_EQ(log.back(), "out2.complete");
    EXPECT_EQ(box->alpha, 0);
    EXPECT_EQ(engine.activeCount(), 0U);
}

TEST_F(TweenEngineTest, OverwriteAllOnStartSparesLaterTweensAndOtherTargets) {
    auto other = std::make_shared<Box>();
    auto v = linear();
    v.overwrite = Overwrite::AllOnStart;
    v.delay = 0.5;
    engine.to(box, 1.0, {prop<&Box::x>(100)}, v);
    // The overwriting tween waits until 0.5, so this one is already running by then. It is spared
    // because it was added later, whatever the order of the starts.
    auto later = engine.to(box, 1.0, {prop<&Box::y>(100)}, linear());
    auto elsewhere = engine.to(other, 1.0, {prop<&Box::x>(100)}, linear());
    engine.advanceTime(0.6);
    EXPECT_TRUE(engine.isActive(later));
    EXPECT_TRUE(engine.isActive(elsewhere));
}

TEST_F(TweenEngineTest, ACallbackMayKillItsOwnTweenOrEverything) {
    // The count-up: its update stops it before the end; it must not complete.
    TweenHandle self;
    auto v = logged("t", linear());
    // self is captured by reference because the handle exists only once to() returns; the update
    // first runs in an advance, after the assignment.
    v.onUpdate = [&] {
        if (box->x >= 50) engine.kill(self);
    };
    self = engine.to(box, 1.0, {prop<&Box::x>(100)}, v);
    engine.advanceTime(0.6);
    engine.advanceTime(1);
    // The first update sees 60 and kills the tween, so x stays there and the next advance does
    // nothing.
    EXPECT_DOUBLE_EQ(box->x, 60);
    EXPECT_EQ(log, std::vector<std::string>{"t.start"});

    // A completion that kills everything, while a later tween and a delayed call were due in the same advance.
    int fired = 0;
    auto a = linear();
    // This tween comes first in the walk, so the other two entries are removed before their turn,
    // although their time had come. That is why y is still 0 and the call never fires.
    a.onComplete = [&] { engine.killAll(); };
    engine.to(box, 0.5, {prop<&Box::x>(0)}, a);
    engine.to(box, 0.5, {prop<&Box::y>(100)}, linear());
    engine.delayedCall(0.5, [&] { ++fired; });
    engine.advanceTime(1);
    EXPECT_EQ(box->y, 0);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(engine.activeCount(), 0U);
}

TEST_F(TweenEngineTest, TweensAddedDuringAnAdvanceRunFromTheNextOne) {
    auto v = linear();
    v.onComplete = [&] { engine.to(box, 1.0, {prop<&Box::y>(100)}, linear()); };
    engine.to(box, 0.5, {prop<&Box::x>(100)}, v);
    // Even a call with no delay waits for the next advance when it is added during one, so a
    // callback that keeps adding such calls can't hold the walk forever.
    engine.delayedCall(0.5, [&] { engine.delayedCall(0, [&] { log.emplace_back("inner"); }); });
    engine.advanceTime(1);
    EXPECT_EQ(box->y, 0);
    EXPECT_TRUE(log.empty());
    engine.advanceTime(0.5);
    // The new tween counts from 1.0, the end of the advance that added it, not from 0.5, when its
    // creator ended. Chained tweens differ: they begin at the exact time.
    EXPECT_DOUBLE_EQ(box->y, 50);
    EXPECT_EQ(log, std::vector<std::string>{"inner"});
}

TEST_F(TweenEngineTest, TweensKilledDuringAnAdvanceAreSkipped) {
    auto other = std::make_shared<Box>();
    auto v = linear();
    // The first tween's update runs before the other's turn, so the other neither starts nor moves
    // its target.
    v.onUpdate = [&] { engine.killTweensOf(other); };
    engine.to(box, 1.0, {prop<&Box::x>(100)}, v);
    engine.to(other, 1.0, {prop<&Box::x>(100)}, logged("other", linear()));
    engine.advanceTime(0.5);
    EXPECT_EQ(other->x, 0);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(engine.activeCount(), 1U);
}

TEST_F(TweenEngineTest, ATweenWhoseTargetDiedIsDroppedSilently) {
    auto v = logged("t", linear());
    v.onUpdate = [this] { log.emplace_back("update"); };
    auto first = engine.to(box, 1.0, {prop<&Box::x>(100)}, v);
    engine.chain(first, box, 1.0, {prop<&Box::y>(100)}, logged("next", linear()));
    engine.advanceTime(0.5);
    log.clear();
    std::weak_ptr<Box> watch = box;
    // The fixture holds the only shared pointer. If the engine kept its own copy, watch would not
    // be expired.
    box.reset();  // the tween must not have kept it alive, nor touch it afterwards
    EXPECT_TRUE(watch.expired());
    engine.advanceTime(1);
    EXPECT_TRUE(log.empty());
    // The tween chained behind the dropped one is gone too, and not left waiting for an end that
    // won't come.
    EXPECT_EQ(engine.activeCount(), 0U);
}

TEST_F(TweenEngineTest, ANestedAdvanceFromACallbackIsIgnored) {
    auto v = linear();
    // The inner call returns without effect, so time moves by the outer 0.5 alone and the update
    // can't recurse.
    v.onUpdate = [&] { engine.advanceTime(10); };
    engine.to(box, 1.0, {prop<&Box::x>(100)}, v);
    engine.advanceTime(0.5);
    EXPECT_DOUBLE_EQ(engine.time(), 0.5);
    EXPECT_DOUBLE_EQ(box->x, 50);
}

// A screen that owns its engine may be closed by one of that engine's callbacks: the walk stops, the callback
// that runs keeps what it captured until it returns, and nothing touches the engine afterwards.
TEST(TweenEngineLifetimeTest, ACallbackMayDestroyTheEngine) {
    enum class From { Start, Update, Complete, DelayedCall };
    // Each place from which the engine runs user code gets its own engine, which is destroyed from
    // there.
    for (const From from : {From::Start, From::Update, From::Complete, From::DelayedCall}) {
        SCOPED_TRACE(static_cast<int>(from));
        auto engine = std::make_unique<TweenEngine>();
        auto box = std::make_shared<Box>();
        int seenAfter = 0;
        int laterCalls = 0;
        // The engine holds the only copy of what the callback captured.
        const auto destroy = [&engine, &seenAfter] {
            // Each call of destroy makes a new callback owning its own integer. If the engine
            // freed the callback along with itself, the read after reset() would touch freed
            // memory.
            return [&engine, &seenAfter, captured = std::make_shared<int>(7)] {
                engine.reset();
                seenAfter = *captured;  // still there while the callback runs
            };
        };
        // One entry ended earlier in this walk, one waits behind the one that destroys the engine.
        engine->delayedCall(0.1, [] {});
        TweenVars vars;
        switch (from) {
        case From::Start: vars.onStart = destroy(); break;
        case From::Update: vars.onUpdate = destroy(); break;
        case From::Complete: vars.onComplete = destroy(); break;
        case From::DelayedCall: break;
        }
        if (from == From::DelayedCall)
            engine->delayedCall(0.2, destroy());
        else
            engine->to(box, 0.2, {prop<&Box::x>(100)}, vars);
        // These entries are due within the same step and stand behind the destroying one; any call
        // to them would mean the walk had gone on.
        TweenVars later;
        later.onStart = [&] { ++laterCalls; };
        engine->to(box, 0.3, {prop<&Box::y>(100)}, later);
        engine->delayedCall(0.2, [&] { ++laterCalls; });
        // The engine is destroyed while this call is still running, so from then on the call must
        // not use its own members.
        engine->advanceTime(0.5);
        EXPECT_EQ(engine, nullptr);
        EXPECT_EQ(seenAfter, 7);
        EXPECT_EQ(laterCalls, 0);
    }
}

TEST_F(TweenEngineTest, EnginesAreIndependent) {
    TweenEngine services;
    engine.to(box, 1.0, {prop<&Box::x>(100)});
    services.to(box, 1.0, {prop<&Box::y>(100)});
    // Kills only this engine's tween; the other engine goes on with the same box.
    engine.killAll();
    services.advanceTime(1);
    EXPECT_EQ(box->y, 100);
    EXPECT_EQ(box->x, 0);
}

// A property reached through a getter and a setter, as an alternative to a plain field.
struct Volume {
    double value = 1;
    [[nodiscard]] double volume() const { return value; }
    void setVolume(double v) { value = v; }
};

// The setter takes an int, so the tween's double is converted on the way in.
struct Counter {
    int whole = 0;
    [[nodiscard]] int count() const { return whole; }
    void setCount(int c) { whole = c; }
};

namespace names {
// A template inside a namespace makes the qualified member name hard to cut: it contains "::" and
// angle brackets before the last part.
template <class T>
struct Holder {
    T value;
};
}  // namespace names

// Checked at compile time. These names are what killTweensOf compares when it gets a list of
// properties, so they must be the bare member names.
static_assert(memberName<&Box::x>() == "x");
static_assert(memberName<&Volume::volume>() == "volume");
static_assert(memberName<&names::Holder<std::vector<int>>::value>() == "value");

TEST(TweenPropertyTest, GetterSetterPairsAndIntegerFields) {
    TweenEngine engine;
    TweenVars linear;
    linear.ease = Ease::Linear;
    auto channel = std::make_shared<Volume>();
    engine.to(channel, 1.0, {prop<&Volume::volume, &Volume::setVolume>(0)}, linear);
    engine.advanceTime(0.25);
    EXPECT_DOUBLE_EQ(channel->value, 0.75);

    // An integer property keeps only the whole part of what is set, through a field or a setter.
    struct Ticker {
        int percentage = 100;
    };
    auto ticker = std::make_shared<Ticker>();
    auto counter = std::make_shared<Counter>();
    engine.to(ticker, 1.0, {prop<&Ticker::percentage>(0)}, linear);
    engine.to(counter, 1.0, {prop<&Counter::count, &Counter::setCount>(-10)}, linear);
    engine.advanceTime(0.255);
    // Values are cut toward zero. After 0.255 s, 100 - 25.5 = 74.5 becomes 74, and -2.55 becomes
    // -2, not -3.
    EXPECT_EQ(ticker->percentage, 74);
    EXPECT_EQ(counter->whole, -2);
}

TEST(TweenPropertyTest, NamesComeFromTheMembersAndCustomAccessorsReceiveTheTarget) {
    TweenEngine engine;
    TweenVars linear;
    linear.ease = Ease::Linear;
    auto box = std::make_shared<Box>();
    Box* seen = nullptr;
    // A property written out by hand: its name, a getter, a setter and the end value. It can be
    // killed by that name just like one made from a member.
    const To<Box> custom{"x",
                         [&seen](Box& b) {
                             seen = &b;
                             return b.x;
                         },
                         [](Box& b, double v) { b.x = v; }, 100};
    engine.to(box, 1.0, {custom, prop<&Box::y>(100), prop<&Box::alpha>(0)}, linear);
    engine.advanceTime(0.5);
    EXPECT_EQ(seen, box.get());
    EXPECT_DOUBLE_EQ(box->x, 50);
    engine.killTweensOf(box, {"y", "x"});  // names: the custom one's and the member's
    engine.advanceTime(0.25);
    EXPECT_DOUBLE_EQ(box->x, 50);
    EXPECT_DOUBLE_EQ(box->y, 50);
    // Alpha was not named in the kill, so it goes on from 1 toward 0 and is at 0.25 after 0.75 s.
    EXPECT_DOUBLE_EQ(box->alpha, 0.25);

    // A property without accessors does nothing and starts from 0.
    engine.to(box, 1.0, {To<Box>{"none", {}, {}, 5}}, linear);
    // The empty accessors must not be called. This step also finishes the earlier tween, which
    // brings alpha to 0.
    engine.advanceTime(1);
    EXPECT_EQ(box->alpha, 0);
}

// Base and Other both have a virtual destructor, so the complete object can be found at run time
// from a pointer to either.
struct Base {
    virtual ~Base() = default;
    double x = 0;
};
struct Other {
    virtual ~Other() = default;
    double pad = 0;
};
// Other comes first, so a Base pointer and a Derived pointer to one object hold different
// addresses. Comparing the raw addresses would take them for two targets.
struct Derived : Other, Base {};

TEST(TweenTargetTest, ATargetIsTheSameObjectThroughAnyOfItsBases) {
    TweenEngine engine;
    auto d = std::make_shared<Derived>();
    engine.to(d, 1.0, {prop<&Base::x>(100)});  // a member of a base class, set through the Derived target
    const std::shared_ptr<Base> asBase = d;
    EXPECT_TRUE(engine.isTweening(asBase));
    engine.killTweensOf(asBase);
    EXPECT_FALSE(engine.isTweening(d));

    engine.to(d, 1.0, {prop<&Base::x>(100)});
    // A raw pointer serves to look up or kill tweens, so an object can name itself by this without
    // a shared pointer.
    const Base* self = d.get();  // as a base class's own code would name it
    EXPECT_TRUE(engine.isTweening(self));
    engine.killTweensOf(self);
    EXPECT_FALSE(engine.isTweening(d));

    // Base sits after Other in Derived: the field is reached through the adjusted pointer.
    engine.to(d, 1.0, {prop<&Base::x>(100)});
    engine.advanceTime(1);
    EXPECT_EQ(d->x, 100);
    // Without the pointer adjustment, the write meant for x could land in the Other part of the
    // object.
    EXPECT_EQ(d->pad, 0);
}

}  // namespace
