// The mobile web analytics through the real soliva binary, headless in UTC, against the kit's mobile collector:
// the session, the game-play's begin, the game panel's screen view and the level's start arrive in report order,
// and the SDK's event store is empty once the sender has them. The reports made as the run quits (the level's
// and the game-play's end) are kept in the outbox at exit. With the collector down, every hit waits in the outbox
// and the next run delivers them all, the game-play's end included.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "platform/ext/analytics/HitOutbox.hpp"
#include "platform/time/Clock.hpp"
#include "support/DataFolder.hpp"
#include "support/ManualRuntime.hpp"
#include "support/RunLog.hpp"
#include "support/SolivaRun.hpp"
#include "support/TempFolderTest.hpp"
#include "support/kit/KitServer.hpp"
#include "support/kit/MobileCollectorFake.hpp"

namespace {

namespace fs = std::filesystem;
using e2e_test::count;
using e2e_test::lines;
using platform::ext::analytics::HitOutbox;
using platform::ext::analytics::MobileHit;

/// One hit the run must send: its type and, for an event, category and action; for a screen view its name.
struct Expected {
    const char* type;
    const char* category;
    const char* action;
};
/// What a 600-frame run of the first stage reports while it plays, in report order.
const std::vector<Expected> kWhilePlaying = {
    {"event", "session", "beginSession"},
    {"event", "gameplay", "beginGameplay"},
    {"screenview", "", "GamePanel"},
    {"event", "custom", "startedLevel_Stage_0"},
};
/// What it reports as it quits, before the level ends.
const std::vector<Expected> kAtQuit = {
    {"event", "custom", "endedLevel_Stage_0"},
    {"event", "gameplay", "endGameplay"},
};

std::vector<Expected> wholeRun() {
    std::vector<Expected> all = kWhilePlaying;
    all.insert(all.end(), kAtQuit.begin(), kAtQuit.end());
    return all;
}

bool matches(const MobileHit& hit, const Expected& expected) {
    if (hit.type != expected.type) return false;
    if (hit.type == "screenview") return hit.fields.value("screenName", "") == expected.action;
    return hit.fields.value("category", "") == expected.category && hit.fields.value("action", "") == expected.action;
}

/// Empty when each expected hit shows, in order; else which one does not.
std::string inOrder(const std::vector<MobileHit>& hits, const std::vector<Expected>& order) {
    std::size_t from = 0;
    for (const auto& expected : order) {
        const auto it = std::find_if(hits.begin() + static_cast<std::ptrdiff_t>(from), hits.end(),
                                     [&](const MobileHit& hit) { return matches(hit, expected); });
        if (it == hits.end())
            return std::string("missing or out of order: ") + expected.category + " " + expected.action;
        from = static_cast<std::size_t>(it - hits.begin()) + 1;
    }
    return {};
}

std::string describe(const std::vector<MobileHit>& hits) {
    std::string text;
    for (const auto& hit : hits) text += hit.toJson().dump() + "\n";
    return text;
}

class AnalyticsRun : public e2e_test::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        ASSERT_TRUE(server_.ok());
        collector_.mountOn(server_);
        e2e_test::DataFolder(data()).markLessons();
        const std::string script =
            e2e_test::readFile(fs::path(SOLIVA_SOURCE_DIR) / "tests/e2e/scripts/stage0-seed7-fast.txt");
        ASSERT_FALSE(script.empty());
        std::ofstream(dir_ / "moves.txt") << script;
        const nlohmann::json settings = {{"network", {{"caFile", server_.caFile().string()}, {"timeoutMs", "3000"}}},
                                         {"analytics",
                                          {{"appId", "0f8fad5b-d9cb-469f-a165-70867728950e"},
                                           {"hostId", "7c9e6679-7425-40de-944b-e07fc1f90ae7"},
                                           {"trackingId", "UA-12345678-1"},
                                           {"mobileStandIn", server_.origin()}}}};
        std::ofstream(dir_ / "settings.json") << settings.dump(2);
    }

    [[nodiscard]] fs::path data() const { return dir_ / "data"; }

    e2e_test::RunResult run(int frames) const {
        return e2e_test::runSoliva("--headless --settings '" + (dir_ / "settings.json").string() + "' --data-dir '" +
                                       data().string() + "' --level Stage:0 --seed 7 --input '" +
                                       (dir_ / "moves.txt").string() + "' --frames " + std::to_string(frames),
                                   "TZ=UTC");
    }

    /// The hits waiting in the run's outbox file, read without delivering any.
    [[nodiscard]] std::vector<MobileHit> waitingInTheOutbox() const {
        testing_support::ManualRuntime manual;
        HitOutbox outbox(*manual.runtime, (data() / HitOutbox::kFileName).string(),
                         [](const std::vector<MobileHit>&, std::function<void(bool)>) {});
        return outbox.waiting();
    }

    /// Files the SDK keeps for events not yet handed to a sender.
    [[nodiscard]] std::size_t eventFiles() const {
        const fs::path folder = data() / "AnalyticsEvents";
        if (!fs::exists(folder)) return 0;
        std::size_t files = 0;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.is_regular_file() && entry.path().filename() != "UserId.txt" &&
                entry.path().filename() != "DeviceId.txt")
                ++files;
        return files;
    }

    kit::KitServer server_;
    platform::time::SystemClock clock_;
    kit::MobileCollectorFake collector_{clock_};
};

TEST_F(AnalyticsRun, TheSessionTheGamePanelAndTheGamePlayReachTheCollectorInReportOrder) {
    const auto r = run(600);
    const auto out = lines(r.out);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_GE(count(out, "4: Log :  Analytics: pageView GamePanel"), 1u) << r.out;
    const auto hits = collector_.hits();
    EXPECT_EQ(inOrder(hits, kWhilePlaying), "") << describe(hits) << r.out;
    for (const auto& hit : hits) EXPECT_EQ(hit.trackingId, "UA-12345678-1");
    // Nothing waits on the network at exit: the quit's reports stay in the outbox for the next run.
    const auto waiting = waitingInTheOutbox();
    EXPECT_EQ(inOrder(waiting, kAtQuit), "") << describe(waiting) << r.out;
    EXPECT_EQ(eventFiles(), 0u) << "the SDK still holds events the sender has";
}

TEST_F(AnalyticsRun, WithTheCollectorDownTheNextRunDeliversEveryHitOfTheFirst) {
    ASSERT_TRUE(server_.takeDown());
    const auto first = run(600);
    EXPECT_EQ(first.exitCode, 0) << first.out;
    EXPECT_EQ(collector_.hitCount(), 0u);
    const auto waiting = waitingInTheOutbox();
    EXPECT_EQ(inOrder(waiting, wholeRun()), "") << describe(waiting) << first.out;
    EXPECT_EQ(eventFiles(), 0u) << "the SDK keeps what the outbox has";

    ASSERT_TRUE(server_.bringUp());
    const auto second = run(300);
    EXPECT_EQ(second.exitCode, 0) << second.out;
    const auto ids = collector_.hitIds();
    const std::set<std::string> received(ids.begin(), ids.end());
    for (const auto& hit : waiting) EXPECT_TRUE(received.contains(hit.id)) << hit.toJson().dump();
    EXPECT_FALSE(waiting.empty());

    // The first run's hits as the collector got them, the game-play's end last.
    std::set<std::string> firstIds;
    for (const auto& hit : waiting) firstIds.insert(hit.id);
    std::vector<MobileHit> delivered;
    for (const auto& hit : collector_.hits())
        if (firstIds.contains(hit.id)) delivered.push_back(hit);
    EXPECT_EQ(inOrder(delivered, wholeRun()), "") << describe(delivered) << second.out;
}

}  // namespace
