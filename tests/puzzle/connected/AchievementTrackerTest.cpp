// Trackers over small achievement files: handlers, failure effects, internal calls and their depth limit, the
// order in which trackers hear an event, the end events' reports, and leaving the bus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AchievementWorld.hpp"
#include "platform/trace/Trace.hpp"
#include "puzzle/connected/AchievementTracker.hpp"
#include "puzzle/events/AchievementEvent.hpp"

namespace {

using achievements_test::AchievementWorld;
using core::common::BigInt;
using puzzle::connected::AchievementTracker;
using namespace puzzle::events;

// The achievements are the children of the root element, so each fragment needs this wrapper
// before the manager can read it.
std::string file(const std::string& achievements) {
    return "<?xml version=\"1.0\"?>\n<data>" + achievements + "</data>";
}

// Both at() calls throw on a wrong index or name, so a misspelled counter fails the test instead
// of reading as 0. The value comes back as text, which lets callers compare it with plain
// literals.
std::string counterOf(const AchievementWorld& world, std::size_t tracker, const std::string& name) {
    return world.manager->trackers().at(tracker)->counters().at(name).toString();
}

// The result of 10 rules out both handlers running, which would give 11, and the earlier one
// winning, which would give 1. The single listener matters as well: listening twice would run the
// surviving handler twice and give 20.
TEST(AchievementTracker, ALaterHandlerOfTheSameNameReplacesTheEarlierAndListensOnce) {
    AchievementWorld world;
    world.start(file(R"x(<Achievement androidID="a" name="twice"><counter name="n" value="0"/>
        <event name="onUndo" success="n+=1"/><event name="onUndo" success="n+=10"/></Achievement>)x"));
    EXPECT_EQ(world.bus->displayListenerCount("onUndo"), 1U);
    world.send(AchievementEvent::ON_UNDO);
    EXPECT_EQ(counterOf(world, 0, "n"), "10");
}

// Requirements are separated by commas, and one that fails sends the event to the failure effects
// in place of the success effects. The signs "<" and ">" are written as XML entities in the file
// and arrive as operators.
TEST(AchievementTracker, FailureEffectsRunAtTheFirstFailedRequirement) {
    AchievementWorld world;
    world.start(file(R"x(<Achievement androidID="a" name="rules"><counter name="ok" value="0"/>
        <counter name="bad" value="0"/>
        <event name="onTileReleased" requirements="size&gt;=2,size&lt;5,color==1" success="ok+=1" failure="bad+=1"/>
        <event name="onUndo" requirements="ok==2," success="ok+=100" failure="bad+=100"/>
        <event name="onOpenCredits" requirements="ok&lt;&gt;1" failure="bad+=1000"/></Achievement>)x"));
    struct Step {
        int size;
        int color;
        const char* ok;
        const char* bad;
    };
    // The counters add up from row to row, so the order matters. Size 5 fails "size<5", colour 2
    // fails "color==1" and size 1 fails "size>=2", each adding 1 to bad. The rows end with ok at 2
    // and bad at 3.
    const Step steps[] = {{2, 1, "1", "0"}, {5, 1, "1", "1"}, {4, 1, "2", "1"}, {4, 2, "2", "2"}, {1, 1, "2", "3"}};
    for (const auto& s : steps) {
        world.send(AchievementEvent::ON_TILE_RELEASED, TileReleasedData{s.size, s.color});
        EXPECT_EQ(counterOf(world, 0, "ok"), s.ok) << s.size << "," << s.color;
        EXPECT_EQ(counterOf(world, 0, "bad"), s.bad) << s.size << "," << s.color;
    }
    // An empty piece of the list and a malformed requirement never hold.
    world.send(AchievementEvent::ON_UNDO);
    world.send(AchievementEvent::ON_OPEN_CREDITS);
    // The 3 from the steps, plus 100 and 1000. Although ok is 2, the comma after "ok==2" leaves an
    // empty second piece that fails, and "<>" is no operator, so both events take the failure
    // side.
    EXPECT_EQ(counterOf(world, 0, "bad"), "1103");
}

// The names of the root and of its children do not matter: "Goal" becomes a tracker just as
// "Achievement" does. The XML comment in front of it is not an element and takes no place in the
// list.
TEST(AchievementTracker, StartValuesAreThirtyTwoBitAndEveryChildOfTheRootCounts) {
    AchievementWorld world;
    world.start(R"x(<?xml version="1.0"?><root><!-- first -->
        <Goal androidID="g1" name="any name"><counter name="a" value="-2147483648"/><counter name="b"/>
            <counter name="c" value="12abc"/><note name="x"/></Goal>
        <Achievement androidID="g2" name="second"/></root>)x");
    ASSERT_EQ(world.manager->trackers().size(), 2U);
    EXPECT_EQ(world.manager->trackers()[0]->id(), "g1");
    EXPECT_EQ(world.manager->trackers()[0]->name(), "any name");
    EXPECT_EQ(world.manager->trackers()[1]->id(), "g2");
    // The smallest 32-bit value has to survive reading with its sign. A counter without a value
    // attribute starts at 0.
    EXPECT_EQ(counterOf(world, 0, "a"), "-2147483648");
    EXPECT_EQ(counterOf(world, 0, "b"), "0");
    // The note element is not a counter and adds nothing, while the counter whose start value is
    // "12abc" is still created.
    EXPECT_EQ(world.manager->trackers()[0]->counters().size(), 3U);
}

// A call runs its handler to the end before the caller's next effect, so the position of
// "double()" in the list changes the result. A call to a name without a handler is skipped, and
// the effects after it still run.
TEST(AchievementTracker, InternalCallsRunWithTheSameDataBeforeTheNextEffect) {
    AchievementWorld world;
    world.start(file(R"x(<Achievement androidID="a" name="calls"><counter name="n" value="0"/>
        <event name="onTileReleased" success="n=1,double(),n+=size,missing(),n*=10"/>
        <event name="double" requirements="size==3" success="n*=2"/></Achievement>)x"));
    world.send(AchievementEvent::ON_TILE_RELEASED, TileReleasedData{3, 0});
    EXPECT_EQ(counterOf(world, 0, "n"), "50");  // ((1 * 2) + 3) * 10
    // With size 4 the called handler fails its requirement and does not double n. That failure
    // stays inside the call, and the calling handler carries on with its remaining effects.
    world.send(AchievementEvent::ON_TILE_RELEASED, TileReleasedData{4, 0});
    EXPECT_EQ(counterOf(world, 0, "n"), "50");  // (1 + 4) * 10: the call's requirement fails
}

// Each level of "loop" adds 1 before it calls itself, so n counts the levels that ran: 16. The
// next call is refused and ends the whole event, not just the innermost handler, which is why
// after stays at 0.
TEST(AchievementTracker, CallsNestedDeeperThanSixteenStopTheEventWithALogLine) {
    AchievementWorld world;
    world.start(file(R"x(<Achievement androidID="a" name="cycle"><counter name="n" value="0"/>
        <counter name="after" value="0"/>
        <event name="onUndo" success="loop(),after+=1"/><event name="loop" success="n+=1,loop()"/>
        <event name="onOpenCredits" success="fan()"/><event name="fan" success="n+=1,fan(),fan()"/>
        <event name="onTileReleased" success="n=0"/></Achievement>)x"));
    platform::trace::TraceCapture trace;
    world.send(AchievementEvent::ON_UNDO);
    EXPECT_EQ(counterOf(world, 0, "n"), "16");
    EXPECT_EQ(counterOf(world, 0, "after"), "0") << "the rest of the event stops";
    ASSERT_EQ(trace.lines().size(), 1U);
    EXPECT_NE(trace.lines()[0].find("nested deeper than 16"), std::string::npos) << trace.lines()[0];

    // The next event runs afresh; a call tree that doubles at every level stops at the same depth.
    world.send(AchievementEvent::ON_TILE_RELEASED, TileReleasedData{});
    // The handler "fan" calls itself twice. If the limit merely cut off single branches, a full
    // tree of 16 levels would add 2^16 - 1 = 65535. Ending the event at the first call that goes
    // too deep leaves n at 16.
    world.send(AchievementEvent::ON_OPEN_CREDITS);
    EXPECT_EQ(counterOf(world, 0, "n"), "16");
    EXPECT_EQ(trace.lines().size(), 2U);
    world.send(AchievementEvent::ON_UNDO);
    // Another 16 on top of the 16 already there. This holds only if the nesting depth returns to
    // its start after an event was broken off.
    EXPECT_EQ(counterOf(world, 0, "n"), "32");
}

// The two events cover the ways to give a progress: a counter already raised to 7 by the effect
// before it, no parentheses and empty ones, which both give 1, the fraction 3.5 cut to 3, and a
// word, which gives 0.
TEST(AchievementTracker, EndEventsReportTheirProgressOnTheTracker) {
    AchievementWorld world;
    world.start(file(R"x(<Achievement androidID="id-1" name="ends"><counter name="n" value="0"/>
        <event name="onUndo" success="n+=7,onAchievementStep(n),onAchievementComplete,onAchievementStep(3.5)"/>
        <event name="onOpenCredits" success="onAchievementPercent(word),onAchievementStep()"/></Achievement>)x"));
    auto& tracker = *world.manager->trackers().at(0);
    std::vector<std::string> heard;
    const auto listen = [&](std::string_view type) {
        return tracker.subscribe(type, [&heard](platform::display::Event& e) {
            // Asking for the data as another type than the stored one gives null, so a wrong
            // payload shows up as "no data" in the comparison instead of crashing.
            const auto* data = e.dataAs<AchievementProgressData>();
            heard.push_back(e.type() + " " + (data ? data->id + " " + std::to_string(data->progress) : "no data"));
        });
    };
    const auto a = listen(AchievementEvent::ON_ACHIEVEMENT_COMPLETE);
    const auto b = listen(AchievementEvent::ON_ACHIEVEMENT_PERCENT);
    const auto c = listen(AchievementEvent::ON_ACHIEVEMENT_STEP);
    platform::trace::TraceCapture trace;
    world.send(AchievementEvent::ON_UNDO);
    world.send(AchievementEvent::ON_OPEN_CREDITS);
    EXPECT_EQ(heard, (std::vector<std::string>{"onAchievementStep id-1 7", "onAchievementComplete id-1 1",
                                               "onAchievementStep id-1 3", "onAchievementPercent id-1 0",
                                               "onAchievementStep id-1 1"}));
    // One log line for each of the five end events, not for each of the two events sent. The line
    // carries the achievement's name, "ends", where the reports carry its id.
    ASSERT_EQ(trace.lines().size(), 5U);
    EXPECT_NE(trace.lines()[0].find("onAchievementStep ends"), std::string::npos) << trace.lines()[0];
    // The manager hears the same five events and passes them on in the same order. A percent
    // report goes out as "complete" too, here with progress 0.
    EXPECT_EQ(world.services->reports, (std::vector<std::string>{"steps id-1 7", "complete id-1 1", "steps id-1 3",
                                                                 "complete id-1 0", "steps id-1 1"}));
}

// The first tracker finishes its internal call "more()" before the second hears the event, so
// "steps first 2" comes ahead of "complete second 1". The third achievement handles another event
// and stays silent.
TEST(AchievementTracker, TrackersHearAnEventInFileOrderEachFinishingFirst) {
    AchievementWorld world;
    world.start(file(R"x(<Achievement androidID="first" name="1">
            <event name="onUndo" success="onAchievementComplete(),more()"/>
            <event name="more" success="onAchievementStep(2)"/></Achievement>
        <Achievement androidID="second" name="2"><event name="onUndo" success="onAchievementComplete()"/></Achievement>
        <Achievement androidID="third" name="3"><event name="onOpenCredits" success="onAchievementComplete()"/>
        </Achievement>)x"));
    world.send(AchievementEvent::ON_UNDO);
    EXPECT_EQ(world.services->reports,
              (std::vector<std::string>{"complete first 1", "steps first 2", "complete second 1"}));
    // An event no achievement handles reaches no tracker.
    EXPECT_EQ(world.bus->displayListenerCount(AchievementEvent::ON_SCORE_INCREASE), 0U);
}

// The handler's name is not an event of the game, so it runs here because it is called directly.
// Of the three calls below, the first adds 6. The second has no data, so "levelType" reads as its
// own name and differs from "Tutorial". The third names no handler and does nothing.
TEST(AchievementTracker, TriggerEventHandlerRunsANamedHandlerWithTheGivenData) {
    AchievementWorld world;
    world.start(file(R"x(<Achievement androidID="a" name="direct"><counter name="n" value="0"/>
        <event name="internal" requirements="levelType==Tutorial" success="n+=movesRemaining"/></Achievement>)x"));
    auto& tracker = *world.manager->trackers().at(0);
    const std::any data = LevelAndBoardParams{0, "Tutorial", false, 6};
    tracker.triggerEventHandler("internal", puzzle::connected::AchievementParams(data));
    tracker.triggerEventHandler("internal");
    tracker.triggerEventHandler("nothing", puzzle::connected::AchievementParams(data));
    EXPECT_EQ(counterOf(world, 0, "n"), "6");
    platform::trace::TraceCapture trace;
    // Lists the counters as name=value and the fields of the data as name:value. The call also
    // writes one log line, so it has an effect beyond returning the text.
    const std::string summary = tracker.toString("internal", puzzle::connected::AchievementParams(data));
    EXPECT_EQ(summary,
              "Achievements: direct internal n=6 levelNum:0 levelType:Tutorial didWinLevel:false movesRemaining:6");
    EXPECT_EQ(trace.lines().size(), 1U);
}

// Here a single tracker is destroyed while its manager stays alive, so the silence afterwards has
// to come from the tracker itself.
TEST(AchievementTracker, DestroyLeavesTheBusAndReportsNothingMore) {
    AchievementWorld world;
    world.start(file(R"x(<Achievement androidID="a" name="d"><counter name="n" value="0"/>
        <event name="onUndo" success="n+=1,onAchievementComplete()"/>
        <event name="onTileReleased" success="n=0"/></Achievement>)x"));
    const auto tracker = world.manager->trackers().at(0);
    world.send(AchievementEvent::ON_UNDO);
    tracker->destroy();
    EXPECT_EQ(world.bus->displayListenerCount(AchievementEvent::ON_UNDO), 0U);
    EXPECT_EQ(world.bus->displayListenerCount(AchievementEvent::ON_TILE_RELEASED), 0U);
    world.send(AchievementEvent::ON_UNDO);
    // A direct call goes round the bus, so leaving the bus would not be enough to stop it. The
    // reports stay at the one from before the destroy.
    tracker->triggerEventHandler("onUndo");
    EXPECT_EQ(world.services->reports, std::vector<std::string>{"complete a 1"});
    EXPECT_TRUE(tracker->counters().empty());
}

}  // namespace
