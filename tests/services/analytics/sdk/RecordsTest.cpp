// The SDK's shared records: settings from the constructor and Default, closed enumerations, the exceptions.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "services/analytics/Settings.hpp"
#include "services/analytics/ValidationOptions.hpp"
#include "services/analytics/sdk/AnalyticsException.hpp"
#include "services/analytics/sdk/AsyncStatus.hpp"
#include "services/analytics/sdk/EventCorruptedException.hpp"
#include "services/analytics/sdk/ScreenOrientation.hpp"
#include "services/analytics/sdk/WindowState.hpp"

namespace {

using services::analytics::Settings;
using services::analytics::ValidationOptions;
using namespace services::analytics::sdk;

// The constructor takes four values and leaves the idle timeout at 0. Default() also sets an idle
// timeout, 5 * 60 * 1000 = 300000 ms.
TEST(AnalyticsSettings, ConstructorAndDefaultDifferOnlyWhereTheyShould) {
    const Settings made(7, 8, 9, ValidationOptions::RaiseErrors());
    const Settings fallback = Settings::Default();

    EXPECT_EQ(made.offlineMessagesCount(), 7);
    EXPECT_EQ(made.batchMessagesCount(), 8);
    EXPECT_EQ(made.flushTime, 9u);
    EXPECT_EQ(made.validationOptions, ValidationOptions::RaiseErrors());
    EXPECT_EQ(made.idleTimeout, 0);

    EXPECT_EQ(fallback.offlineMessagesCount(), 100);
    EXPECT_EQ(fallback.batchMessagesCount(), 20);
    EXPECT_EQ(fallback.flushTime, 1000u);
    EXPECT_EQ(fallback.validationOptions, ValidationOptions::Silent());
    EXPECT_EQ(fallback.idleTimeout, 5 * 60 * 1000);

    // Neither way of making the settings takes these fields as arguments, so both must give the
    // same values.
    for (const Settings* s : {&made, &fallback}) {
        EXPECT_EQ(s->environmentCheckTimeout, 1000u);
        EXPECT_TRUE(s->usePersistentStorage);
        EXPECT_EQ(s->maxEventNameLength, 50);
        EXPECT_EQ(s->maxPayloadKeyLength, 50);
        EXPECT_EQ(s->maxPayloadValueLength, 255);
    }
}

// The fields can be changed by whoever holds a record. Default() therefore has to build a new one
// each time, or one caller's changes would show up in the next caller's defaults.
TEST(AnalyticsSettings, EachDefaultIsANewRecord) {
    Settings changed = Settings::Default();
    changed.flushTime = 1;
    changed.idleTimeout = 0;
    changed.validationOptions.reset();
    changed.usePersistentStorage = false;

    const Settings next = Settings::Default();
    EXPECT_EQ(next.flushTime, 1000u);
    EXPECT_EQ(next.idleTimeout, 5 * 60 * 1000);
    EXPECT_EQ(next.validationOptions, ValidationOptions::Silent());
    EXPECT_TRUE(next.usePersistentStorage);
}

// A record with large message limits and a short flush time, made through the constructor, so the
// idle timeout stays 0 and does not take the value from Default().
TEST(AnalyticsSettings, TheGamesSettingsFlushEveryFiveMilliseconds) {
    const Settings game(1000, 1000, 5, ValidationOptions::RaiseErrors());
    EXPECT_EQ(game.flushTime, 5u);  // milliseconds, not seconds
    EXPECT_EQ(game.idleTimeout, 0);
    EXPECT_EQ(game.offlineMessagesCount(), 1000);
    EXPECT_EQ(game.batchMessagesCount(), 1000);
}

// No option at all is a separate state from Silent, so code that reads the field must test it
// before use.
TEST(AnalyticsSettings, ValidationMayBeNone) {
    const Settings unchecked(1, 1, 1, std::nullopt);
    EXPECT_FALSE(unchecked.validationOptions.has_value());
}

TEST(AnalyticsEnumerations, MembersHaveTheirNamesAndIntegers) {
    struct Row {
        // A reference, because each member is a single shared object; a copy in the row would not
        // be the member under test.
        const EnumBase& member;
        std::string text;
        std::int32_t integer;
    };
    const std::vector<Row> rows = {
        {ValidationOptions::Silent(), "Silent", 1},     {ValidationOptions::RaiseErrors(), "RaiseErrors", 2},
        {AsyncStatus::Started(), "Started", 0},         {AsyncStatus::Completed(), "Completed", 0},
        {AsyncStatus::Canceled(), "Canceled", 0},       {AsyncStatus::Exception(), "Exception", 0},
        {WindowState::Filled(), "Filled", 0},           {WindowState::Window(), "Window", 0},
        {ScreenOrientation::Portrait(), "Portrait", 0}, {ScreenOrientation::LandscapeFlipped(), "LandscapeFlipped", 0},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.member.toString(), row.text);
        // The integer does not identify a member by itself: in the rows for statuses, window
        // states and orientations it is 0 throughout. Only the validation options listed here have
        // integers of their own.
        EXPECT_EQ(row.member.toInt(), row.integer) << row.text;
    }
    // One member each, the same object on every use.
    EXPECT_EQ(&ValidationOptions::Silent(), &ValidationOptions::Silent());
    // Members sharing an integer stay apart, and so do same-named members of different enumerations.
    EXPECT_FALSE(AsyncStatus::Started() == AsyncStatus::Completed());
    // The two are of different types, so the cast makes the comparison go through EnumBase.
    EXPECT_FALSE(WindowState::Undefined() == static_cast<const EnumBase&>(ScreenOrientation::None()));
}

// Each enumeration's creation path, reached as a later member would reach it.
struct ExtraValidation : ValidationOptions {
    // Deriving gives access to the base constructor, which is where the refusal happens. It throws
    // before the derived object is complete, so no extra member comes into being.
    ExtraValidation() : ValidationOptions("Extra", 3) {}
};
struct ExtraStatus : AsyncStatus {
    // Takes a name and no integer, unlike the validation options.
    ExtraStatus() : AsyncStatus("Paused") {}
};
struct ExtraWindow : WindowState {
    ExtraWindow() : WindowState("Tiled") {}
};
struct ExtraOrientation : ScreenOrientation {
    ExtraOrientation() : ScreenOrientation("Diagonal") {}
};

// The set of members is closed once it has been made. A new one must be refused even when, as
// here, its name is not yet in use.
TEST(AnalyticsEnumerations, ALaterMemberIsRefused) {
    // Wrapped in functions so that each construction runs inside the try block below and not while
    // this table is built.
    const std::vector<std::pair<const char*, std::function<void()>>> creations = {
        {"ValidationOptions", [] { ExtraValidation{}; }},
        {"AsyncStatus", [] { ExtraStatus{}; }},
        {"WindowState", [] { ExtraWindow{}; }},
        {"ScreenOrientation", [] { ExtraOrientation{}; }},
    };
    for (const auto& [name, create] : creations) {
        try {
            create();
            ADD_FAILURE() << name << " took a new member";
        } catch (const AnalyticsException& e) {
            // The same text is expected for all four enumerations; the name tells which one
            // failed.
            EXPECT_STREQ(e.what(), "The enum is already created.") << name;
        }
    }
    // The members made before the refusal are intact.
    EXPECT_EQ(ValidationOptions::RaiseErrors().toString(), "RaiseErrors");
}

TEST(AnalyticsExceptions, DefaultsAndKinds) {
    EXPECT_STREQ(AnalyticsException().what(), "");

    const EventCorruptedException noIndex("EventMessage must be not empty.");
    // The index is 0 when the caller gives none.
    EXPECT_EQ(noIndex.index, 0);
    EXPECT_STREQ(noIndex.what(), "EventMessage must be not empty.");
    EXPECT_EQ(EventCorruptedException("bad", 4).index, 4);

    // Caught as the SDK's error.
    EXPECT_THROW(throw EventCorruptedException("EventMessageBatch must be not empty."), AnalyticsException);
}

}  // namespace
