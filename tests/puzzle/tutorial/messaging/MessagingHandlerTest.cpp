// The tutorial sequencer on the manual clock: the 1 s step lock against taps, steps that wait for bus events,
// the queue, the completion flags and notice, and the error for a second sequence.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "MessagingWorld.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "puzzle/widgets/Narrator.hpp"

namespace messaging_test {
namespace {

using puzzle::tutorial::messaging::MessagingEvent;
using puzzle::tutorial::messaging::SequenceCompleteData;

// Drives a scripted handler through its public calls and checks the step number, the input-up
// count and the stored flags. Each test fills script.sequences with a list of step functions under
// a name, starts or queues that name, and then moves things on with world.tap(), world.send() for
// bus events and world.run() for seconds on the clock. A step is left by a tap or by an event it
// waits for, and leaving the last one completes the sequence. This constant is the event that most
// of the waiting steps listen for.
constexpr std::string_view kBoardNotice = "onMergingSequenceFinish";

// The taps fall at 0 s, 0.9 s and 1.1 s after step 1, so only the third is past the lock. It moves
// to step 2, which sets a lock of its own, and the tap right after it is refused again.
TEST(MessagingHandler, ATapInsideTheLockSendsInputUpAndTheNextTapAfterItAdvances) {
    MessagingWorld world;
    auto& script = world.make();
    script.sequences["intro"] = {tapStep, tapStep, tapStep};
    script.startSequence("intro");
    EXPECT_EQ(script.currentMessageStep(), 1) << "step 1 runs at once";
    EXPECT_TRUE(script.isInSequenceNotListeningForEvent());

    world.tap();
    world.run(0.9);
    world.tap();
    EXPECT_EQ(script.currentMessageStep(), 1) << "both taps fell inside the 1 s lock";
    EXPECT_EQ(world.inputUps, 2);
    EXPECT_EQ(world.clicks(), 0);

    world.run(0.2);
    world.tap();
    EXPECT_EQ(script.currentMessageStep(), 2);
    EXPECT_EQ(world.inputUps, 2) << "an advancing tap sends nothing";
    EXPECT_EQ(world.clicks(), 1) << "the click sound plays on the tap that advances";
    world.tap();
    EXPECT_EQ(script.currentMessageStep(), 2) << "the new step is locked again";
    EXPECT_EQ(world.inputUps, 3);
}

TEST(MessagingHandler, TwoStepsHalfASecondApartUnlockOneSecondAfterTheFirst) {
    MessagingWorld world;
    auto& script = world.make();
    script.sequences["intro"] = {tapStep, tapStep, tapStep};
    script.startSequence("intro");
    world.run(0.5);
    script.stepToNextMessage();
    EXPECT_EQ(script.currentMessageStep(), 2);
    world.run(0.4);
    world.tap();
    EXPECT_EQ(script.currentMessageStep(), 2) << "0.9 s after the first step";
    world.run(0.2);
    EXPECT_TRUE(script.canStepToNextMessage()) << "the first release was not cancelled by the second step";
    world.tap();
    EXPECT_EQ(script.currentMessageStep(), 3);
}

TEST(MessagingHandler, AnEventStepIgnoresTapsButItsEventIsNeverLockedOut) {
    MessagingWorld world;
    auto& script = world.make();
    script.sequences["drag"] = {
        [](TableScript& s) { s.showSpeechAt(240, 300, "Drag a piece", kBoardNotice); },
        tapStep,
    };
    script.startSequence("drag");
    EXPECT_TRUE(script.isListeningForEvents());
    EXPECT_FALSE(script.isInSequenceNotListeningForEvent());
    // Runs past the 1 s lock first, so that the refused taps can only be due to the awaited event.
    world.run(1.5);
    world.tap();
    world.tap();
    EXPECT_EQ(script.currentMessageStep(), 1) << "taps do not step an event step";
    EXPECT_EQ(world.inputUps, 2);

    // A fresh step, inside its lock: the event still advances it.
    auto& fresh = world.make();
    // The counter belongs to the world, not to the handler, so the two taps counted above have to
    // be cleared.
    world.inputUps = 0;
    fresh.sequences["drag"] = {[](TableScript& s) { s.showSpeechAt(240, 300, "Drag", kBoardNotice); }, tapStep};
    fresh.startSequence("drag");
    EXPECT_FALSE(fresh.canStepToNextMessage());
    world.send(kBoardNotice);
    EXPECT_EQ(fresh.currentMessageStep(), 2) << "the event advanced inside the lock";
    EXPECT_FALSE(fresh.isListeningForEvents()) << "the step change dropped the awaited event";
    // Step 2 was reached by this same event. Had its listener survived the step change, this
    // second send would move past step 2.
    world.send(kBoardNotice);
    EXPECT_EQ(fresh.currentMessageStep(), 2) << "a tap step does not hear the old event";
    world.tap();
    EXPECT_EQ(fresh.currentMessageStep(), 2) << "a step reached by an event is locked against taps too";
    EXPECT_EQ(world.inputUps, 1);
}

TEST(MessagingHandler, AStepThatWaitsForTheSameEventAgainDoesNotHearTheDispatchThatReachedIt) {
    MessagingWorld world;
    auto& script = world.make();
    // The same waiting step three times over: if the listener added by step 2 heard the dispatch
    // still in progress, one send would run on to step 3.
    const auto wait = [](TableScript& s) { s.showSpeechAt(240, 300, "Merge", kBoardNotice); };
    script.sequences["merges"] = {wait, wait, wait};
    script.startSequence("merges");
    world.send(kBoardNotice);
    EXPECT_EQ(script.currentMessageStep(), 2) << "one notice, one step";
    world.send(kBoardNotice);
    EXPECT_EQ(script.currentMessageStep(), 3);
}

TEST(MessagingHandler, ABranchingPathReactsWithoutAdvancingAndCancelsTheClickHint) {
    MessagingWorld world;
    auto& script = world.make();
    int heard = 0;
    script.sequences["branch"] = {[&heard](TableScript& s) {
        // The speech comes first, because the path added after it is what cancels the hint this
        // call has scheduled.
        s.showSpeechAt(240, 300, "Push through", {}, 28, 0, 0, true);
        s.addBranchingPath("onReleaseTileDragging", [&heard](platform::display::Event&) { ++heard; });
    }};
    script.startSequence("branch");
    world.send("onReleaseTileDragging");
    world.send("onReleaseTileDragging");
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(script.currentMessageStep(), 1);
    // Six seconds give a hint that was still pending time to show, and they also end the step
    // lock, so the tap below is refused because of the path alone.
    world.run(6);
    EXPECT_DOUBLE_EQ(script.narrator()->instructionsText()->alpha, 0) << "the hint's pending fade-in was cancelled";
    world.tap();
    EXPECT_EQ(script.currentMessageStep(), 1) << "a step with a path waits for events, not taps";
}

TEST(MessagingHandler, OutsideAnySequenceATapSendsInputUpAndChangesNothing) {
    MessagingWorld world;
    auto& script = world.make();
    world.tap();
    EXPECT_EQ(world.inputUps, 1);
    EXPECT_EQ(world.clicks(), 0);
    EXPECT_FALSE(script.currentSequenceName());
    EXPECT_EQ(script.currentMessageStep(), 0);
}

TEST(MessagingHandler, QueuedSequencesStartInOrderAndFlagsAreWrittenOnlyOnCompletion) {
    MessagingWorld world;
    auto& script = world.make();
    for (const char* name : {"a", "b", "c"}) script.sequences[name] = {tapStep};
    std::vector<SequenceCompleteData> notices;
    auto listener = script.subscribe(MessagingEvent::SEQUENCE_COMPLETE, [&notices](platform::display::Event& event) {
        // Copies the data, so the queue in each notice can be checked as it stood when the notice
        // was sent.
        if (const auto* data = event.dataAs<SequenceCompleteData>()) notices.push_back(*data);
    });
    script.addSequenceToQueue("a");
    script.addSequenceToQueue("b");
    script.addSequenceToQueue("c");
    EXPECT_EQ(script.currentSequenceName(), "a") << "nothing ran, so the first starts at once";
    EXPECT_EQ(script.queuedSequenceNames(), (std::vector<std::string>{"b", "c"}));
    EXPECT_TRUE(world.store->values.empty()) << "starting writes no flag";

    // Passes the lock of the only step in "a", so the tap completes it. The flag is written, the
    // notice goes out with "b" still queued, and then "b" starts.
    world.run(1.1);
    world.tap();
    EXPECT_EQ(script.currentSequenceName(), "b") << "the first queued one starts at once";
    EXPECT_EQ(script.queuedSequenceNames(), (std::vector<std::string>{"c"})) << "the second stays queued";
    ASSERT_EQ(notices.size(), 1U);
    EXPECT_EQ(notices[0].completedSequenceName, "a");
    EXPECT_EQ(notices[0].queuedSequenceNames, (std::vector<std::string>{"b", "c"}))
        << "the notice carries the queue with the next one still in it";
    EXPECT_TRUE(script.haveShownSequence("a"));
    EXPECT_FALSE(script.haveShownSequence("b"));
    // The flag is the int 1 under "seq_" plus the sequence name; std::get throws if another type
    // was stored.
    EXPECT_EQ(std::get<std::int32_t>(world.store->values.at("seq_a")), 1);

    // "b" and "c" each have one step with its own lock, so each needs a wait and a tap.
    world.run(1.1);
    world.tap();
    world.run(1.1);
    world.tap();
    EXPECT_FALSE(script.currentSequenceName());
    EXPECT_EQ(script.ran, (std::vector<std::string>{"a 1", "b 1", "c 1"}));
    EXPECT_TRUE(script.haveShownSequence("c"));
    world.tap();
    // The taps before this one each completed a sequence and sent nothing, which is why the count
    // is only 1.
    EXPECT_EQ(world.inputUps, 1) << "idle again";
}

TEST(MessagingHandler, AnAbandonedSequenceLeavesNoFlagSoItIsOfferedAgain) {
    MessagingWorld world;
    auto& first = world.make();
    // Two steps, so the single tap below reaches step 2 without completing the sequence. The
    // handler made next reads the same store and must find no flag there.
    first.sequences["lesson"] = {tapStep, tapStep};
    first.startSequence("lesson");
    world.run(1.1);
    world.tap();
    EXPECT_EQ(first.currentMessageStep(), 2);
    // The screen closes before the last tap.
    auto& second = world.make();
    EXPECT_FALSE(second.haveShownSequence("lesson"));
}

TEST(MessagingHandler, StartingASecondSequenceThrowsTheMessageAndLeavesTheFirstRunning) {
    MessagingWorld world;
    auto& script = world.make();
    script.sequences["one"] = {tapStep};
    script.sequences["two"] = {tapStep};
    script.startSequence("one");
    // Caught by hand so that the text can be compared as well as the type. FAIL covers the case
    // where nothing is thrown.
    try {
        script.startSequence("two");
        FAIL() << "no error";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(),
                     "You're trying to start a new messaging sequence, but you haven't called \"completeSequence\" "
                     "to end the previous one first. Try using addSequenceToQueue if you want sequences to queue "
                     "up.");
    }
    // The refusal must come before any state changes, so the name and step of "one" are still in
    // place.
    EXPECT_EQ(script.currentSequenceName(), "one");
    EXPECT_EQ(script.currentMessageStep(), 1);
}

TEST(MessagingHandler, AFlagCountsAsShownOnlyWhenItReadsAsOne) {
    using platform::store::StoreValue;
    struct Case {
        const char* what;
        // An empty optional leaves the key out of the store, which is a different case from a
        // stored null.
        std::optional<StoreValue> stored;
        bool shown;
    };
    for (const Case& c : {
             // The value has to equal one after conversion, not merely differ from zero: 1.0 and
             // the text "1" count as shown, while 2 does not.
             Case{"missing", std::nullopt, false},
             Case{"the int 1", StoreValue{std::int32_t{1}}, true},
             Case{"the int 0", StoreValue{std::int32_t{0}}, false},
             Case{"the int 2", StoreValue{std::int32_t{2}}, false},
             Case{"the number 1", StoreValue{1.0}, true},
             Case{"the text 1", StoreValue{std::string("1")}, true},
             Case{"an unreadable text", StoreValue{std::string("yes")}, false},
             Case{"null", StoreValue{std::monostate{}}, false},
             Case{"bytes", StoreValue{platform::store::StoreBytes{1}}, false},
         }) {
        MessagingWorld world;
        if (c.stored) world.store->values["seq_lesson"] = *c.stored;
        EXPECT_EQ(world.make().haveShownSequence("lesson"), c.shown) << c.what;
    }
    MessagingWorld failing;
    // The flag is stored as 1, which would count as shown, so the false below can only come from
    // the failed read.
    failing.store->values["seq_lesson"] = std::int32_t{1};
    failing.store->failReads = true;
    EXPECT_FALSE(failing.make().haveShownSequence("lesson")) << "a store that cannot be read";
}

TEST(MessagingHandler, CompletingHidesEverythingAndDropsTheAwaitedEvents) {
    MessagingWorld world;
    auto& script = world.make();
    auto tile = std::make_shared<platform::display::Sprite>();
    // Gives the tile a parent before the step lifts it, so there is a place for completion to
    // return it to.
    world.widgets.content->addChildAt(tile, 0);
    // One step that turns on each thing completion has to undo: scrim, lifted object, arrow,
    // speech, image and a listened-for event.
    script.sequences["all"] = {[tile](TableScript& s) {
        s.showScrim(0.8);
        s.addDisplayObjects({tile}, false);
        s.showCalloutArrowAt(100, 100, 0);
        s.showSpeechAt(240, 300, "Everything", {});
        s.showSpecialImageAt("whiteSquare32", 240, 300);
        s.addBranchingPath("goalCriteriaUpdated", [](platform::display::Event&) {});
    }};
    script.startSequence("all");
    world.run(0.5);
    // Called directly at 0.5 s, inside the step lock, which holds back taps but not this call. The
    // flag is still written.
    script.completeSequence();
    // Lets the closing fades finish before visibility is checked.
    world.run(0.6);
    EXPECT_FALSE(script.scrim()->visible);
    EXPECT_EQ(tile->parent(), world.widgets.content.get()) << "lifted objects went back";
    EXPECT_FALSE(script.calloutArrow()->visible);
    EXPECT_EQ(script.narrator()->currentPopupBacking(), nullptr);
    EXPECT_FALSE(script.narrator()->speechText()->visible);
    EXPECT_EQ(script.specialImage(), nullptr);
    EXPECT_FALSE(script.isListeningForEvents());
    EXPECT_TRUE(script.haveShownSequence("all"));
}

TEST(MessagingHandler, AfterDestroyNoTapEventOrLockReleaseReachesIt) {
    MessagingWorld world;
    auto& script = world.make();
    script.sequences["lesson"] = {[](TableScript& s) { s.showSpeechAt(240, 300, "Wait", kBoardNotice); }, tapStep};
    script.startSequence("lesson");
    // Destroyed while the event is still awaited and the lock release is still pending, so both
    // have to be dropped here.
    script.destroy();
    EXPECT_EQ(script.parent(), nullptr);
    EXPECT_EQ(world.parentLayer->numChildren(), 0U);
    world.send(kBoardNotice);
    // Runs beyond the 1 s at which the lock would have been released.
    world.run(1.5);
    world.tap();
    EXPECT_EQ(script.currentMessageStep(), 1);
    EXPECT_EQ(world.inputUps, 0) << "the touch listener went with it";
    EXPECT_EQ(world.widgets.tweens->activeCount(), 0U) << "no lock release or fade is left";
}

}  // namespace
}  // namespace messaging_test
