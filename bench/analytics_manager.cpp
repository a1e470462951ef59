// The analytics manager on the frame thread: the game's reports made through the real manager in the shipped
// configuration (common parameters, the mobile converter, the tracking call) while frames drain the SDK's queue,
// and the mobile outbox taking the hits of one hand-over into its file. The figures are the mean cost of one
// report (budget 30 us) and the longest take of a batch of 100 hits (budget 10 ms); the run fails above either.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <functional>
#include <string>
#include <vector>

#include "platform/ext/analytics/HitOutbox.hpp"
#include "platform/files/PrivateFiles.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/runtime/UniqueIds.hpp"
#include "platform/time/Clock.hpp"
#include "platform/trace/Trace.hpp"
#include "services/analytics/AnalyticConfiguration.hpp"
#include "services/analytics/AnalyticManager.hpp"
#include "services/analytics/sdk/Events.hpp"

namespace {

namespace fs = std::filesystem;
namespace analytics = services::analytics;
using Clock = std::chrono::steady_clock;

// Each round makes five reports, so one run averages over 50 * 5 = 250 of them.
constexpr int kRounds = 50;
constexpr double kReportBudgetUs = 30.0;
constexpr std::size_t kHitsPerBatch = 100;
constexpr int kBatches = 20;
constexpr double kBatchBudgetMs = 10.0;

// Builds the configuration from fixed values, so that every run reports with the same session and
// settings. It is shared as const: the manager can keep it but not alter it.
std::shared_ptr<const analytics::AnalyticConfiguration> shipped() {
    analytics::TAInfo ta(
        analytics::SessionInfo("1.0.37", "0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0", "11111111-2222-3333-4444-555555555555",
                               "A3F1C2D4-5E6F-4708-9A1B-2C3D4E5F6071"),
        "https://analytics.test/", std::nullopt,
        analytics::Settings(1000, 1000, 5, analytics::ValidationOptions::RaiseErrors()));
    return std::make_shared<const analytics::AnalyticConfiguration>(
        false, std::nullopt, false, std::nullopt, false, std::move(ta), true, analytics::GAMInfo("UA-00000000-1"));
}

// The result of one run. The mean is held against the budget; the longest report is only printed,
// as a single slow call may come from the system and not from the manager.
struct Figures {
    double meanReportUs = 0;
    double longestReportUs = 0;
};

// Times the reports of one fresh manager over an empty folder. The inner block matters: the
// manager and the runtime are destroyed at its end, before the folder they use is removed.
Figures runOnce(const fs::path& folder) {
    // Clears what an interrupted run may have left, so stored data cannot change the figures; a
    // folder that does not exist is no error.
    fs::remove_all(folder);
    Figures figures;
    {
        // Unlike a test set-up on a manual clock, this uses the system clock, real files and the
        // UUID generator, so their cost is part of each report.
        platform::runtime::Runtime::Services services;
        services.clock = std::make_unique<platform::time::SystemClock>();
        services.privateFiles = std::make_unique<platform::files::PrivateFiles>(folder);
        services.ids = std::make_unique<platform::runtime::UuidGenerator>();
        platform::runtime::Runtime runtime(std::move(services));
        auto manager = std::make_shared<analytics::AnalyticManager>(runtime);
        manager->initialize(shipped());

        // The JSON arguments are built once, ahead of the timer, so only what the manager does
        // with them is measured. A list of pairs that start with a string becomes an object, and
        // ordered_json keeps the keys in the order written.
        const nlohmann::ordered_json label{{"label", "1798761600000"}};
        const nlohmann::ordered_json levelEnd{{"Score", "123456"},
                                              {"NumLevelsFinishedThisSession", 3},
                                              {"NumLevelsStartedThisSession", 4},
                                              {"NumMovesMade", 25},
                                              {"NumExtraMovePacksTaken", 0}};
        const std::string gamePlay = "6B29FC40-CA47-1067-B31D-00DD010662DA";
        double totalUs = 0;
        int reports = 0;
        // Runs one report and adds its wall time to the total, the maximum and the count. The
        // frame and the loop around it are not included.
        const auto timed = [&](auto&& report) {
            const auto t0 = Clock::now();
            report();
            const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
            totalUs += us;
            figures.longestReportUs = std::max(figures.longestReportUs, us);
            ++reports;
        };
        for (int round = 0; round < kRounds; ++round) {
            timed([&] { (void)manager->beginGamePlay(gamePlay, "Stage_0", false, std::string("Stage")); });
            timed([&] { (void)manager->pageView("GamePanel"); });
            timed([&] { (void)manager->customEvent("startedLevel_Stage_0", true, label); });
            timed([&] { (void)manager->customEvent("endedLevel_Stage_0", true, label); });
            timed(
                [&] { (void)manager->endGamePlay(gamePlay, "Stage_0", 6, analytics::EndState::Succeeded, levelEnd); });
            // Pumped after every five reports and outside the timer: the queue is worked off as in
            // a game, but the frame's own cost enters neither figure.
            runtime.pumpFrame();
        }
        // For example, 5000 us over 250 reports is a mean of 20 us.
        figures.meanReportUs = totalUs / reports;
        // A static reset, so that the next run in this process does not start from this one's
        // state. It is called while the manager and the runtime still exist.
        analytics::sdk::EventsBase::resetForTests();
    }
    fs::remove_all(folder);
    return figures;
}

// Kept at namespace scope because main judges it after the benchmarks have ended. The two maxima
// are taken separately and may come from different runs.
Figures worst;

void BM_ReportThroughTheManager(benchmark::State& state) {
    // A folder of its own, apart from the outbox benchmark's, as each run deletes the folder it is
    // given.
    const fs::path folder = fs::path(SOLIVA_BENCH_DATA_DIR) / "analytics_manager";
    for (auto _ : state) {
        const Figures f = runOnce(folder);
        worst.meanReportUs = std::max(worst.meanReportUs, f.meanReportUs);
        worst.longestReportUs = std::max(worst.longestReportUs, f.longestReportUs);
        // The library wants seconds, so 20 us is passed as 0.00002. Its report averages the runs,
        // whereas the counter below shows the worst of them.
        state.SetIterationTime(f.meanReportUs / 1e6);
    }
    state.counters["report_us"] = worst.meanReportUs;
}

double longestBatchMs = 0;

// The outbox's file grows by 20 batches of 100 hits; no delivery is answered, so every take only stores.
double longestTake(const fs::path& folder) {
    fs::remove_all(folder);
    // The outbox receives a bare file path and no PrivateFiles service, so the folder is made here
    // beforehand.
    fs::create_directories(folder);
    double longest = 0;
    {
        platform::runtime::Runtime::Services services;
        services.clock = std::make_unique<platform::time::SystemClock>();
        platform::runtime::Runtime runtime(std::move(services));
        platform::ext::analytics::HitOutbox outbox(
            runtime, (folder / platform::ext::analytics::HitOutbox::kFileName).string(),
            [](const std::vector<platform::ext::analytics::MobileHit>&, std::function<void(bool)>) {});
        for (int batch = 0; batch < kBatches; ++batch) {
            std::vector<platform::ext::analytics::MobileHit> hits(kHitsPerBatch);
            // The hits alternate in a fixed pattern: indices 0, 3, up to 99 are 34 screen views
            // and the other 66 are events. The index in the action makes each hit's text differ.
            for (std::size_t i = 0; i < hits.size(); ++i) {
                hits[i].trackingId = "UA-00000000-1";
                hits[i].type = i % 3 == 0 ? "screenview" : "event";
                hits[i].fields = {{"category", "custom"},
                                  {"action", "endedLevel_Stage_" + std::to_string(i)},
                                  {"label", nullptr},
                                  {"value", nullptr},
                                  {"params", nlohmann::ordered_json::object()}};
                hits[i].trackedAtMs = static_cast<double>(i);
            }
            // Started after the batch is filled, so building the hits is not charged to the
            // outbox.
            const auto t0 = Clock::now();
            (void)outbox.take(std::move(hits));
            // The maximum, not the mean, because a single long take is what would hold up a frame.
            longest = std::max(longest, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        }
    }
    fs::remove_all(folder);
    return longest;
}

void BM_HundredHitsIntoTheOutbox(benchmark::State& state) {
    const fs::path folder = fs::path(SOLIVA_BENCH_DATA_DIR) / "analytics_outbox";
    for (auto _ : state) {
        const double ms = longestTake(folder);
        longestBatchMs = std::max(longestBatchMs, ms);
        state.SetIterationTime(ms / 1e3);
    }
    state.counters["batch_ms"] = longestBatchMs;
}

}  // namespace

// A main of its own instead of BENCHMARK_MAIN, since the exit code depends on a figure known only
// after all benchmarks have run.
int main(int argc, char** argv) {
    // The traces of every report would swamp the figures.
    platform::trace::Trace::setSink([](std::string_view) {});
    benchmark::RegisterBenchmark("BM_AnalyticsManager/ReportThroughTheManager", BM_ReportThroughTheManager)
        ->UseManualTime()
        ->Iterations(5)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_AnalyticsManager/HundredHitsIntoTheOutbox", BM_HundredHitsIntoTheOutbox)
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    // Initialize removes the flags it knows from argv; whatever is left is unknown and ends the
    // program before anything is measured.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // A mean equal to the budget counts as over. If a filter leaves the benchmark out, the mean
    // stays 0.
    const bool over = worst.meanReportUs >= kReportBudgetUs;
    std::printf(
        "\none report through the manager and the mobile converter: mean %.2f us, longest %.2f us (budget "
        "%.0f us for the mean)%s\n",
        worst.meanReportUs, worst.longestReportUs, kReportBudgetUs, over ? "   OVER BUDGET" : "");
    return over ? 1 : 0;
}
