// The flush worker, the idle detector and the environment watcher against a recording tracking manager.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/files/PrivateFiles.hpp"
#include "platform/trace/Trace.hpp"
#include "services/analytics/SessionInfo.hpp"
#include "services/analytics/Settings.hpp"
#include "services/analytics/sdk/AirEnvironment.hpp"
#include "services/analytics/sdk/AnalyticsTimer.hpp"
#include "services/analytics/sdk/EnvironmentWatcher.hpp"
#include "services/analytics/sdk/EventsFlushWorker.hpp"
#include "services/analytics/sdk/IComponentTarget.hpp"
#include "services/analytics/sdk/IdleDetectionWorker.hpp"
#include "support/ManualRuntime.hpp"
#include "support/TempFolderTest.hpp"

namespace {

using services::analytics::Settings;
using services::analytics::sdk::AirEnvironment;
using services::analytics::sdk::AnalyticsTimer;
using services::analytics::sdk::EnvironmentWatcher;
using services::analytics::sdk::EventsFlushWorker;
using services::analytics::sdk::IComponentTarget;
using services::analytics::sdk::IdleDetectionWorker;
using services::analytics::sdk::ITimer;
using services::analytics::sdk::TimeSpan;

// Stands in for the tracking manager: it keeps what the components send, and supplies the last
// event time that the idle detector works from. The now function must be set before the first
// customEvent, because calling an empty std::function throws; the fixture does this in SetUp.
class RecordingManager final : public IComponentTarget {
public:
    struct Report {
        std::string name;
        // An ordered_json keeps keys in the order they were added, which the watcher test depends
        // on when it compares dumped text.
        nlohmann::ordered_json payload;
        bool important;
    };

    void flushEvents() override {
        // Counted before the throw, so a failing flush still counts as an attempt.
        ++flushes;
        if (failFlush) throw std::runtime_error("store gone");
    }
    void customEvent(const std::string& eventName, const nlohmann::ordered_json& payload, bool important) override {
        reports.push_back({eventName, payload, important});
        // A reported event moves the last event time forward. Without this the idle detector would
        // find the timeout exceeded at every later check.
        last = now();
    }
    [[nodiscard]] double lastEventTime() const override { return last; }

    std::function<double()> now;
    double last = 0;
    int flushes = 0;
    bool failFlush = false;
    std::vector<Report> reports;
};

/// Remembers whether it was started.
class CountingTimer final : public ITimer {
public:
    // The count lives in the test and is held by reference, because the timer itself is moved into
    // the worker and the test can no longer reach it.
    explicit CountingTimer(int& inits) : inits_(inits) {}
    // The callback is dropped, so this timer never fires; only the fact that it was started is
    // recorded.
    void init(std::function<void()>, TimeSpan) override { ++inits_; }
    void dispose() override {}

private:
    int& inits_;
};

class FakeStage final : public AirEnvironment::Stage {
public:
    [[nodiscard]] std::optional<std::string> nativeWindowDisplayState() const override { return display; }
    [[nodiscard]] std::string deviceOrientation() const override { return orientation; }

    // The "normal" state reads as "Window", the value expected in the watcher's first report.
    std::optional<std::string> display = std::string("normal");
    std::string orientation = "default";
};

class ComponentsTest : public e2e_test::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        manager->now = [this] { return static_cast<double>(rt.clock->wallClockMs()); };
        // Idle time is counted from the start of the test. Left at 0, it would be counted from the
        // zero point of the clock and could look like a long silence.
        manager->last = manager->now();
    }
    void advance(double ms) {
        // The clock moves first, so callbacks run by the timers already read the new time. In the
        // other order they would work with the old one.
        rt.clock->advance(ms);
        rt.runtime->timers().advance();
    }
    std::shared_ptr<AirEnvironment> environment(const FakeStage* stage) {
        // Kept in the fixture and not in a local, because the environment is built over a
        // reference to it and is returned to the caller. A second call replaces it, so one
        // environment per test is intended.
        files = std::make_unique<platform::files::PrivateFiles>(dir_);
        AirEnvironment::DeviceFacts device{"Linux", "720x1280", "fr", "Desktop version=1"};
        return std::make_shared<AirEnvironment>(services::analytics::SessionInfo{"1.0", "app", "host"}, *files,
                                                rt.runtime->ids(), device, stage);
    }

    testing_support::ManualRuntime rt;
    std::unique_ptr<platform::files::PrivateFiles> files;
    std::shared_ptr<RecordingManager> manager = std::make_shared<RecordingManager>();
};

TEST_F(ComponentsTest, AnIdleTimeoutOfZeroStartsNothing) {
    int inits = 0;
    IdleDetectionWorker idle(0, std::make_unique<CountingTimer>(inits), manager->now);
    idle.initialize(manager);
    // A timeout of 0 switches detection off: the timer is not even started, rather than firing at
    // once.
    EXPECT_EQ(inits, 0);
}

TEST_F(ComponentsTest, IdleIsReportedOnceMoreThanTheTimeoutPassed) {
    IdleDetectionWorker idle(300000, std::make_unique<AnalyticsTimer>(rt.runtime->timers()), manager->now);
    idle.initialize(manager);
    // Exactly five minutes is not yet idle.
    for (int beat = 0; beat < 60; ++beat) advance(5000);
    // 60 beats of 5000 ms make exactly 300000 ms, equal to the timeout, and the comparison is
    // strict. The next beat brings 305000 ms and the report.
    EXPECT_TRUE(manager->reports.empty());
    advance(5000);
    ASSERT_EQ(manager->reports.size(), 1u);
    const auto& report = manager->reports[0];
    EXPECT_EQ(report.name, "Idle");
    EXPECT_TRUE(report.important);
    // The payload gives the timeout in seconds: 300000 ms becomes 300.0.
    EXPECT_EQ(report.payload, (nlohmann::ordered_json{{"IdleTimeout", 300.0}}));
    // The report itself counts as an event: the next one is a timeout later.
    for (int beat = 0; beat < 60; ++beat) advance(5000);
    // The first report came at 305000 ms and reset the last event time. Another 60 beats reach
    // 605000 ms, again exactly one timeout, so the second report waits for 610000 ms.
    EXPECT_EQ(manager->reports.size(), 1u);
    advance(5000);
    EXPECT_EQ(manager->reports.size(), 2u);
    idle.dispose();
    // Twice the timeout passes after dispose without a new report, which shows that the timer was
    // stopped.
    advance(600000);
    EXPECT_EQ(manager->reports.size(), 2u);
}

TEST_F(ComponentsTest, TheWatcherReportsAllFiveKeysAtStartThenOnlyChanges) {
    FakeStage stage;
    auto env = environment(&stage);
    EnvironmentWatcher watcher(env, std::make_unique<AnalyticsTimer>(rt.runtime->timers()), TimeSpan(1000));
    watcher.initialize(manager);
    // No time has passed yet, so the first report is sent from within initialize and does not wait
    // for the first period.
    ASSERT_EQ(manager->reports.size(), 1u);
    EXPECT_EQ(manager->reports[0].name, "EnvironmentChanged");
    EXPECT_TRUE(manager->reports[0].important);
    const nlohmann::ordered_json first = {{"WindowState", "Window"},
                                          {"InputState", "Undefined"},
                                          {"ScreenResolution", "720x1280"},
                                          {"ScreenOrientation", "Portrait"},
                                          {"Locale", "fr"}};
    // Comparing the dumped text checks the order of the five keys as well as their values.
    EXPECT_EQ(manager->reports[0].payload.dump(), first.dump());

    advance(1000);
    EXPECT_EQ(manager->reports.size(), 1u);

    stage.orientation = "rotatedRight";
    advance(1000);
    ASSERT_EQ(manager->reports.size(), 2u);
    EXPECT_EQ(manager->reports[1].payload, (nlohmann::ordered_json{{"ScreenOrientation", "Landscape"}}));

    // Undone within one period: nothing.
    stage.orientation = "default";
    // The watcher compares states only when its timer fires. At the next tick the orientation is
    // again the one last reported, so the short change in between leaves no trace.
    stage.orientation = "rotatedRight";
    advance(1000);
    EXPECT_EQ(manager->reports.size(), 2u);

    // Two changes in one period: one event with both keys.
    stage.orientation = "default";
    stage.display = "minimized";
    advance(1000);
    ASSERT_EQ(manager->reports.size(), 3u);
    // WindowState comes first although the orientation was changed first in the test, so keys
    // follow the watcher's own order and not the order of the changes.
    EXPECT_EQ(manager->reports[2].payload.dump(),
              (nlohmann::ordered_json{{"WindowState", "Snapped"}, {"ScreenOrientation", "Portrait"}}).dump());
}

TEST_F(ComponentsTest, TheFlushWorkerFlushesEveryPeriodAndLogsItsErrors) {
    // The third value is the flush period in milliseconds, as the steps below show: nothing after
    // 4 ms, one flush after 5.
    Settings settings(100, 20, 5, std::nullopt);
    EventsFlushWorker flush(rt.runtime->timers(), settings);
    flush.initialize(manager);
    advance(4);
    EXPECT_EQ(manager->flushes, 0);
    advance(1);
    EXPECT_EQ(manager->flushes, 1);

    manager->failFlush = true;
    platform::trace::TraceCapture trace;
    advance(5);
    advance(5);
    // One good flush and two failing ones. The second failure shows that the error is caught
    // inside the worker and the timer keeps running.
    EXPECT_EQ(manager->flushes, 3);
    EXPECT_TRUE(std::any_of(trace.lines().begin(), trace.lines().end(), [](const std::string& line) {
        return line.find("Events => autoFlushEvents :: store gone") != std::string::npos;
    }));
    flush.dispose();
    // Fifty milliseconds would be ten more periods, so an unchanged count means that the worker
    // has stopped.
    advance(50);
    EXPECT_EQ(manager->flushes, 3);
}

}  // namespace
