// Event messages and batches in their JSON form, their order by creation, the time text and time spans.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "services/analytics/sdk/DateUtils.hpp"
#include "services/analytics/sdk/EventMessage.hpp"
#include "services/analytics/sdk/EventMessageBatch.hpp"
#include "services/analytics/sdk/TimeSpan.hpp"

namespace {

using nlohmann::ordered_json;
using namespace services::analytics::sdk;

// The payload covers an integer, a fraction, a flag, a text and a null, so one message exercises
// several JSON types. sentTime is left unset on purpose, because a message gets it only when it is
// sent.
EventMessage builtMessage(const std::string& name, double createTime) {
    EventMessage m;
    m.eventName = name;
    m.eventId = "ID-" + name;
    m.appId = "APP";
    m.hostId = "HOST";
    m.SDK = "Air.Analytics.SDK v.1.4.14.0";
    m.payload = ordered_json::object();
    m.payload["Level"] = 3;
    m.payload["Score"] = 12.5;
    m.payload["Won"] = true;
    m.payload["GameMode"] = "Stage";
    m.payload["Missing"] = nullptr;
    m.eventTime = "2027-01-01T00:00:00+00:00";
    m.createTimeNumber = createTime;
    return m;
}

// items() follows insertion order for an ordered_json, so the result is the order in which toJson
// wrote the keys.
std::vector<std::string> keysOf(const ordered_json& object) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items()) keys.push_back(key);
    return keys;
}

// createTimeNumber must stay last: the text check in NineMembersInFieldOrder expects the closing
// brace right after its digits.
const std::vector<std::string> kFieldOrder = {"eventName", "eventId", "sentTime",  "appId",           "hostId",
                                              "SDK",       "payload", "eventTime", "createTimeNumber"};

TEST(EventMessageJson, NineMembersInFieldOrder) {
    const auto json = builtMessage("GameStart", 1798761600123.0).toJson();

    EXPECT_EQ(keysOf(json), kFieldOrder);
    EXPECT_EQ(json["eventName"], "GameStart");
    EXPECT_EQ(json["eventId"], "ID-GameStart");
    EXPECT_TRUE(json["sentTime"].is_null());  // built, not yet sent
    EXPECT_EQ(json["SDK"], "Air.Analytics.SDK v.1.4.14.0");
    EXPECT_EQ(json["payload"], ordered_json::parse(R"({"Level":3,"Score":12.5,"Won":true,"GameMode":"Stage",
                                                      "Missing":null})"));
    // The message holds this time as a double, but the JSON must hold an integer. The type is
    // checked first because get would silently convert a floating value and hide the difference.
    ASSERT_TRUE(json["createTimeNumber"].is_number_integer());
    EXPECT_EQ(json["createTimeNumber"].get<std::int64_t>(), 1798761600123);
    // No fraction in the text either.
    EXPECT_NE(json.dump().find("\"createTimeNumber\":1798761600123}"), std::string::npos) << json.dump();
}

TEST(EventMessageJson, FieldsWithoutValuesAreNull) {
    EventMessage empty;
    // The payload is set to null by hand, so the loop shows the defaults of the other seven fields
    // only.
    empty.payload = nullptr;
    const auto json = empty.toJson();
    // Absent values must still appear as keys. This check comes first because the lookups below
    // need each key to exist in the const object.
    EXPECT_EQ(keysOf(json), kFieldOrder);
    for (const char* field : {"eventName", "eventId", "sentTime", "appId", "hostId", "SDK", "payload", "eventTime"})
        EXPECT_TRUE(json[field].is_null()) << field;
    // The creation time is the one field without a null form; unset it is the number 0.
    EXPECT_EQ(json["createTimeNumber"], 0);
}

TEST(EventMessageJson, BatchHoldsItsMessagesInOrderAndItsSentTime) {
    EventMessageBatch batch;
    batch.sentTime = "2027-01-01T00:00:05+00:00";
    // The names are out of alphabetical order and share one creation time, so the expected order
    // B, A, C is simply the order in which they were added.
    for (const char* name : {"B", "A", "C"}) {
        auto m = builtMessage(name, 5);
        m.sentTime = batch.sentTime;
        batch.eventMessages.push_back(m);
    }
    const auto json = batch.toJson();

    EXPECT_EQ(keysOf(json), (std::vector<std::string>{"eventMessages", "sentTime"}));
    EXPECT_EQ(json["sentTime"], "2027-01-01T00:00:05+00:00");
    ASSERT_EQ(json["eventMessages"].size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(json["eventMessages"][i], batch.eventMessages[i].toJson());
        EXPECT_EQ(json["eventMessages"][i]["sentTime"], json["sentTime"]);
    }
    EXPECT_EQ(json["eventMessages"][1]["eventName"], "A");

    // An empty batch still writes an empty array and not null, while its unset sentTime becomes
    // null.
    EXPECT_EQ(EventMessageBatch{}.toJson().dump(), R"({"eventMessages":[],"sentTime":null})");
}

TEST(EventMessageOrder, ComparesByCreationTime) {
    const auto earlier = builtMessage("first", 1000);
    const auto later = builtMessage("second", 1001);
    const auto sameMoment = builtMessage("other", 1000);

    EXPECT_EQ(EventMessage::compareByCreateTime(earlier, later), -1);
    EXPECT_EQ(EventMessage::compareByCreateTime(later, earlier), 1);
    // The names differ but the times are equal, and the result is 0: only the creation time takes
    // part in the order.
    EXPECT_EQ(EventMessage::compareByCreateTime(earlier, sameMoment), 0);
}

// Sets TZ for one test and puts the old value back.
class TimeZoneScope {
public:
    explicit TimeZoneScope(const char* zone) {
        // The old value is copied into a string before setenv runs, because the pointer from
        // getenv may no longer be valid after the variable is changed.
        if (const char* old = std::getenv("TZ")) previous_ = old;
        setenv("TZ", zone, 1);
        // Makes the C library read TZ again, so that the conversion to local time uses the new
        // zone.
        tzset();
    }
    // Runs at the end of the scope even when a check has failed, so the zone cannot leak into
    // later tests. A variable that was not set before is removed, not left empty.
    ~TimeZoneScope() {
        if (previous_)
            setenv("TZ", previous_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    // A copy would restore the old zone a second time, possibly while another scope is active.
    TimeZoneScope(const TimeZoneScope&) = delete;
    TimeZoneScope& operator=(const TimeZoneScope&) = delete;

private:
    std::optional<std::string> previous_;
};

TEST(TimeText, LocalTimeWithTheZonesExactOffset) {
    // 2027-01-01T00:00:00.999Z: the fraction is dropped, never rounded up.
    constexpr double kMoment = 1798761600999.0;
    struct Row {
        const char* zone;  // POSIX form: the sign is west of UTC
        const char* text;
    };
    // The moment is midnight UTC. "IST-5:30" lies east, so it reads 05:30 with +05:30, while
    // "EST5" falls on the evening before, at 19:00 with -05:00. The half-hour zones check that
    // minutes take part in the offset, also when the sign is negative.
    const Row rows[] = {
        {"UTC0", "2027-01-01T00:00:00+00:00"},    {"EET-2", "2027-01-01T02:00:00+02:00"},
        {"EST5", "2026-12-31T19:00:00-05:00"},    {"IST-5:30", "2027-01-01T05:30:00+05:30"},
        {"NST3:30", "2026-12-31T20:30:00-03:30"}, {"AEST-10", "2027-01-01T10:00:00+10:00"},
        {"HST10", "2026-12-31T14:00:00-10:00"},   {"XHE-0:30", "2027-01-01T00:30:00+00:30"},
    };
    for (const auto& row : rows) {
        // Built anew in each pass, so the previous zone is restored before the next row sets its
        // own.
        const TimeZoneScope zone(row.zone);
        EXPECT_EQ(DateUtils::getTimeUtc(kMoment), row.text) << row.zone;
    }
}

TEST(TimeText, MomentsBefore1970RoundDownToTheirSecond) {
    const TimeZoneScope zone("UTC0");
    // -1 ms is -0.001 s, which rounds down to second -1, or 23:59:59. Cutting towards zero would
    // give second 0 and thus the wrong day and year.
    EXPECT_EQ(DateUtils::getTimeUtc(-1), "1969-12-31T23:59:59+00:00");
    EXPECT_EQ(DateUtils::getTimeUtc(0), "1970-01-01T00:00:00+00:00");
}

TEST(TimeSpans, FactoriesAndParts) {
    struct Row {
        const char* what;
        TimeSpan span;
        std::int64_t total;
    };
    // Fractions always go down: 999.9 gives 999, -0.5 gives -1, and 0.0015 s is 1.5 ms and gives
    // 1. For dates the difference is taken first, so 4500.7 - 1000 = 3500.7 becomes 3500, and a
    // reversed pair gives a negative span.
    const Row rows[] = {
        {"ms", TimeSpan::createFromMilliseconds(250), 250},
        {"rounded down", TimeSpan(999.9), 999},
        {"negative rounded down", TimeSpan(-0.5), -1},
        {"seconds", TimeSpan::createFromSeconds(2.5), 2500},
        {"seconds product rounded down", TimeSpan::createFromSeconds(0.0015), 1},
        {"minutes", TimeSpan::createFromMinutes(3), 180000},
        {"hours", TimeSpan::createFromHours(2), 7200000},
        {"days", TimeSpan::createFromDays(1.5), 129600000},
        {"dates", TimeSpan::createFromDates(1000, 4500.7), 3500},
        {"dates backwards", TimeSpan::createFromDates(4500, 1000), -3500},
    };
    for (const auto& row : rows) EXPECT_EQ(row.span.totalMilliseconds(), row.total) << row.what;

    // One of each unit, 3661001 ms in all, so a part computed with the wrong divisor would not
    // come out as 1.
    const TimeSpan hms(TimeSpan::MILLISECONDS_IN_HOUR + TimeSpan::MILLISECONDS_IN_MINUTE +
                       TimeSpan::MILLISECONDS_IN_SECOND + 1);
    EXPECT_EQ(hms.days(), 0);
    EXPECT_EQ(hms.hours(), 1);
    EXPECT_EQ(hms.minutes(), 1);
    EXPECT_EQ(hms.seconds(), 1);
    EXPECT_EQ(hms.milliseconds(), 1);

    // Parts wrap within their bigger unit; totals keep the fraction.
    const TimeSpan long_(2 * TimeSpan::MILLISECONDS_IN_DAY + 25 * TimeSpan::MILLISECONDS_IN_HOUR +
                         61 * TimeSpan::MILLISECONDS_IN_MINUTE + 1500);
    // 2 days and 25 hours make 3 days and 1 hour; the 61 minutes add another hour and leave 1
    // minute; 1500 ms leave 1 second and 500 ms.
    EXPECT_EQ(long_.days(), 3);
    EXPECT_EQ(long_.hours(), 2);
    EXPECT_EQ(long_.minutes(), 1);
    EXPECT_EQ(long_.seconds(), 1);
    EXPECT_EQ(long_.milliseconds(), 500);

    const TimeSpan ninetySeconds = TimeSpan::createFromSeconds(90);
    // Unlike the parts, each total expresses the whole span in one unit: 90 seconds are 1.5
    // minutes or 0.025 hours.
    EXPECT_DOUBLE_EQ(ninetySeconds.totalSeconds(), 90);
    EXPECT_DOUBLE_EQ(ninetySeconds.totalMinutes(), 1.5);
    EXPECT_DOUBLE_EQ(ninetySeconds.totalHours(), 0.025);
    EXPECT_DOUBLE_EQ(TimeSpan::createFromHours(36).totalDays(), 1.5);
    EXPECT_DOUBLE_EQ(TimeSpan::createFromMinutes(5).totalSeconds(), 300);  // the idle report's threshold
}

}  // namespace
