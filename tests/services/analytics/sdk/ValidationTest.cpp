// The validation rules, in both validating queues.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/trace/Trace.hpp"
#include "services/analytics/Settings.hpp"
#include "services/analytics/sdk/BreakingValidationQueue.hpp"
#include "services/analytics/sdk/MemoryQueue.hpp"
#include "services/analytics/sdk/SilentValidationQueue.hpp"

namespace {

using services::analytics::sdk::BreakingValidationQueue;
using services::analytics::sdk::EventMessage;
using services::analytics::sdk::EventMessagePtr;
using services::analytics::sdk::MemoryQueue;
using services::analytics::sdk::SilentValidationQueue;
using Json = nlohmann::ordered_json;

// Both queues get the same default settings, so one table of cases can serve for both.
services::analytics::Settings settings() {
    return services::analytics::Settings::Default();
}

// The length in bytes is the size of the unit times the count, so a two-byte letter repeated 50
// times gives 100 bytes.
std::string repeat(const std::string& unit, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += unit;
    return out;
}

// Passes every rule as it stands. Each case changes a fresh one, so an error can be traced to that
// change alone.
EventMessagePtr validMessage() {
    auto m = std::make_shared<EventMessage>();
    m->eventName = "LevelStart";
    m->eventId = "ID";
    m->appId = "app";
    m->hostId = "host";
    m->SDK = "Air.Analytics.SDK v.1.4.14.0";
    // Braces holding nothing but pairs that start with a string make a JSON object and not an
    // array. The values are a text, a number and a flag, so the valid case also shows that values
    // need not be text.
    m->payload = Json{{"level", "Stage:0"}, {"score", 120}, {"replay", false}};
    return m;
}

// One change to a valid message and the exact text of the rule it should break. Both queue tests
// run the whole table.
struct Case {
    const char* name;
    std::function<void(EventMessage&)> change;
    const char* error;  // null: the message passes
};

const std::string kLong255 = repeat("v", 255);
const std::string kEmoji = "\xF0\x9F\x98\x80";  // two UTF-16 code units

// Limits are tested from both sides: 50 passes and 51 fails for names and keys, 255 passes and 256
// fails for values. Length counts UTF-16 units: 50 two-byte letters are 50 units and pass, while
// 26 emoji are 52 units and fail.
const Case kCases[] = {
    {"valid", [](EventMessage&) {}, nullptr},
    {"name of 50", [](EventMessage& m) { m.eventName = repeat("n", 50); }, nullptr},
    {"name of 51", [](EventMessage& m) { m.eventName = repeat("n", 51); },
     "Event names must be less than 50 characters."},
    {"name of 50 two-byte letters", [](EventMessage& m) { m.eventName = repeat("\xC3\xA9", 50); }, nullptr},
    {"name of 26 emoji counts 52 units", [](EventMessage& m) { m.eventName = repeat(kEmoji, 26); },
     "Event names must be less than 50 characters."},
    {"null name", [](EventMessage& m) { m.eventName.reset(); }, "EventName must not be null."},
    {"blank name", [](EventMessage& m) { m.eventName = " \t\n"; }, "EventName must not be null."},
    {"null appId", [](EventMessage& m) { m.appId.reset(); }, nullptr},
    {"appId of 255", [](EventMessage& m) { m.appId = kLong255; }, nullptr},
    {"appId of 256", [](EventMessage& m) { m.appId = kLong255 + "v"; },
     "Value for AppId must be less than 255 characters."},
    {"hostId of 256", [](EventMessage& m) { m.hostId = kLong255 + "v"; },
     "Value for HostId must be less than 255 characters."},
    {"SDK of 256", [](EventMessage& m) { m.SDK = kLong255 + "v"; }, "Value for SDK must be less than 255 characters."},
    {"the name is checked before appId",
     [](EventMessage& m) {
         // Breaks two rules at once; the expected text shows which one is reported.
         m.eventName = repeat("n", 51);
         m.appId = kLong255 + "v";
     },
     "Event names must be less than 50 characters."},
    {"null payload", [](EventMessage& m) { m.payload = nullptr; }, nullptr},
    {"payload value of 255", [](EventMessage& m) { m.payload["text"] = kLong255; }, nullptr},
    {"payload value of 256", [](EventMessage& m) { m.payload["text"] = kLong255 + "v"; },
     "Value for text must be less than 255 characters."},
    {"null payload value", [](EventMessage& m) { m.payload["none"] = nullptr; }, nullptr},
    {"key of 50", [](EventMessage& m) { m.payload[repeat("k", 50)] = 1; }, nullptr},
    {"key of 51", [](EventMessage& m) { m.payload[repeat("k", 51)] = 1; }, "Key must be less than 50 characters."},
    {"key of three spaces", [](EventMessage& m) { m.payload["   "] = 1; }, "Key must not be null."},
    {"empty key", [](EventMessage& m) { m.payload[""] = 1; }, "Key must not be null."},
    {"payload checked in key order",
     [](EventMessage& m) {
         // Starts from an empty object so that the long value stands before the blank key. Entries
         // are checked as inserted, and the first broken rule is the one raised.
         m.payload = Json::object();
         m.payload["first"] = kLong255 + "v";
         m.payload["  "] = 1;
     },
     "Value for first must be less than 255 characters."},
    {"a later bad key after a good entry",
     [](EventMessage& m) {
         // The good entry comes first, to show that checking goes on past an entry that passes.
         m.payload = Json::object();
         m.payload["good"] = "ok";
         m.payload[repeat("k", 51)] = "ok";
     },
     "Key must be less than 50 characters."},
};

TEST(ValidationTest, BreakingQueueRaisesTheRuleAndQueuesNothing) {
    for (const Case& c : kCases) {
        // A new inner queue for each case, so its count is 1 if the message was passed on and 0 if
        // it was refused.
        auto inner = std::make_shared<MemoryQueue>();
        BreakingValidationQueue queue(inner, settings());
        auto m = validMessage();
        c.change(*m);
        if (c.error == nullptr) {
            EXPECT_NO_THROW(queue.enqueue(m)) << c.name;
            EXPECT_EQ(inner->count(), 1) << c.name;
            continue;
        }
        try {
            queue.enqueue(m);
            // Reached only if enqueue did not throw. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), c.error) << c.name;
        }
        EXPECT_EQ(inner->count(), 0) << c.name;
    }
}

TEST(ValidationTest, SilentQueueLogsTheRuleAndDropsTheMessage) {
    for (const Case& c : kCases) {
        auto inner = std::make_shared<MemoryQueue>();
        SilentValidationQueue queue(inner, settings());
        auto m = validMessage();
        c.change(*m);
        // Starts capturing just before enqueue, so the lines seen below come from that call.
        platform::trace::TraceCapture trace;
        EXPECT_NO_THROW(queue.enqueue(m)) << c.name;
        if (c.error == nullptr) {
            EXPECT_EQ(inner->count(), 1) << c.name;
            // A message that passes must leave no line, so a log line can be taken to mean a
            // dropped message.
            EXPECT_TRUE(trace.lines().empty()) << c.name;
            continue;
        }
        EXPECT_EQ(inner->count(), 0) << c.name;
        // Fatal, because the next check reads the first line and there must be one.
        ASSERT_EQ(trace.lines().size(), 1u) << c.name;
        // Looks for the text anywhere in the line, so anything the trace puts around it does not
        // matter.
        EXPECT_NE(trace.lines()[0].find(std::string("SilentValidationQueue => enqueue :: ArgumentError: ") + c.error),
                  std::string::npos)
            << trace.lines()[0];
    }
}

// A null pointer must be handled by the rules before any field is read. The breaking queue throws
// the same exception type as for a broken rule, and the silent queue lets nothing out.
TEST(ValidationTest, ANullMessageIsRefusedLikeANullName) {
    BreakingValidationQueue breaking(std::make_shared<MemoryQueue>(), settings());
    EXPECT_THROW(breaking.enqueue(nullptr), std::invalid_argument);
    SilentValidationQueue silent(std::make_shared<MemoryQueue>(), settings());
    EXPECT_NO_THROW(silent.enqueue(nullptr));
}

}  // namespace
