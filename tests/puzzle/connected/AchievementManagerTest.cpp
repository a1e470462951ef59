// The manager over the packaged achievement file and over small ones: a recorded stream of play and the reports
// it gives, the file's rules, the two branches of the percent and step reports, a missing or malformed file,
// achievements marked complete in the store, and destroy.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "AchievementWorld.hpp"
#include "platform/trace/Trace.hpp"
#include "puzzle/connected/AchievementEventHandler.hpp"
#include "puzzle/connected/AchievementTracker.hpp"
#include "puzzle/events/AchievementEvent.hpp"

namespace {

using achievements_test::AchievementWorld;
using achievements_test::packagedAchievementFile;
using core::common::BigInt;
using puzzle::connected::AchievementManager;
using namespace puzzle::events;

// Builds the report line expected for a completion. The padding gives three digits for 1 to 99, so
// 6 becomes "006" and 12 becomes "012". The closing 1 is the progress, so a completion with
// another progress does not match.
std::string complete(int n) {
    return "complete CgkIplaceholder" + std::string(n < 10 ? "00" : "0") + std::to_string(n) + " 1";
}
// Same padding as complete(), for a step report whose progress is 1.
std::string step(int n) {
    return "steps CgkIplaceholder" + std::string(n < 10 ? "00" : "0") + std::to_string(n) + " 1";
}

/// The packaged file's achievements, as the game plays the first stage.
class PackagedRules : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so counters and reports start afresh here and
    // nothing carries over from one test to the next.
    void SetUp() override { world.start(packagedAchievementFile()); }

    /// The reports since the last call.
    std::vector<std::string> reports() {
        // Moving from a vector leaves it in an unspecified state, so the clear() after it is what
        // guarantees an empty list for the next batch. Each expectation therefore covers just the
        // events sent since the call before it.
        auto out = std::move(world.services->reports);
        world.services->reports.clear();
        return out;
    }
    // The size and colour are fixed because the tests here use a release to begin a new move, not
    // for its values.
    void release() { world.send(AchievementEvent::ON_TILE_RELEASED, TileReleasedData{2, 1}); }
    // Level 0, type "Stage" and the third value stay fixed. The size and the two scores are what
    // the callers vary to make one rule fire and another stay silent.
    void merge(int size, const BigInt& high, const BigInt& low) {
        world.send(AchievementEvent::ON_ANY_MERGE_MADE, AnyMergeMadeData{0, "Stage", 1, size, high, low});
    }
    void mama(int size, const BigInt& score) {
        world.send(AchievementEvent::ON_MAMA_MATCH_MADE, MamaMatchMadeData{0, "Stage", 1, size, score});
    }
    // The moves remaining are the last field. The tests send this between moves, so that rules
    // about the last move see the new number before the next release.
    void boardUpdate(int moves) {
        world.send(AchievementEvent::ON_BOARD_UPDATE, LevelAndBoardParams{0, "Stage", false, moves});
    }

    AchievementWorld world;
};

// The blocks build on each other: counters live on from one to the next, so moving or removing an
// event changes the reports expected further down. Where one event fires several rules, the order
// in the expected lists counts too, since the vectors are compared element by element.
TEST_F(PackagedRules, ARecordedStageGivesTheExpectedReports) {
    world.send(AchievementEvent::ON_START_LEVEL, LevelAndBoardParams{0, "Stage", false, 20});
    EXPECT_EQ(reports(), std::vector<std::string>{complete(6)});

    // Eleven merges in one move: five merges from the fifth on, ten at the tenth and again at the eleventh.
    release();
    // Merges 1 to 4 add nothing, 5 to 9 add complete(12) each, and 10 and 11 add complete(1)
    // followed by complete(12), which makes nine reports.
    std::vector<std::string> expected;
    for (int k = 1; k <= 11; ++k) {
        merge(2, BigInt(3), BigInt(3));
        if (k >= 10) expected.push_back(complete(1));
        if (k >= 5) expected.push_back(complete(12));
    }
    EXPECT_EQ(reports(), expected);
    boardUpdate(19);

    // The next release starts the count again.
    release();
    // The empty list below also covers the board update and the release. Without the restart this
    // merge would be the twelfth of the move and would report both achievements again.
    merge(2, BigInt(3), BigInt(3));
    EXPECT_EQ(reports(), std::vector<std::string>{});

    // Three giants in one move, each followed by its merge.
    for (int k = 1; k <= 3; ++k) {
        // Each giant gives complete(9) and step(11), and the third also gives complete(2) ahead of
        // them. The merges stay silent: with the one before this loop they are four since the last
        // release, one short of complete(12), and two equal scores of 500 are too small for
        // complete(4).
        mama(3, BigInt(1000));
        merge(3, BigInt(500), BigInt(500));
    }
    EXPECT_EQ(reports(), (std::vector<std::string>{complete(9), step(11), complete(9), step(11), complete(2),
                                                   complete(9), step(11)}));
    boardUpdate(18);

    // Two mammoths in one move; their merges join two equal giants of at least 1000.
    release();
    // Each round gives complete(10) for the mammoth and complete(4) for its merge. The second
    // mammoth adds complete(3), which arrives after the first round's complete(4) and before its
    // own complete(10).
    for (int k = 1; k <= 2; ++k) {
        mama(4, BigInt(2000));
        merge(4, BigInt(1000), BigInt(1000));
    }
    EXPECT_EQ(reports(), (std::vector<std::string>{complete(10), complete(4), complete(3), complete(10), complete(4)}));

    // A giant on the last move; a million merged with a one.
    boardUpdate(1);
    // The board update before this release has set one move remaining, so the giant that follows
    // counts as made on the last move. Sending the update after the giant would test something
    // else.
    release();
    mama(3, BigInt(1000));
    merge(2, BigInt(1000000), BigInt(1));
    EXPECT_EQ(reports(), (std::vector<std::string>{complete(9), step(11), complete(25), complete(5), complete(21)}));

    // The score and the end of the level are checked as one batch, so the two events have to stay
    // together and in this order.
    world.send(AchievementEvent::ON_SCORE_INCREASE, ScoreIncreaseData{0, "Stage", BigInt(12000)});
    world.send(AchievementEvent::ON_COMPLETE_LEVEL, LevelAndBoardParams{0, "Stage", false, 0});
    EXPECT_EQ(reports(), (std::vector<std::string>{complete(16), step(7)}));

    // A completed achievement reports again when its rule fires again.
    world.send(AchievementEvent::ON_START_LEVEL, LevelAndBoardParams{0, "Stage", false, 20});
    EXPECT_EQ(reports(), std::vector<std::string>{complete(6)});
    // Other levels' events reach the trackers too; their rules test the level.
    world.send(AchievementEvent::ON_START_LEVEL, LevelAndBoardParams{0, "Tutorial", false, 20});
    world.send(AchievementEvent::ON_COMPLETE_LEVEL, LevelAndBoardParams{0, "Tutorial", false, 0});
    // The same kind of events that gave complete(6) and step(7) for "Stage" give neither for
    // "Tutorial". The one report left is complete(8).
    EXPECT_EQ(reports(), std::vector<std::string>{complete(8)});
    // The "achievementComplete_" keys are read, never written.
    EXPECT_EQ(world.storage->saves, 0);
}

// Four merges arrive without a release before them and report nothing. Starting the level reports
// complete(13), here for level 1 where level 0 gave complete(6), and leaves the merge count alone,
// so the next merge is the fifth and reports complete(12).
TEST_F(PackagedRules, MergesWhileTheFirstLayoutIsBuiltCountTowardsTheFirstMove) {
    for (int k = 0; k < 4; ++k) merge(2, BigInt(3), BigInt(3));
    world.send(AchievementEvent::ON_START_LEVEL, LevelAndBoardParams{1, "Stage", false, 20});
    EXPECT_EQ(reports(), std::vector<std::string>{complete(13)});
    merge(2, BigInt(3), BigInt(3));
    EXPECT_EQ(reports(), std::vector<std::string>{complete(12)});
}

// Every rule of the packaged file parses with the rule language's operators; each counter operation changes
// a counter of its achievement and each call names an end event or a handler of its achievement.
TEST_F(PackagedRules, EveryRuleParsesWithDefinedOperators) {
    // These names may be called without a handler element of their own, because the tracker
    // answers them itself by reporting progress.
    const std::set<std::string> ends = {"onAchievementComplete", "onAchievementPercent", "onAchievementStep"};
    const auto& trackers = world.manager->trackers();
    // Without a minimum number of trackers the loop below could run over an empty list and pass
    // without checking a single rule.
    ASSERT_GE(trackers.size(), 7U);
    pugi::xml_document doc;
    // The text is parsed a second time, apart from the manager, so that handlers can be built
    // straight from the elements and their parts inspected without sending events.
    ASSERT_TRUE(doc.load_string(packagedAchievementFile().c_str()));
    auto element = doc.document_element().first_child();
    // Trackers and elements are walked side by side, which relies on one tracker for each element
    // child of the root, in file order.
    for (const auto& tracker : trackers) {
        while (element.type() != pugi::node_element) element = element.next_sibling();
        // The names are gathered in a pass of their own because an effect may call a handler that
        // stands further down in the same achievement.
        std::set<std::string> handlers;
        for (const auto& e : element.children("event")) handlers.insert(e.attribute("name").value());
        for (const auto& e : element.children("event")) {
            const puzzle::connected::AchievementEventHandler handler(e);
            const std::string where = tracker->name() + "/" + handler.name();
            for (const auto& requirement : handler.requirements()) EXPECT_FALSE(requirement.isMalformed()) << where;
            for (const auto* list : {&handler.successEffects(), &handler.failureEffects()})
                for (const auto& effect : *list) {
                    // A counter operation on an undeclared name, or one with an empty value,
                    // changes nothing at run time and raises no error. A misspelled counter in the
                    // packaged file would thus go unnoticed in play, and this check makes it
                    // visible.
                    if (effect.isCounterOperation()) {
                        EXPECT_EQ(tracker->counters().count(effect.counterName()), 1U) << where;
                        EXPECT_FALSE(effect.valueText().empty()) << where;
                    } else {
                        // A call to a name without a handler is skipped at run time, so a
                        // misspelled call has to be caught here as well.
                        EXPECT_TRUE(ends.count(effect.eventName()) == 1 || handlers.count(effect.eventName()) == 1)
                            << where << " calls " << effect.eventName();
                    }
                }
        }
        // Moves past the element just checked. The skipping loop at the top of the next round then
        // passes over nodes that are not elements.
        element = element.next_sibling();
    }
}

// One event runs three effects. Without loaded data the progress goes out as written: 5, 150 and
// 30. With loaded data the percent report becomes 1, and the steps are capped, not scaled: 150
// becomes 100 while 30 stays 30.
TEST(AchievementManager, PercentAndStepReportsUseLoadedDataWhenThereIsSome) {
    const std::string rules = R"x(<data><Achievement androidID="p" name="p">
        <event name="onUndo" success="onAchievementPercent(5),onAchievementStep(150),onAchievementStep(30)"/>
        </Achievement></data>)x";
    struct Case {
        bool loaded;
        std::vector<std::string> reports;
    };
    const Case cases[] = {
        {false, {"complete p 5", "steps p 150", "steps p 30"}},
        {true, {"complete p 1", "steps p 100", "steps p 30"}},
    };
    for (const auto& c : cases) {
        AchievementWorld world;
        // In the other case the field is left as the new world has it, and that difference alone
        // selects the branch under test.
        if (c.loaded) world.services->loaded = std::make_shared<services::gameservices::AchievementData>("p", "p", "");
        world.start(rules);
        world.send(AchievementEvent::ON_UNDO);
        EXPECT_EQ(world.services->reports, c.reports) << (c.loaded ? "loaded" : "not loaded");
    }
}

TEST(AchievementManager, AMissingOrMalformedFileLogsOnceAndTracksNothing) {
    // A missing text stands for a file that does not exist, which differs from the empty text of a
    // file that exists without content. Both have to end in the same state.
    struct Case {
        const char* name;
        std::optional<std::string> text;
    };
    const Case cases[] = {{"missing", std::nullopt},
                          {"empty", ""},
                          {"cut short", "<data><Achievement androidID=\"a\"><event name=\"onUndo\""},
                          {"not XML", "achievements"}};
    for (const auto& c : cases) {
        AchievementWorld world;
        // The capture has to exist before the manager starts, because the line is logged while the
        // file is being loaded.
        platform::trace::TraceCapture trace;
        if (c.text) {
            world.start(*c.text);
        } else {
            world.startWithoutFile();
        }
        EXPECT_TRUE(world.manager->trackers().empty()) << c.name;
        // This must be an ASSERT, since the next check reads the first line and needs it to exist.
        ASSERT_EQ(trace.lines().size(), 1U) << c.name;
        EXPECT_NE(trace.lines()[0].find("no achievement is tracked"), std::string::npos) << trace.lines()[0];
        world.send(AchievementEvent::ON_UNDO);
        EXPECT_TRUE(world.services->reports.empty()) << c.name;
    }
    // Without a file manager at all.
    AchievementWorld world;
    // The file manager is taken out before the start, so the manager meets a context where looking
    // it up finds nothing. The outcome has to match a missing file: no trackers and one log line.
    world.context->remove<core::assets::fileManager::IFileManager>();
    platform::trace::TraceCapture trace;
    world.startWithoutFile();
    EXPECT_TRUE(world.manager->trackers().empty());
    EXPECT_EQ(trace.lines().size(), 1U);
}

// Both achievements have the same rule. The first is the one the store marks, and the second acts
// as a control: its report shows that the event did arrive when the first stays silent.
TEST(AchievementManager, SkipsAnAchievementTheStoreMarksComplete) {
    const std::string rules = R"x(<data>
        <Achievement androidID="one" name="1"><event name="onUndo" success="onAchievementComplete()"/></Achievement>
        <Achievement androidID="two" name="2"><event name="onUndo" success="onAchievementComplete()"/></Achievement>
        </data>)x";
    struct Case {
        const char* name;
        platform::store::StoreValue stored;
        bool skipped;
    };
    // The stored value is judged by script truth rules, not by its type: numbers other than 0 and
    // NaN count as complete, and so does text that is not empty. Bytes count even when built from
    // 0. The explicit types choose the kind of value stored, which keeps 0 and 0.0 as separate
    // cases.
    const Case cases[] = {
        {"true", true, true},
        {"1", std::int32_t{1}, true},
        {"0.5", 0.5, true},
        {"text", std::string("yes"), true},
        {"bytes", platform::store::StoreBytes{0}, true},
        {"false", false, false},
        {"0", std::int32_t{0}, false},
        {"0.0", 0.0, false},
        {"NaN", std::numeric_limits<double>::quiet_NaN(), false},
        {"empty text", std::string(), false},
        {"null", std::monostate{}, false},
    };
    for (const auto& c : cases) {
        AchievementWorld world;
        // The key ends in the androidID, "one", not in the name "1". It is set before the start,
        // so the mark is already there whenever the manager reads it.
        world.storage->values["achievementComplete_one"] = c.stored;
        world.start(rules);
        world.send(AchievementEvent::ON_UNDO);
        const std::vector<std::string> expected = c.skipped
                                                      ? std::vector<std::string>{"complete two 1"}
                                                      : std::vector<std::string>{"complete one 1", "complete two 1"};
        EXPECT_EQ(world.services->reports, expected) << c.name;
        EXPECT_EQ(world.storage->saves, 0) << c.name;
        EXPECT_FALSE(world.storage->values.contains("achievementComplete_two")) << c.name;
    }
}

TEST(AchievementManager, DestroyLeavesTheBusAndDropsTheTrackers) {
    AchievementWorld world;
    world.start(packagedAchievementFile());
    // Taken before the destroy because the list is empty afterwards. Holding it keeps the tracker
    // alive for the listener check further down.
    const auto tracker = world.manager->trackers().at(0);
    // Shows that listeners exist to begin with. Otherwise the zero counts after the destroy would
    // prove nothing.
    for (const auto type : {AchievementEvent::ON_TILE_RELEASED, AchievementEvent::ON_ANY_MERGE_MADE,
                            AchievementEvent::ON_START_LEVEL, AchievementEvent::ON_UNDO})
        EXPECT_GT(world.bus->displayListenerCount(type), 0U) << type;
    world.manager->destroy();
    EXPECT_TRUE(world.manager->trackers().empty());
    EXPECT_EQ(world.manager->gameServicesManager(), nullptr);
    for (const auto type :
         {AchievementEvent::ON_TILE_RELEASED, AchievementEvent::ON_ANY_MERGE_MADE, AchievementEvent::ON_MAMA_MATCH_MADE,
          AchievementEvent::ON_BOARD_UPDATE, AchievementEvent::ON_START_LEVEL, AchievementEvent::ON_SCORE_INCREASE,
          AchievementEvent::ON_COMPLETE_LEVEL, AchievementEvent::ON_UNDO, AchievementEvent::ON_OPEN_CREDITS})
        EXPECT_EQ(world.bus->displayListenerCount(type), 0U) << type;
    // In the recorded stage this event reports complete(6), so an empty list here shows that the
    // destroy took effect.
    world.send(AchievementEvent::ON_START_LEVEL, LevelAndBoardParams{0, "Stage", false, 20});
    // A tracker someone still holds no longer reports to the manager.
    EXPECT_FALSE(tracker->hasEventListener(AchievementEvent::ON_ACHIEVEMENT_COMPLETE));
    EXPECT_TRUE(world.services->reports.empty());
}

// The fifth merge reports complete(12), and that report destroys the manager while the event is
// still being handled. The seven merges after it must reach nobody. With the trackers still
// listening, the twelve merges would give eight reports of complete(12) and three of complete(1).
TEST(AchievementManager, ADestroyDuringAReportEndsTheEventSafely) {
    AchievementWorld world;
    world.start(packagedAchievementFile());
    // The hook runs from inside the report, so the manager and the tracker are still in the middle
    // of their own calls when destroy() drops the trackers.
    world.services->onReport = [&world] { world.manager->destroy(); };
    world.send(AchievementEvent::ON_TILE_RELEASED, TileReleasedData{2, 1});
    for (int k = 0; k < 12; ++k)
        world.send(AchievementEvent::ON_ANY_MERGE_MADE, AnyMergeMadeData{0, "Stage", 1, 2, BigInt(3), BigInt(3)});
    EXPECT_EQ(world.services->reports, std::vector<std::string>{complete(12)});
    EXPECT_TRUE(world.manager->trackers().empty());
}

}  // namespace
