/*
 * Checks the seven-day challenge calendar that is built when a DataWorld starts, and the stored
 * record behind each day. A test picks a clock time and a level text, starts the world, reads the
 * days, then often saves a score or plants a record in storage, moves the clock and restarts to
 * see what is kept. Records live under "dailyChallenge_" plus the weekday, so a slot comes round
 * again after seven days and its stored date decides whether it still applies. Random picks are
 * seeded from each day's time, which makes them repeatable.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "core/common/util/RandomSeed.hpp"
#include "core/records/JsonText.hpp"
#include "puzzle/data/DailyChallengeData.hpp"
#include "puzzle/data/DataManager.hpp"
#include "puzzle/data/LevelData.hpp"
#include "puzzle/data/LevelsData.hpp"
#include "support/DataWorld.hpp"
#include "support/Fixture.hpp"

namespace {

using core::common::BigInt;
using puzzle::data::DailyChallengeData;
using puzzledata_test::DataWorld;
using puzzledata_test::kFixtureLevels;
using puzzledata_test::ScopedTimeZone;
using puzzledata_test::singleDailyLevels;

// Milliseconds in a 24-hour day. A calendar day with a clock change is an hour shorter or longer,
// so stepping by this value does not always go from midnight to midnight.
constexpr std::int64_t kDay = 86400000;
// Instants in Europe/Berlin.
constexpr std::int64_t kTue30March1200 = 1806400800000;
// This midnight and the next are 82,800,000 ms apart, which is 23 hours.
constexpr std::int64_t kSun28MarchMidnight = 1806188400000;
constexpr std::int64_t kMon29MarchMidnight = 1806271200000;
constexpr std::int64_t kTue2November0900 = 1825142400000;
// From here to the Monday midnight below is 90,000,000 ms, which is 25 hours.
constexpr std::int64_t kSun31OctoberMidnight = 1824933600000;
constexpr std::int64_t kMon1NovemberMidnight = 1825023600000;
constexpr std::int64_t kWed24MarchMidnight = 1805842800000;
constexpr std::int64_t kWed31March1000 = 1806480000000;
constexpr std::int64_t kThu11February1000 = 1802336400000;
constexpr std::int64_t kWed1December1000 = 1827651600000;

// Breaks a millisecond time into local calendar fields. The result depends on the process time
// zone, so a ScopedTimeZone must still be in force when this is called.
std::tm localOf(double ms) {
    const auto seconds = static_cast<std::time_t>(ms / 1000);
    std::tm fields{};
    localtime_r(&seconds, &fields);
    return fields;
}

// Returns a reference into the world's own data. The tests call it again after each restart and do
// not hold on to days from before.
const std::vector<std::shared_ptr<DailyChallengeData>>& days(DataWorld& world) {
    return world.locator().dataManager()->levelsData()->dailyChallengeDatas();
}

// Seven consecutive calendar days back from today, each at its local midnight, with its own weekday slot.
void expectConsecutiveMidnights(DataWorld& world, int year, int month, int day) {
    const auto& calendar = days(world);
    ASSERT_EQ(calendar.size(), 7U);
    std::tm expected{};
    expected.tm_year = year - 1900;
    // Counted from 0 as in std::tm, so callers pass 2 for March and 10 for November.
    expected.tm_mon = month;
    expected.tm_mday = day;
    // The expected dates are worked out at noon, where a shift of one hour cannot reach a
    // neighbouring date.
    expected.tm_hour = 12;
    // A negative value asks mktime to find out for itself whether summer time applies on that
    // date.
    expected.tm_isdst = -1;
    for (std::size_t i = 0; i < calendar.size(); ++i) {
        std::tm noon = expected;
        // This may go to zero or below, which mktime turns into the month before: 2 November less
        // 2 gives day 0, and that becomes 31 October.
        noon.tm_mday -= static_cast<int>(i);
        // Called for its side effect: it writes the normalised day, month, year and weekday back
        // into noon.
        std::mktime(&noon);
        const auto& d = *calendar[i];
        const std::tm local = localOf(d.time());
        EXPECT_EQ(d.index(), static_cast<int>(i));
        EXPECT_EQ(local.tm_hour, 0) << "day " << i;
        EXPECT_EQ(local.tm_min, 0) << "day " << i;
        EXPECT_EQ(d.date(), noon.tm_mday) << "day " << i;
        EXPECT_EQ(d.month(), noon.tm_mon) << "day " << i;
        EXPECT_EQ(d.year(), noon.tm_year + 1900) << "day " << i;
        EXPECT_EQ(d.dayOfWeek(), noon.tm_wday) << "day " << i;
    }
}

TEST(DailyCalendar, TheMarchChangeNeitherShiftsNorSkipsADay) {
    // Set before the world starts, because the midnights are worked out in the zone in force at
    // that moment.
    ScopedTimeZone zone("Europe/Berlin");
    DataWorld world{kFixtureLevels, kTue30March1200};
    world.start();
    expectConsecutiveMidnights(world, 2027, 2, 30);
    const auto& calendar = days(world);
    // Today's date is the local midnight, although the clock stands at noon.
    EXPECT_EQ(world.locator().dataManager()->levelsData()->todaysDate(), calendar[0]->time());
    EXPECT_EQ(calendar[1]->time(), kMon29MarchMidnight);
    EXPECT_EQ(calendar[2]->time(), kSun28MarchMidnight);
    // Going back 24 hours from Monday's midnight would land on Saturday at 23:00 and leave Sunday
    // out.
    EXPECT_EQ(calendar[1]->time() - calendar[2]->time(), kDay - 3600000) << "the 23-hour Sunday";
}

TEST(DailyCalendar, TheOctoberChangeNeitherShiftsNorSkipsADay) {
    ScopedTimeZone zone("Europe/Berlin");
    DataWorld world{kFixtureLevels, kTue2November0900};
    world.start();
    expectConsecutiveMidnights(world, 2027, 10, 2);
    const auto& calendar = days(world);
    EXPECT_EQ(calendar[1]->time(), kMon1NovemberMidnight);
    EXPECT_EQ(calendar[2]->time(), kSun31OctoberMidnight);
    // Here, going back 24 hours from Monday's midnight would land on Sunday at 01:00, not at its
    // midnight.
    EXPECT_EQ(calendar[1]->time() - calendar[2]->time(), kDay + 3600000) << "the 25-hour Sunday";
}

// The two dates are chosen to collide if the suffix were built carelessly. With months from 0 and
// no padding, 11 February gives 2027, 1, 11 and 1 December gives 2027, 11, 1, and both read
// 2027111.
TEST(DailyCalendar, SuffixesAreZeroPaddedWithMonthsFromOne) {
    ScopedTimeZone zone("Europe/Berlin");
    std::string suffixes[2];
    const std::int64_t starts[2] = {kThu11February1000, kWed1December1000};
    for (int i = 0; i < 2; ++i) {
        DataWorld world{kFixtureLevels, starts[i]};
        world.start();
        suffixes[i] = days(world)[0]->leaderboardSuffix();
        EXPECT_EQ(days(world)[0]->month(), i == 0 ? 1 : 11) << "the month field counts from 0";
    }
    EXPECT_EQ(suffixes[0], "_20270211");
    EXPECT_EQ(suffixes[1], "_20271201");
    EXPECT_NE(suffixes[0], suffixes[1]);
}

TEST(DailyCalendar, TheFirstStartWritesOneFreshRecordPerWeekday) {
    DataWorld world{kFixtureLevels};
    world.start();
    // Seven consecutive days cover each weekday once, so the first start fills the slots 0 to 6.
    for (int weekday = 0; weekday < 7; ++weekday) {
        const auto stored = world.stored("dailyChallenge_" + std::to_string(weekday));
        ASSERT_TRUE(stored) << weekday;
        const auto record = core::records::JsonText::read(std::get<std::string>(*stored));
        // The score is stored as text because it is a BigInt, which a JSON number might not hold
        // exactly.
        EXPECT_TRUE(record["highScore"].is_string());
        EXPECT_EQ(record["isCompleted"], false);
        EXPECT_EQ(record["lastDatePlayed"], 0);
    }
}

TEST(DailyCalendar, APlayedDayKeepsItsRecordThatDateAndIsResetAWeekLater) {
    DataWorld world{singleDailyLevels("highScore", "add")};
    world.start();
    days(world)[0]->saveScore(BigInt(4321));
    world.restart();
    auto today = days(world)[0];
    EXPECT_EQ(today->highScore().toString(), "4321");
    EXPECT_TRUE(today->isCompleted());
    // The record takes the day's midnight, not the moment of play, so it can be compared directly
    // with the time of a calendar day.
    EXPECT_EQ(today->lastDatePlayed(), today->time());

    world.clock().advance(6.0 * kDay);
    world.restart();
    // Today has become index 6, the oldest day shown. One more day and its weekday slot belongs to
    // a new date.
    EXPECT_EQ(days(world)[6]->highScore().toString(), "4321") << "six days on, the day is still in the calendar";

    world.clock().advance(1.0 * kDay);
    world.restart();
    // Fetched again, since the earlier pointer refers to a day from before the restart.
    today = days(world)[0];
    EXPECT_EQ(today->dayOfWeek(), days(world)[0]->dayOfWeek());
    EXPECT_EQ(today->highScore().toString(), "0");
    EXPECT_FALSE(today->isCompleted());
}

TEST(DailyCalendar, AWeekWithASummerTimeChangeStillResetsTheSlot) {
    ScopedTimeZone zone("Europe/Berlin");
    // A Wednesday record, then the next Wednesday: six days and 23 hours later by the clock.
    DataWorld world{singleDailyLevels("highScore", "add"), kWed24MarchMidnight + 10 * 3600000};
    world.start();
    days(world)[0]->saveScore(BigInt(777));
    // This advance is 167 hours, one short of seven times 24. A reset that waited for a full 168
    // hours to pass would keep last week's score.
    world.clock().advance(static_cast<double>(kWed31March1000 - (kWed24MarchMidnight + 10 * 3600000)));
    world.restart();
    const auto& today = days(world)[0];
    // Weekdays count from Sunday as 0, so 3 is Wednesday, the same slot as the week before.
    EXPECT_EQ(today->dayOfWeek(), 3);
    EXPECT_EQ(today->highScore().toString(), "0");
    EXPECT_FALSE(today->isCompleted());
}

TEST(DailyCalendar, ARecordFromALaterDateIsReset) {
    DataWorld world{singleDailyLevels("highScore", "add")};
    world.start();
    // The same weekday one week ahead, so the record lands in today's slot with a date that is not
    // today's. Testing only for an older date would let it through.
    const double later = days(world)[0]->time() + 7.0 * kDay;
    nlohmann::ordered_json record{{"highScore", "55"}, {"isCompleted", true}, {"lastDatePlayed", later}};
    world.storage->saveData("dailyChallenge_" + std::to_string(days(world)[0]->dayOfWeek()),
                            core::records::JsonText::write(record));
    world.restart();
    EXPECT_EQ(days(world)[0]->highScore().toString(), "0");
    EXPECT_FALSE(days(world)[0]->isCompleted());
}

TEST(DailyCalendar, AMalformedRecordIsResetAndAReadableOneKeepsWhatItCan) {
    DataWorld world{singleDailyLevels("lowScore", "subtract")};
    world.start();
    const std::string key = "dailyChallenge_" + std::to_string(days(world)[0]->dayOfWeek());
    const double time = days(world)[0]->time();
    using platform::store::StoreValue;
    // Each of these must lead to a reset. The score has to be a string of plain decimal digits:
    // the number 5 is refused even though its date is today's, and so are a sign, a hex prefix, a
    // trailing letter and an empty text. The last entry is a stored value that is not text at all.
    const StoreValue resets[] = {
        std::string("not json"),
        std::string("[1, 2]"),
        std::string(R"({"isCompleted": true})"),
        std::string(R"({"highScore": 5, "lastDatePlayed": )" + std::to_string(static_cast<std::int64_t>(time)) + "}"),
        std::string(R"({"highScore": "12a"})"),
        std::string(R"({"highScore": "-5"})"),
        std::string(R"({"highScore": "0x10"})"),
        std::string(R"({"highScore": ""})"),
        std::int32_t{7},
    };
    for (const auto& value : resets) {
        world.storage->saveData(key, value);
        world.restart();
        // The starting best of a lowScore day.
        EXPECT_EQ(days(world)[0]->highScore().toString(), "999999999");
        EXPECT_FALSE(days(world)[0]->isCompleted());
        const auto stored = core::records::JsonText::read(std::get<std::string>(*world.stored(key)));
        EXPECT_EQ(stored["highScore"], "999999999") << "the reset is saved";
    }
    // The date matches and the score is readable, leading zero included, so the record survives
    // and only the bad flag falls back to false.
    nlohmann::ordered_json partial{{"highScore", "0123"}, {"isCompleted", "yes"}, {"lastDatePlayed", time}};
    world.storage->saveData(key, core::records::JsonText::write(partial));
    world.restart();
    EXPECT_EQ(days(world)[0]->highScore().toString(), "123");
    EXPECT_FALSE(days(world)[0]->isCompleted()) << "a completion flag that is no Boolean reads false";
}

TEST(DailyCalendar, AMemberItCannotTakeIsDroppedAndTheTextKeptAside) {
    DataWorld world{singleDailyLevels("lowScore", "subtract")};
    world.start();
    const std::string key = "dailyChallenge_" + std::to_string(days(world)[0]->dayOfWeek());
    const std::string time = std::to_string(static_cast<std::int64_t>(days(world)[0]->time()));
    // Five levels past the depth the reader allows, so this member cannot be taken while its
    // neighbours can.
    const std::string deep(static_cast<std::size_t>(core::records::JsonText::kMaxDepth) + 5, '[');
    // The first text has a member nested too deep, the second one that the record does not know,
    // and the third exactly the members it uses. All three must still yield the score 55.
    const std::string rows[] = {
        R"({"highScore":"55","extra":)" + deep + "0" + std::string(deep.size(), ']') +
            R"(,"isCompleted":true,"lastDatePlayed":)" + time + "}",
        R"({"highScore":"55","isCompleted":true,"lastDatePlayed":)" + time + R"(,"legacy":1})",
        R"({"highScore":"55","isCompleted":true,"lastDatePlayed":)" + time + "}",
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        // Emptied first, so a copy left by the previous round cannot pass for one made in this
        // round.
        world.storage->saveData(key + ".corrupt", std::monostate{});
        world.storage->saveData(key, rows[i]);
        world.restart();
        EXPECT_EQ(days(world)[0]->highScore().toString(), "55") << i;
        EXPECT_TRUE(days(world)[0]->isCompleted()) << i;
        // Only the third text loses nothing when read, so only there does the slot stay empty. For
        // the other two it holds the original text unchanged.
        const bool whole = i == 2;
        EXPECT_EQ(world.stored(key + ".corrupt"),
                  whole ? platform::store::StoreValue(std::monostate{}) : platform::store::StoreValue(rows[i]))
            << i;
    }
    // One that is reset is kept aside before the reset is saved.
    world.storage->saveData(key, std::string("not json"));
    world.restart();
    EXPECT_EQ(world.stored(key + ".corrupt"), platform::store::StoreValue(std::string("not json")));
}

TEST(DailyCalendar, TheInitialBestFollowsTheKind) {
    struct Case {
        const char* kind;
        const char* system;
        const char* best;
    };
    // The kind decides, not the score system: the kinds where low wins start at 999999999, so that
    // a first real score can beat it, and the high ones start at 0. An empty kind gets the large
    // value even with "add".
    const Case cases[] = {{"clearLow", "subtract", "999999999"}, {"clearHigh", "add", "0"},
                          {"lowScore", "average", "999999999"},  {"highScore", "add", "0"},
                          {"treasureBonus", "add", "0"},         {"", "add", "999999999"}};
    for (const auto& c : cases) {
        DataWorld world{singleDailyLevels(c.kind, c.system)};
        world.start();
        for (const auto& day : days(world)) EXPECT_EQ(day->highScore().toString(), c.best) << c.kind;
    }
}

// An unplayed clearHigh record holds a best of 0. Carried over to a day where the lowest score
// wins, that 0 could not be beaten, so the slot must start afresh.
TEST(DailyCalendar, AnUnplayedClearHighRecordIsResetForALowScoreDayAWeekOn) {
    DataWorld first{singleDailyLevels("clearHigh", "add")};
    first.start();
    // Another build of the pool on a later start: the same weekday a week later picks a lowScore level.
    const std::string key = "dailyChallenge_" + std::to_string(days(first)[0]->dayOfWeek());
    first.stop();
    // Seven days after the first world's start, so today falls on the same weekday and reads the
    // same key.
    DataWorld world{singleDailyLevels("lowScore", "subtract"), puzzledata_test::kWallStart + 7 * kDay};
    const auto stored = first.stored(key);
    ASSERT_TRUE(stored);
    // Planted before the start, because the records are read while the world starts.
    world.storage->saveData(key, *stored);
    world.start();
    EXPECT_EQ(days(world)[0]->highScore().toString(), "999999999");
}

TEST(DailyCalendar, SavingAScoreFollowsTheLevelsScoreSystem) {
    DataWorld world{singleDailyLevels("lowScore", "subtract")};
    world.start();
    const auto day = days(world)[0];
    // Equal to the starting best, so it improves nothing but still marks the day as played.
    day->saveScore(BigInt(999999999));
    EXPECT_TRUE(day->isCompleted()) << "an equal score still completes the day";
    EXPECT_EQ(day->highScore().toString(), "999999999");
    day->saveScore(BigInt(300));
    day->saveScore(BigInt(400));
    // With this system the lower score is kept: 300 replaces 999999999, and the later 400 is
    // ignored.
    EXPECT_EQ(day->highScore().toString(), "300");
    const auto stored = core::records::JsonText::read(
        std::get<std::string>(*world.stored("dailyChallenge_" + std::to_string(day->dayOfWeek()))));
    EXPECT_EQ(stored, (nlohmann::ordered_json{{"highScore", "300"},
                                              {"isCompleted", true},
                                              {"lastDatePlayed", static_cast<std::int64_t>(day->time())}}));
}

TEST(DailyCalendar, DaysThatPickedTheSameLevelShowTheThresholdTheOldestOfThemDrew) {
    // A pool of one level: every day picks it and draws its threshold, today first, six days back last.
    std::string levels = singleDailyLevels("clearLow", "subtract");
    const std::string system = "<ScoreSystem>";
    // The inner find moves to the clearLow level first, so the outer one picks that level's own
    // tag and not an earlier one. If either text were not found, insert would throw instead of
    // quietly leaving the levels unchanged.
    levels.insert(levels.find(system, levels.find("type=\"clearLow\"")),
                  "<ThresholdValueStringForGoals>1-1000000</ThresholdValueStringForGoals>");
    DataWorld world{levels};
    world.start();
    const auto& calendar = days(world);
    ASSERT_EQ(calendar.size(), 7U);
    // Repeats a day's draw by hand: seed with its time, pass over one number, and use the second
    // for the threshold. The order matters, since using the first number would give another
    // threshold.
    const auto drawnOn = [](const DailyChallengeData& day) {
        core::common::util::RandomSeed::seed(day.time());
        (void)core::common::util::RandomSeed::random();
        return puzzle::data::LevelData::drawThreshold("1-1000000", core::common::util::RandomSeed::random()).toString();
    };
    const std::string oldest = drawnOn(*calendar.back());
    // Guards the test itself: if both days drew the same number, the checks below could not tell
    // whose threshold was kept.
    ASSERT_NE(oldest, drawnOn(*calendar.front())) << "the seeds of the two days draw apart";
    for (const auto& day : calendar) {
        // All seven days point to one shared level object, so each draw replaces the one before
        // and the last, made for the oldest day, remains.
        ASSERT_EQ(day->levelData(), calendar.front()->levelData());
        EXPECT_EQ(day->levelData()->thresholdValueForGoals().toString(), oldest) << "day " << day->index();
    }
}

TEST(DailyCalendar, EveryDayPicksFromThePoolWithItsOwnSeed) {
    DataWorld world{kFixtureLevels};
    world.start();
    const auto& pool = world.locator().dataManager()->levelsData()->dailyChallengeLevelDatas();
    for (const auto& day : days(world)) {
        // The range is asserted before the index is used on the pool, as a bad one would read
        // outside it.
        ASSERT_GE(day->levelDataIndex(), 0);
        ASSERT_LT(day->levelDataIndex(), static_cast<int>(pool.size()));
        // Compares pointers: the day refers to the pool's own entry and not to an equal copy.
        EXPECT_EQ(day->levelData(), pool[static_cast<std::size_t>(day->levelDataIndex())]);
        EXPECT_EQ(day->challengeType(), day->levelData()->challengeType());
    }
    // The same date gives the same picks on another start.
    std::vector<int> first;
    for (const auto& day : days(world)) first.push_back(day->levelDataIndex());
    // The clock is not moved, so each day has the same time, hence the same seed and the same
    // pick.
    world.restart();
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(days(world)[i]->levelDataIndex(), first[i]);
}

}  // namespace
