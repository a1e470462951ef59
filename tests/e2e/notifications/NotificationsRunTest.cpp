// The come-back and push notifications through the real soliva binary, headless in UTC: a stage start in German
// arms both come-back notifications in the local stand-in's store, and the push stand-in registers with a kit fake
// over https (trusted through network.caFile) and hears the message queued there; with the fake down, the failed
// registration is logged once and the game plays the same.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "platform/ext/standin/PushNotificationStandInService.hpp"
#include "platform/store/SqliteSharedObjectStore.hpp"
#include "platform/time/Clock.hpp"
#include "support/DataFolder.hpp"
#include "support/RunLog.hpp"
#include "support/SolivaRun.hpp"
#include "support/TempFolderTest.hpp"
#include "support/kit/KitServer.hpp"
#include "support/kit/StandInRoute.hpp"

namespace {

namespace fs = std::filesystem;
using e2e_test::count;
using e2e_test::expectNoErrorLine;
using e2e_test::lines;
using platform::ext::standin::PushNotificationStandInService;

constexpr std::string_view kAppId = "c0ffee00-1234-4abc-8def-0123456789ab";
constexpr std::string_view kProjectNumber = "123456789012";
/// The headless wall clock's start, 2027-01-01T00:00:00Z.
constexpr std::int64_t kWallStartMs = 1798761600000;
// 240 frames at 60 a second make 4000 ms. The count must match --frames in play(), since this is
// the latest moment at which a notification can be armed.
constexpr std::int64_t kRunMs = 240 * 1000 / 60;

/// The text of a key in a locale's file.
std::string localText(std::string_view locale, std::string_view key) {
    pugi::xml_document doc;
    const fs::path file = fs::path(SOLIVA_SOURCE_DIR) / "assets/data/locale" / locale / "localization.xml";
    // A file that does not load gives the same empty string as a key that is not found, so
    // equality with this result proves something only once empty is ruled out, as is done for
    // title1.
    if (!doc.load_file(file.c_str())) return {};
    // The key is put between single quotes in the XPath, so it must not hold an apostrophe itself.
    const auto node = doc.select_node(("//text[@key='" + std::string(key) + "']").c_str());
    return node ? node.node().child_value() : std::string();
}

class NotificationsRun : public e2e_test::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        // A fatal failure here makes gtest skip the test body, so no run starts without a working
        // server.
        ASSERT_TRUE(server_.ok());
        route_.mountOn(server_);
        e2e_test::DataFolder(dir_ / "data").markLessons();
    }

    /// The settings of the run: the push section at `pushAt`, local notifications in process.
    fs::path writeSettings(const std::string& pushAt) {
        // The doubled braces matter: a list of pairs that each start with a string becomes a JSON
        // object, whereas a single {"standIn", "local"} would become an array of two strings.
        const nlohmann::json settings = {
            {"network", {{"caFile", server_.caFile().string()}, {"timeoutMs", "3000"}}},
            {"localNotifications", {{"standIn", "local"}}},
            {"pushNotifications",
             {{"appId", std::string(kAppId)}, {"projectNumber", std::string(kProjectNumber)}, {"standIn", pushAt}}}};
        const fs::path file = dir_ / "settings.json";
        // The temporary stream is flushed and closed at the end of the statement, before the path
        // reaches the binary.
        std::ofstream(file) << settings.dump(2);
        return file;
    }

    e2e_test::RunResult play(const fs::path& settings) {
        // The locale must stay the one in which expectBothComeBackNotificationsInGerman reads its
        // texts.
        return e2e_test::runSoliva("--headless --settings '" + settings.string() + "' --data-dir '" +
                                       (dir_ / "data").string() +
                                       "' --level Stage:0 --seed 7 --frames 240 --locale de-DE",
                                   "TZ=UTC");
    }

    /// The local stand-in's kept notifications, by id.
    std::map<int, nlohmann::json> keptNotifications() {
        // Reads the folder that play() handed to the binary, so it has to be called after the run.
        // A missing value, another type or broken text all end in an empty map, which the caller's
        // size check reports.
        platform::time::ManualClock clock;
        platform::store::SqliteSharedObjectStore store((dir_ / "data").string(), clock);
        const auto object = store.getLocal("SolivaStandIns");
        const auto* value = object->get("localNotifications");
        const auto* text = value != nullptr ? std::get_if<std::string>(value) : nullptr;
        std::map<int, nlohmann::json> out;
        if (text == nullptr) return out;
        // With exceptions turned off, bad JSON gives a discarded value, which is not an object and
        // so fails the next check instead of throwing.
        const auto state = nlohmann::json::parse(*text, nullptr, false);
        if (!state.is_object() || !state.contains("notifications")) return out;
        // Entries sharing an id overwrite each other and one without an id lands under 0, so the
        // map's size counts distinct ids.
        for (const auto& n : state["notifications"]) out[n.value("id", 0)] = n;
        return out;
    }

    // Both tests end with this check, which shows that arming does not depend on the push
    // registration. Its ASSERTs leave only this function, not the calling test.
    void expectBothComeBackNotificationsInGerman() {
        const auto kept = keptNotifications();
        ASSERT_EQ(kept.size(), 2u);
        ASSERT_TRUE(kept.contains(5561) && kept.contains(5562));
        const auto& two = kept.at(5561);
        const auto& seven = kept.at(5562);
        // Two days are 172800 s, so the offset must lie between 172,800,000 and 172,804,000 ms
        // from the wall clock's start.
        const std::int64_t twoAt = two.value("fireAtMs", std::int64_t{0}) - kWallStartMs;
        EXPECT_GE(twoAt, std::int64_t{172800} * 1000);
        EXPECT_LE(twoAt, std::int64_t{172800} * 1000 + kRunMs) << "armed at the level start, in the run";
        // The gap is exactly five days, 432,000,000 ms, with no tolerance: both times must be
        // counted from the same moment.
        EXPECT_EQ(seven.value("fireAtMs", std::int64_t{0}) - two.value("fireAtMs", std::int64_t{0}),
                  std::int64_t{604800 - 172800} * 1000);
        const std::string title1 = localText("de-DE", "localNotification_title1");
        ASSERT_FALSE(title1.empty());
        EXPECT_EQ(two.value("title", ""), title1);
        EXPECT_EQ(two.value("message", ""), title1);
        EXPECT_EQ(seven.value("title", ""), localText("de-DE", "localNotification_title2"));
        // Either body text is accepted, so the test does not depend on which one the game picks.
        const std::string body = seven.value("message", "");
        EXPECT_TRUE(body == localText("de-DE", "localNotification_body1") ||
                    body == localText("de-DE", "localNotification_body2"))
            << body;
        EXPECT_EQ(seven["extra"].value("id", 0), 5562);
    }

    kit::KitServer server_;
    platform::time::SystemClock clock_;
    // Members are built in the order they are declared: service_ needs clock_, and route_ needs
    // service_.
    std::shared_ptr<PushNotificationStandInService> service_ = std::make_shared<PushNotificationStandInService>(clock_);
    kit::StandInRoute route_{service_};
};

TEST_F(NotificationsRun, AStageStartArmsBothInGermanAndThePushFakeHearsOneRegistration) {
    // 300 bytes: the trace keeps the first 200.
    const std::string payload = "{\"promo\":\"" + std::string(200, 'p') + "TAIL" + std::string(84, 'q') + "\"}";
    // Queued before play(), so the message is already waiting when the binary registers.
    route_.withService([&](platform::ext::standin::StandInService&) {
        service_->queueMessage({.notificationType = "notification", .payload = payload, .badge = 1, .title = "Hallo"});
    });
    const auto r = play(writeSettings(server_.origin()));
    const auto out = lines(r.out);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    expectNoErrorLine(out);

    // The ASSERT inside leaves only the lambda. It guards the two reads of the optional below it,
    // and the test goes on to the log checks either way.
    route_.withService([&](platform::ext::standin::StandInService&) {
        EXPECT_EQ(service_->registrationCount(), 1);
        ASSERT_TRUE(service_->registration().has_value());
        EXPECT_EQ(service_->registration()->appId, kAppId);
        EXPECT_EQ(service_->registration()->projectNumber, kProjectNumber);
    });
    EXPECT_EQ(count(out, "Push: token registered"), 1u) << r.out;
    ASSERT_EQ(count(out, payload.substr(0, 200)), 1u) << "the queued message is traced" << r.out;
    // The payload opens with 10 bytes and 200 p's, so TAIL starts at offset 210, just past the
    // cut. The check above would also hold for an uncut payload; this one would not.
    EXPECT_EQ(count(out, "TAIL"), 0u) << "cut at 200 bytes";
    for (const auto& request : server_.requests()) {
        for (const auto& [name, value] : request.headers) {
            if (name == "Authorization") {
                // Takes what follows the scheme's space. Without a space, npos + 1 wraps to 0 and
                // the whole value is searched for.
                EXPECT_EQ(r.out.find(value.substr(value.find(' ') + 1)), std::string::npos) << "no token in the log";
            }
        }
    }
    expectBothComeBackNotificationsInGerman();
}

TEST_F(NotificationsRun, WithTheFakeDownTheFailedRegistrationIsLoggedOnceAndTheGamePlaysTheSame) {
    // The fixture's server still runs, but the settings point at a port where nothing listens, so
    // the connection itself fails.
    const auto r = play(writeSettings("https://127.0.0.1:" + std::to_string(kit::KitServer::closedPort())));
    const auto out = lines(r.out);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    // The failed registration must therefore be logged as something other than an error line.
    expectNoErrorLine(out);
    EXPECT_EQ(count(out, "Push: token registration failed"), 1u) << r.out;
    EXPECT_EQ(count(out, "Push: token registered"), 0u);
    EXPECT_EQ(count(out, "Game: opening "), 1u) << r.out;
    expectBothComeBackNotificationsInGerman();
}

}  // namespace
